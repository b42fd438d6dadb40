/*
 * Builds the main window and passes user actions on to command functions that work on the shared
 * Workspace. The report pad's text lives in the workspace, and a listener copies its changes into
 * the text box. The d/angle calculator works the other way round: typed text goes into
 * calculator_, which recalculates, and showCalculator writes the results back to the boxes. Menu
 * items are found by object name, which ties the menu table to the handler table and to the
 * subsystems that connect their own items. Secondary windows are created on first use.
 */
#include "app/ui/Selvo3Main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextCursor>

#include "app/MainCommands.h"
#include "app/Workspace.h"
#include "app/ui/About.h"
#include "app/ui/MenuWiring.h"
#include "base/ReportPad.h"
#include "graph/ui/FrmGraph.h"
#include "pattern/HeaderMenu.h"
#include "pattern/PatternFormats.h"
#include "platform/qt/Latin1.h"
#include "platform/qt/MenuBuilder.h"
#include "platform/qt/UiMetrics.h"
#include "rietveld/ui/FrmKestrinmain.h"

namespace orvel {

namespace {

// The text box shows line breaks only; the pad's own text keeps its CR LF.
QString ViewText(std::string_view s) {
    QString q = toQ(s);
    q.remove(QLatin1Char('\r'));
    return q;
}

}  // namespace

Selvo3Main::Selvo3Main(Workspace& ws, QWidget* parent) : QMainWindow(parent), ws_(ws) {
    setObjectName("Selvo3Main");
    setWindowTitle(toQ(kProgramTitle));
    setFont(SizedFont(FixedPitchFont(), 9));
    move(twipsToPixels(2424), twipsToPixels(636));
    resize(twipsToPixels(7008), twipsToPixels(3168));
    // Both closeEvent and mnuQuit_Click end the program through this callable, after ConfirmQuit
    // has agreed.
    quitProgram_ = [] { QCoreApplication::exit(0); };
    timerSplash_.setObjectName("timerSplash");
    // The timer would repeat, so the first timeout stops it. Clearing splash_ ensures that the
    // splash window is closed once only.
    connect(&timerSplash_, &QTimer::timeout, this, [this] {
        if (splash_) splash_->close();
        splash_ = nullptr;
        timerSplash_.stop();
    });

    // The order matters. buildReportPad creates the central widget that becomes the calculator's
    // parent, formLoad fills the calculator's boxes and list, and ConnectSubsystemMenus looks up
    // menu items that buildMenus must already have made.
    buildMenus();
    buildReportPad();
    buildCalculator();
    formLoad();
    ConnectSubsystemMenus(*this, ws_);
}

Selvo3Main::~Selvo3Main() {
    // The pad belongs to the workspace, not to this window, and its listener captures this.
    // Leaving it set would let a later pad change call into a destroyed window.
    ws_.pad.setListener(nullptr);
}

QAction* Selvo3Main::menuAction(std::string_view name) const {
    // The search goes through all descendants, so items in nested menus are found too. The result
    // is null when no action has that name, and callers that use it directly rely on the name
    // being in the menu table.
    return findChild<QAction*>(toQ(name));
}

namespace {

// The items of the table of formats in the Open (open) or Save as menu, in the table's order: a
// separator between groups, the one-record-a-line readers in their sub-menu, which stands where
// the first of them does.
void AddFormatItems(QMenu* menu, bool open) {
    QMenu* lineMenu = nullptr;
    const PatternFormat* previous = nullptr;
    const auto add = [&](const PatternFormat& f, const char* name, const char* caption,
                         bool inLineMenu) {
        // previous changes only when an item is really added, so a format with no items in this
        // menu causes no separator. If groups 1, 2 and 3 follow each other and group 2 adds
        // nothing, one separator stands between 1 and 3, and none stands at the top.
        if (previous && previous->group != f.group) menu->addSeparator();
        previous = &f;
        QMenu* in = menu;
        if (inLineMenu) {
            // The sub-menu is made when its first item turns up, which fixes its position and
            // avoids an empty sub-menu when no item asks for it.
            if (!lineMenu) {
                lineMenu = menu->addMenu(toQ(kLineMenuCaption));
                lineMenu->setObjectName(kLineMenuName);
                // The action needs the name as well as the menu, because menuAction searches for
                // QAction objects only.
                lineMenu->menuAction()->setObjectName(kLineMenuName);
            }
            in = lineMenu;
        }
        in->addAction(toQ(caption))->setObjectName(name);
    };
    for (const PatternFormat& f : PatternFormats()) {
        if (open) {
            for (const OpenItem& item : f.openItems())
                add(f, item.name, item.caption, item.inLineMenu);
        } else {
            for (const SaveItem& item : f.saveItems())
                add(f, item.name, item.caption, false);
        }
    }
}

// The menu bar: menus and the three top-level commands, in order.
void AddMainMenuBar(QMenuBar* bar) {
    const std::initializer_list<MenuEntry> bars = {
        {"mnuFile",
         "&File",
         {
             {"mnuOpen",
              "&Open",
              {
                  {.fill = [](QMenu* m) { AddFormatItems(m, true); }},
                  kSeparator,
                  {"mOpenCustom", "Custom"},  // no command: says it is not available
              }},
             {"mnuSave", "&Save as", {{.fill = [](QMenu* m) { AddFormatItems(m, false); }}}},
             kSeparator,
             {"mnuSaveReportPad", "Save report pad"},
             {"mnuShellNotepad", "Shell to &Notepad"},
             kSeparator,
             {"mnuQuit", "&Quit"},
         }},
        {"mnuHeader",
         kHeaderMenuCaption,
         {
             {"mnuWithout", kWithoutCaption},
             kSeparator,
             {"mnuIgnore", kIgnoreStartCaption},
         }},
        {"mnuGraphic", "&Graphic "},
        {"mnuRefine", "&UnitCell"},
        {"mnuRietveld", "&Rietveld"},
        {"mnuTools",
         "&Tools",
         {
             {"mnuHstdmpold", "Read &HSTDMP from GSAS lst file"},
             {"mnu_reflist", "Read REFLIST from &GSAS/rfl file "},
             kSeparator,
             {"mnuCompute", "&Compute &d/angle"},
             kSeparator,
             {"mnuRemovechars", "Remove strange characters"},
             {"mnuTruncate", "Truncate data"},
             {"mnuSwap", "&Swap X, Y"},
             kSeparator,
             {"mnuReport", "Show &report "},
             {"mnuClearReport", "&Clear report"},
         }},
        {"mnuHelp",
         "&Help",
         {
             {"mnuAbout", "&About"},
             kSeparator,
             {"mnuContents", "&Contents - pdb file"},
             {"mnuWWW", "Author &WWW page"},
             {"mWWWCCp14", "CCP14 homepage"},
         }},
    };
    AddMenuBar(bar, bars);
}

}  // namespace

void Selvo3Main::buildMenus() {
    AddMainMenuBar(menuBar());
    // A checkable action flips its mark before triggered is emitted, so the handlers read
    // isChecked as the new state. The report item starts checked to match the text box, which is
    // visible from the start.
    menuAction("mnuCompute")->setCheckable(true);
    QAction* report = menuAction("mnuReport");
    report->setCheckable(true);
    report->setChecked(true);

    // This table covers only the items handled by this class; the subsystems connect theirs later,
    // in ConnectSubsystemMenus. Every name here must match one in AddMainMenuBar, or connect
    // receives a null sender and the item does nothing.
    const std::pair<const char*, void (Selvo3Main::*)()> handlers[] = {
        {"mnuSaveReportPad", &Selvo3Main::mnuSaveReportPad_Click},
        {"mnuShellNotepad", &Selvo3Main::mnuShellNotepad_Click},
        {"mnuQuit", &Selvo3Main::mnuQuit_Click},
        {"mnuRietveld", &Selvo3Main::mnuRietveld_Click},
        {"mnuCompute", &Selvo3Main::mnuCompute_Click},
        {"mnuReport", &Selvo3Main::mnuReport_Click},
        {"mnuClearReport", &Selvo3Main::mnuClearReport_Click},
        {"mnuAbout", &Selvo3Main::mnuAbout_Click},
        {"mnuContents", &Selvo3Main::mnuContents_Click},
        {"mnuWWW", &Selvo3Main::mnuWWW_Click},
        {"mWWWCCp14", &Selvo3Main::mWWWCCp14_Click},
    };
    for (const auto& [name, handler] : handlers)
        connect(menuAction(name), &QAction::triggered, this, handler);
}

void Selvo3Main::buildReportPad() {
    auto* central = new QWidget(this);
    central->setObjectName("central");
    setCentralWidget(central);
    // The central widget has no layout. The filter watches for its resize events, and eventFilter
    // then stretches the text box over the whole area.
    central->installEventFilter(this);

    txtraport_ = new QPlainTextEdit(central);
    txtraport_->setObjectName("txtraport");
    txtraport_->setReadOnly(true);
    txtraport_->setFont(SizedFont(FixedPitchFont(), 8.4));
    txtraport_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtraport_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this, every piece of text added to the pad would also be kept in the undo history.
    txtraport_->setUndoRedoEnabled(false);
    // The listener reports only later changes, so text already in the pad has to be copied here
    // once.
    txtraport_->setPlainText(ViewText(ws_.pad.text()));

    // When replacedWhole is true, text is the pad's full content; otherwise it is just the piece
    // to add at the end. Adding only the new piece avoids rebuilding the whole document for each
    // line of a long report.
    ws_.pad.setListener([this](std::string_view text, bool replacedWhole) {
        if (replacedWhole) {
            txtraport_->setPlainText(ViewText(text));
        } else {
            // A separate cursor does the insertion, so the text box's own cursor is not moved to
            // the end by force.
            QTextCursor end(txtraport_->document());
            end.movePosition(QTextCursor::End);
            end.insertText(ViewText(text));
        }
        txtraport_->verticalScrollBar()->setValue(txtraport_->verticalScrollBar()->maximum());
    });
}

void Selvo3Main::buildCalculator() {
    // The frame shares its parent with the text box and is created after it, so it is stacked
    // above the pad when both are visible.
    frameCompute_ = new QGroupBox(QStringLiteral("Compute d/angle"), centralWidget());
    frameCompute_->setObjectName("FrameCompute");
    frameCompute_->setToolTip(QStringLiteral("Choose wavelength and input either d or angle."));
    frameCompute_->setFont(SizedFont(GeneralFont(), 7.8));
    frameCompute_->setGeometry(twipsToPixels(120), twipsToPixels(120), twipsToPixels(4335),
                               twipsToPixels(2895));
    frameCompute_->hide();

    const int boxWidth = twipsToPixels(1695), rowHeight = twipsToPixels(315);
    combo_ = new QComboBox(frameCompute_);
    combo_->setObjectName("Combo");
    combo_->setEditable(false);
    combo_->setToolTip(QStringLiteral("Select radiation"));
    combo_->setGeometry(twipsToPixels(240), twipsToPixels(600), twipsToPixels(1935), rowHeight);
    txt_ = new QLineEdit(frameCompute_);
    txt_->setObjectName("txt");
    txt_->setGeometry(twipsToPixels(2400), twipsToPixels(600), boxWidth, rowHeight);

    auto* line1 = new QFrame(frameCompute_);
    line1->setObjectName("Line1");
    line1->setFrameShape(QFrame::HLine);
    line1->setGeometry(twipsToPixels(240), twipsToPixels(1200), twipsToPixels(3720), 2);

    auto* label0 = new QLabel(QStringLiteral(" d /Angst."), frameCompute_);
    label0->setObjectName("Label1_0");
    label0->setGeometry(twipsToPixels(240), twipsToPixels(1560), twipsToPixels(1935), rowHeight);
    text1_ = new QLineEdit(frameCompute_);
    text1_->setObjectName("Text1");
    text1_->setGeometry(twipsToPixels(2400), twipsToPixels(1560), boxWidth, rowHeight);
    auto* label1 = new QLabel(QStringLiteral("2theta /deg."), frameCompute_);
    label1->setObjectName("Label1_1");
    label1->setGeometry(twipsToPixels(240), twipsToPixels(2040), twipsToPixels(1935), rowHeight);
    text2_ = new QLineEdit(frameCompute_);
    text2_->setObjectName("Text2");
    text2_->setGeometry(twipsToPixels(2400), twipsToPixels(2040), boxWidth, rowHeight);

    combo_->installEventFilter(this);
    // activated comes only from a user's choice and also fires when the current entry is picked
    // again, so choosing the same radiation twice still reapplies it.
    connect(combo_, &QComboBox::activated, this, [this] { combo_Click(); });
    // textEdited is emitted for typing but not for setText. The boxes can therefore be rewritten
    // by showCalculator without starting another calculation, which would happen with textChanged.
    connect(text1_, &QLineEdit::textEdited, this, [this] {
        ws_.ports.events.letRepaint();
        calculator_.d = fromQ(text1_->text());
        calculator_.dTyped();
        showCalculator();
    });
    connect(text2_, &QLineEdit::textEdited, this, [this] {
        ws_.ports.events.letRepaint();
        calculator_.twoTheta = fromQ(text2_->text());
        calculator_.twoThetaTyped();
        showCalculator();
    });
    connect(txt_, &QLineEdit::textEdited, this, [this] {
        ws_.ports.events.letRepaint();
        calculator_.wavelength = fromQ(txt_->text());
        calculator_.wavelengthTyped();
        showCalculator();
    });
}

// Writes the calculator's texts into its boxes; a box that already shows its text is left alone
// so that the one being typed in keeps its cursor.
void Selvo3Main::showCalculator() {
    auto put = [](QLineEdit* box, const std::string& text) {
        const QString q = toQ(text);
        if (box->text() != q) box->setText(q);
    };
    put(txt_, calculator_.wavelength);
    put(text1_, calculator_.d);
    put(text2_, calculator_.twoTheta);
    if (combo_->currentIndex() != calculator_.radiationIndex) {
        // Setting the index from code must not look like a change made by the user, so the list's
        // signals are held back until the end of this block.
        const QSignalBlocker block(combo_);
        combo_->setCurrentIndex(calculator_.radiationIndex);
    }
}

// The radiation list was clicked or got the focus.
void Selvo3Main::combo_Click() {
    ws_.ports.events.letRepaint();
    // All three boxes are read before radiationChosen runs, so it works from the texts on screen.
    // Since focus alone also leads here, tabbing into the list reapplies the entry that is already
    // selected.
    calculator_.wavelength = fromQ(txt_->text());
    calculator_.d = fromQ(text1_->text());
    calculator_.twoTheta = fromQ(text2_->text());
    calculator_.radiationChosen(combo_->currentIndex());
    showCalculator();
}

// The filter only observes. Both events go on to the base class, so the widgets still handle their
// own resize and focus.
bool Selvo3Main::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        txtraport_->setGeometry(centralWidget()->rect());
    } else if (watched == combo_ && event->type() == QEvent::FocusIn) {
        combo_Click();
    }
    return QMainWindow::eventFilter(watched, event);
}

