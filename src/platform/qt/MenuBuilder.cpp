/*
 * Turns tables of menu entries into Qt menus, walking sub-menus by recursion and giving the
 * actions names by which they can be found.
 */
#include "platform/qt/MenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/qt/Latin1.h"

namespace orvel {

void AddMenuEntries(QMenu* menu, std::initializer_list<MenuEntry> entries) {
    for (const MenuEntry& e : entries) {
        // This test comes first: an entry with fill has its other fields ignored.
        if (e.fill) {
            e.fill(menu);
        } else if (!e.caption) {
            QAction* separator = menu->addSeparator();
            if (e.name) separator->setObjectName(e.name);
        } else if (e.sub.size() > 0) {
            QMenu* sub = menu->addMenu(toQ(e.caption));
            sub->setObjectName(e.name);
            // The menu and the action that opens it are two objects, and both get the name, so a
            // search for either kind finds it.
            sub->menuAction()->setObjectName(e.name);
            AddMenuEntries(sub, e.sub);
        } else {
            menu->addAction(toQ(e.caption))->setObjectName(e.name);
        }
    }
}

void AddMenuBar(QMenuBar* bar, std::initializer_list<MenuEntry> entries) {
    for (const MenuEntry& e : entries) {
        if (e.sub.size() > 0) {
            QMenu* menu = bar->addMenu(toQ(e.caption));
            menu->setObjectName(e.name);
            menu->menuAction()->setObjectName(e.name);
            AddMenuEntries(menu, e.sub);
        } else {
            bar->addAction(toQ(e.caption))->setObjectName(e.name);  // a command of its own
        }
    }
}

}  // namespace orvel
