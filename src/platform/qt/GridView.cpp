/*
 * Shows a Grid in a table view and turns Qt input into the key, button and shift codes the
 * window's handlers expect. Data runs one way: the model reads cell texts straight from the grid
 * when the view asks, and the grid's observer calls make the model announce what changed. Control
 * runs the other way: key and mouse handlers set the grid's row and column and emit signals, while
 * the table's selection is set in cursorMoved from the grid's own cursor. Grid coordinates count
 * the fixed row and column, model coordinates do not, so each crossing adds or subtracts
 * fixedRows() and fixedCols().
 */
#include "platform/qt/GridView.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "base/KeyCodes.h"
#include "platform/qt/Latin1.h"
#include "platform/qt/UiMetrics.h"

namespace orvel {

// The keypad flag is what separates the number pad from the main keys, since Qt gives both the
// same key value.
int VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // The offset works because the codes of the ten digits follow one another: Qt::Key_7 becomes
    // Digit0 + 7, or Numpad0 + 7 from the number pad.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (keypad ? vk::Numpad0 : vk::Digit0) + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return vk::LetterA + (qtKey - Qt::Key_A);
    // Qt::Key_F5 gives F1 + 4. Function keys above F12 fall through the switch and end as 0.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return vk::F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        // The digit keys with Shift, as their symbols stand above the digits.
        case Qt::Key_ParenRight:
            return vk::Digit0;
        case Qt::Key_Exclam:
            return vk::Digit0 + 1;
        case Qt::Key_At:
            return vk::Digit0 + 2;
        case Qt::Key_NumberSign:
            return vk::Digit0 + 3;
        case Qt::Key_Dollar:
            return vk::Digit0 + 4;
        case Qt::Key_Percent:
            return vk::Digit0 + 5;
        case Qt::Key_AsciiCircum:
            return vk::Digit0 + 6;
        case Qt::Key_Ampersand:
            return vk::Digit0 + 7;
        // The number pad sends the same Qt key for its multiply key as Shift+8 does, so the flag
        // has to decide.
        case Qt::Key_Asterisk:
            return keypad ? vk::Multiply : vk::Digit0 + 8;
        case Qt::Key_ParenLeft:
            return vk::Digit0 + 9;
        case Qt::Key_Backspace:
            return vk::Backspace;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as a key of its own. Both give Tab here, and the shift state tells
        // them apart.
        case Qt::Key_Backtab:
            return vk::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return vk::Enter;
        case Qt::Key_Shift:
            return vk::Shift;
        case Qt::Key_Control:
            return vk::Control;
        case Qt::Key_Alt:
            return vk::Alt;
        case Qt::Key_Escape:
            return vk::Escape;
        case Qt::Key_Space:
            return vk::Space;
        case Qt::Key_PageUp:
            return vk::PageUp;
        case Qt::Key_PageDown:
            return vk::PageDown;
        case Qt::Key_End:
            return vk::End;
        case Qt::Key_Home:
            return vk::Home;
        case Qt::Key_Left:
            return vk::Left;
        case Qt::Key_Up:
            return vk::Up;
        case Qt::Key_Right:
            return vk::Right;
        case Qt::Key_Down:
            return vk::Down;
        case Qt::Key_Insert:
            return vk::Insert;
        case Qt::Key_Delete:
            return vk::Delete;
        case Qt::Key_Plus:
            // Without the keypad flag a plus is taken as the shifted equals key, so it shares the
            // code that Qt::Key_Equal gets below.
            return keypad ? vk::Add : vk::Equals;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return keypad ? vk::Subtract : vk::Minus;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return keypad ? vk::Decimal : vk::Period;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return keypad ? vk::Decimal : vk::Comma;
        case Qt::Key_Slash:
            return keypad ? vk::Divide : vk::Slash;
        case Qt::Key_Question:
            return vk::Slash;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
            return vk::Semicolon;
        case Qt::Key_Equal:
            return vk::Equals;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
            return vk::Grave;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return vk::OpenBracket;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return vk::Backslash;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return vk::CloseBracket;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
            return vk::Quote;
        default:
            // keyPressEvent still emits gridKeyDown for such a key, with code 0.
            return 0;
    }
}

