#include "refine/ui/RefineMenus.h"

#include <QAction>
#include <QEvent>
#include <QObject>

#include "base/Errors.h"
#include "cell/ui/FrmRefine.h"
#include "refine/LeastSquaresCommand.h"
#include "refine/RefineSession.h"

namespace orvel {

namespace {

// Starts the notice marks afresh when the window is hidden by a close that unloaded it.
class ForgetOnUnload : public QObject {
  public:
    ForgetOnUnload(FrmRefine& window, RefineSession& refine)
        : QObject(&window), window_(window), refine_(refine) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Hide && !window_.isLoaded())
            refine_ = RefineSession{};
        return false;
    }

  private:
    FrmRefine& window_;
    RefineSession& refine_;
};

}  // namespace

void ConnectRefineMenus(FrmRefine& window, Context& ctx, CellSession& cell, RefineSession& refine) {
    auto connect = [&](const char* item, auto command) {
        if (QAction* a = window.menuAction(item))
            QObject::connect(a, &QAction::triggered, &window,
                             [command] { Trap(command, [](const OrvelError&) {}); });
    };
    connect("mnuCELLLSTSQ", [&ctx, &cell, &refine] { mnuCELLLSTSQ_Click(ctx, cell, refine); });
    connect("mnuCellDispEnergy", [&ctx, &cell] { mnuCellDispEnergy_Click(ctx, cell); });
    window.installEventFilter(new ForgetOnUnload(window, refine));
}

}  // namespace orvel
