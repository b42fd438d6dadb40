/*
 * Keeps a table of texts, its column widths and a cursor consistent with each other, and tells an
 * optional observer once a change is stored. Indexes and sizes are checked before anything is
 * modified, so a call that raises for a bad one leaves the grid as it was. Shrinking the table
 * pulls the cursor back inside it, which lets Text read the current cell unchecked. ApplyCellKey
 * works on a plain string; its result reaches a grid only when the caller stores it.
 */
#include "base/Grid.h"

#include <algorithm>

#include "base/Errors.h"
#include "base/KeyCodes.h"

namespace orvel {

namespace {

constexpr int kDefaultWidth = 600;  // twips, until a window sets its own

}  // namespace

Grid::Grid(int rows, int cols, int fixedRows, int fixedCols)
    : fixedRows_(fixedRows), fixedCols_(fixedCols) {
    if (fixedRows < 0 || fixedCols < 0) Raise(err::SubscriptOutOfRange);
    // With the columns set first, setRows creates its rows at full width.
    setCols(cols);
    setRows(rows);
}

Grid::Grid(const Grid& other)
    : cells_(other.cells_),
      widths_(other.widths_),
      cols_(other.cols_),
      fixedRows_(other.fixedRows_),
      fixedCols_(other.fixedCols_),
      row_(other.row_),
      col_(other.col_) {}

Grid& Grid::operator=(const Grid& other) {
    if (this == &other) return *this;
    cells_ = other.cells_;
    widths_ = other.widths_;
    cols_ = other.cols_;
    fixedRows_ = other.fixedRows_;
    fixedCols_ = other.fixedCols_;
    row_ = other.row_;
    col_ = other.col_;
    // All fields are in place before the first call, so an observer that reads the grid back sees
    // the complete new table.
    if (observer_) {
        observer_->gridResized();
        observer_->widthsChanged();
        observer_->cursorMoved();
    }
    return *this;
}

void Grid::setRows(int rows) {
    if (rows < 1 || rows < fixedRows_) Raise(err::SubscriptOutOfRange);
    cells_.resize(Index(rows), std::vector<std::string>(Index(cols_)));
    // Compared before the clamp, so cursorMoved is sent only when the cursor had to move: cutting
    // 10 rows to 4 with the cursor on row 7 puts it on row 3.
    const bool moved = row_ > rows - 1;
    row_ = std::min(row_, rows - 1);
    if (observer_) {
        observer_->gridResized();
        if (moved) observer_->cursorMoved();
    }
}

void Grid::setCols(int cols) {
    if (cols < 1 || cols < fixedCols_) Raise(err::SubscriptOutOfRange);
    cols_ = cols;
    for (auto& r : cells_)
        r.resize(Index(cols));
    // Columns that remain keep their widths; only added ones get the default.
    widths_.resize(Index(cols), kDefaultWidth);
    const bool moved = col_ > cols - 1;
    col_ = std::min(col_, cols - 1);
    if (observer_) {
        observer_->gridResized();
        observer_->widthsChanged();
        if (moved) observer_->cursorMoved();
    }
}

void Grid::setRow(int row) {
    if (row < 0 || row >= Rows()) Raise(err::SubscriptOutOfRange);
    row_ = row;
    // Sent even when the row is the same as before, unlike cellChanged in setCell.
    if (observer_) observer_->cursorMoved();
}

void Grid::setCol(int col) {
    if (col < 0 || col >= cols_) Raise(err::SubscriptOutOfRange);
    col_ = col;
    if (observer_) observer_->cursorMoved();
}

void Grid::checkCell(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_) Raise(err::SubscriptOutOfRange);
}

const std::string& Grid::cell(int row, int col) const {
    checkCell(row, col);
    return cells_[Index(row)][Index(col)];
}

void Grid::setCell(int row, int col, std::string_view text) {
    checkCell(row, col);
    std::string& c = cells_[Index(row)][Index(col)];
    // An equal text ends here, so the observer hears only of real changes.
    if (c == text) return;
    c.assign(text);
    if (observer_) observer_->cellChanged(row, col);
}

int Grid::colWidth(int col) const {
    // Row 0 exists in every grid, so this tests the column alone.
    checkCell(0, col);
    return widths_[Index(col)];
}

void Grid::setColWidth(int col, int twips) {
    checkCell(0, col);
    widths_[Index(col)] = twips;
    if (observer_) observer_->widthsChanged();
}

bool ApplyCellKey(std::string& text, int keyCode, bool minusPrefixes) {
    if (keyCode == vk::Backspace) {
        if (!text.empty()) text.pop_back();
    } else if (keyCode == vk::Delete) {
        if (!text.empty()) text.erase(0, 1);
    } else if (keyCode >= vk::Digit0 && keyCode <= vk::Digit0 + 9) {
        text += static_cast<char>('0' + (keyCode - vk::Digit0));
    } else if (keyCode >= vk::Numpad0 && keyCode <= vk::Numpad0 + 9) {
        text += static_cast<char>('0' + (keyCode - vk::Numpad0));
    } else if (keyCode == vk::Decimal || keyCode == vk::Comma || keyCode == vk::Period) {
        text += '.';
    } else if (minusPrefixes && (keyCode == vk::Subtract || keyCode == vk::Minus)) {
        text.insert(0, 1, '-');
    } else {
        // A minus key also ends here when minusPrefixes is false, with the text untouched.
        return false;
    }
    return true;
}

}  // namespace orvel
