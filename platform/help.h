// The help viewer: our own window showing one topic at a time from the program's help file.
//
// A help file is UTF-8 text made of topics. A line "@topic NAME TITLE" starts a topic, and
// the lines up to the next such line are its body in HTML; "#NAME" links lead to other
// topics. The topic named "index" is the contents.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

class QTextBrowser;

namespace dovrek::platform {

inline constexpr const char* kHelpIndexTopic = "index";
inline constexpr const char* kHelpUsingTopic = "using-help";

struct HelpTopic {
    QString name;
    QString title;
    QString html;
};

// The topics of a help file; nullopt when it cannot be read or has no index topic.
std::optional<std::vector<HelpTopic>> ParseHelpFile(const QByteArray& bytes);
std::optional<std::vector<HelpTopic>> LoadHelpFile(const QString& path);

// "<executable's folder>/../share/<name>/<name>.hlp" when that file exists, else
// "<executable's folder>/<name>.hlp", where <name> is the executable's name.
QString HelpFilePathFor(const QString& executablePath);

// A widget property naming the help topic of a window that has no template.
inline constexpr const char* kHelpTopicProperty = "dovrekHelpTopic";

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(std::vector<HelpTopic> topics);

    // Shows `name`, or the index when there is no such topic.
    void ShowTopic(const QString& name);
    QString CurrentTopic() const { return m_current; }
    QString CurrentTitle() const;
    // Centres the viewer over owner (its screen when null), made small enough that it and a
    // window manager's frame fit on that screen.
    void PlaceOver(const QWidget* owner);

signals:
    void HistoryChanged();

protected:
    // Esc closes it, as it closes every dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    const HelpTopic* Find(const QString& name) const;
    void Display(const QString& name);

    std::vector<HelpTopic> m_topics;
    QTextBrowser* m_browser;
    QWidget* m_page;
    QString m_current;
    QStringList m_history;
};

}  // namespace dovrek::platform
