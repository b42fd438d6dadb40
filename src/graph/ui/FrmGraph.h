// The graph window "Graph": the menu bar of the graph's menu table and the chart, bound to the
// form state that runs the window's commands. Created once; closing hides it and marks it
// unloaded, and the next show runs its load step again.
#pragma once

#include <QMainWindow>
#include <map>
#include <string>
#include <string_view>

#include "graph/GraphForm.h"
#include "graph/GraphWindowLink.h"
#include "platform/qt/QtChart.h"
#include "platform/qt/WindowLifetime.h"

namespace orvel {

class MainWindowLink;

class FrmGraph : public QMainWindow, public WindowLifetime, public GraphWindowLink {
    Q_OBJECT
  public:
    FrmGraph(Context& ctx, PatternSession& pattern, GraphSession& graph, MainWindowLink& main,
             QWidget* parent = nullptr);

    GraphForm& form() { return form_; }
    QtChart& chart() { return *chart_; }
    // The menu item (or menu) named by the system, e.g. "mnuGraphRefresh"; null when none.
    QAction* menuAction(std::string_view name) const;

    void showGraphWindow() override { showWindow(); }
    void mnuGraphRefresh_Click() override { form_.mnuGraphRefresh_Click(); }

  protected:
    void closeEvent(QCloseEvent* event) override { handleClose(event); }
    void loadStep() override { form_.Form_Load(); }
    bool queryUnload() override { return form_.queryUnload(); }
    void unloadStep() override { form_.Form_Unload(); }

  private:
    void buildMenus();
    void syncItem(const std::string& name);

    QtChart* chart_;
    GraphForm form_;
    std::map<std::string, QAction*, std::less<>> actions_;
};

// Connects the main window's "&Graphic " to the graph window.
void ConnectGraphMenus(MainWindowLink& main, Context& ctx, PatternSession& pattern,
                       FrmGraph& window);

}  // namespace orvel
