// A key table in force for one window: keys pressed anywhere inside that window (the
// design form's fields included) become commands before the focused control sees them.
// Other top-level windows, dialogs among them, keep their own key handling.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "platform/templates.h"

class QKeyEvent;
class QWidget;

namespace dovrek::platform {

// The command of the first binding that matches the key and exactly its Ctrl, Shift and
// Alt state.
std::optional<int> TranslateKey(const res::KeyTable& table, const QKeyEvent& event);

class KeyTranslator : public QObject {
    Q_OBJECT
public:
    using Execute = std::function<void(int command)>;
    KeyTranslator(const res::KeyTable& table, QWidget* window, Execute execute);
    ~KeyTranslator() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const res::KeyTable& m_table;
    QPointer<QWidget> m_window;
    Execute m_execute;
};

}  // namespace dovrek::platform
