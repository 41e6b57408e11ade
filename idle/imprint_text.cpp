#include "idle/imprint_text.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/resource_text.h"
#include "platform/window.h"

namespace dovrek::idle {

namespace {

QColor ColorAt(std::span<const std::uint32_t> colors, std::size_t index, QColor fallback) {
    if (index >= colors.size()) {
        return fallback;
    }
    const std::uint32_t rgb = colors[index];
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// The caption is the last field of "library;class;caption".
std::string_view CaptionOfTemplateText(std::string_view text) {
    const std::size_t semicolon = text.rfind(';');
    return semicolon == std::string_view::npos ? text : text.substr(semicolon + 1);
}

constexpr std::uint32_t kDefaultColors[] = {0xC0C0C0, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x808080};

}  // namespace

CImprintText::CImprintText(const res::ImprintProperties& properties, QWidget* parent)
    : QWidget(parent), m_strCaption(platform::ToQString(properties.caption)) {
    // Debian has no Times New Roman; fontconfig maps the name to its metric twin, and the
    // list spells that twin out where no alias is configured.
    const QString face = platform::ToQString(properties.font.faceName);
    m_font.setFamilies({face, QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    m_font.setStyleHint(QFont::Serif);
    // Heights are in twentieths of a point (a negative value gives the character height).
    m_font.setPointSizeF(std::max(1, std::abs(properties.font.height)) / 20.0);
    m_font.setWeight(properties.font.weight >= 700 ? QFont::Bold : QFont::Normal);
    m_font.setItalic(properties.font.italic);
    m_font.setUnderline(properties.font.underline);
    m_font.setStrikeOut(properties.font.strikeOut);

    const auto colors = properties.colors;
    m_crBackground = ColorAt(colors, 0, QColor(192, 192, 192));
    m_crFace = ColorAt(colors, 2, m_crBackground);
    m_crLight = ColorAt(colors, 3, Qt::white);
    m_crShadow = ColorAt(colors, 4, QColor(128, 128, 128));

    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(m_strCaption);
    setFocusPolicy(Qt::TabFocus);
}

int CImprintText::Depth(const QFont& font) const {
    return std::max(1, font.pixelSize() / 32);
}

const CImprintText::Fit& CImprintText::Fitted() const {
    const int dpi = logicalDpiY();
    if (m_fit && m_fit->box == size() && m_fit->dpi == dpi) {
        return *m_fit;
    }
    QFont font = m_font;
    const int wanted = std::max(1, int(m_font.pointSizeF() * dpi / 72.0 + 0.5));
    font.setPixelSize(wanted);
    QRect ink = QFontMetrics(font, this).tightBoundingRect(m_strCaption);
    // Shrink until the caption and its edges fit the box.
    for (int size = wanted - 1; size > 4; --size) {
        const int edge = 2 * Depth(font);
        if (ink.width() + edge <= width() && ink.height() + edge <= height()) {
            break;
        }
        font.setPixelSize(size);
        ink = QFontMetrics(font, this).tightBoundingRect(m_strCaption);
    }
    m_fit = Fit{size(), dpi, font, ink};
    return *m_fit;
}

QFont CImprintText::DrawingFont() const {
    return Fitted().font;
}

void CImprintText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_crBackground);
    const Fit& fit = Fitted();
    painter.setFont(fit.font);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Centre the ink, not the line box, so capitals sit in the middle of the box.
    const QPoint origin((width() - fit.ink.width()) / 2 - fit.ink.left(),
                        (height() - fit.ink.height()) / 2 - fit.ink.top());
    const int depth = Depth(fit.font);
    painter.setPen(m_crShadow);
    painter.drawText(origin - QPoint(depth, depth), m_strCaption);
    painter.setPen(m_crLight);
    painter.drawText(origin + QPoint(depth, depth), m_strCaption);
    painter.setPen(m_crFace);
    painter.drawText(origin, m_strCaption);
}

// Clicks on the captions do nothing, and do not reach the panel either.
void CImprintText::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void CImprintText::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void CImprintText::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

namespace {

// A caption for screen readers, not a blank pane: the imprint is read as static text.
QAccessibleInterface* ImprintAccessible(const QString&, QObject* object) {
    if (auto* imprint = qobject_cast<CImprintText*>(object)) {
        return new QAccessibleWidget(imprint, QAccessible::StaticText);
    }
    return nullptr;
}

}  // namespace

void RegisterImprintControl() {
    static const bool accessible = [] {
        QAccessible::installFactory(ImprintAccessible);
        return true;
    }();
    (void)accessible;
    platform::RegisterCustomControl(
        "VBControl", [](const platform::CustomControlContext& context) -> QWidget* {
            for (const res::ImprintProperties& p : res::FindImprintProperties(context.dialog.id)) {
                if (p.id == context.control.id) {
                    return new CImprintText(p, context.parent);
                }
            }
            // No initialisation data: the caption from the template, in the usual look.
            const res::ImprintProperties fallback{
                context.control.id,
                {},
                {"Times New Roman", -360, 700, false, false, false},
                CaptionOfTemplateText(context.control.text),
                kDefaultColors};
            return new CImprintText(fallback, context.parent);
        });
}

}  // namespace dovrek::idle
