#include "rietveld/ui/FrmKestrinmain.h"

#include <QCloseEvent>

namespace orvel {

FrmKestrinmain::FrmKestrinmain(Workspace& ws, QWidget* parent)
    : QMainWindow(parent, Qt::Window), ws_(ws) {
    setObjectName("frmKestrinmain");
    setWindowTitle(QStringLiteral("Kestrin"));
}

void FrmKestrinmain::formLoad() {
    loaded_ = true;
}

void FrmKestrinmain::showWindow() {
    if (!loaded_) formLoad();
    show();
    raise();
    activateWindow();
}

void FrmKestrinmain::closeEvent(QCloseEvent* event) {
    loaded_ = false;
    event->accept();
}

}  // namespace orvel
