#include "shell/help_topics.h"

#include <QVariant>
#include <QWidget>

#include "platform/help.h"
#include "platform/window.h"
#include "resources/ids.h"

namespace dovrek::shell {

namespace {

struct TemplateTopic {
    int templateId;
    const char* topic;
};

constexpr TemplateTopic kTemplateTopics[] = {
    {res::IDD_ABOUTBOX, "about"},          {res::IDD_BACKVIEW, "design-form"},
    {res::IDD_DIMENSIONS, "dimensions"},   {res::IDD_VOLUME, "dimensions-for-volume"},
    {res::IDD_CONVERT, "convert-units"},   {res::IDD_IDLESCREEN, "attract-screen"},
    {res::IDD_SUITABILITY, "suitability"},
};

}  // namespace

QString HelpTopicForTemplate(int templateId) {
    for (const TemplateTopic& t : kTemplateTopics) {
        if (t.templateId == templateId) {
            return QLatin1String(t.topic);
        }
    }
    return QLatin1String(platform::kHelpIndexTopic);
}

QString HelpTopicForCommand(int command) {
    switch (command) {
        case res::ID_ENCLOSURE_DIMENSIONS:
            return HelpTopicForTemplate(res::IDD_VOLUME);
        case res::ID_ENCLOSURE_CONVERSION:
            return HelpTopicForTemplate(res::IDD_CONVERT);
        case res::ID_APP_ABOUT:
            return HelpTopicForTemplate(res::IDD_ABOUTBOX);
        case res::ID_ENCLOSURE_SEALED:
        case res::ID_ENCLOSURE_VENTED:
        case res::ID_ENCLOSURE_REFLEX:
        case res::ID_ENCLOSURE_BOXCALC:
        case res::ID_ENCLOSURE_SPEAKERDB:
            return HelpTopicForTemplate(res::IDD_BACKVIEW);
        case res::ID_HELP_INDEX:
        case res::ID_HELP_USING:
        case res::ID_CONTEXT_HELP:
        case res::ID_HELP:
            return QLatin1String(platform::kHelpUsingTopic);
        default:
            return QStringLiteral("menus");
    }
}

QString HelpTopicForWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant topic = w->property(platform::kHelpTopicProperty);
        if (topic.isValid()) {
            return topic.toString();
        }
        if (const auto* window = dynamic_cast<const platform::TemplateWindow*>(w);
            window && window->Template()) {
            return HelpTopicForTemplate(window->Template()->id);
        }
    }
    return QLatin1String(platform::kHelpIndexTopic);
}

}  // namespace dovrek::shell
