// The frame's control bars: a toolbar of command buttons cut from one bitmap strip, and a
// status bar with a message pane and lock-key indicators.
#pragma once

#include <QIcon>
#include <QStatusBar>
#include <QToolBar>
#include <functional>
#include <span>
#include <vector>

class QLabel;

namespace dovrek::platform {

// Command number 0 in a button array stands for a separator.
inline constexpr int kSeparator = 0;

class CommandToolBar : public QToolBar {
    Q_OBJECT
public:
    // `barId` is the window id by which the View commands find the bar.
    CommandToolBar(int barId, QWidget* parent);

    int BarId() const { return m_barId; }

    // Cuts `path` into images of the given size, left to right, and its "@2x" and "@3x"
    // drawings into the same images at those scales. False when the picture cannot be read
    // or holds no whole image.
    bool LoadBitmap(const QString& path, QSize imageSize = QSize(16, 15));
    // One button per command, the action that `actionFor` gives for it, wearing the images
    // in order (in the toolbar only); false when there are more buttons than images.
    bool SetButtons(std::span<const int> commands, const std::function<QAction*(int)>& actionFor);

    QAction* ActionFor(int command) const;

private:
    int m_barId;
    QSize m_imageSize;
    std::vector<QIcon> m_images;
};

// The state of the three lock keys, as the keyboard's indicators show it.
struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};
using LockKeySource = std::function<LockKeys()>;

// The indicators of the X server's core keyboard on X11; no source (all off) elsewhere.
LockKeySource SystemLockKeySource();

class FrameStatusBar : public QStatusBar {
    Q_OBJECT
public:
    FrameStatusBar(int barId, QWidget* parent);
    ~FrameStatusBar() override;

    int BarId() const { return m_barId; }

    // Panes left to right: kSeparator is the message pane, which takes all spare width; the
    // others are indicator ids whose text is the string with that id. False on an unknown id.
    bool SetIndicators(std::span<const int> ids);

    void SetMessage(const QString& text);
    QString Message() const;
    // The text an indicator pane shows now; empty while its key is off.
    QString PaneText(int id) const;

    void SetLockKeySource(LockKeySource source);
    // Reads the lock keys again; called on every lock-key press and when we get the focus.
    void RefreshIndicators();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pane {
        int id;
        QLabel* label;
    };
    int m_barId;
    QLabel* m_message = nullptr;
    std::vector<Pane> m_panes;
    LockKeySource m_source;
};

}  // namespace dovrek::platform
