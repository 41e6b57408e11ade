#include "shell/back_doc.h"

#include <QFile>
#include <QFileInfo>
#include <string>

#include "designio/design_file.h"
#include "fileio/write_file.h"
#include "platform/resource_text.h"
#include "resources/ids.h"

namespace dovrek::shell {

namespace {

QString CannotBeRead(const QFile& file) {
    return QStringLiteral("It cannot be read: %1.").arg(file.errorString());
}

}  // namespace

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
    if (!QFileInfo::exists(m_pathName)) {
        return false;
    }
    return !Open(m_pathName).opened;
}

OpenedFile CBackDoc::Open(const QString& path) {
    OpenedFile result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.why = QStringLiteral("It does not exist.");
        return result;
    }
    if (!info.isFile()) {
        result.why = QStringLiteral("It is not a plain file.");
        return result;
    }
    if (info.size() > qint64(designio::kMaxInputBytes)) {
        result.why = platform::ToQString(designio::kTooLargeForADesign);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.why = CannotBeRead(file);
        return result;
    }
    // One byte more than a design may have tells a file that grew since it was looked at.
    const QByteArray bytes = file.read(qint64(designio::kMaxInputBytes) + 1);
    if (file.error() != QFileDevice::NoError) {
        result.why = CannotBeRead(file);
        return result;
    }
    const designio::DesignFile read =
        designio::ReadDesignFile(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    switch (read.kind) {
        case designio::DesignFileKind::Empty:
            result.opened = true;
            break;
        case designio::DesignFileKind::Design:
            result.opened = true;
            result.design = read.design;
            result.driver = read.driver;
            break;
        case designio::DesignFileKind::NotADesign:
            result.why = platform::ToQString(read.why);
            break;
    }
    return result;
}

bool CBackDoc::SaveTo(const QString& path, const DesignForm& design, QString* why,
                      const designio::Driver* driver) {
    const fileio::WriteResult written = fileio::WriteFileAtomically(
        QFile::encodeName(path).toStdString(), designio::DesignFileText(design, driver));
    if (!written.ok && why != nullptr) {
        *why = QString::fromLocal8Bit(written.reason) + QLatin1Char('.');
    }
    return written.ok;
}

}  // namespace dovrek::shell
