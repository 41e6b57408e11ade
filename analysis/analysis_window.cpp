/*
 * Builds one design form's analysis window and keeps its settings, charts, summary and table in
 * step. Most changes end in Recalculate, which turns the setting texts into command-line
 * arguments, analyses the form's last completed design and the ticked ones, and stores the results
 * in m_designs, m_summary, m_csv and m_fillable. FillTable and ShowPanels then bring the widgets
 * up to date from those members. A panel box runs ShowPanels alone, which filters m_fillable into
 * m_content without a new analysis. Exports are made from m_content and m_csv, so they match what
 * was last drawn.
 */
#include "analysis/analysis_window.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <variant>

#include "analysis/chart_painter.h"
#include "analysis/chart_view.h"
#include "analysis/export_file.h"
#include "chart/svg.h"
#include "cli/analysis_out.h"
#include "cli/args.h"
#include "cli/design_job.h"
#include "form/back_view.h"

namespace dovrek::analysis {

namespace {

// Holds the one namer that the whole process shares. It is returned by reference so that
// SetDesignNamer can assign through it, and it is built on first use, so the start-up order of
// other statics does not matter.
std::function<QString(const form::CBackView&)>& Namer() {
    static std::function<QString(const form::CBackView&)> namer;
    return namer;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The panels a user may hide, in the plot command's order.
constexpr chart::Quantity kQuantities[] = {chart::Quantity::Response,  chart::Quantity::Spl,
                                           chart::Quantity::MaxSpl,    chart::Quantity::Excursion,
                                           chart::Quantity::VentSpeed, chart::Quantity::Impedance,
                                           chart::Quantity::GroupDelay};

// Picks the field to read as a pointer to member, so that ReadoutLines can apply one choice to any
// point. Only Response depends on the cabin: with one it reads totalDb, without one responseDb.
double ResponsePoint::*ValueOf(chart::Quantity quantity, bool cabin) {
    switch (quantity) {
        case chart::Quantity::Response:
            return cabin ? &ResponsePoint::totalDb : &ResponsePoint::responseDb;
        case chart::Quantity::Spl:
            return &ResponsePoint::splDb;
        case chart::Quantity::Excursion:
            return &ResponsePoint::excursionMm;
        case chart::Quantity::VentSpeed:
            return &ResponsePoint::ventAirSpeed;
        case chart::Quantity::Impedance:
            return &ResponsePoint::impedanceOhm;
        case chart::Quantity::GroupDelay:
            return &ResponsePoint::groupDelayMs;
        case chart::Quantity::MaxSpl:
            return &ResponsePoint::maxSplDb;
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new quantity is added without a case.
    return &ResponsePoint::responseDb;
}

// Must gain a case with each new quantity, as ValueOf must, or the read-out shows its number with
// no unit.
const char* UnitOf(chart::Quantity quantity) {
    switch (quantity) {
        case chart::Quantity::Response:
        case chart::Quantity::Spl:
        case chart::Quantity::MaxSpl:
            return "dB";
        case chart::Quantity::Excursion:
            return "mm";
        case chart::Quantity::VentSpeed:
            return "m/s";
        case chart::Quantity::Impedance:
            return "ohm";
        case chart::Quantity::GroupDelay:
            return "ms";
    }
    return "";
}

std::string Hz(double f) {
    return chart::FormatNumber(f, 1) + " Hz";
}

}  // namespace

// Takes effect the next time a name is asked for. Windows already open keep their title until
// SetOpenForms sets it again, and an empty function brings back the fallbacks in DesignName.
void SetDesignNamer(std::function<QString(const form::CBackView&)> namer) {
    Namer() = std::move(namer);
}

// Tries the sources in order: the namer, the view's own name, the title of its parent widget, then
// the word "Design". A namer that is set has the last word, even when it returns an empty text.
QString DesignName(const form::CBackView& view) {
    if (Namer()) {
        return Namer()(view);
    }
    if (!view.DesignName().isEmpty()) {
        return view.DesignName();
    }
    const QWidget* frame = view.parentWidget();
    return frame && !frame->windowTitle().isEmpty() ? frame->windowTitle()
                                                    : QStringLiteral("Design");
}

// Builds the widgets before the closing Recalculate, which writes to the problem label, list,
// chart, read-out, summary and table and so needs them to exist. The view is held by a QPointer,
// which turns null if the form is destroyed first.
CAnalysisWindow::CAnalysisWindow(form::CBackView& view, QWidget* owner)
    : QWidget(owner, Qt::Window), m_view(&view) {
    setWindowTitle(QStringLiteral("Analysis: ") + DesignName(view));
    setAccessibleName(windowTitle());

    auto* settingsBox = new QGroupBox(QStringLiteral("Settings"));
    auto* settings = new QFormLayout(settingsBox);
    // These option names are keys: Recalculate passes them on as "--name", and SetSetting,
    // SettingText and FillDriverSettings look fields up by them. A name changed here must also
    // change in those callers and in the command's option definitions.
    AddSetting(settings, "ql", QStringLiteral("QL"), QStringLiteral("or inf"));
    AddSetting(settings, "power", QStringLiteral("Power"), QStringLiteral("W"));
    AddSetting(settings, "sd", QStringLiteral("Cone area"), QStringLiteral("cm²"));
    AddSetting(settings, "xmax", QStringLiteral("Xmax"), QStringLiteral("mm"));
    AddSetting(settings, "cabin-corner", QStringLiteral("Cabin corner"), QStringLiteral("Hz"));
    AddSetting(settings, "cabin-length", QStringLiteral("Cabin length"), QStringLiteral("m"));
    AddSetting(settings, "cabin-slope", QStringLiteral("Cabin slope"), QStringLiteral("dB/octave"));
    AddSetting(settings, "from", QStringLiteral("From"), QStringLiteral("Hz"));
    AddSetting(settings, "to", QStringLiteral("To"), QStringLiteral("Hz"));
    AddSetting(settings, "points-per-octave", QStringLiteral("Points per octave"),
               QStringLiteral("points"));
    AddSetting(settings, "highpass", QStringLiteral("High-pass"), QStringLiteral("Hz"));
    AddSetting(settings, "highpass-order", QStringLiteral("High-pass order"),
               QStringLiteral("1 to 4"));
    AddSetting(settings, "lowpass", QStringLiteral("Low-pass"), QStringLiteral("Hz"));
    AddSetting(settings, "lowpass-order", QStringLiteral("Low-pass order"),
               QStringLiteral("1 to 4"));
    AddSetting(settings, "re", QStringLiteral("Re"), QStringLiteral("ohm"));
    AddSetting(settings, "le", QStringLiteral("Le"), QStringLiteral("mH"));
    AddSetting(settings, "coils", QStringLiteral("Voice coils"), QStringLiteral("1 or 2"));
    AddSetting(settings, "coil-wiring", QStringLiteral("Coil wiring"),
               QStringLiteral("series or parallel"));
    AddSetting(settings, "driver-wiring", QStringLiteral("Driver wiring"),
               QStringLiteral("series or parallel"));
    AddSetting(settings, "vent-limit", QStringLiteral("Vent limit"), QStringLiteral("m/s"));
    m_settingsProblem = new QLabel;
    m_settingsProblem->setWordWrap(true);
    settings->addRow(m_settingsProblem);

    auto* panelsBox = new QGroupBox(QStringLiteral("Panels"));
    auto* panels = new QGridLayout(panelsBox);
    for (const chart::Quantity q : kQuantities) {
        auto* box = new QCheckBox(QString::fromLatin1(chart::QuantityTitle(q)));
        // Ticked before the signal is connected, because ShowPanels would otherwise run now, while
        // m_chart is still null.
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, &CAnalysisWindow::ShowPanels);
        // The row is the number of boxes stored so far, so the box must be placed before it is
        // appended: the first goes to row 0, the seventh to row 6.
        panels->addWidget(box, int(m_panelBoxes.size()), 0);
        m_panelBoxes.emplace_back(q, box);
    }

    auto* compareBox = new QGroupBox(QStringLiteral("Compare with"));
    auto* compareLayout = new QVBoxLayout(compareBox);
    m_compare = new QListWidget;
    m_compare->setAccessibleName(QStringLiteral("Compare with"));
    m_compare->setAccessibleDescription(
        QStringLiteral("Other open designs; ticked ones are drawn"));
    connect(m_compare, &QListWidget::itemChanged, this, &CAnalysisWindow::Recalculate);
    m_compare->setMinimumHeight(48);
    compareLayout->addWidget(m_compare);

    auto* exports = new QGridLayout;
    const auto exportButton = [&](const QString& text, ExportKind kind) {
        auto* button = new QPushButton(text);
        connect(button, &QPushButton::clicked, this, [this, kind] { Export(kind); });
        // The enum value gives the cell in a two-column grid: Svg (0) at row 0, column 0; Png (1)
        // at 0, 1; Png2x (2) at 1, 0; Csv (3) at 1, 1. Reordering ExportKind moves the buttons.
        exports->addWidget(button, int(kind) / 2, int(kind) % 2);
    };
    exportButton(QStringLiteral("&SVG..."), ExportKind::Svg);
    exportButton(QStringLiteral("&PNG..."), ExportKind::Png);
    exportButton(QStringLiteral("PNG &2x..."), ExportKind::Png2x);
    exportButton(QStringLiteral("CS&V..."), ExportKind::Csv);
    auto* exportBox = new QGroupBox(QStringLiteral("Export"));
    exportBox->setLayout(exports);

    // Twenty settings, seven panels and the compare list are taller than a laptop's screen:
    // the column scrolls, and follows the focus as Tab moves through it.
    auto* column = new QWidget;
    auto* left = new QVBoxLayout(column);
    left->addWidget(settingsBox);
    left->addWidget(panelsBox);
    left->addWidget(compareBox, 1);
    left->addWidget(exportBox);
    auto* leftScroll = new QScrollArea;
    leftScroll->setWidget(column);
    leftScroll->setWidgetResizable(true);
    leftScroll->setFrameShape(QFrame::NoFrame);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll area takes the focus by default, which would add a Tab stop that does nothing
    // between the fields.
    leftScroll->setFocusPolicy(Qt::NoFocus);
    leftScroll->setMinimumWidth(300);

    m_notice = new QLabel;
    m_notice->setWordWrap(true);
    m_notice->hide();

    m_chart = new CChartView;
    m_chart->setAccessibleName(QStringLiteral("Response charts"));
    connect(m_chart, &CChartView::CursorMoved, this, &CAnalysisWindow::ShowCursor);
    auto* scroll = new QScrollArea;
    scroll->setWidget(m_chart);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    m_readout = new QLabel(QStringLiteral("Point at a chart, or focus it and use the arrow keys."));
    m_readout->setWordWrap(true);
    m_readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_readout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Wrapped text needs more height in a narrower label, so eventFilter watches the label's size
    // and measures again.
    m_readout->installEventFilter(this);
    auto* chartPage = new QWidget;
    auto* chartLayout = new QVBoxLayout(chartPage);
    chartLayout->addWidget(scroll, 1);
    chartLayout->addWidget(m_readout);

    m_summaryText = new QPlainTextEdit;
    m_summaryText->setReadOnly(true);
    m_summaryText->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
    m_summaryText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The frequency table is columns: a wrapped line would put its numbers under the wrong heading.
    m_summaryText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_summaryText->setAccessibleName(QStringLiteral("Summary"));

    m_table = new QTableWidget;
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAccessibleName(QStringLiteral("Data table"));
    m_table->setAccessibleDescription(
        QStringLiteral("The charted data at every analysed frequency"));
    auto* copy = new QPushButton(QStringLiteral("&Copy"));
    connect(copy, &QPushButton::clicked, this, &CAnalysisWindow::CopyTable);
    auto* tablePage = new QWidget;
    auto* tableLayout = new QVBoxLayout(tablePage);
    tableLayout->addWidget(m_table, 1);
    tableLayout->addWidget(copy, 0, Qt::AlignLeft);

    auto* tabs = new QTabWidget;
    tabs->addTab(chartPage, QStringLiteral("C&harts"));
    tabs->addTab(m_summaryText, QStringLiteral("S&ummary"));
    tabs->addTab(tablePage, QStringLiteral("&Table"));

    auto* right = new QVBoxLayout;
    right->addWidget(m_notice);
    right->addWidget(tabs, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(leftScroll);
    layout->addLayout(right, 1);

    // A rejected calculation explains itself with its own message; other unfinished ones get the
    // command line's fixed line. That line is converted with an explicit length, so it need not
    // end in a zero byte. With this as the context object, the connection ends when the window is
    // destroyed.
    connect(&view, &form::CBackView::Calculated, this, [this](const CalcOutcome& outcome) {
        OnFormCalculated(outcome.status == CalcStatus::Completed,
                         outcome.status == CalcStatus::Rejected
                             ? Q(outcome.message)
                             : QString::fromLatin1(cli::kIncompleteLine.data(),
                                                   qsizetype(cli::kIncompleteLine.size())));
    });
    // A notice speaks of an older result still on show, so it goes once the design is cleared.
    connect(&view, &form::CBackView::DesignCleared, this, [this] {
        m_notice->hide();
        Recalculate();
    });
    for (QGroupBox* box : {settingsBox, panelsBox, compareBox, exportBox}) {
        // The settings column has no horizontal scroll bar, so the boxes are kept narrower than
        // its 300 pixel minimum.
        box->setMaximumWidth(280);
    }
    // Esc closes it, as it closes every other window that stands beside the frame.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(print, &QShortcut::activated, this, &CAnalysisWindow::PrintRequested);
    resize(700, 700);
    // Filling the fields does not start an analysis by itself, so the driver's values and the
    // defaults are covered by the single Recalculate below.
    if (view.HeldDriver()) {
        FillDriverSettings(*view.HeldDriver());
    }
    Recalculate();
}

void CAnalysisWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Sizes set before the window is shown, such as the constructor's resize, are not the user's
    // doing and are not reported. resizeEvent has the same guard.
    if (isVisible()) {
        emit GeometryChanged(saveGeometry());
    }
}

void CAnalysisWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible()) {
        emit GeometryChanged(saveGeometry());
    }
}

