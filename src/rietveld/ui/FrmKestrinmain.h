// The Rietveld run window "Kestrin". Created once by the main window; closing hides it and marks
// it unloaded, and the next show runs its load step again.
#pragma once

#include <QMainWindow>

#include "platform/qt/WindowLifetime.h"

namespace orvel {

struct Workspace;

class FrmKestrinmain : public QMainWindow, public WindowLifetime {
    Q_OBJECT
  public:
    explicit FrmKestrinmain(Workspace& ws, QWidget* parent = nullptr);

  protected:
    void closeEvent(QCloseEvent* event) override { handleClose(event); }
    void loadStep() override {}

  private:
    Workspace& ws_;
};

}  // namespace orvel
