// The program with the keyboard alone: every dialog opened by its menu's mnemonics from the
// design form and closed by Esc, the attract screen and help included.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/application.h"
#include "platform/dialog.h"
#include "resources/ids.h"
#include "shell/enclosure_app.h"
#include "shell/main_frame.h"
#include "tests/support/window_seams.h"

using namespace dovrek;
using platform::Dialog;

namespace {

// A key to whatever has the focus, or to the open menu.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* to = QApplication::activePopupWidget();
    if (!to) {
        to = QApplication::focusWidget();
    }
    QVERIFY(to);
    QTest::keyClick(to, key, modifiers);
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<platform::ModalInterceptor> m_modal;
    std::unique_ptr<shell::CEnclosureApp> m_app;
    QStringList m_closed;  // captions of the dialogs that Esc closed, in order

    // The next dialog is closed by Esc once it has said what it is.
    void ExpectClosedByEsc() {
        m_modal->Expect([this](Dialog& d) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : static_cast<QWidget*>(&d), Qt::Key_Escape);
            m_closed << QString::fromStdString(d.Caption());
            QVERIFY(!d.isVisible());
        });
    }

private slots:
    void init() {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        m_closed.clear();
        m_modal = std::make_unique<platform::ModalInterceptor>();
        m_app = std::make_unique<shell::CEnclosureApp>();
        m_app->SetProfilePath(m_dir.filePath("dovrek.ini"));
        m_app->SetHelpFilePath(QStringLiteral(DOVREK_HELP_FILE));
        ExpectClosedByEsc();  // the attract screen of the first form
        QVERIFY(m_app->InitInstance());
        QCOMPARE(m_closed, QStringList{""});
        m_closed.clear();
        m_app->Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_app->Frame()));
        auto* vas = m_app->Frame()->findChild<QLineEdit*>(QString::number(res::IDC_VAS));
        QVERIFY(vas);
        vas->setFocus();
    }
    void cleanup() {
        QCOMPARE(m_modal->Unexpected(), 0);
        QCOMPARE(m_modal->Unfinished(), 0);
        QCOMPARE(m_modal->Pending(), std::size_t(0));
        m_app->Frame()->CloseHelp();
        m_app.reset();
        platform::SetMainWindow(nullptr);
        m_modal.reset();
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void everyDialogOpensByItsMnemonicAndClosesByEsc_data() {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("caption");
        QTest::newRow("dimensions")
            << int(Qt::Key_E) << int(Qt::Key_D) << "Calculate Dimensions For Volume";
        QTest::newRow("conversion") << int(Qt::Key_E) << int(Qt::Key_C) << "Convert Units";
        QTest::newRow("about") << int(Qt::Key_H) << int(Qt::Key_A) << "About Vantrel";
    }
    void everyDialogOpensByItsMnemonicAndClosesByEsc() {
        QFETCH(int, menu);
        QFETCH(int, item);
        QFETCH(QString, caption);
        ExpectClosedByEsc();
        Key(Qt::Key(menu), Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        Key(Qt::Key(item));
        QCOMPARE(m_closed, QStringList{caption});
        QVERIFY(!QApplication::activePopupWidget());
    }

    void f1OpensHelpOverTheFrameAndEscClosesIt() {
        Key(Qt::Key_F1);
        QPointer<QWidget> help = m_app->Frame()->Help();
        QVERIFY(help && help->isVisible());
        QVERIFY(help->frameGeometry().intersects(m_app->Frame()->frameGeometry()));
        QTRY_COMPARE(QApplication::activeWindow(), help.data());
        Key(Qt::Key_Escape);
        QTRY_VERIFY(!help);
    }

    // Enter in the volume entry opens the dimensions dialog; Esc there closes both.
    void escInTheDimensionsDialogClosesBoth() {
        m_modal->Expect([](Dialog&) { Key(Qt::Key_Return); });
        ExpectClosedByEsc();
        Key(Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        Key(Qt::Key_D);
        QCOMPARE(m_closed, QStringList{"Calculate Dimensions"});
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
