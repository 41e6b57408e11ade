// The template format the window layer builds windows from, as plain data: dialog templates
// in dialog units, menus and key tables. In namespace res beside the program's own ids, as the
// program's resources are written in it; nothing here depends on the toolkit.
#pragma once

#include <span>
#include <string_view>

namespace dovrek::res {

enum class ControlKind {
    Static,  // left-aligned text
    Edit,    // single-line edit with a border
    GroupBox,
    RadioButton,  // automatic radio button
    PushButton,
    DefPushButton,  // the default button
    Icon,           // an icon resource; text names it, e.g. "2"
    Custom,         // a custom control; className and text describe it
};

// Control style flags.
enum ControlStyle : unsigned {
    CS_NONE = 0,
    CS_TABSTOP = 1u << 0,
    CS_GROUP = 1u << 1,  // starts a group (radio groups, tab groups)
    CS_READONLY = 1u << 2,
    CS_AUTOHSCROLL = 1u << 3,
    CS_HIDDEN = 1u << 4,
    CS_DISABLED = 1u << 5,
    CS_CLIPSIBLINGS = 1u << 6,
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    std::string_view text;
    int x, y, cx, cy;  // dialog units
    unsigned style;
    std::string_view className = {};
};

// Dialog style flags.
enum DialogStyle : unsigned {
    DS_NONE = 0,
    DS_CHILD = 1u << 0,  // a form inside a frame: no caption, no border
    DS_POPUP = 1u << 1,
    DS_CAPTION = 1u << 2,
    DS_SYSMENU = 1u << 3,
    DS_MODALFRAME = 1u << 4,
    DS_VISIBLE = 1u << 5,
};

struct DialogTemplate {
    int id;
    std::string_view caption;
    int x, y, cx, cy;  // dialog units
    std::string_view fontName;
    int pointSize;
    unsigned style;
    std::span<const ControlTemplate> controls;  // template order is tab order
};

enum MenuItemFlags : unsigned {
    MF_NONE = 0,
    MF_SEPARATOR = 1u << 0,
    MF_CHECKED = 1u << 1,  // checked as loaded
    MF_POPUP = 1u << 2,
};

struct MenuItem {
    std::string_view text;  // with '&' marking the mnemonic
    int command;            // 0 for separators and pop-ups
    unsigned flags;
    std::span<const MenuItem> items;  // for pop-ups
};

struct Menu {
    int id;
    std::span<const MenuItem> items;  // the menu bar's pop-ups
};

enum class VirtualKey { N, O, S, P, Z, X, C, V, Back, Delete, Insert, F1, F6, Escape };

enum KeyModifiers : unsigned {
    KM_NONE = 0,
    KM_CTRL = 1u << 0,
    KM_SHIFT = 1u << 1,
    KM_ALT = 1u << 2,
};

struct KeyBinding {
    VirtualKey key;
    unsigned modifiers;
    int command;
};

struct KeyTable {
    int id;
    std::span<const KeyBinding> bindings;
};

}  // namespace dovrek::res
