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

// Centres a dialog over its owner's client area (below a frame's menu bar); every dialog
// calls it as it starts.
void CenterOnOwner(QWidget* dialog);

}  // namespace dovrek::platform
