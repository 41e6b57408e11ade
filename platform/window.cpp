#include "platform/window.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "platform/hooks.h"
#include "platform/pictures.h"
#include "platform/resource_text.h"

namespace dovrek::platform {

namespace {

std::optional<QColor> g_dialogBackground;
std::optional<QColor> g_dialogText;

std::map<std::string, CustomControlFactory>& Factories() {
    static std::map<std::string, CustomControlFactory> factories;
    return factories;
}

// Static texts show "&x" as an underlined x and "&&" as "&"; a label without a buddy
// would show the ampersands, so they are resolved here.
QString WithoutMnemonics(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        out += text[i];
    }
    return out;
}

void SetWindowColor(QWidget* widget, const std::optional<QColor>& color, bool fill) {
    if (!widget || !color) {
        return;
    }
    // Buttons fill with their face colour by default; their ground is the window colour.
    widget->setBackgroundRole(QPalette::Window);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, *color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(fill);
}

bool Usable(const QWidget* w) {
    return w->isEnabled() && !w->isHidden();
}

// A radio group is one tab stop, as dialog managers treat groups: the focused button while the
// focus is inside it, else the checked one, else the first usable one; none when the group's
// template gives it no tab stop. Kept current on every change of check, state or focus, so the
// chain never holds a stale place.
void RefreshTabStop(QButtonGroup* group) {
    if (!group) {
        return;
    }
    const QList<QAbstractButton*> buttons = group->buttons();
    QAbstractButton* stop = nullptr;
    if (group->property("dovrekTabStop").toBool()) {
        for (QAbstractButton* b : buttons) {
            if (b->hasFocus() && Usable(b)) {
                stop = b;
            }
        }
        if (QAbstractButton* checked = group->checkedButton();
            !stop && checked && Usable(checked)) {
            stop = checked;
        }
        for (auto it = buttons.begin(); !stop && it != buttons.end(); ++it) {
            if (Usable(*it)) {
                stop = *it;
            }
        }
    }
    for (QAbstractButton* b : buttons) {
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// An auto-exclusive radio button, so screen readers hear a radio button; its group is a
// QButtonGroup so that two groups can share one parent. The whole box takes the click, not only
// the circle and text; the arrow keys move through the group's usable buttons in template
// order, round the ends, and check the one they land on.
class RadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
        const bool back = key == Qt::Key_Up || key == Qt::Key_Left;
        if (!group() || (!forward && !back) || event->modifiers() != Qt::NoModifier) {
            QRadioButton::keyPressEvent(event);
            return;
        }
        event->accept();
        const QList<QAbstractButton*> buttons = group()->buttons();
        const qsizetype n = buttons.size();
        const qsizetype at = buttons.indexOf(this);
        for (qsizetype step = 1; step < n; ++step) {
            QAbstractButton* next = buttons[((forward ? at + step : at - step) % n + n) % n];
            if (Usable(next)) {
                next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                next->click();
                return;
            }
        }
    }
    void focusInEvent(QFocusEvent* event) override {
        QRadioButton::focusInEvent(event);
        RefreshTabStop(group());
    }
    void focusOutEvent(QFocusEvent* event) override {
        QRadioButton::focusOutEvent(event);
        RefreshTabStop(group());
    }
    void changeEvent(QEvent* event) override {
        QRadioButton::changeEvent(event);
        if (event->type() == QEvent::EnabledChange) {
            RefreshTabStop(group());
        }
    }
    bool event(QEvent* event) override {
        const bool done = QRadioButton::event(event);
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
            RefreshTabStop(group());
        }
        return done;
    }
};

// What a screen reader says for a label or unit: its text without mnemonic and colon.
QString Spoken(const QString& text) {
    QString s = WithoutMnemonics(text).trimmed();
    while (s.endsWith(QLatin1Char(':'))) {
        s.chop(1);
    }
    return s.trimmed();
}

bool OnTheSameLine(const res::ControlTemplate& a, const res::ControlTemplate& b) {
    return std::abs((2 * a.y + a.cy) - (2 * b.y + b.cy)) <= 8;
}

