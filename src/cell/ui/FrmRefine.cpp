/*
 * Builds the unit-cell window and keeps its widgets in step with the form model held in
 * CellSession. A user's edit is written into the model first, and most controls then pass it to a
 * command function that works on the session. In the other direction the session's controlsChanged
 * callback runs showControls, which copies the model into the widgets. Menus, controls and
 * connections are built in that order, since each step uses what the earlier ones created. The
 * load and unload steps tie the window's opening and closing to the session's loaded state.
 */
#include "cell/ui/FrmRefine.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

#include "base/Context.h"
#include "base/Errors.h"
#include "cell/CellCommands.h"
#include "cell/CellForm.h"
#include "cell/GridEditing.h"
#include "platform/qt/GridView.h"
#include "platform/qt/Latin1.h"
#include "platform/qt/MenuBuilder.h"
#include "platform/qt/UiMetrics.h"

namespace orvel {

namespace {

// The client area, in twips: the three frames and the cycles box below the cell frame.
constexpr int kClientWidth = 8292;
// The standard frame ends at 5880 + 2292 = 8172 and the data frame at 120 + 4452 = 4572; a margin
// of 120 on each gives 8292 by 4692. Moving or enlarging a frame means changing these sums too.
constexpr int kClientHeight = 4692;

// Positions count from the corner of the parent widget, not of the window. A box placed at 120,
// 960 in the cell frame, which itself stands at 120, 120, appears at 240, 1080 in the client area.
void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                   twipsToPixels(height));
}

