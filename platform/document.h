// Documents and the document template that makes, for each document, a child frame with one
// view in it. A document keeps its file name and title; what it stores in its file is up to
// the derived class. Files are always written whole through a new file and a rename.
#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/command.h"

class QIODevice;
class QWidget;

namespace dovrek::platform {

class ChildFrame;
class MdiFrame;

class Document : public CommandTarget {
public:
    Document();
    ~Document() override;

    // A fresh document: no file, the default title.
    virtual bool OnNewDocument();
    // Opens `path` for reading and lets Serialize read it; false (after a message) when the
    // file cannot be opened or read.
    virtual bool OnOpenDocument(const QString& path);
    // Writes a new file beside `path` and renames it over `path`; false (after a message)
    // when that fails, and `path` is then as it was.
    virtual bool OnSaveDocument(const QString& path);
    // Store or load the document's contents; false when the data could not be moved.
    virtual bool Serialize(QIODevice& file, bool storing);

    // The save command: asks for a name when the document has no file yet, and also when
    // its file holds data, so that a file opened here is never silently replaced.
    bool DoFileSave();
    // Asks for a name (the save dialog confirms replacing a file) and saves there.
    bool DoSaveAs();

    const QString& PathName() const { return m_pathName; }
    void SetPathName(const QString& path, bool addToRecentList = true);
    const QString& Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }

    bool OnCommand(int id) override;
    bool OnUpdateCommandState(CommandState& state) override;

private:
    QString m_pathName;
    QString m_title;
};

// How the template makes the view of a document, puts it into its child frame, runs its
// first display and reaches its commands. ViewClassOf<V>() fills it for a FormView class
// (built from its template, told its frame, its buttons' unhandled commands passed on to
// the document, the frames and the application) and for any other widget class with
// OnInitialUpdate(); it lives in frames.h.
struct ViewClass {
    std::function<QWidget*()> create;
    // False when the view cannot be built; the document window is then not made.
    std::function<bool(QWidget* view, ChildFrame& frame)> attach;
    std::function<void(QWidget*)> initialUpdate;
    std::function<CommandTarget*(QWidget*)> commandTarget;
};

// The route of a view's own unhandled commands: document, child frame, main frame,
// application.
bool RouteFromView(ChildFrame& frame, int id);

class DocumentTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    using FrameFactory = std::function<ChildFrame*()>;

    // `resourceId` names the menu and icon of the document's child frames.
    DocumentTemplate(int resourceId, DocumentFactory document, FrameFactory frame, ViewClass view);

    int ResourceId() const { return m_resourceId; }

    // A new document (empty path) or the document of `path` in a new child frame of
    // `frame`, after its view's first display; nullptr when it could not be made or opened.
    ChildFrame* OpenDocumentFile(MdiFrame& frame, const QString& path);

    // The open child frames of this template, oldest first.
    std::vector<ChildFrame*> Frames() const;
    ChildFrame* FrameForFile(const QString& path) const;

private:
    int m_resourceId;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    ViewClass m_view;
    std::vector<QPointer<ChildFrame>> m_frames;
};

// True when two names lead to the same file.
bool SameFile(const QString& a, const QString& b);

}  // namespace dovrek::platform
