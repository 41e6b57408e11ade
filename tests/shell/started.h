// The program started as at launch: its profile in a folder of its own, its file dialogs
// answered from a list, its message boxes recorded and its modal dialogs handed to the test.
#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "form/back_view.h"
#include "platform/application.h"
#include "platform/file_dialog.h"
#include "shell/back_frame.h"
#include "shell/enclosure_app.h"
#include "shell/main_frame.h"
#include "tests/support/files.h"
#include "tests/support/window_seams.h"

namespace shelltest {

using namespace dovrek;
using platform::FileDialogKind;
using shell::CBackFrame;
using shell::CEnclosureApp;
using shell::CMainFrame;

struct Started {
    QTemporaryDir dir;
    platform::ModalInterceptor modals;
    platform::MessageRecorder messages;
    platform::FakeClock clock;
    CEnclosureApp app;
    QStringList answers;
    std::vector<FileDialogKind> asked;
    QStringList suggested;  // the name each dialog offered
    bool started = false;

    // attract: what the first form's attract screen is handed to, when not the interceptor's end.
    explicit Started(const QByteArray& profile = {},
                     platform::ModalInterceptor::Handler attract = {}) {
        if (!profile.isNull()) {
            testfiles::WriteAll(ProfilePath(), profile);
        }
        if (attract) {
            modals.Expect(std::move(attract));
        }
        app.SetProfilePath(ProfilePath());
        app.SetHelpFilePath(QStringLiteral(DOVREK_HELP_FILE));
        // The first form's attract screen is left to the interceptor, which ends it.
        started = app.InitInstance();
        if (started) {
            frame()->SetFileNamePrompt([this](QWidget*, FileDialogKind kind, const QString& name) {
                asked.push_back(kind);
                suggested.push_back(name);
                return answers.isEmpty() ? QString() : answers.takeFirst();
            });
        }
    }
    ~Started() { platform::SetMainWindow(nullptr); }

    QString ProfilePath() const { return dir.filePath("dovrek.ini"); }
    CMainFrame* frame() const { return app.Frame(); }
    form::CBackView* view() const { return frame()->ActiveView(); }
    QLineEdit* field() const { return view()->findChild<QLineEdit*>(); }
    // A key pressed in a field of the active form window, through the frame's key table.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::ControlModifier) const {
        QTest::keyClick(field(), key, mods);
    }
    std::vector<std::string> Messages() const { return messages.Texts(); }
};

// Replaces what a field of the form shows by typing, as a user does.
inline void Type(form::CBackView* view, int id, const QString& text) {
    auto* edit = view->Item<QLineEdit>(id);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

}  // namespace shelltest