// The first text of an entry is the name by which menuAction and the command list find the item,
// and the second is its caption. Captions can change freely, but a changed name must also be
// changed wherever it is looked up, including names with an index such as "mnuSetDataType(2)".
void AddCellMenuBar(QMenuBar* bar) {
    AddMenuBar(bar, {
                        {"mnuFile",
                         "File",
                         {
                             {"mnuIgnore", "&Ignore: none"},
                             {"mnuImportdata",
                              "Import data (Ascii)",
                              {
                                  {"mnuImportascii", "4 values on line"},
                                  {"mnuImport5", "5 values on line"},
                              }},
                             {"mnuImportStd", "Import calibration data"},
                             {"mnuExportDataToGraphic", "Export data grid to Graphic"},
                             {"mnuExport", "Export data grid to ascii file"},
                             {"mnuExportStdGridToAscii", "Export standard grid to ascii file"},
                             {"mnuQuit", "Quit"},
                         }},
                        {"mnuEdit",
                         "Data",
                         {
                             {"mnuSortData", "Sort"},
                             {"mnuSetData",
                              "Set data type to:",
                              {
                                  {"mnuSetDataType(0)", "2 theta"},
                                  {"mnuSetDataType(1)", "theta"},
                                  {"mnuSetDataType(2)", "d"},
                                  {"mnuSetDataType(3)", "energy"},
                              }},
                             {"mnuChangeDataTo",
                              "Change Data to:",
                              {
                                  {"mnuChangeDataTo2theta", "2 theta "},
                                  {"mnuChangeDataToTheta", "theta "},
                                  {"mnuChangeDataToD", "d "},
                                  {"mnuChangeDataToEnergy", "energy dispersive"},
                              }},
                             {"mnuInsertRow", "Insert Row"},
                             {"mnuDeleteRow", "Delete Row"},
                             {"mnuDelColumn", "Delete column"},
                             {"mnuAdd",
                              "Add to column",
                              {
                                  {"mnuAddconst", "a constant value"},
                                  {"mnuAddcol", "column "},
                                  {"mnuAddreccol", "1/column "},
                                  kSeparator,
                                  {"mnuAddweight1", "to weight: 1"},
                              }},
                             {"mnuMultiply",
                              "Multiply column",
                              {
                                  {"mnuMultiplyconst", "with a constant value"},
                                  {"mnuMultiplycol", "with column"},
                                  {"mnuMultiplyreccol", "with 1/column"},
                              }},
                             {"mnuReadColumn", "Input data in column"},
                             {"mnuErase", "Clear data grid"},
                             {"mnuSetDataRows", "Set the number of rows"},
                             {"mnuPasteDicvol", "Paste DICVOL results in data grid"},
                         }},
                        {"mnuEditStdGrid",
                         "Standard",
                         {
                             {"mnuChangeStdFrom",
                              "Change standard data FROM:",
                              {
                                  {"mnuChangeStdFrom2theta",
                                   "2 theta,  TO",
                                   {
                                       {"mnuChangeStdData2thetaToTheta", "theta"},
                                       {"mnuChangeStdData2thetaToD", "d"},
                                   }},
                                  {"mnuChangeStdFromTheta",
                                   "theta, TO",
                                   {
                                       {"mnuChangeStdDataFromthetaTo2theta", "2 theta"},
                                       {"mnuChangeStdDataFromthetaTod", "d"},
                                   }},
                                  {"mnuChangeStdFromD",
                                   "d, TO",
                                   {
                                       {"mnuChangeStdDataFromdTo2theta", "2 theta"},
                                       {"mnuChangeStdDataFromdTotheta", "theta"},
                                       {"mnuChangeStdDataFromdToenergy", "energy dispersive"},
                                   }},
                                  {"mnuChangeStdDataFromEnergyTod", "energy dispersive  TO d"},
                              }},
                             {"mnuInputStdData", "Input std. data in column"},
                             {"mnuInsertRowStd", "Insert Row"},
                             {"mnuDeleteStdRow", "Delete Row"},
                             {"mnuDeleteStdColumn", "Delete Column"},
                             {"mnuClearStd", "Clear std. grid"},
                         }},
                        {"mnuCell",
                         "Cell",
                         {
                             {"mnuAssignHKL", "Assign hkl's to peaks"},
                             {"mnuAssignSeparator"},
                             {"mnuUnitcellparam",
                              "Refinement of unit cell parameters",
                              {
                                  {"mnuCELLLSTSQ", "least squares"},
                                  {"mnuCellDispEnBatch", "batch run - dispersive energy data"},
                                  {"mnuDavidonFletcher", "conjugated gradients"},
                                  {"mnuLeastSquares", "overdetermined system, Newton"},
                                  {"mnuSearchparam", "multidimensional search"},
                                  {"mnuCellDispEnergy", "least squares, energy dispersive data"},
                              }},
                             {"mnuindex",
                              "Automatic indexing (external)",
                              {
                                  {"mnuIndexDicvol", "Use DICVOL "},
                                  {"mnuUseIto", "Use ITO "},
                                  {"mnuUseTreor", "Use TREOR90"},
                              }},
                             {"mnuComputeHKL",
                              "Compute HKL, d / theta",
                              {
                                  {"mnuPutinGrid", "send to data grid"},
                                  {"mnuGenerate", "send to report pad "},
                                  kSeparator,
                                  {"mnuSendHKLToStd", "send to standard grid (theor. values)"},
                              }},
                             {"mnuSpaceGroup", "Compute HKL - space group check (HKLGEN)"},
                         }},
                        {"mnuOverlap",
                         "Decimate",
                         {
                             {"mnuOverlapFullprof", "FULLPROF .fou file"},
                             {"mnuOverlapGsas", "GSAS .rfl file"},
                             {"mnuOverlapShelx", "SHELX .hkl file"},
                         }},
                    });
}

}  // namespace