void Selvo3Main::formLoad() {
    // The callback resets the calculator and needs combo_ and the three boxes, so buildCalculator
    // must have run. Signals are blocked because filling an empty list changes its current index.
    // The list and the new Calculator both start at entry 0, and showCalculator then puts the
    // matching texts in the boxes.
    MainFormLoad(ws_, [this] {
        const QSignalBlocker block(combo_);
        combo_->clear();
        for (const RadiationLine& r : RadiationTable)
            combo_->addItem(toQ(r.label));
        combo_->setCurrentIndex(0);
        calculator_ = Calculator{};
        calculator_.radiationChosen(0);
        showCalculator();
    });
    authorPageAddress_ = kAuthorPageAddress;
}

// The splash window stays up for intervalMs milliseconds while the main window already accepts
// input. A further call replaces the remembered splash and restarts the interval.
void Selvo3Main::startSplashTimer(QWidget* splash, int intervalMs) {
    splash_ = splash;
    timerSplash_.start(intervalMs);
    setEnabled(true);
}

void Selvo3Main::closeEvent(QCloseEvent* event) {
    if (ConfirmQuit(ws_)) {
        event->accept();
        quitProgram_();
    } else {
        // A refused close must be ignored explicitly, because a close event counts as accepted by
        // default and the window would disappear.
        event->ignore();
    }
}

