// Designs kept in files as the user keeps them: typed into a form, Ctrl+S, the window
// closed, Ctrl+O, and everything back as it was shown; and files that are no design.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "designio/design_file.h"
#include "resources/ids.h"
#include "started.h"

using namespace shelltest;
using namespace dovrek::res;
using testfiles::ReadAll;
using testfiles::WriteAll;

namespace {

struct Typed {
    int id;
    const char* text;
};

// What a form shows, control by control in template order.
struct Shown {
    QStringList texts;
    QList<bool> enabled;
    QList<bool> checked;

    bool operator==(const Shown&) const = default;
};

Shown ShownBy(form::CBackView* view) {
    Shown shown;
    for (QWidget* w : view->findChildren<QWidget*>()) {
        shown.enabled.append(w->isEnabled());
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            shown.texts.append(edit->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            shown.checked.append(button->isChecked());
        }
    }
    return shown;
}

void Click(form::CBackView* view, int id) {
    QTest::mouseClick(view->GetDlgItem(id), Qt::LeftButton);
}

}  // namespace

class SavedDesignTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void everyTypeAndCouplingComesBack_data();
    void everyTypeAndCouplingComesBack();
    void anOpenedDesignIsSavedAgainWithoutAsking();
    void aFileThatIsNoDesignOpensNothing_data();
    void aFileThatIsNoDesignOpensNothing();
};

void SavedDesignTest::everyTypeAndCouplingComesBack_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("coupling");  // a button to click, or 0
    QTest::addColumn<bool>("calculate");
    QTest::addColumn<QString>("vas");  // typed after any Calculate
    QTest::addColumn<QString>("boxVolume");
    QTest::newRow("sealed, no count") << ID_ENCLOSURE_SEALED << "" << 0 << true << ""
                                      << "";
    QTest::newRow("sealed, one") << ID_ENCLOSURE_SEALED << "1" << 0 << true << ""
                                 << "";
    QTest::newRow("sealed, three acoustic coupled") << ID_ENCLOSURE_SEALED << "3" << 0 << true << ""
                                                    << "";
    QTest::newRow("vented, two isobaric, volume typed")
        << ID_ENCLOSURE_VENTED << "2" << IDC_ISOBARIC << true << ""
        << "3";
    QTest::newRow("vented, invalid texts, not calculated")
        << ID_ENCLOSURE_VENTED << "2" << 0 << false << "1,5"
        << "abc";
    QTest::newRow("band-pass, eight acoustic/isobaric")
        << ID_ENCLOSURE_REFLEX << "8" << IDC_ACOUSTIC_ISOBARIC << true << ""
        << "";
    QTest::newRow("band-pass, four acoustic coupled")
        << ID_ENCLOSURE_REFLEX << "4" << IDC_ACOUSTIC_COUPLED << true << ""
        << "";
}

