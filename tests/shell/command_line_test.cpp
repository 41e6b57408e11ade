// Start-up hands Qt none of the command line: Qt's own options change nothing. Its own
// program, because the application object makes the one QApplication.
#include <QApplication>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "platform/dialog.h"
#include "resources/ids.h"
#include "shell/enclosure_app.h"
#include "tests/support/window_seams.h"

namespace {

struct Seen {
    int arguments = -1;
    Qt::LayoutDirection direction = Qt::RightToLeft;
    QString styleSheet = "unread";
    QString style;
};

// Runs the program as launched with `args`; what Qt made of them is read while the first
// attract screen is up, and the program then ends.
Seen Launch(std::vector<char*> args) {
    Seen seen;
    dovrek::platform::ModalInterceptor modal;
    modal.Expect([&seen](dovrek::platform::Dialog& d) {
        seen.arguments = int(QCoreApplication::arguments().size());
        seen.direction = QGuiApplication::layoutDirection();
        seen.styleSheet = qApp->styleSheet();
        seen.style = QApplication::style()->name();
        d.EndDialog(dovrek::res::IDOK);
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    });
    const QString profile = QDir::temp().filePath(
        QStringLiteral("dovrek-command-line-%1.ini").arg(QCoreApplication::applicationPid()));
    dovrek::shell::CEnclosureApp app;
    app.SetProfilePath(profile);
    int count = int(args.size());
    args.push_back(nullptr);
    app.Run(count, args.data());
    QFile::remove(profile);
    return seen;
}

}  // namespace

int main(int, char** argv) {
    char reverse[] = "-reverse", style[] = "-style", windows[] = "windows", sheet[] = "-stylesheet",
         file[] = "/nonexistent.qss", geometry[] = "-qwindowgeometry", size[] = "10x10+5+5",
         session[] = "-session", id[] = "abc";
    const Seen plain = Launch({argv[0]});
    const Seen given =
        Launch({argv[0], reverse, style, windows, sheet, file, geometry, size, session, id});
    const bool ok = given.arguments == 1 && given.direction == Qt::LeftToRight &&
                    given.styleSheet.isEmpty() && given.style == plain.style;
    if (!ok) {
        std::fprintf(stderr, "command line reached Qt: %d arguments, %s, sheet '%s', style %s\n",
                     given.arguments,
                     given.direction == Qt::LeftToRight ? "left to right" : "right to left",
                     qPrintable(given.styleSheet), qPrintable(given.style));
    }
    return ok ? 0 : 1;
}
