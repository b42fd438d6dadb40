/*
 * Checks the grid widget from both sides: changes made to a Grid must show in the view's model and
 * headings, and keys and clicks sent to the view must move the Grid's cursor. The fixture records
 * the view's signals in told, in the order they come, next to the cursor itself. Grid indexes
 * include the heading row and column while the view's leave them out, so grid cell (3, 2) is view
 * cell (2, 1).
 */
#include "platform/qt/GridView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "base/KeyCodes.h"

namespace orvel {
namespace {

TEST(GridViewKeys, QtKeysMapToVirtualKeyCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, pad = Qt::KeypadModifier;
    // A digit's main-row code is 48 plus the digit and its pad code 96 plus the digit, so 5 gives
    // 53 or 101. Shifted signs are expected under the code of the key that types them.
    const Case cases[] = {
        {Qt::Key_5, none, 53},
        {Qt::Key_5, pad, 101},
        {Qt::Key_0, pad, 96},
        {Qt::Key_Exclam, Qt::ShiftModifier, 49},  // Shift with the digit key 1
        {Qt::Key_ParenRight, Qt::ShiftModifier, 48},
        {Qt::Key_Minus, none, 189},
        {Qt::Key_Minus, pad, 109},
        {Qt::Key_Period, none, 190},
        {Qt::Key_Period, pad, 110},
        {Qt::Key_Comma, none, 188},
        {Qt::Key_Comma, pad, 110},  // the pad's decimal key where it types a comma
        {Qt::Key_Return, none, 13},
        {Qt::Key_Enter, pad, 13},
        {Qt::Key_Backspace, none, 8},
        {Qt::Key_Delete, none, 46},
        {Qt::Key_A, Qt::ShiftModifier, 65},
        {Qt::Key_Z, none, 90},
        {Qt::Key_F1, none, 112},
        {Qt::Key_Left, none, 37},
        {Qt::Key_Down, pad, 40},
        {Qt::Key_Meta, none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(VirtualKeyCode(c.key, c.modifiers), c.code);
    }
    // Three modifiers fill the three low bits, 1 + 2 + 4 = 7; the keypad flag adds nothing.
    EXPECT_EQ(ShiftState(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    EXPECT_EQ(ShiftState(Qt::KeypadModifier), 0);
}

struct GridViewTest : ::testing::Test {
    // Declared before window, so it is destroyed after the view that window owns and that refers
    // to it.
    Grid grid{6, 3, 1, 1};
    QWidget window;
    GridView* view = nullptr;
    std::vector<std::string> told;

    void SetUp() override {
        grid.setCell(0, 1, "H");
        grid.setCell(0, 2, "K");
        for (int r = 1; r < 6; ++r)
            grid.setCell(r, 0, std::to_string(r));
        view = new GridView(grid, &window);
        view->setGeometry(0, 0, 300, 300);
        window.resize(300, 300);
        window.show();
        QObject::connect(view, &GridView::gridClick, [this] { told.push_back("click"); });
        QObject::connect(view, &GridView::gridKeyDown, [this](int key, int shift) {
            told.push_back("key " + std::to_string(key) + " " + std::to_string(shift));
        });
        QObject::connect(view, &GridView::gridMouseDown, [this](int button, int, int, int) {
            told.push_back("down " + std::to_string(button));
        });
    }
    QString shown(int row, int col) const {
        return view->model()->index(row, col).data().toString();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(view, &e);
    }
    void click(int viewRow, int viewCol, Qt::MouseButton button) {
        // visualRect() gives viewport coordinates, so both mouse events go to the viewport and not
        // to the view.
        const QPoint at = view->visualRect(view->model()->index(viewRow, viewCol)).center();
        const QPointF global = view->viewport()->mapToGlobal(QPointF(at));
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), global, button, button,
                         Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &up);
    }
};

TEST_F(GridViewTest, TheViewFollowsTheGrid) {
    QAbstractItemModel* m = view->model();
    EXPECT_EQ(m->rowCount(), 5);
    EXPECT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "K");
    EXPECT_EQ(m->headerData(4, Qt::Vertical).toString(), "5");

    grid.setCell(2, 2, "x");
    EXPECT_EQ(shown(1, 1), "x");
    grid.setRows(9);
    EXPECT_EQ(m->rowCount(), 8);
    grid.setCell(8, 0, "8");
    EXPECT_EQ(m->headerData(7, Qt::Vertical).toString(), "8");
    // Shrinking to two rows drops the x put into row 2, and growing again must not bring it back.
    grid.setRows(2);
    EXPECT_EQ(m->rowCount(), 1);
    grid.setRows(6);
    EXPECT_EQ(shown(1, 1), "") << "a row cut off and grown again is empty";

    grid.setRow(3);
    grid.setCol(2);
    EXPECT_EQ(view->currentIndex(), m->index(2, 1));
    grid.setCol(0);
    EXPECT_FALSE(view->currentIndex().isValid()) << "the row numbers are headings";

    // Grid column 1 is section 0 in the view, as the heading column has no section.
    grid.setColWidth(1, 961);
    EXPECT_GT(view->horizontalHeader()->sectionSize(0), view->horizontalHeader()->sectionSize(1));

    Grid standard(4, 2, 1, 0);
    GridView plain(standard, &window);
    EXPECT_FALSE(plain.verticalHeader()->isVisibleTo(&window));
    EXPECT_EQ(plain.model()->columnCount(), 2);
}

TEST_F(GridViewTest, KeysAreToldThenTheCursorKeysMoveOverTheCells) {
    grid.setRow(2);
    grid.setCol(0);  // where a click on the last row leaves it
    press(Qt::Key_5, Qt::KeypadModifier);
    press(Qt::Key_Right);
    EXPECT_EQ(grid.Col(), 1) << "out of the row numbers";
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 4);
    press(Qt::Key_End);
    EXPECT_EQ(grid.Col(), 2);
    for (int i = 0; i < 9; ++i)
        press(Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 1) << "not into the headings";
    EXPECT_EQ(told.front(), "key 101 0");
    // One signal for each press: 5, Right, two Down, End and nine Up make 14, even where the
    // cursor cannot move.
    EXPECT_EQ(told.size(), 14u);
    EXPECT_EQ(told[1], "key 39 0");

