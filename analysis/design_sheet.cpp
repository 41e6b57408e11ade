/*
 * Turns an analysis window's design into a paged sheet of text and chart, for the print preview,
 * the printer and a PDF alike. SheetOf gathers the window's texts, values and chart into a
 * SheetContent; PaintSheet writes that to a paged device through SheetWriter, which keeps one
 * downward position and starts a page when the next piece does not fit. The preview dialog holds
 * the content and a wall thickness, and both its paint requests and its PDF export go through
 * PaintSheet, so a changed wall reaches them both.
 */
#include "analysis/design_sheet.h"

#include <QAction>
#include <QBuffer>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/analysis_window.h"
#include "analysis/chart_painter.h"
#include "analysis/export_file.h"
#include "cli/design_job.h"
#include "designio/design_names.h"
#include "form/back_view.h"

namespace dovrek::analysis {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

const char* TypeCaption(EnclosureType type) {
    switch (type) {
        case EnclosureType::Sealed:
            return "Sealed";
        case EnclosureType::Vented:
            return "Vented";
        case EnclosureType::BandPass:
            return "Reflex (band-pass)";
    }
    return "";
}

// The sheet's fonts in device pixels: a point size on a paged device is resolved afresh
// after each new page, and Qt 6.4 then sets later pages' text larger than the first's.
QFont SheetFont(const QPaintDevice& device, double points, bool fixed, bool bold = false) {
    QFont font = fixed ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                       : QFont(QStringLiteral("Sans Serif"));
    // 10 points at 300 dpi give 41.67, so 42 pixels; the floor of 1 is there because a pixel size
    // must be above zero.
    font.setPixelSize(std::max(1, int(std::lround(points * device.logicalDpiY() / 72.0))));
    font.setBold(bold);
    return font;
}

// Where the chart may be cut between pages: midway between one panel's lowest text and the
// next panel's title, in the layout's units, then the chart's end.
std::vector<double> ChartCuts(const chart::ChartLayout& layout) {
    std::vector<std::pair<double, double>> bands;  // top, bottom of each panel with its texts
    for (const chart::PanelLayout& panel : layout.panels) {
        double top = panel.plot.top;
        double bottom = panel.plot.Bottom();
        for (const chart::Text& t : panel.labels) {
            // at.y is treated as the baseline: the text is taken to rise by its full size and to
            // hang 0.3 of it below.
            top = std::min(top, t.at.y - t.size);
            bottom = std::max(bottom, t.at.y + t.size * 0.3);
        }
        bands.emplace_back(top, bottom);
    }
    std::vector<double> cuts;
    for (std::size_t i = 1; i < bands.size(); ++i) {
        cuts.push_back((bands[i - 1].second + bands[i].first) / 2);
    }
    // This last cut keeps the list from being empty and lets Chart reach the layout's bottom, even
    // with a single panel.
    cuts.push_back(layout.height);
    return cuts;
}

// Paints text blocks down a page, starting a new page when one is full.
class SheetWriter {
public:
    SheetWriter(QPagedPaintDevice& device, QPainter& painter)
        : m_device(device), m_painter(painter) {
        const double dpi = device.logicalDpiY();
        m_margin = dpi * 0.6;
        m_width = device.width() - 2 * m_margin;
        m_bottom = device.height() - m_margin;
        m_y = m_margin;
    }

    void Heading(const QString& text, double points) {
        Block(text, SheetFont(m_device, points, false, true), points * 0.5, true);
    }