// Makes one labelled field and registers it under its option name. The label is the field's buddy,
// and the tool tip shows the matching command-line option.
void CAnalysisWindow::AddSetting(QFormLayout* layout, const char* option, const QString& label,
                                 const QString& unit) {
    auto* edit = new QLineEdit;
    edit->setAccessibleName(label);
    edit->setAccessibleDescription(unit);
    edit->setToolTip(QStringLiteral("--") + QLatin1String(option));
    auto* caption = new QLabel(label + QStringLiteral(" (") + unit + QStringLiteral("):"));
    caption->setBuddy(edit);
    layout->addRow(caption, edit);
    // textEdited fires for typing but not for setText, so code that fills fields can set several
    // and then call Recalculate once.
    connect(edit, &QLineEdit::textEdited, this, &CAnalysisWindow::Recalculate);
    m_settingEdits.push_back({option, edit});
}

// Recalculates itself because setText does not emit textEdited. An unknown option name changes
// nothing and starts no analysis.
void CAnalysisWindow::SetSetting(const std::string& option, const QString& text) {
    for (const Setting& s : m_settingEdits) {
        if (s.option == option) {
            s.edit->setText(text);
            Recalculate();
            return;
        }
    }
}

QString CAnalysisWindow::SettingText(const std::string& option) const {
    for (const Setting& s : m_settingEdits) {
        if (s.option == option) {
            return s.edit->text();
        }
    }
    // An unknown name gives the same empty text as a field left blank, so a caller cannot tell the
    // two apart.
    return {};
}

