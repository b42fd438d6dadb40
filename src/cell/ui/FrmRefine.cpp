#include "cell/ui/FrmRefine.h"

namespace orvel {

FrmRefine::FrmRefine(Workspace& ws, QWidget* parent)
    : QMainWindow(parent, Qt::Window), WindowLifetime(static_cast<QWidget&>(*this)), ws_(ws) {
    setObjectName("frmRefine");
    setWindowTitle(QStringLiteral("OrvelCell"));
}

}  // namespace orvel
