#include "form/accessible_names.h"

#include <QWidget>
#include <cstdlib>

#include "platform/resource_text.h"
#include "platform/window.h"
#include "resources/ids.h"

namespace dovrek::form {

namespace {

QString Spoken(std::string_view text) {
    QString s = platform::ToQString(text).trimmed();
    s.remove(QLatin1Char('&'));
    while (s.endsWith(QLatin1Char(':'))) {
        s.chop(1);
    }
    return s.trimmed();
}

bool OnTheSameLine(const res::ControlTemplate& a, const res::ControlTemplate& b) {
    return std::abs((a.y + a.cy / 2) - (b.y + b.cy / 2)) <= 4;
}

}  // namespace

void NameControlsFromLabels(platform::TemplateWindow& window) {
    const res::DialogTemplate* tpl = window.Template();
    if (!tpl) {
        return;
    }
    const auto& controls = tpl->controls;
    const res::ControlTemplate* label = nullptr;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const res::ControlTemplate& c = controls[i];
        if (c.kind == res::ControlKind::Static) {
            label = &c;
            continue;
        }
        if (c.id == res::IDC_STATIC) {
            continue;
        }
        QWidget* widget = window.GetDlgItem(c.id);
        if (!widget) {
            continue;
        }
        if (c.kind != res::ControlKind::Edit) {
            if (!c.text.empty() && c.kind != res::ControlKind::Custom) {
                widget->setAccessibleName(Spoken(c.text));
            }
            continue;
        }
        if (label && OnTheSameLine(*label, c) && label->x < c.x) {
            widget->setAccessibleName(Spoken(label->text));
        }
        if (i + 1 < controls.size()) {
            const res::ControlTemplate& next = controls[i + 1];
            if (next.kind == res::ControlKind::Static && OnTheSameLine(next, c) && next.x > c.x) {
                widget->setAccessibleDescription(Spoken(next.text));
            }
        }
    }
}

}  // namespace dovrek::form