void CAnalysisWindow::TakeDriver(const designio::Driver& driver) {
    if (FillDriverSettings(driver)) {
        Recalculate();
    }
}

// Overwrites only the fields whose value the driver has and leaves the rest as typed. It does not
// recalculate, so the constructor and TakeDriver each decide when to. The result is true when a
// value was written, even if the text was already the same.
bool CAnalysisWindow::FillDriverSettings(const designio::Driver& driver) {
    // The settings read cm² and mm, as the library keeps them, whatever units the form shows.
    const std::pair<const char*, const std::optional<double>&> given[] = {
        {"sd", driver.sd}, {"xmax", driver.xmax},   {"re", driver.re},
        {"le", driver.le}, {"coils", driver.coils}, {"power", driver.power},
    };
    bool changed = false;
    for (const auto& [option, value] : given) {
        for (const Setting& s : m_settingEdits) {
            if (value && s.option == option) {
                s.edit->setText(Q(designio::NumberText(*value)));
                changed = true;
            }
        }
    }
    return changed;
}

// Rebuilds the compare list for a new set of open forms and carries over the ticks of those still
// open. The title is read again too, as a design's name may have changed.
void CAnalysisWindow::SetOpenForms(const QList<form::CBackView*>& forms) {
    if (m_view) {
        setWindowTitle(QStringLiteral("Analysis: ") + DesignName(*m_view));
        setAccessibleName(windowTitle());
    }
    // Setting an item's flags or tick emits itemChanged, which would run Recalculate on a
    // half-built list. That would refill m_compared from the rows so far and lose the ticks not
    // yet restored.
    const QSignalBlocker quiet(m_compare);
    std::vector<QPointer<form::CBackView>> kept;
    for (const QPointer<form::CBackView>& c : m_compared) {
        // Drops both destroyed forms, whose pointer is now null, and forms that are alive but no
        // longer in the list.
        if (c && forms.contains(c.data())) {
            kept.push_back(c);
        }
    }
    m_compared = std::move(kept);
    m_offered.clear();
    m_compare->clear();
    for (form::CBackView* other : forms) {
        if (other == m_view) {
            continue;
        }
        // Entry i of m_offered belongs to row i of the list. SetCompared and Recalculate rely on
        // this, so a form and its item must be added together and in the same order.
        m_offered.push_back(other);
        auto* item = new QListWidgetItem(DesignName(*other), m_compare);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        const bool ticked =
            std::find(m_compared.begin(), m_compared.end(), other) != m_compared.end();
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        // Each compared form redraws this window when it calculates.
        connect(other, &form::CBackView::Calculated, this, &CAnalysisWindow::Recalculate,
                Qt::UniqueConnection);
        connect(other, &form::CBackView::DesignCleared, this, &CAnalysisWindow::Recalculate,
                Qt::UniqueConnection);
    }
    Recalculate();
}

