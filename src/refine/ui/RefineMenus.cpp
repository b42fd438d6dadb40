/*
 * Binds menu items of the unit-cell window to the refinement commands through one table of names
 * and functions. Triggering an item runs its command and then refreshes the window's controls.
 */
#include "refine/ui/RefineMenus.h"

#include <QAction>
#include <QObject>
#include <utility>

#include "base/Errors.h"
#include "cell/CellForm.h"
#include "cell/ui/FrmRefine.h"
#include "refine/GaussNewtonCommand.h"
#include "refine/GridSearchCommand.h"
#include "refine/LeastSquaresCommand.h"
#include "refine/VariableMetricCommand.h"

namespace orvel {

void ConnectRefineMenus(FrmRefine& window, Context& ctx, CellSession& cell) {
    using Command = void (*)(Context&, CellSession&);
    const std::pair<const char*, Command> commands[] = {
        {"mnuCELLLSTSQ", mnuCELLLSTSQ_Click},
        {"mnuCellDispEnergy", mnuCellDispEnergy_Click},
        {"mnuLeastSquares", mnuLeastSquares_Click},
        {"mnuDavidonFletcher", mnuDavidonFletcher_Click},
        {"mnuSearchparam", mnuSearchparam_Click},
    };
    // An item the window does not have is skipped. The slot copies command but refers to ctx and
    // cell, which must outlive the connection.
    for (const auto& [item, command] : commands)
        if (QAction* a = window.menuAction(item))
            QObject::connect(a, &QAction::triggered, &window, [&ctx, &cell, command] {
                // The trap stops an OrvelError here, so the refresh runs after a failed command
                // too.
                Trap([&] { command(ctx, cell); }, [](const OrvelError&) {});
                // The calibration rewrites the degree box; the window shows what it now holds.
                ShowControls(cell);
            });
}

}  // namespace orvel
