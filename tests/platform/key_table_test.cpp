// The frame's key table pressed through the real key filter: every binding, with exactly
// its modifiers, becomes its command before the focused field sees the key; other keys, and
// any key in another window, reach the field.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <set>
#include <vector>

#include "platform/key_table.h"
#include "resources/ids.h"
#include "resources/resource_types.h"

using namespace dovrek;

namespace {

struct KeyRow {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int command;  // 0: the key reaches the field
};

const KeyRow kRows[] = {
    {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, res::ID_FILE_NEW},
    {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, res::ID_FILE_OPEN},
    {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, res::ID_FILE_SAVE},
    {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, res::ID_FILE_PRINT},
    {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, res::ID_EDIT_UNDO},
    {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, res::ID_EDIT_UNDO},
    {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, res::ID_EDIT_CUT},
    {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, res::ID_EDIT_CUT},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, res::ID_EDIT_COPY},
    {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, res::ID_EDIT_COPY},
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, res::ID_EDIT_PASTE},
    {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, res::ID_EDIT_PASTE},
    {"F6", Qt::Key_F6, Qt::NoModifier, res::ID_NEXT_PANE},
    {"Shift+F6", Qt::Key_F6, Qt::ShiftModifier, res::ID_PREV_PANE},
    {"Shift+F1", Qt::Key_F1, Qt::ShiftModifier, res::ID_CONTEXT_HELP},
    {"F1", Qt::Key_F1, Qt::NoModifier, res::ID_HELP},
    {"Esc", Qt::Key_Escape, Qt::NoModifier, res::ID_CANCEL_KEY},
    // Modifiers must match exactly, and a key held with the logo key is the desktop's.
    {"Ctrl+Shift+C", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 0},
    {"Ctrl+Alt+N", Qt::Key_N, Qt::ControlModifier | Qt::AltModifier, 0},
    {"Logo+N", Qt::Key_N, Qt::MetaModifier, 0},
    {"plain C", Qt::Key_C, Qt::NoModifier, 0},
    {"plain Insert", Qt::Key_Insert, Qt::NoModifier, 0},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 0},
    {"Ctrl+F1", Qt::Key_F1, Qt::ControlModifier, 0},
};

// A window with one field, the frame's key table in force over it.
struct Window {
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    std::vector<int> commands;
    platform::KeyTranslator keys{*res::FindKeyTable(res::IDR_MAINFRAME), &window,
                                 [this](int command) { commands.push_back(command); }};

    Window() {
        (new QVBoxLayout(&window))->addWidget(field);
        window.show();
        field->setFocus();
    }
};

}  // namespace

class KeyTableTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void keysBecomeCommandsBeforeTheFieldSeesThem_data() {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < std::size(kRows); ++i) {
            QTest::newRow(kRows[i].name) << int(i);
        }
    }

    void keysBecomeCommandsBeforeTheFieldSeesThem() {
        QFETCH(int, row);
        const KeyRow& r = kRows[row];
        Window w;
        w.field->setText("ab");
        w.field->setCursorPosition(1);
        QTest::keyClick(w.field, r.key, r.modifiers);
        if (r.command == 0) {
            QVERIFY(w.commands.empty());
        } else {
            QCOMPARE(w.commands, std::vector<int>{r.command});
            // Taken from the field: no character typed, none deleted, the caret where it was.
            QCOMPARE(w.field->text(), QString("ab"));
            QCOMPARE(w.field->cursorPosition(), 1);
        }
    }

    void theRowsCoverEveryBindingOfTheTable() {
        std::multiset<int> bound;
        for (const res::KeyBinding& b : res::FindKeyTable(res::IDR_MAINFRAME)->bindings) {
            bound.insert(b.command);
        }
        std::multiset<int> pressed;
        for (const KeyRow& r : kRows) {
            if (r.command != 0) {
                pressed.insert(r.command);
            }
        }
        QCOMPARE(pressed, bound);
        // The form windows add no keys of their own.
        QVERIFY(!res::FindKeyTable(res::IDR_BACKTYPE));
    }

    void otherWindowsKeepTheirKeys() {
        Window w;
        QDialog dialog(&w.window);
        auto* field = new QLineEdit(&dialog);
        (new QVBoxLayout(&dialog))->addWidget(field);
        dialog.show();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_F1);
        QVERIFY(w.commands.empty());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    KeyTableTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "key_table_test.moc"
