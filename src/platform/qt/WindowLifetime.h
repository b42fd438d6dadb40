// Windows are created once and never deleted. Closing a window hides it and marks it unloaded;
// the next use runs its load step again. Nothing a handler holds is destroyed under it.
//
// A window derives from its Qt class and from WindowLifetime, gives the load step, and forwards
// its close event:
//
//     class FrmGraph : public QWidget, public WindowLifetime {
//         FrmGraph() : WindowLifetime(static_cast<QWidget&>(*this)) {}
//         void closeEvent(QCloseEvent* e) override { handleClose(e); }
//         void loadStep() override;          // what the window does each time it is loaded
//         bool queryUnload() override;       // optional: its question before a close
//         void unloadStep() override;        // optional: what it does when it is unloaded
//     };
#pragma once

#include <QCloseEvent>
#include <QWidget>

namespace orvel {

class WindowLifetime {
  public:
    WindowLifetime(const WindowLifetime&) = delete;
    WindowLifetime& operator=(const WindowLifetime&) = delete;

    bool isLoaded() const { return loaded_; }

    // Runs the load step when the window is not loaded (it is not shown).
    void ensureLoaded() {
        if (loaded_) return;
        loaded_ = true;
        loadStep();
    }

    // Loads the window when needed, then shows it in front.
    void showWindow() {
        ensureLoaded();
        window_.show();
        window_.raise();
        window_.activateWindow();
    }

    // Hides the window and marks it unloaded, without a question.
    void unload() {
        markUnloaded();
        window_.hide();
    }

  protected:
    explicit WindowLifetime(QWidget& window) : window_(window) {
        window_.setAttribute(Qt::WA_DeleteOnClose, false);
    }
    virtual ~WindowLifetime() = default;

    virtual void loadStep() = 0;
    // Asked when the user closes the window; false keeps it open and loaded.
    virtual bool queryUnload() { return true; }
    virtual void unloadStep() {}

    // The window's closeEvent calls this. The window is hidden by Qt, never deleted.
    void handleClose(QCloseEvent* event) {
        if (loaded_ && !queryUnload()) {
            event->ignore();
            return;
        }
        event->accept();
        markUnloaded();
    }

  private:
    void markUnloaded() {
        if (!loaded_) return;
        loaded_ = false;
        unloadStep();
    }

    QWidget& window_;
    bool loaded_ = false;
};

}  // namespace orvel
