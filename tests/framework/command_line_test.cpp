// Start-up hands Qt none of the command line: Qt's own options change nothing. Its own
// program, because the application object makes the one QApplication.
#include <QApplication>
#include <QStyle>
#include <cstdio>

#include "platform/document_app.h"

namespace {

struct Seen {
    QStringList arguments;
    Qt::LayoutDirection direction = Qt::RightToLeft;
    QString styleSheet = "unread";
    QString style;
};

class ProbeApp : public dovrek::platform::DocumentApp {
public:
    explicit ProbeApp(Seen& seen) : m_seen(seen) {}
    bool InitInstance() override {
        m_seen.arguments = QCoreApplication::arguments();
        m_seen.direction = QGuiApplication::layoutDirection();
        m_seen.styleSheet = qApp->styleSheet();
        m_seen.style = QApplication::style()->name();
        return false;  // ends at once, without a window
    }
    int ExitInstance() override { return 0; }  // and writes no profile

private:
    Seen& m_seen;
};

}  // namespace

int main(int, char** argv) {
    char reverse[] = "-reverse", style[] = "-style", windows[] = "windows", sheet[] = "-stylesheet",
         file[] = "/nonexistent.qss", geometry[] = "-qwindowgeometry", size[] = "10x10+5+5",
         session[] = "-session", id[] = "abc";
    char* args[] = {argv[0],  reverse, style,   windows, sheet,  file,
                    geometry, size,    session, id,      nullptr};
    int count = 10;
    Seen seen;
    Seen plain;
    {
        ProbeApp app(seen);
        app.Run(count, args);
    }
    {
        int one = 1;
        char* alone[] = {argv[0], nullptr};
        ProbeApp app(plain);
        app.Run(one, alone);
    }
    const bool ok = seen.arguments.size() == 1 && seen.direction == Qt::LeftToRight &&
                    seen.styleSheet.isEmpty() && seen.style == plain.style;
    if (!ok) {
        std::fprintf(stderr, "command line reached Qt: %d arguments, %s, sheet '%s', style %s\n",
                     int(seen.arguments.size()),
                     seen.direction == Qt::LeftToRight ? "left to right" : "right to left",
                     qPrintable(seen.styleSheet), qPrintable(seen.style));
    }
    return ok ? 0 : 1;
}
