#include "shell/back_doc.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/resource_text.h"
#include "resources/ids.h"

namespace dovrek::shell {

CBackDoc::CBackDoc() : m_title(platform::String(res::IDS_UNTITLED)) {}

void CBackDoc::SetPathName(const QString& path) {
    const QFileInfo info(path);
    m_pathName = info.absoluteFilePath();
    m_title = info.fileName();
}

bool CBackDoc::SaveNeedsName() const {
    if (m_pathName.isEmpty()) {
        return true;
    }
    const QFileInfo info(m_pathName);
    return info.exists() && (!info.isFile() || info.size() > 0);
}

bool CBackDoc::Open(const QString& path) {
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) && Read(file);
}

bool CBackDoc::SaveTo(const QString& path) const {
    const QFileInfo info(path);
    QSaveFile file(path);
    if ((info.exists() && !info.isFile()) || !file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (!Write(file)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool CBackDoc::Write(QIODevice& /*file*/) const {
    return true;
}

bool CBackDoc::Read(QIODevice& /*file*/) {
    return true;
}

}  // namespace dovrek::shell
