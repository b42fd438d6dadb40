// A grid of text cells, as the windows' grids hold their tables: the unit-cell window's data and
// standard grids, the indexing windows and the Rietveld editor read and write it. Qt-free: the
// grid view of platform/qt shows one and tells its handlers of clicks and keys.
//
// Rows and columns are counted from 0 and include the fixed ones: Rows() counts the heading row
// too, so the data rows of a grid with one fixed row are 1 .. Rows() − 1. The fixed rows and
// columns are headings the user cannot select; code writes them like any other cell. The cursor
// (Row, Col) names the current cell, which Text reads and writes. Moving the cursor outside the
// grid, or reading or writing a cell outside it, fails with subscript out of range (9), and so
// does a row or column count that would leave no cell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvel {

// Told of every change of a grid, so that a view can follow it.
class GridObserver {
  public:
    virtual ~GridObserver() = default;
    virtual void gridResized() = 0;  // Rows or Cols changed (cells beyond are gone)
    virtual void cellChanged(int row, int col) = 0;
    virtual void cursorMoved() = 0;
    virtual void widthsChanged() = 0;
};

class Grid {
  public:
    // rows x cols empty cells; the first fixedRows rows and fixedCols columns are headings.
    Grid(int rows, int cols, int fixedRows, int fixedCols);
    // A copy takes the cells, the layout and the cursor, never the observer: assigning to a
    // grid keeps its own observer and tells it that everything changed.
    Grid(const Grid& other);
    Grid& operator=(const Grid& other);

    int Rows() const { return static_cast<int>(cells_.size()); }
    int Cols() const { return cols_; }
    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }

    // New rows or columns are empty; rows and columns cut off are gone with their texts. A cursor
    // beyond the new end moves to the last row or column. At least one row and one column, and
    // no fewer than the fixed ones.
    void setRows(int rows);
    void setCols(int cols);

    int Row() const { return row_; }
    int Col() const { return col_; }
    void setRow(int row);  // 0 .. Rows() − 1
    void setCol(int col);  // 0 .. Cols() − 1

    // The current cell's text.
    const std::string& Text() const { return cells_[Index(row_)][Index(col_)]; }
    void setText(std::string_view text) { setCell(row_, col_, text); }

    // Any cell, without moving the cursor.
    const std::string& cell(int row, int col) const;
    void setCell(int row, int col, std::string_view text);

    // Column widths in twips.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);

    void setObserver(GridObserver* observer) { observer_ = observer; }

  private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    void checkCell(int row, int col) const;

    std::vector<std::vector<std::string>> cells_;
    std::vector<int> widths_;
    int cols_ = 0;
    int fixedRows_ = 0, fixedCols_ = 0;
    int row_ = 0, col_ = 0;
    GridObserver* observer_ = nullptr;
};

// The editing keys every grid of the system knows, applied to a cell's text: Backspace drops the
// last character and Delete the first (nothing when the text is empty); a digit of the keyboard
// or of the number pad is appended; the decimal point of the number pad, the comma and the full
// stop append "."; the two minus keys put "-" in front of the text when minusPrefixes, on every
// press. True when the key is one of these (even if the text did not change).
bool ApplyCellKey(std::string& text, int keyCode, bool minusPrefixes);

}  // namespace orvel
