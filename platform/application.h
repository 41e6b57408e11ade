// What every window of the layer shares with the program around it: the main window that
// dialogs without an owner fall back to, where a dialog's unhandled commands end up, and
// centring a dialog over its owner.
#pragma once

#include <QPoint>
#include <functional>

class QWidget;

namespace dovrek::platform {

// The frame, once there is one; dialogs built without a parent fall back to it.
QWidget* MainWindow();
void SetMainWindow(QWidget* window);

// A dialog's button command that neither the dialog nor its owner handles goes here last
// (the program runs its own commands, such as About, from it). True when it was handled.
using CommandSink = std::function<bool(int id)>;
void SetCommandSink(CommandSink sink);
bool SendToCommandSink(int id);

// Where CenterOnOwner puts a window's top-left corner, in screen pixels: the centre of the
// owner's client area less half the window, all in 16-bit signed integers with halving
// toward zero, and nothing clamped, so a large dialog may reach off screen.
QPoint CenteredTopLeft(int windowWidth, int windowHeight, int clientWidth, int clientHeight,
                       QPoint clientOriginOnScreen);

// Centres a dialog's whole window, caption and border included, over its owner's client area
// (below a frame's menu bar); every dialog calls it as it starts. The caption and border are
// known only once the window manager has framed the dialog, so it is centred again then.
void CenterOnOwner(QWidget* dialog);

// Runs then once the window manager has put its frame around window, which it learns only
// after mapping: at the first move or resize after showing that finds a frame larger than the
// window. Without a window manager that never happens and then never runs. A later call for
// the same window replaces the one waiting.
void WhenFramed(QWidget* window, std::function<void()> then);

}  // namespace dovrek::platform