void SavedDesignTest::everyTypeAndCouplingComesBack() {
    QFETCH(int, type);
    QFETCH(QString, count);
    QFETCH(int, coupling);
    QFETCH(bool, calculate);
    QFETCH(QString, vas);
    QFETCH(QString, boxVolume);
    Started s;
    form::CBackView* view = s.view();
    s.frame()->Action(type)->trigger();
    const Typed driver[] = {{IDC_VAS, "2.0"},     {IDC_FS, "30"},      {IDC_QES, "0.40"},
                            {IDC_QTS, "0.35"},    {IDC_QTC, "0.707"},  {IDC_VENTDIAM, "3"},
                            {IDC_VENTCOUNT, "1"}, {IDC_SVALUE, "0.7"}, {IDC_F3L, "40"}};
    for (const Typed& t : driver) {
        Type(view, t.id, t.text);
    }
    Type(view, IDC_SPEAKERCOUNT, count);
    if (coupling != 0) {
        Click(view, coupling);
    }
    if (calculate) {
        Click(view, IDC_CALCULATE);
    }
    if (!vas.isEmpty()) {
        Type(view, IDC_VAS, vas);
    }
    if (!boxVolume.isEmpty()) {
        Type(view, IDC_BOXVOLUME, boxVolume);
    }
    const Shown before = ShownBy(view);
    const bool edited = view->BoxVolumeEdited();
    const std::size_t messages = s.Messages().size();

    QTemporaryDir files;
    const QString path = files.filePath("door.box");
    s.answers << path << path;
    s.Key(Qt::Key_S);
    QCOMPARE(ReadAll(path),
             QByteArray::fromStdString(designio::DesignFileText(view->DesignOnScreen())));
    s.frame()->ActiveChild()->close();
    QTRY_VERIFY(s.frame()->Children().isEmpty());

    s.frame()->RunCommand(ID_FILE_OPEN);
    QCOMPARE(s.frame()->Children().size(), 1);
    form::CBackView* opened = s.view();
    QVERIFY(opened != nullptr);
    QCOMPARE(ShownBy(opened), before);
    QCOMPARE(int(opened->GetEnclosureType()), type - ID_ENCLOSURE_SEALED);
    QVERIFY(s.frame()->Action(type)->isChecked());
    QCOMPARE(opened->BoxVolumeEdited(), edited);
    // A new form's suitability: nothing until the next sealed or vented Calculate.
    QVERIFY(!opened->LastSuitability());
    QCOMPARE(s.Messages().size(), messages);
    QCOMPARE(s.app.RecentFiles().Files(), QStringList{path});
}

void SavedDesignTest::anOpenedDesignIsSavedAgainWithoutAsking() {
    QTemporaryDir files;
    const QString path = files.filePath("door.box");
    DesignForm design;
    design.m_nEnclosureType = EnclosureType::Vented;
    design.m_strVas = "2.0";
    WriteAll(path, QByteArray::fromStdString(designio::DesignFileText(design)));
    Started s;
    s.answers << path;
    s.Key(Qt::Key_O);
    QCOMPARE(s.frame()->Children().size(), 2);
    QCOMPARE(s.view()->Item<QLineEdit>(IDC_VAS)->text(), QString("2.0"));
    Type(s.view(), IDC_VAS, "2.5");
    s.Key(Qt::Key_S);
    QCOMPARE(s.asked, std::vector<FileDialogKind>{FileDialogKind::Open});
    design.m_strVas = "2.5";
    QCOMPARE(ReadAll(path), QByteArray::fromStdString(designio::DesignFileText(design)));

    // Once something else has taken the file's place, the user is asked first.
    WriteAll(path, "measurements of the door panel");
    s.Key(Qt::Key_S);
    QCOMPARE(s.asked, (std::vector<FileDialogKind>{FileDialogKind::Open, FileDialogKind::SaveAs}));
    QCOMPARE(ReadAll(path), QByteArray("measurements of the door panel"));
    QVERIFY(s.Messages().empty());
}

void SavedDesignTest::aFileThatIsNoDesignOpensNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    QTest::newRow("other JSON") << QByteArray(R"({"door": "left"})")
                                << "It is not a Dovrek design.";
    QTest::newRow("text") << QByteArray("measurements of the door panel\n")
                          << "It is not a Dovrek design.";
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                            << "It is not a Dovrek design.";
    QTest::newRow("too large") << QByteArray((1 << 20) + 1, ' ')
                               << "It is larger than 1 MiB, far more than any design.";
    QTest::newRow("a later version")
        << QByteArray(R"({"format":"dovrek-design","version":2,"type":"sealed","fields":{}})")
        << "It is a Dovrek design of version 2, which this program cannot read.";
}

void SavedDesignTest::aFileThatIsNoDesignOpensNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    Started s;
    const QString path = s.dir.filePath("door.box");
    WriteAll(path, bytes);
    s.answers << path;
    s.Key(Qt::Key_O);
    QCOMPARE(s.Messages(), std::vector<std::string>{
                               ("Cannot open the file\n" + path + "\n" + why).toStdString()});
    QCOMPARE(s.frame()->Children().size(), 1);
    QVERIFY(s.app.RecentFiles().Files().isEmpty());
    QCOMPARE(ReadAll(path), bytes);
}

QTEST_MAIN(SavedDesignTest)
#include "saved_design_test.moc"
