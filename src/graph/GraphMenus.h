// The graph window's menu bar as data: every item with its name, caption, place and design
// state. The window builds its menus from this table, and the form state starts every load from
// the design states it gives.
#pragma once

#include <span>

namespace orvel {

namespace menu {
inline constexpr unsigned kSubmenu = 1;    // opens a menu of its own
inline constexpr unsigned kSeparator = 2;  // a separator line (no name, no caption)
inline constexpr unsigned kCheckable = 4;  // carries a check mark when checked
inline constexpr unsigned kChecked = 8;    // checked at design
inline constexpr unsigned kDisabled = 16;  // disabled at design
inline constexpr unsigned kHidden = 32;    // hidden at design
}  // namespace menu

struct GraphMenuItem {
    const char* name;     // "" for a separator
    const char* parent;   // "" for the menu bar
    const char* caption;  // "&" marks the access key
    unsigned flags;
};

// In menu order: each entry follows its parent and the entries before it in that parent.
std::span<const GraphMenuItem> GraphMenuTable();

// The items of the menu array "Active subset:", k = 0..3.
inline constexpr const char* kWorkingSubset[4] = {"workingSubset(0)", "workingSubset(1)",
                                                  "workingSubset(2)", "workingSubset(3)"};

}  // namespace orvel
