#include "cell/ui/FrmRefine.h"

#include <QCloseEvent>

namespace orvel {

FrmRefine::FrmRefine(Workspace& ws, QWidget* parent) : QMainWindow(parent, Qt::Window), ws_(ws) {
    setObjectName("frmRefine");
    setWindowTitle(QStringLiteral("OrvelCell"));
}

void FrmRefine::formLoad() {
    loaded_ = true;
}

void FrmRefine::showWindow() {
    if (!loaded_) formLoad();
    show();
    raise();
    activateWindow();
}

void FrmRefine::closeEvent(QCloseEvent* event) {
    loaded_ = false;
    event->accept();
}

}  // namespace orvel
