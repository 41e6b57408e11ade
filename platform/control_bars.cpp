#include "platform/control_bars.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

#include "platform/menus.h"
#include "platform/pictures.h"
#include "platform/resource_text.h"
#include "platform/standard_ids.h"

namespace dovrek::platform {

namespace {

// The ground of the toolbar pictures; drawn transparent so the buttons take the style's face.
const QColor kPictureGround(192, 192, 192);

}  // namespace

CommandToolBar::CommandToolBar(int barId, QWidget* parent) : QToolBar(parent), m_barId(barId) {
    setObjectName(QStringLiteral("ToolBar%1").arg(barId));
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

bool CommandToolBar::LoadBitmap(const QString& path, QSize imageSize) {
    // The strip at every scale drawn for the screens there are; Qt picks the one that suits.
    const QList<QPixmap> strips = LoadPictureScales(path, qApp->devicePixelRatio());
    if (strips.isEmpty() || imageSize.isEmpty() || strips.front().height() < imageSize.height()) {
        return false;
    }
    m_images.clear();
    m_imageSize = imageSize;
    for (int x = 0; x + imageSize.width() <= strips.front().width(); x += imageSize.width()) {
        QIcon icon;
        QPixmap image;
        for (const QPixmap& strip : strips) {
            const qreal scale = strip.devicePixelRatio();
            image = strip.copy(QRect(QPoint(x, 0) * scale, imageSize * scale));
            image.setMask(image.createMaskFromColor(kPictureGround, Qt::MaskInColor));
            image.setDevicePixelRatio(scale);
            icon.addPixmap(image);
        }
        // Qt would magnify the 1x image for a screen scaled by 1.5; it takes an exact one.
        if (const qreal ratio = qApp->devicePixelRatio(); ratio < image.devicePixelRatio()) {
            icon.addPixmap(ReducedToRatio(image, ratio));
        }
        m_images.push_back(icon);
    }
    setIconSize(imageSize);
    return !m_images.empty();
}

bool CommandToolBar::SetButtons(std::span<const int> commands,
                                const std::function<QAction*(int)>& actionFor) {
    std::size_t image = 0;
    for (int command : commands) {
        image += command == kSeparator ? 0 : 1;
    }
    if (image > m_images.size()) {
        return false;
    }
    clear();
    image = 0;
    for (int command : commands) {
        if (command == kSeparator) {
            addSeparator();
            continue;
        }
        QAction* action = actionFor(command);
        if (!action) {
            return false;
        }
        action->setIcon(m_images[image++]);
        action->setIconVisibleInMenu(false);
        // Qt names the button, for screen readers and as its tip, from the action's text
        // without the mnemonic and the dots ("Dimensions").
        addAction(action);
    }
    return true;
}

QAction* CommandToolBar::ActionFor(int command) const {
    for (QAction* a : actions()) {
        if (CommandOf(a) == command) {
            return a;
        }
    }
    return nullptr;
}

FrameStatusBar::FrameStatusBar(int barId, QWidget* parent)
    : QStatusBar(parent), m_barId(barId), m_source(SystemLockKeySource()) {
    setObjectName(QStringLiteral("StatusBar%1").arg(barId));
    setSizeGripEnabled(true);
    qApp->installEventFilter(this);
}

FrameStatusBar::~FrameStatusBar() {
    qApp->removeEventFilter(this);
}

bool FrameStatusBar::SetIndicators(std::span<const int> ids) {
    for (int id : ids) {
        if (id != kSeparator && LoadString(id).empty()) {
            return false;
        }
    }
    for (const Pane& p : m_panes) {
        removeWidget(p.label);
        delete p.label;
    }
    m_panes.clear();
    for (int id : ids) {
        auto* label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (id == kSeparator) {
            if (m_message) {
                removeWidget(m_message);
                delete m_message;
            }
            m_message = label;
            addWidget(label, 1);
            continue;
        }
        // Wide enough for the indicator's text, so the panes never move as keys toggle.
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(String(id)) +
                               2 * label->frameWidth() + 8);
        addPermanentWidget(label);
        m_panes.push_back({id, label});
    }
    RefreshIndicators();
    return true;
}

void FrameStatusBar::SetMessage(const QString& text) {
    if (m_message) {
        m_message->setText(text);
    }
}

QString FrameStatusBar::Message() const {
    return m_message ? m_message->text() : QString();
}

QString FrameStatusBar::PaneText(int id) const {
    for (const Pane& p : m_panes) {
        if (p.id == id) {
            return p.label->text();
        }
    }
    return {};
}

void FrameStatusBar::SetLockKeySource(LockKeySource source) {
    m_source = std::move(source);
    RefreshIndicators();
}

void FrameStatusBar::RefreshIndicators() {
    const LockKeys keys = m_source ? m_source() : LockKeys{};
    for (const Pane& p : m_panes) {
        bool on = false;
        switch (p.id) {
            case res::ID_INDICATOR_CAPS:
                on = keys.caps;
                break;
            case res::ID_INDICATOR_NUM:
                on = keys.num;
                break;
            case res::ID_INDICATOR_SCRL:
                on = keys.scroll;
                break;
            default:
                on = true;
                break;
        }
        p.label->setText(on ? String(p.id) : QString());
    }
}

bool FrameStatusBar::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock) {
                RefreshIndicators();
            }
            break;
        }
        case QEvent::ApplicationActivate:
            RefreshIndicators();
            break;
        default:
            break;
    }
    return QStatusBar::eventFilter(watched, event);
}

}  // namespace dovrek::platform
