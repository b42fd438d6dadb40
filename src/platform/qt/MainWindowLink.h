// What the menus and windows of a subsystem see of the main window: its menu items by the
// system's names and the window itself (hidden while the graph window stands in for it). The
// main window implements it; no subsystem includes the main window's class.
#pragma once

#include <string_view>

class QAction;
class QWidget;

namespace orvel {

class MainWindowLink {
  public:
    virtual ~MainWindowLink() = default;
    // The menu item (or menu) named by the system, e.g. "mnuSaveDbws"; null when there is none.
    virtual QAction* menuAction(std::string_view name) const = 0;
    // The main window as a widget: the owner of connections, hidden and shown by other windows.
    virtual QWidget* mainWidget() = 0;
};

}  // namespace orvel
