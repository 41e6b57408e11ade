#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "resources/ids.h"
#include "resources/resource_types.h"

namespace dovrek::res {
namespace {

// One line per item: pop-ups by their text, commands as "text=number", "-" for a separator,
// "*" marking a checked item.
void Outline(std::span<const MenuItem> items, const std::string& indent,
             std::vector<std::string>& out) {
    for (const MenuItem& item : items) {
        std::string line = indent;
        if ((item.flags & MF_SEPARATOR) != 0) {
            line += "-";
        } else {
            line += std::string(item.text);
            if ((item.flags & MF_POPUP) == 0)
                line.append("=").append(std::to_string(item.command));
            if ((item.flags & MF_CHECKED) != 0)
                line += "*";
        }
        out.push_back(line);
        Outline(item.items, indent + "  ", out);
    }
}

std::vector<std::string> Outline(int menuId) {
    std::vector<std::string> out;
    const Menu* menu = FindMenu(menuId);
    if (menu != nullptr)
        Outline(menu->items, "", out);
    return out;
}

const std::vector<std::string> kViewAndHelp = {
    "&View", "  &Toolbar=59392",         "  &Status Bar=59393",
    "&Help", "  &Index=57666",           "  &Using Help=57667",
    "  -",   "  &About Dovrek...=57664",
};

TEST(Menus, FormMenuHasTheEnclosureCommands) {
    std::vector<std::string> expected = {
        "&File",
        "  E&xit=57665",
        "&Enclosure",
        "  &Sealed=32775*",
        "  &Vented=32776",
        "  Reflex=32777",
        "  -",
        "  &Box Calculations...=32771",
        "  &Dimensions...=32772",
        "  &Conversion...=32773",
        "  S&peaker Database...=32774",
    };
    expected.insert(expected.end(), kViewAndHelp.begin(), kViewAndHelp.end());
    EXPECT_EQ(Outline(IDR_BACKTYPE), expected);
}

TEST(Menus, FrameMenuHasNoEnclosureMenu) {
    std::vector<std::string> expected = {"&File", "  -", "  E&xit=57665"};
    expected.insert(expected.end(), kViewAndHelp.begin(), kViewAndHelp.end());
    EXPECT_EQ(Outline(IDR_MAINFRAME), expected);
    EXPECT_EQ(FindMenu(IDD_ABOUTBOX), nullptr);
}

// Each command's status-bar prompt, the string with the command's number.
const std::map<int, std::string_view> kPrompts = {
    {ID_APP_EXIT, "Quit the application; prompts to save documents"},
    {ID_ENCLOSURE_SEALED, "Make this a Sealed Enclosure."},
    {ID_ENCLOSURE_VENTED, "Make this a Vented Enclosure."},
    {ID_ENCLOSURE_REFLEX, "Make this a Single Reflex Band-Pass enclosure."},
    {ID_ENCLOSURE_BOXCALC, "Calculate Enclosure values."},
    {ID_ENCLOSURE_DIMENSIONS, "Determine dimensions for an enclosure of a given volume."},
    {ID_ENCLOSURE_CONVERSION, "Convert between different unit types."},
    {ID_ENCLOSURE_SPEAKERDB, "Open the Speaker Database dialog box."},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
    {ID_HELP_INDEX, "List Help topics"},
    {ID_HELP_USING, "Display instructions about how to use help"},
    {ID_APP_ABOUT, "Display program information, version number and copyright"},
    {ID_CONTEXT_HELP, "Display help for clicked on buttons, menus and windows"},
    {ID_HELP, "Display help for current task or command"},
};

void ExpectPrompts(std::span<const MenuItem> items) {
    for (const MenuItem& item : items) {
        if ((item.flags & (MF_POPUP | MF_SEPARATOR)) == 0) {
            EXPECT_TRUE(kPrompts.contains(item.command)) << item.text;
        }
        ExpectPrompts(item.items);
    }
}

TEST(Menus, EveryCommandHasItsPrompt) {
    for (int id : {IDR_MAINFRAME, IDR_BACKTYPE})
        ExpectPrompts(FindMenu(id)->items);
    for (const auto& [command, prompt] : kPrompts)
        EXPECT_EQ(LoadString(command), prompt) << command;
}

}  // namespace
}  // namespace dovrek::res
