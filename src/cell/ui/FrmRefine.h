// The unit-cell window "OrvelCell". Created once by the main window; closing hides it and marks
// it unloaded, and the next show runs its load step again.
#pragma once

#include <QMainWindow>

#include "platform/qt/WindowLifetime.h"

namespace orvel {

struct Workspace;

class FrmRefine : public QMainWindow, public WindowLifetime {
    Q_OBJECT
  public:
    explicit FrmRefine(Workspace& ws, QWidget* parent = nullptr);

  protected:
    void closeEvent(QCloseEvent* event) override { handleClose(event); }
    void loadStep() override {}

  private:
    Workspace& ws_;
};

}  // namespace orvel