    grid.setRows(1);  // the headings alone: nowhere to go
    press(Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 0);
}

TEST_F(GridViewTest, AfterAKeyTheCursorsRowIsInView) {
    grid.setRows(60);
    // Enter, as the unit-cell window handles it: the next row, column 1.
    QObject::connect(view, &GridView::gridKeyDown, [this](int key, int) {
        if (key == vk::Enter) {
            grid.setRow(grid.Row() + 1);
            grid.setCol(1);
        }
    });
    auto inView = [&](int gridRow) {
        // A row scrolled away still has a rectangle, outside the viewport; contains() also refuses
        // a row that is cut in part.
        const QRect row = view->visualRect(view->model()->index(gridRow - 1, 0));
        return view->viewport()->rect().contains(row);
    };
    grid.setRow(1);
    grid.setCol(1);
    // Each Enter goes down one row, from 1 to 1 + 40 = 41, far below what the 300-pixel window
    // shows at first.
    for (int i = 0; i < 40; ++i)
        press(Qt::Key_Return);
    EXPECT_EQ(grid.Row(), 41);
    EXPECT_TRUE(inView(41));

    grid.setRow(2);  // a scan moves the cursor without scrolling
    EXPECT_FALSE(inView(2));
    grid.setRow(55);
    grid.setCol(0);  // in the row numbers
    // A plain key is enough to bring the row back into view, even with no current cell in the
    // view.
    press(Qt::Key_5);
    EXPECT_TRUE(inView(55));
}

TEST_F(GridViewTest, TheLeftButtonMovesTheCursorTheOthersDoNot) {
    click(2, 1, Qt::LeftButton);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 2);
    // The button signal comes before the click signal. A right press gives the first alone and
    // leaves the cursor where it was.
    EXPECT_EQ(told, (std::vector<std::string>{"down 1", "click"}));

    told.clear();
    click(0, 0, Qt::RightButton);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(told, (std::vector<std::string>{"down 2"}));
}

}  // namespace
}  // namespace orvel