    // Fixed text is the analysis summary: its lines wrap, but the table after its first blank
    // line is columns, so the font shrinks until the table's widest row fits.
    void Body(const QString& text, bool fixed = false) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        const double points = fixed ? 8.5 : 10;
        const QFont font = SheetFont(m_device, points, fixed);
        QFont tableFont = font;
        const qsizetype tableStart = fixed ? lines.indexOf(QString()) : -1;
        if (tableStart >= 0) {
            double widest = 0;
            const QFontMetricsF metrics(font, &m_device);
            for (qsizetype i = tableStart; i < lines.size(); ++i) {
                widest = std::max(widest, metrics.horizontalAdvance(lines[i]));
            }
            // A row 2000 wide on a width of 1600 brings 8.5 points to 8.5 * 0.8 * 0.98 = 6.66; the
            // 2% is slack for the rounding to whole pixels. Below 5 points the font shrinks no
            // further.
            if (widest > m_width) {
                tableFont =
                    SheetFont(m_device, std::max(5.0, points * m_width / widest * 0.98), true);
            }
        }
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const bool inTable = tableStart >= 0 && i >= tableStart;
            Block(lines[i], inTable ? tableFont : font, 0, !inTable);
        }
        Space(6);
    }

    // The whole width of the page, cut between panels where a page is full.
    void Chart(const chart::ChartLayout& layout) {
        if (layout.width <= 0) {
            return;
        }
        const double scale = m_width / layout.width;
        const std::vector<double> cuts = ChartCuts(layout);
        double from = 0;  // layout units painted so far
        std::size_t next = 0;
        while (next < cuts.size()) {
            const double room = (m_bottom - m_y) / scale;
            std::size_t last = next;
            // Takes as many whole panels as fit. With cuts at 300, 600 and 900 and room for 650,
            // this page gets 0 to 600 and the next starts from 600.
            while (last < cuts.size() && cuts[last] - from <= room) {
                ++last;
            }
            if (last == next) {
                // The same panel is tried again on a fresh page. There m_y equals Top(), so the
                // next pass cannot come back here and the loop moves on.
                if (m_y > Top()) {
                    NewPage();
                    continue;
                }
                ++last;  // a panel taller than a page: it runs into the margin
            }
            const double to = cuts[last - 1];
            const QRectF slice(m_margin, m_y, m_width, (to - from) * scale);
            m_painter.save();
            m_painter.setClipRect(slice);
            // The whole layout is placed so that from lands at m_y, which puts the earlier part
            // above the slice; the clip hides what lies outside it, and passing slice as exposed
            // skips panels entirely outside.
            PaintChart(m_painter, layout,
                       QRectF(m_margin, m_y - from * scale, m_width, layout.height * scale), slice);
            m_painter.restore();
            m_y += slice.height();
            from = to;
            next = last;
            if (next < cuts.size()) {
                NewPage();
            }
        }
        Space(10);
    }

    void NewPage() {
        m_device.newPage();
        m_y = Top();
    }

private:
    double Top() const { return m_margin; }

    void Space(double points) { m_y += points * m_device.logicalDpiY() / 72.0; }

    void Block(const QString& text, const QFont& font, double after, bool wrap) {
        m_painter.setFont(font);
        const QFontMetricsF metrics(font, &m_device);
        const int flags = wrap ? int(Qt::TextWordWrap) : 0;
        // The huge height lets wrapped text measure its full extent, and a blank line is measured
        // as a space so that it still takes up a line.
        const QRectF bounds =
            metrics.boundingRect(QRectF(0, 0, m_width, 1e9), flags, text.isEmpty() ? " " : text);
        // A block moves to the next page whole; Body sends its lines one by one, so a long text
        // can still break between them.
        if (m_y + bounds.height() > m_bottom) {
            NewPage();
        }
        m_painter.setPen(Qt::black);
        m_painter.drawText(QRectF(m_margin, m_y, m_width, bounds.height()), flags, text);
        m_y += bounds.height();
        Space(after);
    }

    QPagedPaintDevice& m_device;
    QPainter& m_painter;
    double m_margin = 0;
    double m_width = 0;
    double m_bottom = 0;
    double m_y = 0;
};

}  // namespace

SheetContent SheetOf(const CAnalysisWindow& window) {
    SheetContent sheet;
    const form::CBackView& view = *window.View();
    sheet.name = DesignName(view);
    sheet.date = QDate::currentDate();
    sheet.summary = window.Summary().toStdString();
    sheet.chart = window.Content();
    sheet.units = view.ShownUnits();
    // The sheet's numbers come from the last completed calculation; without one, the view's record
    // is shown and the volumes and vent stay as SheetContent starts them.
    if (const auto& done = view.LastCompleted()) {
        cli::DesignRun run;
        // In metric the texts the fields show, re-expressed if the Units changed since.
        run.form = sheet.units == DesignUnits::Form
                       ? done->form
                       : form::Reexpressed(done->shown, done->units, sheet.units);
        run.outcome = done->outcome;
        run.units = sheet.units;
        sheet.shown = run.form;
        sheet.results = cli::CompletedText(run);
        // Reads run, as does sheet.shown above, so both must come before run is moved into
        // sheet.design.
        sheet.design = std::move(run);
        const DesignValues& v = done->outcome.values;
        sheet.boxVolume = v.boxVolume;
        if (done->form.m_nEnclosureType == EnclosureType::BandPass) {
            sheet.frontVolume = v.frontBoxVolume;
        }
        // Band-pass counts as one vent, whatever count the values hold; for a sealed box the vent
        // fields are left alone.
        if (done->form.m_nEnclosureType != EnclosureType::Sealed) {
            sheet.ventDiameter = v.ventDiameter;
            sheet.ventCount =
                done->form.m_nEnclosureType == EnclosureType::Vented ? v.ventCount : 1;
            sheet.ventLength = v.ventLength;
        }
    } else {
        sheet.shown = view.Record();
        sheet.results = "No completed calculation yet.\n";
    }
    return sheet;
}

