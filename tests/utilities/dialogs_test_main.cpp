// Runs the test classes of the utility dialogs in one program, on one QApplication.
#include <QApplication>
#include <QLocale>
#include <QTest>
#include <memory>

QObject* NewDimensionsDlgTest();
QObject* NewConvertDlgTest();

int main(int argc, char** argv) {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    int failed = 0;
    for (auto make : {NewDimensionsDlgTest, NewConvertDlgTest}) {
        std::unique_ptr<QObject> test(make());
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
