// The main window: the menu bar, the report pad, the d/2θ calculator and the splash timer.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>
#include <string>
#include <string_view>

#include "app/Calculator.h"
#include "platform/qt/MainWindowLink.h"

namespace orvel {

struct Workspace;
class About;
class FrmGraph;
class FrmKestrinmain;

class Selvo3Main : public QMainWindow, public MainWindowLink {
    Q_OBJECT
  public:
    // Builds the window and runs its load step (banner, radiation list, usage hints).
    explicit Selvo3Main(Workspace& ws, QWidget* parent = nullptr);
    ~Selvo3Main() override;

    Workspace& workspace() { return ws_; }

    // The menu item (or menu) named by the system, e.g. "mnuSaveDbws"; null when there is none.
    QAction* menuAction(std::string_view name) const override;
    QWidget* mainWidget() override { return this; }

    // Starts the splash timer: its first tick closes splash and stops the timer.
    void startSplashTimer(QWidget* splash, int intervalMs = 2000);
    QTimer& timerSplash() { return timerSplash_; }

    // What OK in the quit question does; by default it leaves every event loop at once.
    void setQuitProgram(std::function<void()> quit) { quitProgram_ = std::move(quit); }

    // The windows the menus open, created on first use and kept for the run.
    FrmGraph& frmGraph();
    FrmKestrinmain& frmKestrinmain();
    About& about();

    QPlainTextEdit* txtraport() const { return txtraport_; }
    QGroupBox* frameCompute() const { return frameCompute_; }
    QComboBox* combo() const { return combo_; }
    QLineEdit* txt() const { return txt_; }
    QLineEdit* text1() const { return text1_; }
    QLineEdit* text2() const { return text2_; }

    // The handlers of the main window's own commands.
    void mnuQuit_Click();
    void mnuReport_Click();
    void mnuClearReport_Click();
    void mnuSaveReportPad_Click();
    void mnuShellNotepad_Click();
    void mnuAbout_Click();
    void mnuContents_Click();
    void mnuWWW_Click();
    void mWWWCCp14_Click();
    void mnuCompute_Click();
    void mnuRietveld_Click();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenus();
    void buildReportPad();
    void buildCalculator();
    void formLoad();
    void showCalculator();
    void combo_Click();

    Workspace& ws_;
    QPlainTextEdit* txtraport_ = nullptr;
    QGroupBox* frameCompute_ = nullptr;
    QComboBox* combo_ = nullptr;
    QLineEdit* txt_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    Calculator calculator_;
    QTimer timerSplash_;
    QWidget* splash_ = nullptr;
    std::string authorPageAddress_;
    std::function<void()> quitProgram_;
    FrmGraph* frmGraph_ = nullptr;
    FrmKestrinmain* frmKestrinmain_ = nullptr;
    About* about_ = nullptr;
};

}  // namespace orvel