int ShiftState(Qt::KeyboardModifiers modifiers) {
    // The parentheses matter, as + binds more tightly than ?:. Ctrl and Shift together give 1 + 2
    // = 3.
    return (modifiers.testFlag(Qt::ShiftModifier) ? vk::ShiftMask : 0) +
           (modifiers.testFlag(Qt::ControlModifier) ? vk::ControlMask : 0) +
           (modifiers.testFlag(Qt::AltModifier) ? vk::AltMask : 0);
}

namespace {

int ButtonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return vk::LeftButton;
        case Qt::RightButton:
            return vk::RightButton;
        case Qt::MiddleButton:
            return vk::MiddleButton;
        default:
            // Other buttons are still told to the window, as button 0.
            return 0;
    }
}

}  // namespace

// The grid's cells below and right of its fixed ones; the fixed row and column are the headers.
// The counts announced to the view are kept, so that a change of the grid's size is told as
// rows or columns inserted or removed at the end.
class GridView::Model : public QAbstractTableModel {
  public:
    // The counts are taken before the view gets the model, so the first resized() compares the
    // grid with what the view was really told.
    Model(Grid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {
        rows_ = dataRows();
        cols_ = dataCols();
    }

    // In a table no cell has children, so a valid parent must report 0 rows; otherwise a view
    // could take the model for a tree.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : cols_;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const int r = index.row() + fixedRows(), c = index.column() + fixedCols();
        // The announced counts can be larger than the grid between its shrinking and the call of
        // resized(), and the view may ask for a cell in that time. An empty value is given instead
        // of reading past the grid.
        if (r >= grid_.Rows() || c >= grid_.Cols()) return {};
        return toQ(grid_.cell(r, c));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // With one fixed row and column, horizontal section 0 reads cell (0, 1) and vertical
        // section 0 reads cell (1, 0). The corner cell (0, 0) is read by neither.
        if (orientation == Qt::Horizontal) {
            const int c = section + fixedCols();
            if (fixedRows() == 0 || c >= grid_.Cols()) return {};
            return toQ(grid_.cell(0, c));
        }
        const int r = section + fixedRows();
        if (fixedCols() == 0 || r >= grid_.Rows()) return {};
        return toQ(grid_.cell(r, 0));
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // Each header has room for one grid row or column, so a larger fixed count is cut to 1.
    int fixedRows() const { return std::min(grid_.FixedRows(), 1); }
    int fixedCols() const { return std::min(grid_.FixedCols(), 1); }

    void resized() {
        const int rows = dataRows(), cols = dataCols();
        // The count may change only between the begin and end calls, as Qt requires. Growing from
        // 5 to 8 rows announces rows 5 to 7 as inserted; going back from 8 to 5 announces the same
        // three as removed.
        if (rows > rows_) {
            beginInsertRows({}, rows_, rows - 1);
            rows_ = rows;
            endInsertRows();
        } else if (rows < rows_) {
            beginRemoveRows({}, rows, rows_ - 1);
            rows_ = rows;
            endRemoveRows();
        }
        if (cols > cols_) {
            beginInsertColumns({}, cols_, cols - 1);
            cols_ = cols;
            endInsertColumns();
        } else if (cols < cols_) {
            beginRemoveColumns({}, cols, cols_ - 1);
            cols_ = cols;
            endRemoveColumns();
        }
        // Cut and grown again, the cells that remain may hold other texts.
        if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
        if (cols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
        if (rows_ > 0) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    }

    void cellChanged(int row, int col) {
        // A negative model row or column means the cell lies in a heading, and then the header is
        // told instead of the table. The corner is negative in both and matches no branch, and
        // cells beyond the announced counts are left for resized().
        const int r = row - fixedRows(), c = col - fixedCols();
        if (r < 0 && c >= 0 && c < cols_) {
            emit headerDataChanged(Qt::Horizontal, c, c);
        } else if (c < 0 && r >= 0 && r < rows_) {
            emit headerDataChanged(Qt::Vertical, r, r);
        } else if (r >= 0 && c >= 0 && r < rows_ && c < cols_) {
            emit dataChanged(index(r, c), index(r, c));
        }
    }

  private:
    // The lower bound keeps an empty grid that still has a fixed row from giving -1.
    int dataRows() const { return std::max(grid_.Rows() - fixedRows(), 0); }
    int dataCols() const { return std::max(grid_.Cols() - fixedCols(), 0); }

    Grid& grid_;
    int rows_ = 0, cols_ = 0;
};

GridView::GridView(Grid& grid, QWidget* parent) : QTableView(parent), grid_(grid) {
    // The model comes first, since the header settings and all observer calls below work on it or
    // on the sections it brings.
    model_ = new Model(grid_, this);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setAutoScroll(false);  // the handlers' scans move the cursor without scrolling the table
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);  // a long text is cut at the cell's edge
    setCornerButtonEnabled(false);
    // The columns fit the grid's width; the rows scroll.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setSectionsClickable(false);
        h->setHighlightSections(false);
        // The user can't drag the section borders, but resizeSection in widthsChanged still works.
        h->setSectionResizeMode(QHeaderView::Fixed);
        // Mouse presses on a header arrive at its viewport, not at the header itself, so the
        // filter has to sit there.
        h->viewport()->installEventFilter(this);
    }
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int rowHeight = fontMetrics().height() + 4;
    // The minimum goes first, because a style's own minimum could otherwise hold the rows above
    // this height.
    verticalHeader()->setMinimumSectionSize(rowHeight);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setFixedHeight(rowHeight);
    // The headers' visibility is decided here alone, so the grid's fixed counts need to be settled
    // before the view is built.
    horizontalHeader()->setVisible(model_->fixedRows() > 0);
    verticalHeader()->setVisible(model_->fixedCols() > 0);
    // From here on the grid may call back, which needs model_ to be in place. The two calls below
    // fetch the state the grid had before it was observed.
    grid_.setObserver(this);
    widthsChanged();
    cursorMoved();
}

