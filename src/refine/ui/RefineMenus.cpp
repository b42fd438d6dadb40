#include "refine/ui/RefineMenus.h"

#include <QAction>
#include <QObject>
#include <utility>

#include "base/Errors.h"
#include "cell/ui/FrmRefine.h"
#include "refine/LeastSquaresCommand.h"

namespace orvel {

void ConnectRefineMenus(FrmRefine& window, Context& ctx, CellSession& cell) {
    using Command = void (*)(Context&, CellSession&);
    const std::pair<const char*, Command> commands[] = {
        {"mnuCELLLSTSQ", mnuCELLLSTSQ_Click},
        {"mnuCellDispEnergy", mnuCellDispEnergy_Click},
    };
    for (const auto& [item, command] : commands)
        if (QAction* a = window.menuAction(item))
            QObject::connect(a, &QAction::triggered, &window, [&ctx, &cell, command] {
                Trap([&] { command(ctx, cell); }, [](const OrvelError&) {});
            });
}

}  // namespace orvel
