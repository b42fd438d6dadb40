// The unit-cell window "OrvelCell". Created once by the main window; closing hides it and marks
// it unloaded, and the next show runs its load step again.
#pragma once

#include <QMainWindow>

namespace orvel {

struct Workspace;

class FrmRefine : public QMainWindow {
    Q_OBJECT
  public:
    explicit FrmRefine(Workspace& ws, QWidget* parent = nullptr);
    // Shows the window, loading it first when it is not loaded; an open window is brought
    // forward.
    void showWindow();
    bool isLoaded() const { return loaded_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void formLoad();
    Workspace& ws_;
    bool loaded_ = false;
};

}  // namespace orvel