// Changes only the tick; the itemChanged signal that follows runs Recalculate. A form that is not
// offered is ignored.
void CAnalysisWindow::SetCompared(form::CBackView* other, bool compared) {
    for (int i = 0; i < m_offered.size(); ++i) {
        if (m_offered[i] == other) {
            m_compare->item(i)->setCheckState(compared ? Qt::Checked : Qt::Unchecked);
        }
    }
}

// After a failed calculation the charts of the last completed design stay as they are, and the
// notice says why they are not newer.
void CAnalysisWindow::OnFormCalculated(bool completed, const QString& why) {
    if (completed) {
        m_notice->hide();
        Recalculate();
        return;
    }
    m_notice->setText(QStringLiteral("Not recalculated: ") + why);
    // Without an earlier completed design there is nothing outdated on show, so the notice stays
    // hidden although its text is set.
    m_notice->setVisible(m_view && m_view->LastCompleted().has_value());
}

void CAnalysisWindow::Recalculate() {
    // The settings as the response command reads its options, messages and all.
    std::vector<std::string> texts;
    // Blank fields are left out, so the command's own defaults apply to them. A power field
    // reading 100 adds two arguments, "--power" and "100".
    for (const Setting& s : m_settingEdits) {
        if (!s.edit->text().isEmpty()) {
            texts.push_back("--" + s.option);
            texts.push_back(s.edit->text().toStdString());
        }
    }
    // The views point into the strings of texts, so they are made only after the list is complete:
    // a later push_back could move the strings and leave the views dangling.
    const std::vector<std::string_view> args(texts.begin(), texts.end());
    try {
        // When parsing throws, the assignment does not happen and m_settings keeps the last values
        // that were accepted.
        m_settings = cli::AnalysisSettingsFromArgs(cli::ParseArgs(args, cli::AnalysisOptionDefs()));
        m_settingsProblem->clear();
    } catch (const cli::UsageError& e) {
        // The last good settings stay drawn until the texts make sense again.
        m_settingsProblem->setText(Q(e.what()));
        // With nothing drawn yet, the work goes on with the last accepted settings, or the initial
        // ones, so a mistyped field does not keep the first chart from appearing.
        if (!m_designs.empty()) {
            return;
        }
    }

    // The ticks are the source of truth and m_compared is derived from them in row order. The
    // pointer is checked because a form may be destroyed while its row is still listed.
    m_compared.clear();
    for (int i = 0; i < m_offered.size(); ++i) {
        if (m_compare->item(i) && m_compare->item(i)->checkState() == Qt::Checked && m_offered[i]) {
            m_compared.push_back(m_offered[i]);
        }
    }

    m_designs.clear();
    m_summary.clear();
    m_csv.clear();
    std::vector<form::CBackView*> charted;
    // The window's own form goes first, so its design is m_designs.front() whenever it could be
    // analysed. If it could not, a compared design takes that place, while the CSV stays empty.
    charted.push_back(m_view);
    for (const QPointer<form::CBackView>& c : m_compared) {
        charted.push_back(c);
    }
    for (form::CBackView* v : charted) {
        if (!v || !v->LastCompleted()) {
            continue;
        }
        const form::CBackView::CompletedDesign& done = *v->LastCompleted();
        std::variant<Analysis, std::string> analysis =
            Analyse(done.form, done.outcome.values, m_settings);
        // A text instead of an analysis is the reason it could not be made. For the window's own
        // form it becomes the summary; a compared design is just left out of the charts.
        if (const std::string* why = std::get_if<std::string>(&analysis)) {
            if (v == m_view) {
                m_summary = *why + "\n";
            }
            continue;
        }
        // The summary and CSV cover this form alone. They must be written before the push_back
        // below, which moves the analysis away.
        if (v == m_view) {
            m_summary = cli::AnalysisText(std::get<Analysis>(analysis), m_settings);
            cli::AppendAnalysisCsv(m_csv, std::get<Analysis>(analysis));
        }
        m_designs.push_back(
            {DesignName(*v).toStdString(), std::move(std::get<Analysis>(analysis)), m_settings});
    }

    m_fillable = m_designs.empty() ? chart::ChartContent{} : cli::PlotContent(m_designs);
    m_summaryText->setPlainText(Q(m_summary));
    // These two come last, since the table is read from m_csv and the panels from m_fillable and
    // m_designs.
    FillTable();
    ShowPanels();
}