std::string DriverText(const SheetContent& content) {
    // The form's strings go in as they stand, so shown and units must belong together, as SheetOf
    // sets them; otherwise the Vas figure would carry the wrong label.
    const DesignForm& f = content.shown;
    const std::string coupling(designio::CouplingCaption(f.m_nCoupling));
    return "Vas: " + f.m_strVas + " " +
           std::string(UnitLabel(dovrek::Quantity::Volume, content.units)) + "\nFs: " + f.m_strFs +
           " Hz\nQes: " + f.m_strQes + "\nQts: " + f.m_strQts +
           "\nNumber of speakers: " + f.m_strSpeakerCount +
           "\nCoupling: " + (coupling.empty() ? std::string("none") : coupling) +
           "\nEnclosure: " + TypeCaption(f.m_nEnclosureType);
}

// Page size and resolution have to be set on the device before this call: the writer works out its
// margins and width once, in its constructor. The wall affects only the cut list.
void PaintSheet(QPagedPaintDevice& device, const SheetContent& content, double wall) {
    QPainter painter(&device);
    SheetWriter sheet(device, painter);
    sheet.Heading(content.name, 16);
    sheet.Body(QStringLiteral("Designed ") + content.date.toString(Qt::ISODate));

    sheet.Heading(QStringLiteral("Driver"), 12);
    sheet.Body(Q(DriverText(content)));

    sheet.Heading(QStringLiteral("Results"), 12);
    sheet.Body(Q(content.results).trimmed());

    sheet.Heading(QStringLiteral("Cut list"), 12);
    sheet.Body(Q(CutListText(content, wall)));
    if (!content.summary.empty()) {
        sheet.Heading(QStringLiteral("Analysis"), 12);
        // Trimming matters here: a leading blank line would be taken for the start of the table,
        // and no line would wrap.
        sheet.Body(Q(content.summary).trimmed(), true);
    }
    if (!content.chart.panels.empty()) {
        sheet.Chart(chart::LayoutChart(content.chart));
    }
}

QByteArray SheetPdf(const SheetContent& content, double wall) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(content.name);
        pdf.setCreator(QStringLiteral("Dovrek"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        PaintSheet(pdf, content, wall);
    }
    return bytes;
}

CSheetPreview::CSheetPreview(SheetContent content, int previewPages, QWidget* parent)
    : QPrintPreviewDialog(parent),
      m_content(std::move(content)),
      m_wall(DefaultWall(m_content.units)) {
    setWindowTitle(QStringLiteral("Print Preview: ") + m_content.name);
    // The dialog offers no accessor for its preview widget or tool bar, so both are looked up
    // among its children; a null result leaves the related parts out.
    m_preview = findChild<QPrintPreviewWidget*>();
    if (m_preview && previewPages == 2) {
        m_preview->setViewMode(QPrintPreviewWidget::FacingPagesView);
    }
    // Emitted for the preview and for the actual print alike; the lambda reads m_wall each time,
    // so the last accepted wall is painted.
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { PaintSheet(*printer, m_content, m_wall); });
    if (auto* bar = findChild<QToolBar*>()) {
        bar->addSeparator();
        const QString unit =
            QString::fromLatin1(UnitLabel(dovrek::Quantity::Length, m_content.units));
        auto* caption = new QLabel(QStringLiteral(" &Wall (") + unit + QStringLiteral("): "));
        m_wallEdit = new QLineEdit(FormatResult(m_wall).c_str());
        m_wallEdit->setMaximumWidth(60);
        m_wallEdit->setAccessibleName(QStringLiteral("Wall thickness"));
        m_wallEdit->setAccessibleDescription(unit);
        caption->setBuddy(m_wallEdit);
        bar->addWidget(caption);
        bar->addWidget(m_wallEdit);
        connect(m_wallEdit, &QLineEdit::editingFinished, this,
                [this] { SetWallText(m_wallEdit->text()); });
        QAction* pdf = bar->addAction(QStringLiteral("Save as PDF..."));
        pdf->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        connect(pdf, &QAction::triggered, this, &CSheetPreview::SavePdf);
    }
}

CSheetPreview::~CSheetPreview() = default;

void CSheetPreview::SetWallText(const QString& text) {
    bool ok = false;
    const double wall = text.toDouble(&ok);
    if (!ok || !(wall > 0)) {
        return;  // the sheet keeps the last wall that made sense
    }
    // Keeps the field in step when the text came from another caller; setText does not emit
    // editingFinished, so this does not call itself.
    if (m_wallEdit && m_wallEdit->text() != text) {
        m_wallEdit->setText(text);
    }
    m_wall = wall;
    if (m_preview) {
        m_preview->updatePreview();
    }
}

// Returns false when the path comes back empty, otherwise what WriteExport returns.
bool CSheetPreview::SavePdf() {
    const QString path =
        m_prompt ? m_prompt(this) : AskExportPath(this, m_content.name + ".pdf", "pdf");
    if (path.isEmpty()) {
        return false;
    }
    const QByteArray pdf = SheetPdf(m_content, m_wall);
    return WriteExport(this, path, std::string_view(pdf.constData(), std::size_t(pdf.size())));
}

}  // namespace dovrek::analysis