// Horizontal gap from a static text to an edit on its line; negative when they overlap.
int GapBetween(const res::ControlTemplate& text, const res::ControlTemplate& edit) {
    return text.x >= edit.x ? text.x - (edit.x + edit.cx) : edit.x - (text.x + text.cx);
}

// The style marks a default button with the frame it gives a focused one, so the focus could
// not be seen on it: every focused button also gets the style's focus rectangle inside.
class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        if (!hasFocus()) {
            return;
        }
        QStylePainter painter(this);
        QStyleOptionButton button;
        initStyleOption(&button);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &button, this);
        focus.backgroundColor = palette().color(QPalette::Button);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
};

// An etched frame with the title set into its top line, which stays visible on any ground.
QStyle* GroupBoxStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("Windows"));
        if (style) {
            style->setParent(qApp);
        }
    }
    return style;
}

}  // namespace

void SetDialogColors(QColor background, QColor text) {
    g_dialogBackground = background;
    g_dialogText = text;
}

std::optional<QColor> DialogBackground() {
    return g_dialogBackground;
}
std::optional<QColor> DialogText() {
    return g_dialogText;
}

void ApplyDialogColors(QWidget* window) {
    if (!window || !g_dialogBackground) {
        return;
    }
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, *g_dialogBackground);
    if (g_dialogText) {
        // Disabled texts keep the greyed colour of the style.
        palette.setColor(QPalette::Active, QPalette::WindowText, *g_dialogText);
        palette.setColor(QPalette::Inactive, QPalette::WindowText, *g_dialogText);
    }
    window->setPalette(palette);
}

void RegisterCustomControl(std::string className, CustomControlFactory factory) {
    Factories()[std::move(className)] = std::move(factory);
}

void UnregisterCustomControl(const std::string& className) {
    Factories().erase(className);
}

