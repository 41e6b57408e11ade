// Which topic of the help file explains what: a dialog or form template, a command, or the
// window a widget belongs to.
#pragma once

#include <QString>

class QWidget;

namespace dovrek::shell {

// The topic that explains a dialog or form template; the index for any other id.
QString HelpTopicForTemplate(int templateId);
// The topic for what a command does.
QString HelpTopicForCommand(int command);
// The topic of the window that `widget` belongs to: the first of its ancestors (itself
// included) that carries a help topic property or is built from a template, else the index.
QString HelpTopicForWidget(const QWidget* widget);

}  // namespace dovrek::shell
