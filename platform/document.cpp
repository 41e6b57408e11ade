#include "platform/document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QSaveFile>

#include "platform/document_app.h"
#include "platform/frames.h"
#include "platform/resource_text.h"
#include "resources/ids.h"
#include "resources/resource_types.h"

namespace dovrek::platform {

namespace {

void Report(int formatId, const QString& path) {
    if (DocumentApp* app = DocumentApp::Get()) {
        app->ReportError(String(formatId).arg(QDir::toNativeSeparators(path)));
    }
}

// A file that holds data, or anything on disk that is not a plain file, must not be
// replaced without the user's say.
bool HoldsData(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && (!info.isFile() || info.size() > 0);
}

}  // namespace

Document::Document() = default;
Document::~Document() = default;

bool Document::OnNewDocument() {
    m_pathName.clear();
    m_title = String(res::IDS_UNTITLED);
    return true;
}

bool Document::OnOpenDocument(const QString& path) {
    QFile file(path);
    // Only plain files: opening a pipe or a device for reading could block or consume data.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || !Serialize(file, false)) {
        Report(res::IDS_FAILED_TO_OPEN_DOC, path);
        return false;
    }
    return true;
}

bool Document::OnSaveDocument(const QString& path) {
    const QFileInfo info(path);
    QSaveFile file(path);
    // The new file is made beside the old one and renamed over it only when all went well.
    bool ok = (!info.exists() || info.isFile()) && file.open(QIODevice::WriteOnly);
    if (ok && !Serialize(file, true)) {
        file.cancelWriting();
        ok = false;
    }
    ok = ok && file.commit();
    if (!ok) {
        Report(res::IDS_FAILED_TO_SAVE_DOC, path);
    }
    return ok;
}

bool Document::Serialize(QIODevice& /*file*/, bool /*storing*/) {
    return true;
}

bool Document::DoFileSave() {
    if (m_pathName.isEmpty() || HoldsData(m_pathName)) {
        return DoSaveAs();
    }
    if (!OnSaveDocument(m_pathName)) {
        return false;
    }
    SetPathName(m_pathName);
    return true;
}

bool Document::DoSaveAs() {
    DocumentApp* app = DocumentApp::Get();
    if (!app) {
        return false;
    }
    const QString suggested = m_pathName.isEmpty() ? m_title : m_pathName;
    const QString path = app->PromptForFileName(FileDialogKind::SaveAs, suggested);
    if (path.isEmpty() || !OnSaveDocument(path)) {
        return false;
    }
    SetPathName(path);
    return true;
}

void Document::SetPathName(const QString& path, bool addToRecentList) {
    m_pathName = QFileInfo(path).absoluteFilePath();
    m_title = QFileInfo(path).fileName();
    if (addToRecentList) {
        if (DocumentApp* app = DocumentApp::Get()) {
            app->AddToRecentFileList(m_pathName);
        }
    }
}

bool Document::OnCommand(int id) {
    if (id == res::ID_FILE_SAVE) {
        DoFileSave();
        return true;
    }
    return false;
}

bool Document::OnUpdateCommandState(CommandState& state) {
    return state.id() == res::ID_FILE_SAVE;
}

DocumentTemplate::DocumentTemplate(int resourceId, DocumentFactory document, FrameFactory frame,
                                   ViewClass view)
    : m_resourceId(resourceId),
      m_makeDocument(std::move(document)),
      m_makeFrame(std::move(frame)),
      m_view(std::move(view)) {}

ChildFrame* DocumentTemplate::OpenDocumentFile(MdiFrame& frame, const QString& path) {
    std::unique_ptr<Document> document = m_makeDocument ? m_makeDocument() : nullptr;
    ChildFrame* child = document && m_makeFrame ? m_makeFrame() : nullptr;
    if (!child) {
        return nullptr;
    }
    Document* doc = document.get();
    QWidget* view = m_view.create ? m_view.create() : nullptr;
    if (!child->Create(frame, m_resourceId, std::move(document), view, m_view)) {
        delete child;
        return nullptr;
    }
    const bool ready = path.isEmpty() ? doc->OnNewDocument() : doc->OnOpenDocument(path);
    if (!ready) {
        frame.MdiClient()->removeSubWindow(child);
        delete child;
        return nullptr;
    }
    if (!path.isEmpty()) {
        doc->SetPathName(path);
    }
    std::erase_if(m_frames, [](const QPointer<ChildFrame>& f) { return f.isNull(); });
    m_frames.emplace_back(child);
    QPointer<ChildFrame> guard(child);
    child->RunInitialUpdate(m_view.initialUpdate);
    return guard.data();
}

std::vector<ChildFrame*> DocumentTemplate::Frames() const {
    std::vector<ChildFrame*> frames;
    for (const QPointer<ChildFrame>& f : m_frames) {
        if (f) {
            frames.push_back(f.data());
        }
    }
    return frames;
}

ChildFrame* DocumentTemplate::FrameForFile(const QString& path) const {
    for (ChildFrame* f : Frames()) {
        if (f->GetDocument() && SameFile(f->GetDocument()->PathName(), path)) {
            return f;
        }
    }
    return nullptr;
}

bool SameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    const QString ca = fa.canonicalFilePath();
    const QString cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) {
        return ca == cb;
    }
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

}  // namespace dovrek::platform
