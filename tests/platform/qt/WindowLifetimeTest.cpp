/*
 * Puts a window that counts its hook calls through showing, closing and unloading, then checks the
 * counts against what is visible and loaded. QWidget::close() reaches handleClose through
 * closeEvent, and the answer of queryUnload decides whether the window hides and unloads or stays
 * open.
 */
#include "platform/qt/WindowLifetime.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace orvel {
namespace {

class CountingWindow : public QWidget, public WindowLifetime {
  public:
    // QWidget is the first base, so it is already constructed when its reference is handed to
    // WindowLifetime.
    CountingWindow() : WindowLifetime(static_cast<QWidget&>(*this)) {}
    int loads = 0, unloads = 0, questions = 0;
    bool closeAllowed = true;

  protected:
    void closeEvent(QCloseEvent* event) override { handleClose(event); }
    void loadStep() override { ++loads; }
    bool queryUnload() override {
        ++questions;
        return closeAllowed;
    }
    void unloadStep() override { ++unloads; }
};

TEST(WindowLifetime, CloseHidesAndTheNextUseLoadsAgain) {
    CountingWindow w;
    // QPointer turns null once its widget is destroyed. The window lives on the stack, so a close
    // that deleted it would destroy it twice; the check after close() rules that out.
    QPointer<QWidget> alive(&w);
    EXPECT_FALSE(w.isLoaded());

    w.showWindow();
    w.showWindow();  // already loaded: shown again, not loaded again
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.loads, 1);

    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(w.unloads, 1);
    EXPECT_FALSE(alive.isNull());

    w.showWindow();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.loads, 2);
}

TEST(WindowLifetime, TheWindowsQuestionCanKeepItOpen) {
    CountingWindow w;
    w.showWindow();
    w.closeAllowed = false;
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(w.questions, 1);
    EXPECT_EQ(w.unloads, 0);

    // Unloading from code asks nothing.
    w.unload();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(w.questions, 1);
    EXPECT_EQ(w.unloads, 1);
}

TEST(WindowLifetime, EnsureLoadedLoadsWithoutShowing) {
    CountingWindow w;
    w.ensureLoaded();
    w.ensureLoaded();
    EXPECT_TRUE(w.isLoaded());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.loads, 1);
}

}  // namespace
}  // namespace orvel
