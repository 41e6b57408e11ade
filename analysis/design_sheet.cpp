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
#include <cmath>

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
        QFont font(QStringLiteral("Sans Serif"));
        font.setPointSizeF(points);
        font.setBold(true);
        Block(text, font, points * 0.5);
    }

    void Body(const QString& text, bool fixed = false) {
        QFont font = fixed ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                           : QFont(QStringLiteral("Sans Serif"));
        font.setPointSizeF(fixed ? 8.5 : 10);
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            Block(line, font, 0);
        }
        Space(6);
    }

    void Chart(const chart::ChartLayout& layout) {
        if (layout.width <= 0) {
            return;
        }
        double width = m_width;
        double height = ChartHeightFor(layout, width);
        const double room = m_bottom - m_y;
        if (height > room && room < (m_bottom - Top()) * 0.5) {
            NewPage();
        }
        const double fits = m_bottom - m_y;
        if (height > fits) {
            width *= fits / height;
            height = fits;
        }
        PaintChart(m_painter, layout, QRectF(m_margin, m_y, width, height));
        m_y += height;
        Space(10);
    }

    void NewPage() {
        m_device.newPage();
        m_y = Top();
    }

private:
    double Top() const { return m_margin; }

    void Space(double points) { m_y += points * m_device.logicalDpiY() / 72.0; }

    void Block(const QString& text, const QFont& font, double after) {
        m_painter.setFont(font);
        const QFontMetricsF metrics(font, &m_device);
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, m_width, 1e9), Qt::TextWordWrap,
                                                   text.isEmpty() ? " " : text);
        if (m_y + bounds.height() > m_bottom) {
            NewPage();
        }
        m_painter.setPen(Qt::black);
        m_painter.drawText(QRectF(m_margin, m_y, m_width, bounds.height()), Qt::TextWordWrap, text);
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
        sheet.design = std::move(run);
        const DesignValues& v = done->outcome.values;
        sheet.boxVolume = v.boxVolume;
        if (done->form.m_nEnclosureType == EnclosureType::BandPass) {
            sheet.frontVolume = v.frontBoxVolume;
        }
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
    const DesignForm& f = content.shown;
    const std::string coupling(designio::CouplingCaption(f.m_nCoupling));
    return "Vas: " + f.m_strVas + " " +
           std::string(UnitLabel(dovrek::Quantity::Volume, content.units)) + "\nFs: " + f.m_strFs +
           " Hz\nQes: " + f.m_strQes + "\nQts: " + f.m_strQts +
           "\nNumber of speakers: " + f.m_strSpeakerCount +
           "\nCoupling: " + (coupling.empty() ? std::string("none") : coupling) +
           "\nEnclosure: " + TypeCaption(f.m_nEnclosureType);
}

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
    m_preview = findChild<QPrintPreviewWidget*>();
    if (m_preview && previewPages == 2) {
        m_preview->setViewMode(QPrintPreviewWidget::FacingPagesView);
    }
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
    if (m_wallEdit && m_wallEdit->text() != text) {
        m_wallEdit->setText(text);
    }
    m_wall = wall;
    if (m_preview) {
        m_preview->updatePreview();
    }
}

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
