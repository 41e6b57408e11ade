// The printed design sheet of one form: the design's name and date, the driver, the coupling
// and type, the form's results, the analysis summary and charts as the analysis window shows
// them, and the cut list for a wall thickness the user picks. Painted on any paged device: the
// print preview, a printer, or a PDF written through the careful writer.
#pragma once

#include <QDate>
#include <QPrintPreviewDialog>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "chart/chart.h"
#include "cli/design_job.h"
#include "engine/design.h"
#include "engine/tuning.h"

class QLineEdit;
class QPagedPaintDevice;
class QPrintPreviewWidget;

namespace dovrek::analysis {

class CAnalysisWindow;

struct SheetContent {
    QString name;
    QDate date;
    DesignUnits units = DesignUnits::Form;  // the form's: of its texts, cut list and wall
    DesignForm shown;                   // the form as it stands: the driver and the coupling
    std::string results;                // the design command's text, or why there is none
    std::optional<cli::DesignRun> design;  // the completed design, its texts in `units`
    std::optional<double> boxVolume;    // cu. ft. behind the Box Volume text, when completed
    std::optional<double> frontVolume;  // band-pass front chamber, cu. ft.
    double ventDiameter = 0;            // in.
    int ventCount = 0;
    double ventLength = 0;  // in.
    std::string summary;
    chart::ChartContent chart;
};

// The window's design and analysis as the sheet shows them.
SheetContent SheetOf(const CAnalysisWindow& window);

// The driver's lines: its parameters in the sheet's units, the coupling and the type.
std::string DriverText(const SheetContent& content);

// The cut list's lines for a wall in the sheet's length unit (in., or cm in metric, where they
// are the cut-list command's own); a line saying why when there is none.
std::string CutListText(const SheetContent& content, double wall);

void PaintSheet(QPagedPaintDevice& device, const SheetContent& content, double wall);
// The whole sheet as a PDF file's bytes.
QByteArray SheetPdf(const SheetContent& content, double wall);

inline constexpr double kDefaultWall = 0.75;       // in.
inline constexpr double kDefaultMetricWall = 1.9;  // cm, the metric sheet's 19 mm
inline double DefaultWall(DesignUnits units) {
    return units == DesignUnits::Metric ? kDefaultMetricWall : kDefaultWall;
}

class CSheetPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // previewPages: the profile's PreviewPages; 2 shows two pages side by side.
    CSheetPreview(SheetContent content, int previewPages, QWidget* parent);
    ~CSheetPreview() override;

    double Wall() const { return m_wall; }
    void SetWallText(const QString& text);
    QPrintPreviewWidget* PreviewWidget() const { return m_preview; }

    // The file "Save as PDF" writes; empty when cancelled. Tests answer it.
    using PdfPrompt = std::function<QString(QWidget* owner)>;
    void SetPdfPrompt(PdfPrompt prompt) { m_prompt = std::move(prompt); }
    bool SavePdf();

private:
    SheetContent m_content;
    double m_wall;
    QLineEdit* m_wallEdit = nullptr;
    QPrintPreviewWidget* m_preview = nullptr;
    PdfPrompt m_prompt;
};

}  // namespace dovrek::analysis