void Selvo3Main::mnuQuit_Click() {
    // This ends the program directly instead of calling close(), which would run closeEvent and
    // ask the question a second time.
    if (ConfirmQuit(ws_)) quitProgram_();
}

void Selvo3Main::mnuReport_Click() {
    // The item's check mark has already been inverted by the click.
    ws_.ports.events.letRepaint();
    txtraport_->setVisible(menuAction("mnuReport")->isChecked());
}

void Selvo3Main::mnuCompute_Click() {
    ws_.ports.events.letRepaint();
    frameCompute_->setVisible(menuAction("mnuCompute")->isChecked());
    QAction* report = menuAction("mnuReport");
    // trigger is used rather than setChecked because it also runs mnuReport_Click, which hides the
    // text box. With the report showing, opening the calculator unchecks the report item and
    // leaves the frame alone on the window. Closing the calculator does not bring the report back;
    // the user has to choose it again.
    if (report->isChecked()) report->trigger();
}

void Selvo3Main::mnuClearReport_Click() {
    ClearReport(ws_);
}

void Selvo3Main::mnuSaveReportPad_Click() {
    SaveReportPad(ws_);
}

void Selvo3Main::mnuShellNotepad_Click() {
    ShellToNotepad(ws_);
}

void Selvo3Main::mnuAbout_Click() {
    about().showWindow();
}

