// The application side of the framework: start-up and the message loop, the profile (the
// recent-file list and "PreviewPages"), the document templates, the file commands (new,
// open, exit), file-name prompts and the help viewer.
#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/application.h"
#include "platform/document.h"
#include "platform/help.h"
#include "platform/profile.h"

class QFileDialog;
class QWidget;

namespace dovrek::platform {

class ChildFrame;
class HelpViewer;
class MdiFrame;

enum class FileDialogKind { Open, SaveAs };

// The file dialog of the open and save commands: our own (never the desktop's), titled
// "File Open" or "File Save As", with the single filter "All Files (*.*)" that lists every
// file, names without a dot too. The save dialog asks before it replaces a file.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, FileDialogKind kind,
                                            const QString& suggested);

class DocumentApp : public Application {
public:
    DocumentApp();
    ~DocumentApp() override;

    static DocumentApp* Get();

    // The start-up step; false ends the program at once.
    virtual bool InitInstance() = 0;
    // After the message loop: writes the profile and answers the exit code.
    virtual int ExitInstance();
    // Makes the toolkit's application object, runs start-up and the message loop, and
    // answers the process exit code. The command line is not looked at.
    int Run(int& argc, char** argv);

    // Names derived from the executable; tests point them elsewhere.
    QString ProfilePath() const { return m_profilePath; }
    void SetProfilePath(const QString& path) { m_profilePath = path; }
    QString HelpFilePath() const { return m_helpFilePath; }
    void SetHelpFilePath(const QString& path) { m_helpFilePath = path; }

    void LoadProfileSettings();
    // Writes the recent-file list and "PreviewPages" into the profile; false when the file
    // could not be written, which never stops the program.
    bool SaveProfileSettings();
    RecentFileList& RecentFiles() { return m_recentFiles; }
    void AddToRecentFileList(const QString& path) { m_recentFiles.Add(path); }
    int PreviewPages() const { return m_previewPages; }

    void AddDocTemplate(std::unique_ptr<DocumentTemplate> docTemplate);
    DocumentTemplate* FirstDocTemplate() const;
    MdiFrame* Frame() const;

    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();
    // Brings the window of `path` to the front when one holds it, else opens it in a new one.
    ChildFrame* OpenDocumentFile(const QString& path);
    void CloseAllDocuments();

    // The name the user picks; empty when the dialog was cancelled.
    using FileNamePrompt =
        std::function<QString(QWidget* owner, FileDialogKind kind, const QString& suggested)>;
    void SetFileNamePrompt(FileNamePrompt prompt) { m_prompt = std::move(prompt); }
    QString PromptForFileName(FileDialogKind kind, const QString& suggested);

    // Shows a topic of the help file; false when the help file cannot be shown.
    bool ShowHelp(const QString& topic);
    HelpViewer* Help() const { return m_help; }
    void CloseHelp();

    // A framework message: OK button, exclamation icon, the application title as caption.
    void ReportError(const QString& text);

    bool OnCommand(int id) override;
    bool OnUpdateCommandState(CommandState& state) override;

private:
    QString m_profilePath;
    QString m_helpFilePath;
    RecentFileList m_recentFiles;
    int m_previewPages = 0;
    std::vector<std::unique_ptr<DocumentTemplate>> m_templates;
    FileNamePrompt m_prompt;
    QPointer<HelpViewer> m_help;
};

}  // namespace dovrek::platform
