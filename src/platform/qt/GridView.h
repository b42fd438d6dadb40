// The view of a Grid (base/Grid.h): a table of its cells whose fixed heading row and row-number
// column are the table's headers. The view edits nothing itself: it tells its window of clicks,
// keys and mouse buttons, and the window's handlers change the grid, which the view follows.
//
// - A left click on a cell makes it the current cell (mouse-down), then the click is told when
//   the button is released.
// - Any other button tells mouse-down without moving the cursor (the right button pops a menu).
// - Every key tells key-down with its virtual-key code (the number pad's keys have their own
//   codes) and the shift state; the cursor keys then move the cursor over the cells that are
//   not fixed. Tab leaves the grid. After every key the cursor's row is scrolled into view, so
//   that the cell Enter moved the cursor to stays visible; the commands' scans do not scroll.
// A grid with at most one fixed row and one fixed column is shown.
#pragma once

#include <QModelIndex>
#include <QTableView>

#include "base/Grid.h"

class QKeyEvent;
class QMouseEvent;

namespace orvel {

// The virtual-key code of a key (0 for a key without one). Shift with a digit key gives the
// digit, as the key's symbols stand on the common keyboard.
int VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
// The shift state: 1 Shift, 2 Ctrl, 4 Alt, added together.
int ShiftState(Qt::KeyboardModifiers modifiers);

class GridView : public QTableView, private GridObserver {
    Q_OBJECT
  public:
    explicit GridView(Grid& grid, QWidget* parent = nullptr);
    ~GridView() override;

    Grid& grid() { return grid_; }

  signals:
    void gridClick();
    void gridKeyDown(int keyCode, int shift);
    // x and y are pixels in the view.
    void gridMouseDown(int button, int shift, int x, int y);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Model;

    void gridResized() override;
    void cellChanged(int row, int col) override;
    void cursorMoved() override;
    void widthsChanged() override;

    void moveCursorBy(int rows, int cols);
    // Scrolls the cursor's row into view (also when the cursor stands in the row numbers).
    void showCursorRow();
    int pageRows() const;

    Grid& grid_;
    Model* model_ = nullptr;
    QPersistentModelIndex pressed_;
};

}  // namespace orvel