GridView::~GridView() {
    // The grid has to outlive the view. Without this call it would keep a pointer to a destroyed
    // observer.
    grid_.setObserver(nullptr);
}

void GridView::gridResized() {
    // Columns that are added start with the header's default width until widthsChanged gives them
    // the grid's.
    model_->resized();
}

void GridView::cellChanged(int row, int col) {
    model_->cellChanged(row, col);
}

void GridView::cursorMoved() {
    const int r = grid_.Row() - model_->fixedRows(), c = grid_.Col() - model_->fixedCols();
    // A cursor on a heading has no cell in the model, and the empty index then clears both the
    // selection and the current cell.
    const QModelIndex index = r >= 0 && c >= 0 ? model_->index(r, c) : QModelIndex();
    // Most mouse and key paths can set the same cell again, and this ends such a call without
    // touching the selection.
    if (index == currentIndex()) return;
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clear();
}

void GridView::widthsChanged() {
    // Grid column c is section c - fc. With a fixed column, grid column 1 sizes section 0, and
    // column 0 sets the width of the vertical header.
    const int fc = model_->fixedCols();
    for (int c = fc; c < grid_.Cols(); ++c)
        horizontalHeader()->resizeSection(c - fc, twipsToPixels(grid_.colWidth(c)));
    if (fc > 0) verticalHeader()->setFixedWidth(twipsToPixels(grid_.colWidth(0)));
}

int GridView::pageRows() const {
    // One row less than fits is moved, so that a row of the old page stays in sight: 200 pixels
    // with rows of 20 give 10 - 1 = 9. The inner bound avoids a division by zero, the outer one
    // keeps a very low view moving by a row.
    return std::max(viewport()->height() / std::max(verticalHeader()->defaultSectionSize(), 1) - 1,
                    1);
}

void GridView::moveCursorBy(int rows, int cols) {
    const int fr = model_->fixedRows(), fc = model_->fixedCols();
    // This check also guarantees that the clamps below get a lower bound no higher than the upper
    // one.
    if (grid_.Rows() <= fr || grid_.Cols() <= fc) return;  // nothing but headings
    // From a heading, the first step lands on the first cell beside it.
    const int row = std::clamp(std::max(grid_.Row(), fr - 1) + rows, fr, grid_.Rows() - 1);
    // The direction that doesn't move is clamped as well: a cursor in fixed column 0 that goes
    // down a row also lands in column 1.
    const int col = std::clamp(std::max(grid_.Col(), fc - 1) + cols, fc, grid_.Cols() - 1);
    grid_.setRow(row);
    grid_.setCol(col);
    showCursorRow();
}