// Qt::Window makes this a separate top-level window although it has a parent, which still owns it.
// The context and the session are kept as references, so both must outlive the window.
FrmRefine::FrmRefine(Context& ctx, CellSession& cell, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      WindowLifetime(static_cast<QWidget&>(*this)),
      ctx_(ctx),
      cell_(cell) {
    setObjectName("frmRefine");
    setWindowTitle(QStringLiteral("OrvelCell"));
    setFont(SizedFont(GeneralFont(), 7.8));
    buildMenus();
    buildControls();
    connectControls();
    // The callback is installed only after the controls exist, because showControls uses their
    // pointers without testing them. A session has a single such callback, so a second window on
    // the same session would take the updates away from the first.
    cell_.controlsChanged = [this] { showControls(); };
    showControls();
}

FrmRefine::~FrmRefine() {
    // The callback captures this window, and the session can outlive it. Without the reset, the
    // next change to the model would call into a destroyed object.
    cell_.controlsChanged = nullptr;
}

// Searches all descendants by object name and gives null when no action has that name. Only names
// certain to be in the menu bar may be used without a test, as buildMenus and showControls do.
QAction* FrmRefine::menuAction(std::string_view name) const {
    return findChild<QAction*>(toQ(name));
}

void FrmRefine::buildMenus() {
    AddCellMenuBar(menuBar());
    // These two menus are kept as members because connectControls also opens them as the context
    // menus of the two grids.
    mnuEdit_ = findChild<QMenu*>("mnuEdit");
    mnuEditStdGrid_ = findChild<QMenu*>("mnuEditStdGrid");
    // An action shows a tick only when it is checkable. Qt also toggles such an action when it is
    // clicked, so the ticks that count are the ones showControls takes from the model.
    for (int i = 0; i < 4; ++i)
        menuAction("mnuSetDataType(" + std::to_string(i) + ")")->setCheckable(true);
    // The items are hidden, not left out, so a lookup by name still finds them and the command
    // loop below can treat them like the others.
    for (const char* hidden :
         {"mnuCellDispEnBatch", "mnuDavidonFletcher", "mnuSearchparam", "mnuAssignSeparator"})
        menuAction(hidden)->setVisible(false);
    menuAction("mnuSearchparam")->setEnabled(false);

    // A command whose item is not in this window's menus is passed over. The function is copied
    // into the lambda as f because c exists only during the loop, while the connection lasts as
    // long as the window.
    for (const CellCommand& c : CellMenuCommands()) {
        if (QAction* a = menuAction(c.item))
            connect(a, &QAction::triggered, this,
                    [this, f = c.run] { run([&] { f(ctx_, cell_); }); });
    }
    // Quit closes the window, through the close step and its question.
    connect(menuAction("mnuQuit"), &QAction::triggered, this, [this] { close(); });
}

void FrmRefine::buildControls() {
    auto* central = new QWidget(this);
    central->setObjectName("central");
    central->setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    setCentralWidget(central);

    auto frame = [&](const char* caption, int left, int top, int width, int height) {
        auto* f = new QGroupBox(QString::fromLatin1(caption), central);
        Place(f, left, top, width, height);
        return f;
    };
    auto lineEdit = [](QWidget* parent, const QString& name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        return e;
    };

    QGroupBox* cellFrame = frame("Cell", 120, 120, 2292, 3852);
    cmbCellType_ = new QComboBox(cellFrame);
    cmbCellType_->setObjectName("CmbCellType");
    cmbCellType_->setToolTip(QStringLiteral("Select unit cell"));
    Place(cmbCellType_, 120, 360, 2052, 315);
    // The order of the captions fixes the meaning of the index: 0 to 2 are the cell edges and 3 to
    // 5 the angles, for the boxes and the flags alike. Rows are 480 twips apart, so the last
    // starts at 960 + 5 · 480 = 3360 and ends at 3675, inside the frame's 3852.
    const char* flagCaptions[] = {"  a", "  b", "  c", "  alpha", "   beta", "   gamma"};
    for (int i = 0; i < 6; ++i) {
        const int top = 960 + i * 480;
        QLineEdit* box = lineEdit(cellFrame, QStringLiteral("txtRefine(%1)").arg(i));
        Place(box, 120, top, 900, 315);
        txtRefine_[static_cast<std::size_t>(i)] = box;
        auto* flag = new QCheckBox(QString::fromLatin1(flagCaptions[i]), cellFrame);
        flag->setObjectName(QStringLiteral("chkRefine(%1)").arg(i));
        flag->setToolTip(QStringLiteral("Toggle refinement flag"));
        Place(flag, 1100, top, 1140, 315);
        chkRefine_[static_cast<std::size_t>(i)] = flag;
    }

    QGroupBox* dataFrame = frame("Data", 2520, 120, 3252, 4452);
    cmbWave_ = new QComboBox(dataFrame);
    cmbWave_->setObjectName("cmbWave");
    cmbWave_->setToolTip(QStringLiteral("Select radiation"));
    Place(cmbWave_, 120, 360, 1700, 315);
    txt_ = lineEdit(dataFrame, QStringLiteral("txt"));
    txt_->setToolTip(
        QStringLiteral("Put here the wavelength for CW or the beam angle, 2 theta, for the energy "
                       "dispersive data"));
    Place(txt_, 1880, 360, 1000, 315);
    // Flags 6 and 7 stand in the data frame but continue the array of the six cell flags, so
    // connecting and showing can treat all eight in one loop. Flag 6 belongs to the wavelength box
    // to its left.
    chkRefine_[6] = new QCheckBox(QStringLiteral(" "), dataFrame);
    chkRefine_[6]->setObjectName("chkRefine(6)");
    chkRefine_[6]->setToolTip(QStringLiteral("Toggle refinement flag (not reccomended)"));
    Place(chkRefine_[6], 2940, 360, 260, 315);
    chkRefine_[7] = new QCheckBox(QStringLiteral("Refine zero "), dataFrame);
    chkRefine_[7]->setObjectName("chkRefine(7)");
    chkRefine_[7]->setToolTip(QStringLiteral("2theta real-2theta measured"));
    Place(chkRefine_[7], 120, 780, 1600, 315);
    // The view is given the session's own Grid, and likewise grid1 below. That is why showControls
    // has no step for the contents of either grid.
    grid_ = new GridView(cell_.frmRefine.grid, dataFrame);
    grid_->setObjectName("Grid");
    Place(grid_, 120, 1200, 3012, 3120);

    QGroupBox* standardFrame = frame("Standard", 5880, 120, 2292, 4452);
    chkRef_ = new QCheckBox(QStringLiteral("Use standard"), standardFrame);
    chkRef_->setObjectName("ChkRef");
    Place(chkRef_, 120, 360, 1800, 315);
    // Slot 3 is filled here and slots 0 to 2 further down. The loop that names the labels runs
    // over the whole array, so no slot may still be unset when it starts.
    lbldetails_[3] = new QLabel(QStringLiteral("Polynomial"), standardFrame);
    Place(lbldetails_[3], 120, 780, 960, 315);
    txtPolynom_ = lineEdit(standardFrame, QStringLiteral("txtPolynom"));
    Place(txtPolynom_, 1080, 780, 600, 315);
    grid1_ = new GridView(cell_.frmRefine.grid1, standardFrame);
    grid1_->setObjectName("Grid1");
    Place(grid1_, 120, 1200, 2052, 3120);

    // Below the cell frame: the cycles, and the grid search's two settings, which stay hidden.
    const char* detailCaptions[] = {"width (%)", "Ref. cycles", "refine"};
    // All three pairs are placed on the same spot, which works only because just the pair with
    // index 1 is visible. Showing another one means giving it a place of its own. The hidden boxes
    // must still be created, since showControls fills all three.
    for (int i = 0; i < 3; ++i) {
        lbldetails_[static_cast<std::size_t>(i)] =
            new QLabel(QString::fromLatin1(detailCaptions[i]), central);
        Place(lbldetails_[static_cast<std::size_t>(i)], 240, 4140, 1000, 315);
        QLineEdit* box = lineEdit(central, QStringLiteral("txtDetails(%1)").arg(i));
        Place(box, 1320, 4110, 700, 315);
        txtDetails_[static_cast<std::size_t>(i)] = box;
        const bool shown = i == 1;
        lbldetails_[static_cast<std::size_t>(i)]->setVisible(shown);
        box->setVisible(shown);
    }
    for (std::size_t i = 0; i < lbldetails_.size(); ++i)
        lbldetails_[i]->setObjectName(QStringLiteral("lbldetails(%1)").arg(i));
    // The window then takes the size its layout asks for and cannot be resized by the user. As the
    // central widget has a fixed size, this comes to the client area plus the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The signals used for lists, flags and text boxes are activated, clicked and textEdited, which Qt
// emits for user actions but not for changes made by code. With textChanged, for instance, a text
// written by showControls would come back as an edit and start its command again.
void FrmRefine::connectControls() {
    CellForm& f = cell_.frmRefine;
    connect(cmbCellType_, &QComboBox::activated, this, [this, &f](int index) {
        run([&] {
            // The model gets the new index before the command runs, because the command receives
            // only the session and not the widget. The other lists, flags and cell boxes follow
            // the same order.
            f.cmbCellType.listIndex = index;
            CmbCellType_Click(ctx_, cell_);
        });
    });
    connect(cmbWave_, &QComboBox::activated, this, [this, &f](int index) {
        run([&] {
            f.cmbWave.listIndex = index;
            cmbWave_Click(ctx_, cell_);
        });
    });
    // Focus and key presses on these three have no signal of their own in Qt, so they are caught
    // in eventFilter.
    cmbCellType_->installEventFilter(this);
    cmbWave_->installEventFilter(this);
    txt_->installEventFilter(this);

    for (int i = 0; i < 8; ++i) {
        connect(chkRefine_[static_cast<std::size_t>(i)], &QCheckBox::clicked, this,
                [this, &f, i](bool checked) {
                    run([&] {
                        f.chkRefine[static_cast<std::size_t>(i)].value = checked;
                        chkRefine_Click(ctx_, cell_, i);
                    });
                });
    }
    for (int i = 0; i < 6; ++i) {
        connect(txtRefine_[static_cast<std::size_t>(i)], &QLineEdit::textEdited, this,
                [this, &f, i](const QString& text) {
                    run([&] {
                        f.txtRefine[static_cast<std::size_t>(i)].text = fromQ(text);
                        txtRefine_Change(ctx_, cell_, i);
                    });
                });
    }
    // This box, the standard flag, the polynomial and the details are only stored, with no command
    // run. Their values take effect when a command reads them, as a position conversion does with
    // this text as its wavelength.
    connect(txt_, &QLineEdit::textEdited, this,
            [&f](const QString& text) { f.txt.text = fromQ(text); });
    connect(chkRef_, &QCheckBox::clicked, this, [&f](bool checked) { f.chkRef.value = checked; });
    connect(txtPolynom_, &QLineEdit::textEdited, this,
            [&f](const QString& text) { f.txtPolynom.text = fromQ(text); });
    for (int i = 0; i < 3; ++i) {
        connect(txtDetails_[static_cast<std::size_t>(i)], &QLineEdit::textEdited, this,
                [&f, i](const QString& text) {
                    f.txtDetails[static_cast<std::size_t>(i)].text = fromQ(text);
                });
    }

    connect(grid_, &GridView::gridClick, this, [this] { run([&] { grid_Click(ctx_, cell_); }); });
    connect(grid_, &GridView::gridKeyDown, this,
            [this](int key, int shift) { run([&] { Grid_KeyDown(ctx_, cell_, key, shift); }); });
    connect(grid1_, &GridView::gridClick, this, [this] { run([&] { Grid1_Click(ctx_, cell_); }); });
    connect(grid1_, &GridView::gridKeyDown, this,
            [this](int key, int shift) { run([&] { Grid1_KeyDown(ctx_, cell_, key, shift); }); });
    // The right button pops the grid's menu at the pointer.
    auto popup = [this](GridView* view, QMenu* menu) {
        // Button 2 is the right button. The coordinates are relative to the view and have to be
        // mapped to the screen, which is what popup expects. It returns at once, and a chosen item
        // runs through its own connection.
        connect(view, &GridView::gridMouseDown, this, [view, menu](int button, int, int x, int y) {
            if (button == 2) menu->popup(view->mapToGlobal(QPoint(x, y)));
        });
    };
    // These are the same menu objects as in the menu bar, so hidden, disabled and ticked items
    // look alike in both places.
    popup(grid_, mnuEdit_);
    popup(grid1_, mnuEditStdGrid_);
}

// Commands started by the user's actions pass through here because an exception must not travel
// through Qt's event delivery. An OrvelError ends the command without a message, and whatever it
// had already changed in the session stays changed.
void FrmRefine::run(const std::function<void()>& handler) {
    Trap(handler, [](const OrvelError&) {});
}

bool FrmRefine::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The list's own pop-up and a return to the window give no focus of their own.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == cmbCellType_) run([&] { CmbCellType_Click(ctx_, cell_); });
            if (watched == cmbWave_) run([&] { cmbWave_GotFocus(ctx_, cell_); });
        }
    } else if (event->type() == QEvent::KeyPress) {
        // The filter sees the key before the widget does, so the command works with the selection
        // as it was before this key. The same holds for the wavelength box, whose new text reaches
        // the model afterwards through textEdited.
        if (watched == cmbCellType_) run([&] { CmbCellType_Click(ctx_, cell_); });
        if (watched == txt_) run([&] { txt_KeyDown(ctx_, cell_); });
    }
    // The event is passed on so that the widget still handles it; returning true here would
    // swallow the key or the focus change.
    return QMainWindow::eventFilter(watched, event);
}

