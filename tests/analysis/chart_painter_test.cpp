// The chart painted on a raster device against what Qt's general stroker and text drawing
// paint for the same geometry: the painter's quicker ways must not show.
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "analysis/chart_painter.h"
#include "analysis/chart_view.h"
#include "chart/chart.h"

using namespace dovrek;

namespace {

constexpr double kWidth = 200;
constexpr double kHeight = 120;

chart::ChartLayout Blank() {
    chart::ChartLayout layout;
    layout.width = kWidth;
    layout.height = kHeight;
    chart::PanelLayout panel;
    panel.plot = {10, 10, 180, 100};
    layout.panels.push_back(panel);
    return layout;
}

// Larger as the window's PNG is made, the device pixel ratio carrying the scale; smaller as a
// view narrower than the layout paints it, into a smaller target.
QImage Painted(const chart::ChartLayout& layout, double scale) {
    QImage image(int(std::ceil(kWidth * scale)), int(std::ceil(kHeight * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    const double ratio = std::max(1.0, scale);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    analysis::PaintChart(painter, layout,
                         QRectF(0, 0, kWidth * scale / ratio, kHeight * scale / ratio));
    return image;
}

// Pixels that differ by more than a quarter of full scale in some channel.
int Differing(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            count += most > 64;
        }
    }
    return count;
}

int Inked(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qGray(image.pixel(x, y)) < 192;
        }
    }
    return count;
}

}  // namespace

class ChartPainterTest : public QObject {
    Q_OBJECT
private slots:
    void curvesLookAsTheStrokedPolyline_data();
    void curvesLookAsTheStrokedPolyline();
    void gridAndFrameStandOnWholePixels_data();
    void gridAndFrameStandOnWholePixels();
    void labelsLookAsDrawnText();
    void aViewInsideAWindowPaintsAsOnItsOwn();
};

void ChartPainterTest::curvesLookAsTheStrokedPolyline_data() {
    QTest::addColumn<int>("design");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QList<QPointF>>("points");
    QList<QPointF> arc;
    for (int i = 0; i <= 40; ++i) {
        arc << QPointF(15 + 4.2 * i, 100 - 80 * std::sin(i * 3.14159 / 40));
    }
    // Bends of about 20, 100 and 170 degrees, with a repeated point.
    const QList<QPointF> zigzag = {{20, 100}, {60, 40},  {75, 30},  {90, 100},
                                   {90, 100}, {140, 20}, {150, 90}, {185, 60}};
    QTest::newRow("solid arc") << 0 << 1.0 << arc;
    QTest::newRow("dashed arc, 2x") << 1 << 2.0 << arc;
    QTest::newRow("dashed arc, half size") << 1 << 0.5 << arc;
    QTest::newRow("dotted zigzag, 3x") << 2 << 3.0 << zigzag;
    QTest::newRow("dash-dot zigzag, 1.5x") << 3 << 1.5 << zigzag;
    QTest::newRow("solid zigzag, 4x") << 0 << 4.0 << zigzag;
    QTest::newRow("short dashes over long lines, 2x") << 6 << 2.0 << zigzag;
}

// The reference is Qt's own dashed, round-joined stroke of the polyline (what a PDF gets, and
// what the SVG asks for), over the same panel without the curve.
void ChartPainterTest::curvesLookAsTheStrokedPolyline() {
    QFETCH(int, design);
    QFETCH(double, scale);
    QFETCH(QList<QPointF>, points);
    chart::ChartLayout layout = Blank();
    std::vector<chart::Point> piece;
    for (const QPointF& p : points) {
        piece.push_back({p.x(), p.y()});
    }
    layout.panels[0].curves.push_back({design, {piece}});
    const QImage painted = Painted(layout, scale);

    QImage expected = Painted(Blank(), scale);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale / expected.devicePixelRatio(), scale / expected.devicePixelRatio());
        QPen pen(QColor(chart::StyleOf(design).colour), 2.5, Qt::SolidLine, Qt::FlatCap,
                 Qt::RoundJoin);
        QList<qreal> pattern;
        for (const QString& part :
             QString(chart::StyleOf(design).dash).split(' ', Qt::SkipEmptyParts)) {
            pattern << part.toDouble() / 2.5;
        }
        if (!pattern.isEmpty()) {
            pen.setDashPattern(pattern);
        }
        painter.setPen(pen);
        QPainterPath path(points.front());
        for (const QPointF& p : points) {
            path.lineTo(p);
        }
        painter.drawPath(path);
    }
    const int ink = Inked(expected) - Inked(Painted(Blank(), scale));
    QVERIFY(ink > 100);
    // Edge pixels may round either way; a dash out of step or a wrong width changes whole
    // runs of them, and a bend left open a cluster beside its point.
    const int differing = Differing(painted, expected);
    QVERIFY2(differing <= ink / 50, qPrintable(QString("%1 of %2 differ").arg(differing).arg(ink)));
    for (const QPointF& at : points) {
        const QRect near = QRectF((at - QPointF(3, 3)) * scale, QSizeF(6, 6) * scale).toRect();
        const int there = Differing(painted.copy(near), expected.copy(near));
        QVERIFY2(there <= 4,
                 qPrintable(QString("%1 differ by (%2, %3)").arg(there).arg(at.x()).arg(at.y())));
    }
}

void ChartPainterTest::gridAndFrameStandOnWholePixels_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("0.5x") << 0.5;
    QTest::newRow("1x") << 1.0;
    QTest::newRow("1.5x") << 1.5;
    QTest::newRow("2x") << 2.0;
}

