/*
 * Builds the graph window around one chart and connects it to form_, which holds the state of the
 * menu items and runs their commands. The menus are made from GraphMenuTable; a click goes to
 * form_.run by item name, and syncItem copies the form's caption, check mark and enabled and
 * visible states back to the action. In the other direction the form reaches the window through
 * hooks. ConnectGraphMenus ties the main window's graph command to showing this window.
 */
#include "graph/ui/FrmGraph.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include "graph/GraphMenus.h"
#include "platform/qt/Latin1.h"
#include "platform/qt/MainWindowLink.h"
#include "platform/qt/UiMetrics.h"

namespace orvel {

FrmGraph::FrmGraph(Context& ctx, PatternSession& pattern, GraphSession& graph, MainWindowLink& main,
                   QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      WindowLifetime(static_cast<QWidget&>(*this)),
      chart_(new QtChart(this)),
      form_(ctx, pattern, graph, *chart_) {
    setObjectName("FrmGraph");
    setWindowTitle(QStringLiteral("Graph"));
    chart_->setObjectName("chart");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    // The chart keeps margins of 120 twips at the left and top and 300 twips in all in width.
    layout->setContentsMargins(twipsToPixels(120), twipsToPixels(120), twipsToPixels(180),
                               twipsToPixels(120));
    layout->addWidget(chart_);
    setCentralWidget(central);
    setMinimumSize(twipsToPixels(4000), twipsToPixels(4000));
    resize(twipsToPixels(7632), twipsToPixels(5292));
    buildMenus();

    form_.hooks.showWindow = [this] { show(); };
    // Holds main by reference, so main must live as long as the form can call this hook.
    form_.hooks.setMainWindowVisible = [&main](bool on) {
        if (QWidget* w = main.mainWidget()) w->setVisible(on);
    };
    form_.hooks.closeWindow = [this] { close(); };
    form_.hooks.itemChanged = [this](const std::string& name) { syncItem(name); };
    form_.hooks.waitForEvents = [] {
        // WaitForMoreEvents blocks until an event arrives when none is pending, so a form that
        // waits in a loop does not spin.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    };
}

// Null for an unknown name and for separators, which buildMenus does not record.
QAction* FrmGraph::menuAction(std::string_view name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

void FrmGraph::buildMenus() {
    std::map<std::string, QMenu*, std::less<>> menus;
    for (const GraphMenuItem& m : GraphMenuTable()) {
        QMenu* parentMenu = nullptr;
        // An empty parent name means the menu bar. The table must list a submenu before its items,
        // since at() throws for a name not yet added; a separator needs a parent.
        if (*m.parent) parentMenu = menus.at(m.parent);
        if (m.flags & menu::kSeparator) {
            parentMenu->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (m.flags & menu::kSubmenu) {
            QMenu* sub = parentMenu ? parentMenu->addMenu(toQ(m.caption))
                                    : menuBar()->addMenu(toQ(m.caption));
            sub->setObjectName(m.name);
            menus.emplace(m.name, sub);
            // The submenu's own action is recorded too, so syncItem can disable or hide a whole
            // submenu.
            action = sub->menuAction();
        } else {
            action = parentMenu ? parentMenu->addAction(toQ(m.caption))
                                : menuBar()->addAction(toQ(m.caption));
            // The handler runs long after this loop, so it keeps its own copy of the name.
            const std::string name = m.name;
            connect(action, &QAction::triggered, this, [this, name] {
                form_.run(name);
                syncItem(name);  // the check mark is the form's, whatever the click did
            });
        }
        action->setObjectName(m.name);
        // Both this and the entry in actions_ must precede syncItem, which finds the action by
        // name and sets the check mark only on a checkable one.
        action->setCheckable((m.flags & menu::kCheckable) != 0);
        actions_.emplace(m.name, action);
        syncItem(m.name);
    }
}

void FrmGraph::syncItem(const std::string& name) {
    QAction* action = menuAction(name);
    if (!action) return;
    const GraphItemState& s = form_.item(name);
    action->setText(toQ(s.caption));
    // setChecked does not emit triggered, so syncing never runs the command again.
    if (action->isCheckable()) action->setChecked(s.checked);
    action->setEnabled(s.enabled);
    action->setVisible(s.visible);
}

void ConnectGraphMenus(MainWindowLink& main, Context& ctx, PatternSession& pattern,
                       FrmGraph& window) {
    QAction* graphic = main.menuAction("mnuGraphic");
    if (!graphic) return;
    // The handler refers to ctx, pattern and window without owning them; they must outlive the
    // main widget, whose destruction ends the connection.
    QObject::connect(graphic, &QAction::triggered, main.mainWidget(),
                     [&main, &ctx, &pattern, &window] {
                         mnuGraphic_Click(ctx, pattern, [&] {
                             window.showGraphWindow();
                             if (QWidget* w = main.mainWidget()) w->hide();
                         });
                     });
}

}  // namespace orvel
