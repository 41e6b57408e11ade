// The response curve in the design form: off unless asked for, and then the normalised
// response of the last completed calculation on the template's reserved axes.
#include <QAccessible>
#include <QLabel>
#include <cmath>

#include "form_fixture.h"

using namespace formtest;
using namespace dovrek::res;
using dovrek::form::CResponseCurve;

namespace {

// The template's caption and axis labels of the curve.
const QStringList kCurveTexts = {"Frequency Response Curve:",
                                 "6",
                                 "0",
                                 "-6",
                                 "-12",
                                 "-18",
                                 "-24",
                                 "-30",
                                 "1",
                                 "10",
                                 "100",
                                 "1000"};

QList<QLabel*> CurveLabels(const CBackView& view) {
    QList<QLabel*> found;
    for (QLabel* label : view.Surface()->findChildren<QLabel*>()) {
        if (kCurveTexts.contains(label->text())) {
            found << label;
        }
    }
    return found;
}

// Pixels of the curve widget as painted now, counted where they are nearly black.
int DarkPixels(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            dark += qGray(image.pixel(x, y)) < 64;
        }
    }
    return dark;
}

}  // namespace

class ResponseCurveTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

    void Start(bool curve) {
        CBackView::SetResponseCurveEnabled(curve);
        f = std::make_unique<Fixture>();
        f->FirstDisplay();
    }

    void CalculateSealed() {
        for (const auto& [id, text] : std::vector<std::pair<int, QString>>{{IDC_VAS, "2.0"},
                                                                           {IDC_FS, "30"},
                                                                           {IDC_QES, "0.40"},
                                                                           {IDC_QTS, "0.35"},
                                                                           {IDC_SPEAKERCOUNT, "1"},
                                                                           {IDC_QTC, "0.707"}}) {
            f->Type(id, text);
        }
        f->PressEnterIn(IDC_QTC);
        QCOMPARE(f->Text(IDC_F3), std::string("60.61"));
    }