// The charts of the last analysis with the panels the user shows: a panel box redraws
// without analysing again.
void CAnalysisWindow::ShowPanels() {
    // Filters a copy, so a panel that is unticked now can come back later without a new analysis.
    m_content = m_fillable;
    std::erase_if(m_content.panels, [this](const chart::Panel& p) {
        for (const auto& [q, box] : m_panelBoxes) {
            if (q == p.quantity) {
                return !box->isChecked();
            }
        }
        // A panel that has no box cannot be hidden, so it stays.
        return false;
    });
    // A disabled box keeps its tick, so a panel that becomes available again returns as the user
    // left it.
    for (const auto& [q, box] : m_panelBoxes) {
        // Only the panels the settings can fill are offered.
        box->setEnabled(std::ranges::any_of(
            m_fillable.panels, [q = q](const chart::Panel& p) { return p.quantity == q; }));
    }
    // The cursor steps over the first design's frequencies. ReadoutLines uses the same index in
    // the other designs, which relies on their having been analysed with the same settings and so
    // at the same points.
    std::vector<double> frequencies;
    if (!m_designs.empty()) {
        for (const ResponsePoint& p : m_designs.front().analysis.points) {
            frequencies.push_back(p.frequency);
        }
    }
    m_chart->SetContent(m_content, std::move(frequencies));
    m_chart->setAccessibleDescription(Description());
    // A negative index means no cursor. Otherwise the read-out is written again, as its values or
    // the shown panels may have changed under a resting cursor.
    if (m_chart->CursorIndex() >= 0) {
        ShowCursor(m_chart->CursorIndex());
    }
    ReserveReadout();
}