void GridView::showCursorRow() {
    const int r = grid_.Row() - model_->fixedRows();
    // A cursor on the heading row needs no scrolling, and without columns there is no index to
    // scroll to, nor a valid range for the clamp below.
    if (r < 0 || r >= model_->rowCount({}) || model_->columnCount({}) == 0) return;
    // In the row numbers the column works out as -1 and becomes 0, so the row can be shown through
    // its first cell.
    const int c = std::clamp(grid_.Col() - model_->fixedCols(), 0, model_->columnCount({}) - 1);
    scrollTo(model_->index(r, c));
}

void GridView::keyPressEvent(QKeyEvent* event) {
    const int code = VirtualKeyCode(event->key(), event->modifiers());
    // The handlers hear of the key before the cursor moves, so they still find the old cell as the
    // current one. If they change the grid, the move below starts from the changed state.
    emit gridKeyDown(code, ShiftState(event->modifiers()));
    switch (code) {
        case vk::Left:
            moveCursorBy(0, -1);
            break;
        case vk::Right:
            moveCursorBy(0, 1);
            break;
        case vk::Up:
            moveCursorBy(-1, 0);
            break;
        case vk::Down:
            moveCursorBy(1, 0);
            break;
        case vk::PageUp:
            moveCursorBy(-pageRows(), 0);
            break;
        case vk::PageDown:
            moveCursorBy(pageRows(), 0);
            break;
        case vk::Home:
            // A step as wide as the whole grid overshoots on purpose; moveCursorBy clamps it to
            // the first or last column of the same row.
            moveCursorBy(0, -grid_.Cols());
            break;
        case vk::End:
            moveCursorBy(0, grid_.Cols());
            break;
        default:
            // Enter moves the cursor on, often onto a row below the visible ones: the next key
            // must go into a cell the user sees.
            showCursorRow();
            break;
    }
    // The base class is not called, so the table's own key handling and type-ahead search stay out
    // of the way.
    event->accept();
}

void GridView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(at);
        // A press beside the cells stores an invalid index, so its release gives no click. Being
        // persistent, the index also turns invalid when its row is removed before the release.
        pressed_ = index;
        if (index.isValid()) {
            grid_.setRow(index.row() + model_->fixedRows());
            grid_.setCol(index.column() + model_->fixedCols());
        }
    }
    // The event's position counts from the viewport, below and right of the headers, while the
    // signal promises pixels in the view. The signal comes after the cursor was set, so a handler
    // finds the pressed cell as the current one.
    const QPoint inView = viewport()->mapTo(this, at);
    emit gridMouseDown(ButtonCode(event->button()), ShiftState(event->modifiers()), inView.x(),
                       inView.y());
    event->accept();
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    // The place of the release isn't looked at: what counts is that the press was on a cell.
    if (event->button() == Qt::LeftButton && pressed_.isValid()) {
        // Cleared before the signal, so that one press gives one click even if the handler runs an
        // event loop of its own.
        pressed_ = QModelIndex();
        emit gridClick();
    }
    event->accept();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends this event in place of a second press. Handled as a press, a double click on a cell
    // gives two mouse-downs and, with the releases, two clicks.
    mousePressEvent(event);  // the second press of a double click
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();  // no selection by dragging
}

// Buttons on the headings tell mouse-down too, without moving the cursor.
bool GridView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport())) {
        auto* e = static_cast<QMouseEvent*>(event);
        // The event's own position counts from the header's viewport. Going through the screen
        // position gives the same coordinates that mousePressEvent reports.
        const QPoint at = mapFromGlobal(e->globalPosition().toPoint());
        emit gridMouseDown(ButtonCode(e->button()), ShiftState(e->modifiers()), at.x(), at.y());
        // The press ends here and does not reach the header.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace orvel