// Copies the model into the widgets and can be called at any time, even while the user is typing.
// It therefore replaces a text or a list only when it differs from what is shown.
void FrmRefine::showControls() {
    const CellForm& f = cell_.frmRefine;
    auto putText = [](QLineEdit* box, const TextBox& t) {
        const QString q = toQ(t.text);
        // setText moves the text cursor to the end and clears the undo history, so rewriting an
        // unchanged text would disturb someone editing in the middle of it.
        if (box->text() != q) box->setText(q);
        box->setEnabled(t.enabled);
    };
    auto putCheck = [](QCheckBox* box, const CheckBox& c) {
        const QSignalBlocker block(box);
        box->setChecked(c.value);
        box->setEnabled(c.enabled);
    };
    auto putList = [](QComboBox* box, const ListBox& l) {
        const QSignalBlocker block(box);
        // The count is compared first, and the loop then stops at the first entry that differs. An
        // unchanged list is not rebuilt.
        bool same = box->count() == static_cast<int>(l.items.size());
        for (int i = 0; same && i < box->count(); ++i)
            same = box->itemText(i) == toQ(l.items[static_cast<std::size_t>(i)]);
        if (!same) {
            box->clear();
            for (const std::string& item : l.items)
                box->addItem(toQ(item));
        }
        // The index is set after the entries, because Qt selects the first entry added to an empty
        // list by itself. An index of -1 leaves nothing selected.
        if (box->currentIndex() != l.listIndex) box->setCurrentIndex(l.listIndex);
    };
    putList(cmbCellType_, f.cmbCellType);
    for (std::size_t i = 0; i < 6; ++i)
        putText(txtRefine_[i], f.txtRefine[i]);
    for (std::size_t i = 0; i < 8; ++i)
        putCheck(chkRefine_[i], f.chkRefine[i]);
    putList(cmbWave_, f.cmbWave);
    putText(txt_, f.txt);
    putCheck(chkRef_, f.chkRef);
    putText(txtPolynom_, f.txtPolynom);
    for (std::size_t i = 0; i < 3; ++i)
        putText(txtDetails_[i], f.txtDetails[i]);

    const CellMenuStates& m = f.menus;
    menuAction("mnuQuit")->setEnabled(m.mnuQuitEnabled);
    menuAction("mnuIgnore")->setText(toQ(m.mnuIgnoreCaption));
    // Writes all four ticks each time, which also overrides a tick that Qt toggled on its own when
    // an item was clicked.
    for (std::size_t i = 0; i < 4; ++i)
        menuAction("mnuSetDataType(" + std::to_string(i) + ")")
            ->setChecked(m.mnuSetDataTypeChecked[i]);
    menuAction("mnuChangeDataTo2theta")->setEnabled(m.mnuChangeDataTo2thetaEnabled);
    menuAction("mnuChangeDataToTheta")->setEnabled(m.mnuChangeDataToThetaEnabled);
    menuAction("mnuChangeDataToD")->setEnabled(m.mnuChangeDataToDEnabled);
    menuAction("mnuChangeDataToEnergy")->setEnabled(m.mnuChangeDataToEnergyEnabled);
    menuAction("mnuCellDispEnergy")->setEnabled(m.mnuCellDispEnergyEnabled);
}

void FrmRefine::loadStep() {
    // An error while loading is swallowed by run, so the steps below still follow and the window
    // shows whatever state the model has reached.
    run([&] { EnsureLoaded(ctx_, cell_); });
    showControls();
    // The grid is not among the widgets watched by eventFilter, so giving it the focus starts no
    // command, as focusing one of the two lists would.
    grid_->setFocus(Qt::OtherFocusReason);
}

// True lets the window close. cancel starts as false, so if the unload command raises before
// setting it, the window closes all the same.
bool FrmRefine::queryUnload() {
    bool cancel = false;
    run([&] { Form_Unload(ctx_, cell_, cancel); });
    return !cancel;
}

void FrmRefine::unloadStep() {
    // Only the mark is cleared here; the window and its widgets remain, and the next EnsureLoaded
    // finds the form not loaded.
    cell_.loaded = false;
}

}  // namespace orvel