// The surface hands its paint and Enter key events back to the window.
class TemplateWindow::SurfaceWidget : public QWidget {
public:
    SurfaceWidget(TemplateWindow& owner, QWidget* parent) : QWidget(parent), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_owner.OnPaint(painter);
        // A modal frame without a caption gets no decoration from the window manager, so the
        // panel would have no edge at all: draw the raised dialog frame ourselves.
        const res::DialogTemplate* tpl = m_owner.Template();
        if (tpl && (tpl->style & res::DS_MODALFRAME) && !(tpl->style & res::DS_CAPTION)) {
            qDrawWinPanel(&painter, rect(), palette(), false);
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event->accept();
            m_owner.OnReturnKey();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    TemplateWindow& m_owner;
};

namespace {
const res::DialogTemplate kEmptyTemplate{0, {}, 0, 0, 0, 0, {}, 8, res::DS_NONE, {}};
}

TemplateWindow::TemplateWindow(const res::DialogTemplate* tpl)
    : m_template(tpl), m_font(DialogFont(tpl ? *tpl : kEmptyTemplate)), m_units(m_font) {}

TemplateWindow::~TemplateWindow() {
    KillAllTimers();
    m_realTimers.clear();
    DestroySurface();
}

// --- building --------------------------------------------------------------------------

QWidget* TemplateWindow::BuildSurface(QWidget* parent) {
    DestroySurface();
    if (!m_template) {
        return nullptr;
    }
    auto* surface = new SurfaceWidget(*this, parent);
    m_surface = surface;
    surface->setFont(m_font);
    const QRect client = m_units.ToPixels(0, 0, m_template->cx, m_template->cy);
    surface->setFixedSize(client.size());

    // A radio group runs from a radio button to the next control that starts a group.
    int group = -1;
    bool inGroup = false;
    for (const res::ControlTemplate& ctl : m_template->controls) {
        const bool starts = (ctl.style & res::CS_GROUP) != 0;
        if (ctl.kind == res::ControlKind::RadioButton) {
            if (starts || !inGroup) {
                group = int(m_radioGroups.size());
                auto* buttons = new QButtonGroup(surface);
                buttons->setExclusive(true);
                buttons->setProperty("dovrekTabStop", (ctl.style & res::CS_TABSTOP) != 0);
                m_radioGroups.push_back(buttons);
                inGroup = true;
            }
            MakeControl(ctl, group);
        } else {
            if (starts) {
                inGroup = false;
            }
            MakeControl(ctl, -1);
        }
    }

    // Template order is tab order. Every control that can take the focus is chained, so the
    // focus policies alone decide which are stops as controls are enabled and groups checked.
    for (QButtonGroup* buttons : m_radioGroups) {
        RefreshTabStop(buttons);
    }
    QWidget* previous = nullptr;
    for (const Control& c : m_controls) {
        if (c.widget && c.widget->focusPolicy() != Qt::NoFocus) {
            if (previous) {
                QWidget::setTabOrder(previous, c.widget);
            }
            previous = c.widget;
        }
    }
    // Group boxes frame the controls they hold, whatever their place in the template.
    for (const Control& c : m_controls) {
        if (c.tpl->kind == res::ControlKind::GroupBox && c.widget) {
            c.widget->lower();
        }
    }
    NameEditsFromTheirTexts();
    ApplyColors();
    return surface;
}

// Each static text on an edit's line belongs to the nearest edit: before it, it names the edit;
// after it, it is the edit's unit and describes it. Labels that change (the converter's) rename.
void TemplateWindow::NameEditsFromTheirTexts() {
    m_spokenTexts.clear();
    for (const Control& text : m_controls) {
        if (text.tpl->kind != res::ControlKind::Static || (text.tpl->style & res::CS_HIDDEN) ||
            !text.widget) {
            continue;
        }
        const Control* nearest = nullptr;
        for (const Control& edit : m_controls) {
            if (edit.tpl->kind == res::ControlKind::Edit && edit.widget &&
                OnTheSameLine(*text.tpl, *edit.tpl) && GapBetween(*text.tpl, *edit.tpl) >= 0 &&
                (!nearest ||
                 GapBetween(*text.tpl, *edit.tpl) < GapBetween(*text.tpl, *nearest->tpl))) {
                nearest = &edit;
            }
        }
        if (nearest) {
            m_spokenTexts.push_back(SpokenText{text.widget, nearest->widget, nearest->tpl->id,
                                               text.tpl->x < nearest->tpl->x});
        }
    }
    for (const SpokenText& spoken : m_spokenTexts) {
        Speak(spoken);
    }
}

void TemplateWindow::RefreshSpokenTexts() {
    for (const SpokenText& spoken : m_spokenTexts) {
        Speak(spoken);
    }
}

void TemplateWindow::Speak(const SpokenText& spoken) {
    const auto* label = qobject_cast<QLabel*>(spoken.text.data());
    if (!label || !spoken.edit) {
        return;
    }
    if (spoken.names) {
        spoken.edit->setAccessibleName(SpokenName(spoken.editId, Spoken(label->text())));
    } else {
        spoken.edit->setAccessibleDescription(Spoken(label->text()));
    }
}

namespace {

Qt::FocusPolicy FocusPolicyOf(const res::ControlTemplate& ctl) {
    return (ctl.style & res::CS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
}

QWidget* NewStatic(const res::ControlTemplate& ctl, QWidget* surface) {
    auto* label = new QLabel(surface);
    label->setTextFormat(Qt::PlainText);
    label->setText(WithoutMnemonics(ToQString(ctl.text)));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QWidget* NewGroupBox(const res::ControlTemplate& ctl, QWidget* surface) {
    auto* box = new QGroupBox(ToQString(ctl.text), surface);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyle(GroupBoxStyle());
    return box;
}

// The text names the icon resource ("2").
QWidget* NewIcon(const res::ControlTemplate& ctl, QWidget* surface) {
    auto* label = new QLabel(surface);
    int iconId = 0;
    std::from_chars(ctl.text.data(), ctl.text.data() + ctl.text.size(), iconId);
    label->setPixmap(LoadPicture(ToQString(IconPath(iconId)), label->devicePixelRatioF()));
    return label;
}

}  // namespace

void TemplateWindow::MakeControl(const res::ControlTemplate& ctl, int radioGroup) {
    QWidget* widget = NewControlWidget(ctl, radioGroup);
    QRect place = m_units.ToPixels(ctl.x, ctl.y, ctl.cx, ctl.cy);
    if (ctl.kind == res::ControlKind::Icon) {
        // Icons keep their own size.
        const auto* label = static_cast<QLabel*>(widget);
        if (!label->pixmap().isNull()) {
            place.setSize(label->pixmap().deviceIndependentSize().toSize());
        }
    }
    widget->setGeometry(place);
    widget->setObjectName(QString::number(ctl.id));
    widget->setProperty("dovrekControlId", ctl.id);
    if (ctl.style & res::CS_DISABLED) {
        widget->setEnabled(false);
    }
    widget->setVisible((ctl.style & res::CS_HIDDEN) == 0);
    m_controls.push_back(Control{&ctl, widget, radioGroup});
}

QWidget* TemplateWindow::NewControlWidget(const res::ControlTemplate& ctl, int radioGroup) {
    switch (ctl.kind) {
        case res::ControlKind::Static:
            return NewStatic(ctl, m_surface);
        case res::ControlKind::Edit:
            return NewEdit(ctl);
        case res::ControlKind::GroupBox:
            return NewGroupBox(ctl, m_surface);
        case res::ControlKind::RadioButton:
            return NewRadioButton(ctl, m_radioGroups[std::size_t(radioGroup)]);
        case res::ControlKind::PushButton:
        case res::ControlKind::DefPushButton:
            return NewPushButton(ctl);
        case res::ControlKind::Icon:
            return NewIcon(ctl, m_surface);
        case res::ControlKind::Custom:
            return NewCustomControl(ctl);
    }
    return new QWidget(m_surface);
}

// Edits notice only the user's typing, and none of it during data exchange.
QWidget* TemplateWindow::NewEdit(const res::ControlTemplate& ctl) {
    auto* edit = new QLineEdit(m_surface);
    edit->setText(ToQString(ctl.text));
    edit->setReadOnly((ctl.style & res::CS_READONLY) != 0);
    edit->setFocusPolicy(FocusPolicyOf(ctl));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, id = ctl.id] {
        if (m_exchangeDepth == 0) {
            OnEditChange(id);
        }
    });
    return edit;
}

QWidget* TemplateWindow::NewRadioButton(const res::ControlTemplate& ctl, QButtonGroup* buttons) {
    auto* radio = new RadioButton(ToQString(ctl.text), m_surface);
    buttons->addButton(radio);
    QObject::connect(radio, &QRadioButton::toggled, buttons,
                     [buttons] { RefreshTabStop(buttons); });
    QObject::connect(radio, &QRadioButton::clicked, radio, [this, id = ctl.id] {
        if (m_exchangeDepth == 0) {
            OnClicked(id);
        }
    });
    return radio;
}

QWidget* TemplateWindow::NewPushButton(const res::ControlTemplate& ctl) {
    auto* button = new PushButton(ToQString(ctl.text), m_surface);
    button->setAutoDefault(false);
    button->setDefault(ctl.kind == res::ControlKind::DefPushButton);
    button->setFocusPolicy(FocusPolicyOf(ctl));
    QObject::connect(button, &QPushButton::clicked, button,
                     [this, id = ctl.id] { RouteCommand(id); });
    return button;
}

// Without a factory for its class, or when the factory answers none, an inert widget holds
// the place.
QWidget* TemplateWindow::NewCustomControl(const res::ControlTemplate& ctl) {
    QWidget* widget = nullptr;
    const auto found = Factories().find(std::string(ctl.className));
    if (found != Factories().end() && found->second) {
        widget = found->second(CustomControlContext{*m_template, ctl, m_units, m_surface});
    }
    if (!widget) {
        widget = new QWidget(m_surface);
    }
    widget->setParent(m_surface);
    return widget;
}

void TemplateWindow::DestroySurface() {
    m_spokenTexts.clear();
    m_controls.clear();
    m_radioGroups.clear();
    delete m_surface.data();
    m_surface = nullptr;
}

void TemplateWindow::ApplyColors() {
    if (!m_surface) {
        return;
    }
    auto answer = [this](CtlColor kind) {
        std::optional<QColor> color = OnCtlColor(kind);
        return color ? color : g_dialogBackground;
    };
    const std::optional<QColor> own = answer(CtlColor::Dialog);
    const std::optional<QColor> statics = answer(CtlColor::Static);
    const std::optional<QColor> buttons = answer(CtlColor::Button);
    const std::optional<QColor> edits = OnCtlColor(CtlColor::Edit);

    if (g_dialogText) {
        // Disabled texts keep the greyed colour of the style.
        QPalette palette = m_surface->palette();
        palette.setColor(QPalette::Active, QPalette::WindowText, *g_dialogText);
        palette.setColor(QPalette::Inactive, QPalette::WindowText, *g_dialogText);
        palette.setColor(QPalette::Active, QPalette::ButtonText, *g_dialogText);
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, *g_dialogText);
        m_surface->setPalette(palette);
    }
    SetWindowColor(m_surface, own, true);
    for (const Control& c : m_controls) {
        QWidget* w = c.widget;
        switch (c.tpl->kind) {
            case res::ControlKind::Static:
            case res::ControlKind::Icon:
                SetWindowColor(w, statics, true);
                break;
            case res::ControlKind::RadioButton:
            case res::ControlKind::GroupBox:
                SetWindowColor(w, buttons, true);
                break;
            case res::ControlKind::PushButton:
            case res::ControlKind::DefPushButton:
                // Only the ground around the button; its face keeps the style's colour.
                SetWindowColor(w, buttons, false);
                break;
            case res::ControlKind::Edit:
                if (edits && w) {
                    QPalette palette = w->palette();
                    palette.setColor(QPalette::Base, *edits);
                    w->setPalette(palette);
                }
                break;
            case res::ControlKind::Custom:
                break;
        }
    }
}