void Selvo3Main::mnuContents_Click() {
    HelpContents(ws_);
}

void Selvo3Main::mnuWWW_Click() {
    OpenAuthorPage(ws_, authorPageAddress_);
}

void Selvo3Main::mWWWCCp14_Click() {
    OpenOutsideSite(ws_);
}

void Selvo3Main::mnuRietveld_Click() {
    frmKestrinmain().showWindow();
}

FrmGraph& Selvo3Main::frmGraph() {
    // The window is made once and then reused, with this window as the parent that deletes it.
    // ConnectSubsystemMenus already asks for it during construction, so it exists before the user
    // opens it.
    if (!frmGraph_) frmGraph_ = new FrmGraph(ws_, ws_.pattern, ws_.graph, *this, this);
    return *frmGraph_;
}

FrmKestrinmain& Selvo3Main::frmKestrinmain() {
    if (!frmKestrinmain_) frmKestrinmain_ = new FrmKestrinmain(ws_, this);
    return *frmKestrinmain_;
}

About& Selvo3Main::about() {
    if (!about_) {
        about_ = new About(this);
        // The connection is made only when the window is created. Outside this branch, every
        // opening would add another, and show() would run several times for one unload.
        connect(about_, &About::unloaded, this, [this] { show(); });
    }
    return *about_;
}

}  // namespace orvel
