#include "platform/help.h"

#include <QAccessibleWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/window.h"

namespace dovrek::platform {

namespace {

constexpr qint64 kMaxHelpBytes = 4 << 20;
constexpr QLatin1StringView kTopicMarker("@topic ");

// Shows only what the help file itself holds: its topics, and pictures written into them as
// data: URLs. Every other resource a topic names (files, devices, other schemes, style
// sheets) is answered with nothing, so a topic can never make the viewer read from outside.
class HelpBrowser : public QTextBrowser {
public:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type != QTextDocument::ImageResource) {
            // Valid but empty: a null answer would let the document open a file of that name.
            return QVariant(QByteArray());
        }
        // Never a null picture either: the text layout would then load the name as a file.
        QImage image = DataUrlImage(name);
        if (image.isNull()) {
            image = QImage(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        }
        return image;
    }

private:
    // "data:[type][;base64],payload"
    static QImage DataUrlImage(const QUrl& url) {
        if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0) {
            return {};
        }
        const QByteArray text = url.toEncoded(QUrl::RemoveScheme);
        const qsizetype comma = text.indexOf(',');
        if (comma < 0) {
            return {};
        }
        const QByteArray payload = QByteArray::fromPercentEncoding(text.mid(comma + 1));
        const bool base64 = text.left(comma).toLower().endsWith(";base64");
        return QImage::fromData(base64 ? QByteArray::fromBase64(payload) : payload);
    }
};

}  // namespace

std::optional<std::vector<HelpTopic>> ParseHelpFile(const QByteArray& bytes) {
    if (bytes.size() > kMaxHelpBytes || bytes.contains('\0')) {
        return std::nullopt;
    }
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError()) {
        return std::nullopt;
    }
    std::vector<HelpTopic> topics;
    for (const QStringView raw : QStringView(text).split(QLatin1Char('\n'))) {
        const QStringView line = raw.endsWith(QLatin1Char('\r')) ? raw.chopped(1) : raw;
        if (line.startsWith(kTopicMarker)) {
            const QStringView rest = line.mid(kTopicMarker.size()).trimmed();
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            HelpTopic topic;
            topic.name = (blank < 0 ? rest : rest.left(blank)).toString();
            topic.title = blank < 0 ? topic.name : rest.mid(blank + 1).trimmed().toString();
            topics.push_back(topic);
        } else if (!topics.empty()) {
            topics.back().html += line.toString() + QLatin1Char('\n');
        }
    }
    for (const HelpTopic& t : topics) {
        if (t.name == QLatin1String(kHelpIndexTopic)) {
            return topics;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<HelpTopic>> LoadHelpFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return ParseHelpFile(file.read(kMaxHelpBytes + 1));
}

QString HelpFilePathFor(const QString& executablePath) {
    const QFileInfo exe(executablePath);
    const QString name = exe.completeBaseName();
    const QString file = name + QLatin1String(".hlp");
    // Installed under a prefix the file is in share/<name>/; the build tree keeps it beside.
    const QString installed =
        exe.absoluteDir().filePath(QLatin1String("../share/") + name + QLatin1Char('/') + file);
    if (QFileInfo(installed).isFile()) {
        return QDir::cleanPath(installed);
    }
    return exe.absoluteDir().filePath(file);
}

namespace {

constexpr const char* kHelpPageProperty = "dovrekHelpPage";
constexpr QSize kPreferredSize{520, 560};
constexpr QMargins kFrameReserve{8, 32, 8, 8};

// A screen reader meets the viewer as a window and the topic as a document named by its
// title, with the browser's text inside.
QAccessibleInterface* HelpAccessible(const QString&, QObject* object) {
    if (auto* viewer = qobject_cast<HelpViewer*>(object)) {
        return new QAccessibleWidget(viewer, QAccessible::Window);
    }
    if (auto* page = qobject_cast<QWidget*>(object);
        page && page->property(kHelpPageProperty).toBool()) {
        return new QAccessibleWidget(page, QAccessible::Document);
    }
    return nullptr;
}

}  // namespace

HelpViewer::HelpViewer(std::vector<HelpTopic> topics)
    : QWidget(nullptr, Qt::Window), m_topics(std::move(topics)), m_browser(new HelpBrowser) {
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty(kHelpTopicProperty, QLatin1String(kHelpUsingTopic));
    m_browser->setOpenLinks(false);
    auto* contents = new QPushButton(tr("&Contents"));
    auto* back = new QPushButton(tr("&Back"));
    auto* close = new QPushButton(tr("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch(1);
    buttons->addWidget(close);
    static const bool accessible = [] {
        QAccessible::installFactory(HelpAccessible);
        return true;
    }();
    (void)accessible;
    m_page = new QWidget;
    m_page->setProperty(kHelpPageProperty, true);
    auto* page = new QVBoxLayout(m_page);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_browser);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_page, 1);
    connect(contents, &QPushButton::clicked, this,
            [this] { ShowTopic(QLatin1String(kHelpIndexTopic)); });
    connect(back, &QPushButton::clicked, this, [this] {
        if (!m_history.isEmpty()) {
            const QString previous = m_history.takeLast();
            Display(previous);
        }
    });
    connect(this, &HelpViewer::HistoryChanged, back,
            [this, back] { back->setEnabled(!m_history.isEmpty()); });
    back->setEnabled(false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme().isEmpty() && url.path().isEmpty()) {
            ShowTopic(url.fragment());
        }
    });
    ApplyDialogColors(this);
    resize(kPreferredSize);
}

void HelpViewer::PlaceOver(const QWidget* owner) {
    const QScreen* screen = owner ? owner->screen() : this->screen();
    if (!screen) {
        return;
    }
    // The frame is not known before the window manager has mapped the window: keep room for
    // a title bar and borders.
    const QMargins frame = frameGeometry().size() != size()
                               ? QMargins(geometry().left() - frameGeometry().left(),
                                          geometry().top() - frameGeometry().top(),
                                          frameGeometry().right() - geometry().right(),
                                          frameGeometry().bottom() - geometry().bottom())
                               : kFrameReserve;
    const QRect room = screen->availableGeometry() - frame;
    resize(kPreferredSize.boundedTo(room.size()));
    QRect place(QPoint(0, 0), size());
    place.moveCenter(owner ? owner->frameGeometry().center() : room.center());
    // Within the screen, the title bar first when it cannot all fit.
    place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() - place.width() + 1)));
    place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() - place.height() + 1)));
    move(place.topLeft() - QPoint(frame.left(), frame.top()));
}

void HelpViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

const HelpTopic* HelpViewer::Find(const QString& name) const {
    for (const HelpTopic& t : m_topics) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

void HelpViewer::ShowTopic(const QString& name) {
    const HelpTopic* topic = Find(name);
    if (!topic) {
        topic = Find(QLatin1String(kHelpIndexTopic));
    }
    if (!topic || topic->name == m_current) {
        return;
    }
    if (!m_current.isEmpty()) {
        m_history.append(m_current);
    }
    Display(topic->name);
}

void HelpViewer::Display(const QString& name) {
    const HelpTopic* topic = Find(name);
    if (!topic) {
        return;
    }
    m_current = topic->name;
    m_browser->setHtml(topic->html);
    setWindowTitle(topic->title);
    m_page->setAccessibleName(topic->title);
    emit HistoryChanged();
}

QString HelpViewer::CurrentTitle() const {
    const HelpTopic* topic = Find(m_current);
    return topic ? topic->title : QString();
}

}  // namespace dovrek::platform