// The read-out keeps the height its longest text needs, so the chart above it does not jump
// each time the pointer comes onto it or leaves it.
void CAnalysisWindow::ReserveReadout() {
    if (m_designs.empty() || m_designs.front().analysis.points.empty()) {
        m_readout->setMinimumHeight(0);
        return;
    }
    // Measured on a label of its own, so the shown one and what a screen reader hears stay.
    QLabel probe;
    probe.setWordWrap(true);
    probe.setFont(m_readout->font());
    const int last = int(m_designs.front().analysis.points.size()) - 1;
    int height = 0;
    // Tries the first, middle and last points rather than each one: of 101 points, indices 0, 50
    // and 100. The tallest result at the label's present width becomes its minimum height.
    for (const int index : {0, last / 2, last}) {
        probe.setText(ReadoutLines(index).join(QLatin1Char('\n')));
        height = std::max(height, probe.heightForWidth(m_readout->width()));
    }
    m_readout->setMinimumHeight(height);
}

bool CAnalysisWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only a change of width matters. ReserveReadout itself can change the height, and answering
    // that would measure again for the same result.
    if (watched == m_readout && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(event)->size().width() !=
            static_cast<QResizeEvent*>(event)->oldSize().width()) {
        ReserveReadout();
    }
    return QWidget::eventFilter(watched, event);
}

