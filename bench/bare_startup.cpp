// The yardstick for the start-up benchmark: plain Qt 6 Widgets in the shape of the program
// (a multiple-document frame with menus, toolbar and status bar, one maximized child of
// forty labels and edits at fixed places, one modal dialog before the event loop).
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

namespace {

QIcon Swatch(QColor color) {
    QPixmap pixmap(16, 15);
    pixmap.fill(Qt::lightGray);
    QPainter painter(&pixmap);
    painter.fillRect(3, 3, 10, 9, color);
    return QIcon(pixmap);
}

QWidget* MakeForm() {
    auto* form = new QWidget;
    form->setFixedSize(600, 460);
    for (int i = 0; i < 20; ++i) {
        const int column = i / 10;
        const int row = i % 10;
        auto* label = new QLabel(QStringLiteral("Field %1:").arg(i + 1), form);
        label->setGeometry(10 + column * 300, 20 + row * 40, 110, 16);
        auto* edit = new QLineEdit(form);
        edit->setGeometry(125 + column * 300, 16 + row * 40, 70, 22);
    }
    return form;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Bare Start-up"));
    for (const char* title : {"&File", "&Enclosure", "&View", "&Help"}) {
        QMenu* menu = frame.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 0; i < 4; ++i) {
            menu->addAction(QStringLiteral("Item %1").arg(i + 1));
        }
    }
    QToolBar* tools = frame.addToolBar(QStringLiteral("Tools"));
    for (const QColor color : {Qt::red, Qt::green, Qt::blue, Qt::darkYellow, Qt::magenta}) {
        tools->addAction(Swatch(color), QStringLiteral("Tool"));
    }
    frame.statusBar()->showMessage(QStringLiteral("Ready"));
    for (const char* pane : {"CAP", "NUM", "SCRL"}) {
        frame.statusBar()->addPermanentWidget(new QLabel(QString::fromLatin1(pane)));
    }

    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    QMdiSubWindow* child = area->addSubWindow(MakeForm());
    frame.showMaximized();
    child->showMaximized();

    QDialog dialog(&frame);
    dialog.setFixedSize(520, 320);
    auto* caption = new QLabel(QStringLiteral("Bare Start-up"), &dialog);
    caption->setGeometry(80, 60, 360, 40);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(430, 10, 75, 23);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.exec();

    return app.exec();
}