void TemplateWindow::RefreshColors() {
    ApplyColors();
    if (m_surface) {
        m_surface->update();
    }
}

// --- controls --------------------------------------------------------------------------

const TemplateWindow::Control* TemplateWindow::Find(int id) const {
    for (const Control& c : m_controls) {
        if (c.tpl->id == id && c.widget) {
            return &c;
        }
    }
    return nullptr;
}

QWidget* TemplateWindow::GetDlgItem(int id) const {
    const Control* c = Find(id);
    return c ? c->widget.data() : nullptr;
}

bool TemplateWindow::EnableWindow(int id, bool enable) {
    QWidget* w = GetDlgItem(id);
    if (!w) {
        return false;
    }
    // Only the control's own state counts, not that of a window around it.
    const bool wasDisabled = w->testAttribute(Qt::WA_ForceDisabled);
    w->setEnabled(enable);
    return wasDisabled;
}

void TemplateWindow::SetFocus(int id) {
    if (QWidget* w = GetDlgItem(id)) {
        w->setFocus(Qt::OtherFocusReason);
    }
}

void TemplateWindow::ShowWindow(int id, bool show) {
    if (QWidget* w = GetDlgItem(id)) {
        w->setVisible(show);
    }
}

bool TemplateWindow::IsChecked(int id) const {
    const auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    return button && button->isChecked();
}

