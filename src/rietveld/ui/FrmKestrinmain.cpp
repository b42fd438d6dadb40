/*
 * Sets up the run window, which Qt::Window keeps a top-level window even under a parent.
 */
#include "rietveld/ui/FrmKestrinmain.h"

namespace orvel {

FrmKestrinmain::FrmKestrinmain(Workspace& ws, QWidget* parent)
    : QMainWindow(parent, Qt::Window), WindowLifetime(static_cast<QWidget&>(*this)), ws_(ws) {
    setObjectName("frmKestrinmain");
    setWindowTitle(QStringLiteral("Kestrin"));
}

}  // namespace orvel