private slots:
    void initTestCase() {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QLocale::setDefault(QLocale::c());
    }

    void cleanup() {
        f.reset();
        CBackView::SetResponseCurveEnabled(false);
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void withoutTheSettingTheFormIsAsAlways() {
        Start(false);
        CalculateSealed();
        QVERIFY(f->view->ResponseCurve() == nullptr);
        QVERIFY(f->view->findChild<CResponseCurve*>() == nullptr);
        const QList<QLabel*> labels = CurveLabels(*f->view);
        QCOMPARE(labels.size(), kCurveTexts.size());
        for (QLabel* label : labels) {
            QVERIFY2(label->isHidden(), qPrintable(label->text()));
        }
    }

    void theCurveHoldsTheLastCompletedDesign() {
        Start(true);
        const CResponseCurve* curve = f->view->ResponseCurve();
        QVERIFY(curve != nullptr);
        for (QLabel* label : CurveLabels(*f->view)) {
            QVERIFY2(label->isVisible(), qPrintable(label->text()));
        }
        QVERIFY(curve->Response().empty());
        const int empty = DarkPixels(*f->view->ResponseCurve());

        CalculateSealed();
        // Qtc 0.707 is a second-order Butterworth high-pass at Fs Qtc / Qts = 60.6 Hz.
        struct Expected {
            double f, db;
        };
        for (const Expected& e : {Expected{16, -23.155}, {64, -2.563}, {512, -0.001}}) {
            const auto at =
                std::find_if(curve->Response().begin(), curve->Response().end(),
                             [&](const auto& p) { return std::fabs(p.x - e.f) < 1e-9; });
            QVERIFY2(at != curve->Response().end(), qPrintable(QString::number(e.f)));
            QVERIFY2(std::fabs(at->y - e.db) < 0.005, qPrintable(QString::number(at->y)));
        }
        QCOMPARE(curve->Response().front().x, 1.0);
        QCOMPARE(curve->Response().back().x, 1000.0);
        // Painted offscreen: the curve adds its line to the empty grid.
        QVERIFY(DarkPixels(*f->view->ResponseCurve()) > empty + 50);

        // A rejected calculation leaves the last curve; a type switch clears it.
        const auto before = curve->Response();
        f->Type(IDC_QTS, "x");
        f->PressEnterIn(IDC_QTS);
        QCOMPARE(f->messages->Texts().size(), std::size_t(1));
        QCOMPARE(curve->Response().size(), before.size());
        f->Command(ID_ENCLOSURE_VENTED);
        QVERIFY(curve->Response().empty());
        QCOMPARE(DarkPixels(*f->view->ResponseCurve()), empty);
    }

    void screenReadersHearOneNamedGraphic() {
        Start(true);
        CResponseCurve* curve = f->view->ResponseCurve();
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(curve);
        QVERIFY(heard);
        QCOMPARE(heard->role(), QAccessible::Graphic);
        QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Frequency Response Curve"));
        QCOMPARE(heard->childCount(), 0);
        // The tick labels belong to the picture, not to the form.
        QAccessibleInterface* form = QAccessible::queryAccessibleInterface(f->view->Surface());
        for (int i = 0; i < form->childCount(); ++i) {
            const QString name = form->child(i)->text(QAccessible::Name);
            QVERIFY2(name != "-30" && name != "1000", qPrintable(name));
        }
        CalculateSealed();
        // Qtc 0.707 is Butterworth: half power at Fs Qtc / Qts = 30 x 0.707 / 0.35 = 60.60 Hz
        // (the model's search ends within a hundredth), and no peak above the passband.
        const QString said = heard->text(QAccessible::Description);
        QVERIFY2(said.startsWith("Half-power point 60.6") && said.contains(" Hz, peak -0.00 dB"),
                 qPrintable(said));
    }

    void aDesignWithoutAPhysicalBoxClearsTheCurve() {
        Start(true);
        f->Command(ID_ENCLOSURE_REFLEX);
        for (const auto& [id, text] : std::vector<std::pair<int, QString>>{{IDC_VAS, "2.0"},
                                                                           {IDC_FS, "30"},
                                                                           {IDC_QES, "0.40"},
                                                                           {IDC_QTS, "0.35"},
                                                                           {IDC_SPEAKERCOUNT, "1"},
                                                                           {IDC_VENTDIAM, "3"},
                                                                           {IDC_SVALUE, "0.7"},
                                                                           {IDC_F3L, "40"}}) {
            f->Type(id, text);
        }
        f->PressEnterIn(IDC_F3L);
        const CResponseCurve* curve = f->view->ResponseCurve();
        QVERIFY(!curve->Response().empty());
        // F3L 5 Hz completes with a negative sealed chamber: no box, so no curve.
        f->Type(IDC_F3L, "5");
        f->PressEnterIn(IDC_F3L);
        QCOMPARE(f->Text(IDC_BOXVOLUME), std::string("-3.18"));
        QVERIFY(curve->Response().empty());
    }

    void theCurveFollowsTheLayoutsAxes() {
        Start(true);
        CalculateSealed();
        const dovrek::chart::PanelLayout layout = f->view->ResponseCurve()->Layout();
        QCOMPARE(layout.y.lo, -30.0);
        QCOMPARE(layout.y.hi, 6.0);
        QCOMPARE(layout.x.lo, 1.0);
        QCOMPARE(layout.x.hi, 1000.0);
        // Below about 3 Hz the sealed roll-off goes under -30 dB and is clipped.
        QCOMPARE(layout.curves.size(), std::size_t(1));
        QCOMPARE(layout.curves[0].pieces.size(), std::size_t(1));
        QVERIFY(layout.curves[0].pieces[0].front().x > layout.plot.left);
        QVERIFY(std::fabs(layout.curves[0].pieces[0].front().y - layout.plot.Bottom()) < 1e-6);
    }
};

QTEST_MAIN(ResponseCurveTest)
#include "response_curve_test.moc"
