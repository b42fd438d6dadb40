// Menus built from tables of entries: each item and sub-menu carries the system's name as its
// object name, so that handlers are connected by name.
#pragma once

#include <initializer_list>

class QMenu;
class QMenuBar;

namespace orvel {

// One entry of a menu: an item (name and caption), a sub-menu (sub not empty), a separator (no
// caption; a separator with a name can be hidden by it) or the items that fill adds (entries
// that come from a table of their own).
struct MenuEntry {
    const char* name = nullptr;
    const char* caption = nullptr;
    std::initializer_list<MenuEntry> sub = {};
    void (*fill)(QMenu*) = nullptr;
};
inline constexpr MenuEntry kSeparator{};  // a line between items

void AddMenuEntries(QMenu* menu, std::initializer_list<MenuEntry> entries);
// Top-level menus, and commands of their own where an entry has no sub-menu.
void AddMenuBar(QMenuBar* bar, std::initializer_list<MenuEntry> entries);

}  // namespace orvel