// Puts the charts into words for a screen reader. It reads m_content, so ShowPanels must have
// filtered the panels first. Figures that the analysis could not give are skipped; the peak is
// always named.
QString CAnalysisWindow::Description() const {
    if (m_designs.empty()) {
        return QStringLiteral("No completed design to chart yet.");
    }
    QStringList parts;
    for (const cli::PlottedDesign& d : m_designs) {
        const ResponseSummary& s = d.analysis.summary;
        std::string text = d.label + ":";
        if (s.halfPowerLow) {
            text += " -3 dB at " + Hz(*s.halfPowerLow);
        }
        if (s.halfPowerHigh) {
            text += " and " + Hz(*s.halfPowerHigh);
        }
        text += "; peak " + chart::FormatNumber(s.peak.value, 1) + " dB at " + Hz(s.peak.frequency);
        if (s.powerLimit) {
            text += "; power limit " + chart::FormatNumber(s.powerLimit->value, 0) + " W at " +
                    Hz(s.powerLimit->frequency);
        }
        if (s.ventAirSpeed) {
            text += "; highest vent speed " + chart::FormatNumber(s.ventAirSpeed->value, 1) +
                    " m/s at " + Hz(s.ventAirSpeed->frequency);
        }
        if (s.impedanceMin) {
            text += "; lowest impedance " + chart::FormatNumber(s.impedanceMin->value, 1) +
                    " ohm at " + Hz(s.impedanceMin->frequency);
        }
        parts << Q(text) + QLatin1Char('.');
    }
    QStringList panels;
    for (const chart::Panel& p : m_content.panels) {
        panels << QString::fromLatin1(chart::QuantityTitle(p.quantity));
    }
    return QStringLiteral("Panels: ") + panels.join(QStringLiteral(", ")) + QStringLiteral(". ") +
           parts.join(QLatin1Char(' ')) + QStringLiteral(" The Table tab holds every value.");
}

// Gives one line for the frequency and one for each design, with the shown panels' values. The
// caller must make sure that there is a design and that the index lies within its points.
QStringList CAnalysisWindow::ReadoutLines(int index) const {
    const double f = m_designs.front().analysis.points[std::size_t(index)].frequency;
    QStringList lines;
    lines << Q(FormatResult(f)) + QStringLiteral(" Hz");
    for (const cli::PlottedDesign& d : m_designs) {
        const ResponsePoint& p = d.analysis.points[std::size_t(index)];
        QStringList values;
        for (const chart::Panel& panel : m_content.panels) {
            const double v = p.*ValueOf(panel.quantity, d.analysis.model.HasCabin());
            // A value that is infinite or not a number has nothing to show, so that quantity is
            // left out of the design's line.
            if (std::isfinite(v)) {
                // Only the title's first word is used, up to the first space, to keep the line
                // short.
                values << QString::fromLatin1(chart::QuantityTitle(panel.quantity))
                                  .section(QLatin1Char(' '), 0, 0) +
                              QLatin1Char(' ') + Q(FormatResult(v)) + QLatin1Char(' ') +
                              QLatin1String(UnitOf(panel.quantity));
            }
        }
        lines << Q(d.label) + QStringLiteral(": ") + values.join(QStringLiteral(", "));
    }
    return lines;
}