// Each line one unit wide is a run of round(scale) pixels of one colour within half a pixel of
// where it belongs, white on both sides: no grey smear, no gap at the frame's corners. The
// colour is the line's own, or under a pixel's width as faint as the ink a smoothed line has.
void ChartPainterTest::gridAndFrameStandOnWholePixels() {
    QFETCH(double, scale);
    const auto shade = [&](int grey) {
        const int g = int(std::lround(255 - (255 - grey) * std::min(1.0, scale)));
        return std::pair(g - 1, g + 1);
    };
    const auto isShade = [](QRgb p, std::pair<int, int> range) {
        return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) >= range.first &&
               qRed(p) <= range.second;
    };
    chart::ChartLayout layout = Blank();
    chart::PanelLayout& panel = layout.panels[0];
    panel.grid.push_back({{50.3, 10}, {50.3, 110}, false});
    panel.grid.push_back({{10, 40.5}, {190, 40.5}, true});
    const QImage image = Painted(layout, scale);
    const int thickness = std::max(1, int(std::lround(scale)));
    // Across a row clear of the horizontal line, inside the frame: only the vertical line.
    const int row = int(75 * scale);
    QList<int> columns;
    for (int x = int(12 * scale); x < int(188 * scale); ++x) {
        const QRgb p = image.pixel(x, row);
        if (p != qRgb(255, 255, 255)) {
            QVERIFY(isShade(p, shade(0xd0)));
            columns << x;
        }
    }
    QCOMPARE(columns.size(), thickness);
    QCOMPARE(columns.back() - columns.front() + 1, thickness);
    QVERIFY(std::fabs(columns.front() + thickness / 2.0 - 50.3 * scale) <= 0.5);
    // Down a column between the left frame and the vertical line: only the horizontal one.
    QList<int> rows;
    for (int y = int(12 * scale); y < int(108 * scale); ++y) {
        const QRgb p = image.pixel(int(30 * scale), y);
        if (p != qRgb(255, 255, 255)) {
            QVERIFY(isShade(p, shade(0x8c)));
            rows << y;
        }
    }
    QCOMPARE(rows.size(), thickness);
    QCOMPARE(rows.back() - rows.front() + 1, thickness);
    QVERIFY(std::fabs(rows.front() + thickness / 2.0 - 40.5 * scale) <= 0.5);
    for (const QPoint corner :
         {QPoint(10, 10), QPoint(190, 10), QPoint(10, 110), QPoint(190, 110)}) {
        const int x = int(std::lround(corner.x() * scale - thickness / 2.0));
        const int y = int(std::lround(corner.y() * scale - thickness / 2.0));
        QVERIFY(isShade(image.pixel(x, y), shade(0)));
        QVERIFY(isShade(image.pixel(x + thickness - 1, y + thickness - 1), shade(0)));
    }
}

// Labels of every anchor, the same text in two faces among them, against QPainter::drawText
// placed by the font's own advance; painted twice, so the second comes from what the first
// laid out.
void ChartPainterTest::labelsLookAsDrawnText() {
    chart::ChartLayout layout = Blank();
    layout.panels[0].labels = {
        {{100, 30}, "10", chart::Anchor::End, 14, false},
        {{100, 60}, "10", chart::Anchor::End, 20, false},
        {{100, 90}, "Cone excursion (mm)", chart::Anchor::Middle, 15, true},
        {{20, 110}, "-3 dB & <5>", chart::Anchor::Start, 13, false},
    };
    for (const double scale : {1.0, 2.0}) {
        QImage expected = Painted(Blank(), scale);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setPen(Qt::black);
            for (const chart::Text& t : layout.panels[0].labels) {
                QFont font(QStringLiteral("Sans Serif"));
                font.setPixelSize(int(t.size + 0.5));
                font.setBold(t.bold);
                painter.setFont(font);
                const QString text = QString::fromStdString(t.text);
                const double width = painter.fontMetrics().horizontalAdvance(text);
                const double shift = t.anchor == chart::Anchor::End      ? width
                                     : t.anchor == chart::Anchor::Middle ? width / 2
                                                                         : 0;
                painter.drawText(QPointF(t.at.x - shift, t.at.y), text);
            }
        }
        const QImage first = Painted(layout, scale);
        QVERIFY(Inked(first) > Inked(Painted(Blank(), scale)) + 100);
        QCOMPARE(Differing(first, expected), 0);
        QCOMPARE(Painted(layout, scale), first);
    }
}

// A widget paints into its window's picture at its offset there: the whole-pixel grid must
// stand where the rest of the chart does.
void ChartPainterTest::aViewInsideAWindowPaintsAsOnItsOwn() {
    chart::ChartContent content;
    content.designs = {"design"};
    content.panels.push_back({chart::Quantity::Response, {}, {}});
    content.panels[0].series.push_back({0, {{20, -12}, {50, -3}, {200, 0}}, {}});
    QWidget window;
    window.resize(900, 900);
    auto* view = new analysis::CChartView(&window);
    view->SetContent(content, {20, 50, 200});
    view->setGeometry(37, 53, 800, view->heightForWidth(800));
    const QImage alone = view->grab().toImage();
    const QImage inside =
        window.grab().toImage().copy(view->geometry()).convertToFormat(alone.format());
    QVERIFY(Inked(alone) > 1000);
    QCOMPARE(inside, alone);
}

QTEST_MAIN(ChartPainterTest)
#include "chart_painter_test.moc"
