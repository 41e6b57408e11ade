// The layer knows no program: linked without one it finds no template and no text, and it
// builds its windows and texts from whatever catalog a program installs.
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTest>

#include "platform/dialog.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/resource_catalog.h"
#include "platform/standard_ids.h"
#include "tests/support/window_seams.h"

using namespace dovrek;
using namespace dovrek::platform;

namespace {

// Two tests run the platform layer first with no resources and then with a small catalog made of
// three lookup functions. InstallResources hands the functions over, and dialogs, message boxes
// and file dialogs then get their templates and texts through them. The installed catalog is
// shared by the whole process, so cleanup replaces it with an empty one after each test.
constexpr int kOtherDialog = 500;
constexpr res::ControlTemplate kControls[] = {
    {7, res::ControlKind::Static, "&Hello", 5, 5, 60, 10, res::CS_NONE},
    {res::IDOK, res::ControlKind::DefPushButton, "OK", 5, 20, 40, 14, res::CS_TABSTOP},
};
constexpr res::DialogTemplate kDialog{kOtherDialog,
                                      "Other Dialog",
                                      0,
                                      0,
                                      100,
                                      50,
                                      "MS Sans Serif",
                                      8,
                                      res::DS_POPUP | res::DS_CAPTION,
                                      kControls};

// A null pointer is the answer for an unknown id; the two text lookups below answer with an empty
// view instead.
const res::DialogTemplate* Dialogs(int id) {
    return id == kOtherDialog ? &kDialog : nullptr;
}

std::string_view Strings(int id) {
    switch (id) {
        case res::IDS_APP_TITLE:
            return "Other Program";
        case res::IDS_FILE_OPEN_TITLE:
            return "Pick One";
        default:
            return {};
    }
}

std::string_view Icons(int id) {
    return id == 2 ? ":/other/icon.png" : std::string_view();
}

}  // namespace

class CatalogTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        InstallResources({});
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void withoutACatalogNothingIsFound() {
        QVERIFY(!FindDialogTemplate(kOtherDialog));
        QVERIFY(LoadString(res::IDS_APP_TITLE).empty());
        QVERIFY(IconPath(2).empty());
        QCOMPARE(AppTitle(), std::string("Dovrek Windows Application"));
        ModalInterceptor modal;
        // ignoreMessage also fails the test if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, "DoModal: no such dialog template");
        QCOMPARE(Dialog(kOtherDialog).DoModal(), -1);
        // The run gives up at the missing template, before the interceptor sees a dialog, so no
        // caption is recorded and no handler is needed.
        QCOMPARE(modal.Captions().size(), 0u);
    }

    void windowsAndTextsComeFromTheInstalledCatalog() {
        InstallResources({&Dialogs, &Strings, &Icons});
        ModalInterceptor modal;
        MessageRecorder messages;
        QString label;
        modal.Expect([&](Dialog& d) {
            label = d.Item<QLabel>(7)->text();
            ShowMessage("inside");
            QTest::mouseClick(d.GetDlgItem(res::IDOK), Qt::LeftButton);
        });
        QCOMPARE(Dialog(kOtherDialog).DoModal(), res::IDOK);
        QCOMPARE(modal.Captions(), (std::vector<std::string>{"Other Dialog"}));
        // The template says "&Hello"; the ampersand is not part of the label's text.
        QCOMPARE(label, QString("Hello"));
        // The message box was given no caption, so it takes the catalog's application title.
        QCOMPARE(messages.Messages().at(0).caption, std::string("Other Program"));
        QCOMPARE(MakeFileDialog(nullptr, FileDialogKind::Open, {})->windowTitle(),
                 QString("Pick One"));
        QCOMPARE(IconPath(2), std::string_view(":/other/icon.png"));
        // What the catalog leaves out stays unfound.
        QVERIFY(!FindDialogTemplate(kOtherDialog + 1));
        // The id is a known one, but Strings has no case for it and returns the empty view.
        QVERIFY(LoadString(res::IDS_ALL_FILES_FILTER).empty());
    }
};

QTEST_MAIN(CatalogTest)
#include "catalog_test.moc"
