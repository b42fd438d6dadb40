// The unit-cell window "OrvelCell": the controls of the form state (cell/CellForm.h) as widgets.
// The window shows what the form holds, hands every click, key and edit to the form's handlers
// and connects its menu items to the workbench's commands (cell/CellCommands.h). Created once;
// closing hides it and unloads the form, and the next show loads it again.
//
// The subsystems built on the workbench (refinements, outside programs) reach the window's menu
// items by their names through menuAction and connect their own commands.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <string_view>

#include "platform/qt/WindowLifetime.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;

namespace orvel {

struct Context;
struct CellSession;
class GridView;

class FrmRefine : public QMainWindow, public WindowLifetime {
    Q_OBJECT
  public:
    FrmRefine(Context& ctx, CellSession& cell, QWidget* parent = nullptr);
    ~FrmRefine() override;

    // The menu item (or menu) named by the system, e.g. "mnuSortData" or "mnuSetDataType(2)";
    // null when there is none.
    QAction* menuAction(std::string_view name) const;
    QMenu* mnuEdit() const { return mnuEdit_; }                // "Data", also the data grid's menu
    QMenu* mnuEditStdGrid() const { return mnuEditStdGrid_; }  // "Standard", the standard grid's

    GridView* grid() const { return grid_; }
    GridView* grid1() const { return grid1_; }
    QComboBox* cmbCellType() const { return cmbCellType_; }
    QLineEdit* txtRefine(int i) const { return txtRefine_.at(static_cast<std::size_t>(i)); }
    QCheckBox* chkRefine(int i) const { return chkRefine_.at(static_cast<std::size_t>(i)); }
    QComboBox* cmbWave() const { return cmbWave_; }
    QLineEdit* txt() const { return txt_; }
    QCheckBox* chkRef() const { return chkRef_; }
    QLineEdit* txtPolynom() const { return txtPolynom_; }
    QLineEdit* txtDetails(int i) const { return txtDetails_.at(static_cast<std::size_t>(i)); }

    // Shows the controls as the form holds them.
    void showControls();

  protected:
    void closeEvent(QCloseEvent* event) override { handleClose(event); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void loadStep() override;
    bool queryUnload() override;
    void unloadStep() override;

  private:
    void buildMenus();
    void buildControls();
    void connectControls();
    // Runs a handler; nothing it raises goes further.
    void run(const std::function<void()>& handler);

    Context& ctx_;
    CellSession& cell_;
    QMenu* mnuEdit_ = nullptr;
    QMenu* mnuEditStdGrid_ = nullptr;
    QComboBox* cmbCellType_ = nullptr;
    std::array<QLineEdit*, 6> txtRefine_{};
    std::array<QCheckBox*, 8> chkRefine_{};
    QComboBox* cmbWave_ = nullptr;
    QLineEdit* txt_ = nullptr;
    GridView* grid_ = nullptr;
    QCheckBox* chkRef_ = nullptr;
    std::array<QLabel*, 4> lbldetails_{};
    QLineEdit* txtPolynom_ = nullptr;
    GridView* grid1_ = nullptr;
    std::array<QLineEdit*, 3> txtDetails_{};
};

}  // namespace orvel
