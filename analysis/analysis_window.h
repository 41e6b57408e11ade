// The analysis window of one design form: the response command's settings, its summary text,
// the plot command's charts (the form's design and the other open forms the user ticks), a
// cursor read-out, the data as a table, and exports that equal the command line's files. It
// is a window of its own owned by the form's frame, so it closes with its form.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "cli/plot.h"
#include "designio/driver_library.h"
#include "engine/response.h"
#include "form/back_view.h"

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;

namespace dovrek::analysis {

class CChartView;

// The design's name as the user knows it: what the shell names its form, else the caption
// of the form's frame.
QString DesignName(const form::CBackView& view);
void SetDesignNamer(std::function<QString(const form::CBackView&)> namer);

// What an export writes.
enum class ExportKind { Svg, Png, Png2x, Csv };

class CAnalysisWindow : public QWidget {
    Q_OBJECT
public:
    // owner: the form's frame, which the window closes with.
    CAnalysisWindow(form::CBackView& view, QWidget* owner);

    form::CBackView* View() const { return m_view; }

    // The other open forms, which the compare list offers; ticks of forms still open stay.
    void SetOpenForms(const QList<form::CBackView*>& forms);
    // Ticks the compare list's entry of a form.
    void SetCompared(form::CBackView* other, bool compared);

    // Texts of the settings as the response command's options take them, by option name
    // without the dashes ("power", "cabin-corner").
    void SetSetting(const std::string& option, const QString& text);
    QString SettingText(const std::string& option) const;
    // The settings a driver's data sheet gives (Sd, Xmax, Re, Le, coils, power) take its
    // values; the others stay as they are. The window opens with its form's held driver's.
    void TakeDriver(const designio::Driver& driver);

    // What the window shows, as the command line writes it.
    QString Summary() const;
    QString Notice() const;
    std::string Svg() const;
    std::string Csv() const { return m_csv; }
    QByteArray Png(double scale) const;
    // The charted content with the panels the user shows.
    const chart::ChartContent& Content() const { return m_content; }
    CChartView* Chart() const { return m_chart; }
    QTableWidget* Table() const { return m_table; }
    QListWidget* CompareList() const { return m_compare; }

    // The file an export goes to; empty when the user cancelled. Tests answer it.
    using SavePrompt = std::function<QString(QWidget* owner, ExportKind kind)>;
    void SetSavePrompt(SavePrompt prompt) { m_prompt = std::move(prompt); }
    // Writes the export through the careful writer; false (and says why) when it failed.
    bool Export(ExportKind kind);
    void CopyTable();

    // Redraws from the forms' last completed designs and the settings.
    void Recalculate();

signals:
    // The window was moved or resized by its user: where it now stands, as Qt saves it.
    void GeometryChanged(const QByteArray& saved);
    // Ctrl+P here: the design sheet of this window's form.
    void PrintRequested();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnFormCalculated(bool completed, const QString& why);
    void ShowPanels();
    void ShowCursor(int index);
    QStringList ReadoutLines(int index) const;
    void ReserveReadout();
    bool FillDriverSettings(const designio::Driver& driver);
    void AddSetting(QFormLayout* layout, const char* option, const QString& label,
                    const QString& unit);
    void FillTable();
    QString Description() const;

    QPointer<form::CBackView> m_view;
    struct Setting {
        std::string option;
        QLineEdit* edit;
    };
    std::vector<Setting> m_settingEdits;
    AnalysisSettings m_settings;
    std::vector<QPointer<form::CBackView>> m_compared;  // in the list's order
    QList<QPointer<form::CBackView>> m_offered;
    std::vector<cli::PlottedDesign> m_designs;  // charted: the form's first when it has one
    chart::ChartContent m_fillable;             // every panel the last analysis fills
    chart::ChartContent m_content;              // those the user shows
    std::string m_csv;
    std::string m_summary;
    std::vector<std::pair<chart::Quantity, QCheckBox*>> m_panelBoxes;

    QLabel* m_notice = nullptr;
    QLabel* m_settingsProblem = nullptr;
    QPlainTextEdit* m_summaryText = nullptr;
    CChartView* m_chart = nullptr;
    QLabel* m_readout = nullptr;
    QTableWidget* m_table = nullptr;
    QListWidget* m_compare = nullptr;
    SavePrompt m_prompt;
};

}  // namespace dovrek::analysis
