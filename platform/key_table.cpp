#include "platform/key_table.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace dovrek::platform {

namespace {

int QtKey(res::VirtualKey key) {
    using res::VirtualKey;
    switch (key) {
        case VirtualKey::N:
            return Qt::Key_N;
        case VirtualKey::O:
            return Qt::Key_O;
        case VirtualKey::S:
            return Qt::Key_S;
        case VirtualKey::P:
            return Qt::Key_P;
        case VirtualKey::Z:
            return Qt::Key_Z;
        case VirtualKey::X:
            return Qt::Key_X;
        case VirtualKey::C:
            return Qt::Key_C;
        case VirtualKey::V:
            return Qt::Key_V;
        case VirtualKey::Back:
            return Qt::Key_Backspace;
        case VirtualKey::Delete:
            return Qt::Key_Delete;
        case VirtualKey::Insert:
            return Qt::Key_Insert;
        case VirtualKey::F1:
            return Qt::Key_F1;
        case VirtualKey::F6:
            return Qt::Key_F6;
        case VirtualKey::Escape:
            return Qt::Key_Escape;
    }
    return 0;
}

unsigned TableModifiers(Qt::KeyboardModifiers mods) {
    unsigned m = res::KM_NONE;
    if (mods & Qt::ControlModifier) {
        m |= res::KM_CTRL;
    }
    if (mods & Qt::ShiftModifier) {
        m |= res::KM_SHIFT;
    }
    if (mods & Qt::AltModifier) {
        m |= res::KM_ALT;
    }
    return m;
}

}  // namespace

std::optional<int> TranslateKey(const res::KeyTable& table, const QKeyEvent& event) {
    // A key held with the logo key belongs to the desktop, not to us.
    if (event.modifiers() & Qt::MetaModifier) {
        return std::nullopt;
    }
    // Shift+Tab arrives as Backtab; no binding uses either, so nothing else needs mapping.
    const unsigned mods = TableModifiers(event.modifiers());
    for (const res::KeyBinding& b : table.bindings) {
        if (QtKey(b.key) == event.key() && b.modifiers == mods) {
            return b.command;
        }
    }
    return std::nullopt;
}

KeyTranslator::KeyTranslator(const res::KeyTable& table, QWidget* window, Execute execute)
    : QObject(window), m_table(table), m_window(window), m_execute(std::move(execute)) {
    qApp->installEventFilter(this);
}

KeyTranslator::~KeyTranslator() {
    qApp->removeEventFilter(this);
}

bool KeyTranslator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !m_window) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != m_window) {
        return false;
    }
    const std::optional<int> command = TranslateKey(m_table, *static_cast<QKeyEvent*>(event));
    if (!command) {
        return false;
    }
    // Consumed even when the command turns out disabled, so the control never sees it.
    m_execute(*command);
    return true;
}

}  // namespace dovrek::platform