// A negative index leaves the last text standing. The screen reader gets the same lines parted by
// semicolons instead of line breaks.
void CAnalysisWindow::ShowCursor(int index) {
    if (index < 0 || m_designs.empty()) {
        return;
    }
    const QStringList lines = ReadoutLines(index);
    m_readout->setText(lines.join(QLatin1Char('\n')));
    m_readout->setAccessibleName(lines.join(QStringLiteral("; ")));
}

// Splits the CSV text itself instead of formatting the numbers again, so the table shows the same
// digits as the export and the clipboard. The plain split at commas relies on cells that contain
// none.
void CAnalysisWindow::FillTable() {
    m_table->clear();
    const QStringList rows = Q(m_csv).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (rows.isEmpty()) {
        // clear() removes the cells and headings but keeps the table's size, so it must be set to
        // zero here.
        m_table->setRowCount(0);
        m_table->setColumnCount(0);
        return;
    }
    const QStringList header = rows.front().split(QLatin1Char(','));
    m_table->setColumnCount(int(header.size()));
    m_table->setHorizontalHeaderLabels(header);
    // The first line is the header, so a CSV of four lines makes three rows, and line r fills row
    // r - 1.
    m_table->setRowCount(int(rows.size()) - 1);
    for (int r = 1; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(QLatin1Char(','));
        for (int c = 0; c < cells.size() && c < header.size(); ++c) {
            m_table->setItem(r - 1, c, new QTableWidgetItem(cells[c]));
        }
    }
    m_table->verticalHeader()->hide();
}

// Copies the CSV text as it is, header line included and with commas between the values, whatever
// cells are selected.
void CAnalysisWindow::CopyTable() {
    QApplication::clipboard()->setText(Q(m_csv));
}

QString CAnalysisWindow::Summary() const {
    return Q(m_summary);
}

QString CAnalysisWindow::Notice() const {
    // isVisible() is false while the window itself is not on screen, whereas isHidden() tells
    // whether the label was hidden on purpose. This way a pending notice is returned even before
    // the window is shown.
    return m_notice->isVisible() || !m_notice->isHidden() ? m_notice->text() : QString();
}

std::string CAnalysisWindow::Svg() const {
    return m_content.panels.empty() ? std::string()
                                    : chart::RenderSvg(chart::LayoutChart(m_content));
}

QByteArray CAnalysisWindow::Png(double scale) const {
    const chart::ChartLayout layout = chart::LayoutChart(m_content);
    // Rounds up so that no part of the chart is cut off: 701 units at a scale of 1.5 make 1051.5,
    // so the image is 1052 pixels wide.
    QImage image(int(std::ceil(layout.width * scale)), int(std::ceil(layout.height * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter works in layout units, which is why the target rectangle
    // below is not multiplied by the scale.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is encoded, so its drawing is finished
        // by then.
        QPainter painter(&image);
        PaintChart(painter, layout, QRectF(0, 0, layout.width, layout.height));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Returns false when no panel is shown, which holds for CSV as well, when the user cancels, and
// when the writer fails.
bool CAnalysisWindow::Export(ExportKind kind) {
    if (m_content.panels.empty()) {
        return false;
    }
    // Indexed by ExportKind, so the order must follow the enum; both PNG kinds share one suffix.
    static constexpr const char* kSuffix[] = {"svg", "png", "png", "csv"};
    const QString suffix = QLatin1String(kSuffix[int(kind)]);
    const QString path = m_prompt ? m_prompt(this, kind)
                                  : AskExportPath(this, DesignName(*m_view) + '.' + suffix, suffix);
    if (path.isEmpty()) {
        return false;
    }
    std::string bytes;
    switch (kind) {
        case ExportKind::Svg:
            bytes = Svg();
            break;
        case ExportKind::Png:
        case ExportKind::Png2x: {
            // The plain PNG follows the pixel ratio of the window's screen, while the 2x kind is
            // fixed. At a ratio of 1, a layout 700 units wide gives 700 and 1400 pixels; at a
            // ratio of 2 the two are alike.
            const double scale = kind == ExportKind::Png2x ? 2.0 : devicePixelRatioF();
            bytes = Png(scale).toStdString();
            break;
        }
        case ExportKind::Csv:
            bytes = m_csv;
            break;
    }
    return WriteExport(this, path, bytes);
}

}  // namespace dovrek::analysis