std::string TemplateWindow::GetItemText(int id) const {
    QWidget* w = GetDlgItem(id);
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        text = edit->text();
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        text = button->text();
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        text = box->title();
    }
    return text.toStdString();
}

void TemplateWindow::SetItemText(int id, std::string_view value) {
    QWidget* w = GetDlgItem(id);
    const QString text = ToQString(value);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
        for (const SpokenText& spoken : m_spokenTexts) {
            if (spoken.text == w) {
                Speak(spoken);
            }
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        box->setTitle(text);
    }
}

void TemplateWindow::FocusFirstTabStop() {
    for (const Control& c : m_controls) {
        QWidget* w = c.widget;
        // A radio group's stop is the button that holds the group's tab focus.
        const bool stop = c.group >= 0 ? (w && (w->focusPolicy() & Qt::TabFocus))
                                       : (c.tpl->style & res::CS_TABSTOP) != 0;
        if (w && stop && w->isEnabled() && !w->isHidden()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TemplateWindow::OnReturnKey() {
    // Enter runs the focused push button, else the default button.
    QWidget* focus = QApplication::focusWidget();
    for (const Control& c : m_controls) {
        if (c.widget && c.widget == focus &&
            (c.tpl->kind == res::ControlKind::PushButton ||
             c.tpl->kind == res::ControlKind::DefPushButton)) {
            static_cast<QPushButton*>(focus)->click();
            return;
        }
    }
    for (const Control& c : m_controls) {
        if (c.widget && c.tpl->kind == res::ControlKind::DefPushButton) {
            if (c.widget->isEnabled()) {
                static_cast<QPushButton*>(c.widget.data())->click();
            }
            return;
        }
    }
    OnReturnWithoutDefault();
}

// --- data exchange ---------------------------------------------------------------------

bool TemplateWindow::UpdateData(bool read) {
    // The guard drops the window's own notices; signals stay connected.
    ++m_exchangeDepth;
    DataExchange dx(*this, read);
    DoDataExchange(dx);
    --m_exchangeDepth;
    return true;
}

std::vector<QWidget*> TemplateWindow::RadioGroupOf(int firstId) const {
    std::vector<QWidget*> buttons;
    const Control* first = Find(firstId);
    if (!first || first->group < 0) {
        return buttons;
    }
    for (const Control& c : m_controls) {
        if (c.group == first->group && c.widget) {
            buttons.push_back(c.widget);
        }
    }
    return buttons;
}

void DataExchange::Text(int id, std::string& value) {
    QWidget* w = m_window.GetDlgItem(id);
    if (!w) {
        qWarning("data exchange: no control %d", id);
        return;
    }
    if (m_read) {
        value = m_window.GetItemText(id);
        return;
    }
    if (m_window.GetItemText(id) != value) {
        m_window.SetItemText(id, value);
    }
}

void DataExchange::Radio(int firstId, int& index) {
    const std::vector<QWidget*> buttons = m_window.RadioGroupOf(firstId);
    if (buttons.empty()) {
        qWarning("data exchange: no radio group at %d", firstId);
        return;
    }
    if (m_read) {
        index = -1;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (static_cast<QRadioButton*>(buttons[i])->isChecked()) {
                index = int(i);
                break;
            }
        }
        return;
    }
    auto* group = static_cast<QRadioButton*>(buttons.front())->group();
    // An exclusive group will not let its checked button go.
    group->setExclusive(false);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        static_cast<QRadioButton*>(buttons[i])->setChecked(int(i) == index);
    }
    group->setExclusive(true);
}

// --- timers ----------------------------------------------------------------------------

void TemplateWindow::SetTimer(int id, int milliseconds) {
    KillTimer(id);
    if (TimerHook* timers = CurrentHooks().timers) {
        timers->Arm(this, id, milliseconds);
        return;
    }
    StartRealTimer(id, milliseconds);
}

void TemplateWindow::StartRealTimer(int id, int milliseconds) {
    // Timers are kept and restarted, never deleted inside their own tick.
    std::unique_ptr<QTimer>& timer = m_realTimers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [this, id] { OnTimer(id); });
    }
    timer->start(std::max(milliseconds, 1));
}

void TemplateWindow::KillTimer(int id) {
    if (TimerHook* timers = CurrentHooks().timers) {
        timers->Disarm(this, id);
    }
    const auto found = m_realTimers.find(id);
    if (found != m_realTimers.end()) {
        found->second->stop();
    }
}

void TemplateWindow::KillAllTimers() {
    if (TimerHook* timers = CurrentHooks().timers) {
        timers->DisarmAll(this);
    }
    for (auto& [id, timer] : m_realTimers) {
        timer->stop();
    }
}

bool TemplateWindow::IsTimerSet(int id) const {
    if (const TimerHook* timers = CurrentHooks().timers; timers && timers->IsArmed(this, id)) {
        return true;
    }
    const auto found = m_realTimers.find(id);
    return found != m_realTimers.end() && found->second->isActive();
}

}  // namespace dovrek::platform
