/*
 * Drives the main window through its menu actions, typed text and direct calls, then checks the
 * report pad, the widgets and the scripted message, file and desktop ports. Each fixture test gets
 * a fresh world, a temporary program folder and a shown window. The pad text is compared in two
 * forms, the world's string with CR LF line ends and the widget's text with LF only, and ViewOf()
 * bridges them. Answers to message boxes and file dialogs have to be set before the action that
 * asks for them. The last test goes through Main() instead and inspects the two windows it
 * returns.
 */
#include "app/ui/Selvo3Main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <filesystem>
#include <functional>

#include "app/ui/About.h"
#include "app/ui/FrmSplash.h"
#include "app/ui/Startup.h"
#include "base/ReportPad.h"
#include "rietveld/ui/FrmKestrinmain.h"
#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"
#include "support/ui/Typing.h"

namespace orvel {
namespace {

using test::ScriptedWorld;
using test::TempFolder;
using test::Type;

// The scripted clock's time. The banner, the cleared pad and the pad restarted after an overflow
// are all expected to carry this one stamp, which lets whole pads be compared literally.
const std::string kStamp = "2026-12-18 17:53:14";

// Drops each CR, so "a\r\nb" becomes "a\nb", the form toPlainText() returns. A CR without an LF
// would vanish too and join its neighbours.
std::string ViewOf(const std::string& pad) {
    std::string s;
    for (char c : pad)
        if (c != '\r') s += c;
    return s;
}

struct MainWindow : ::testing::Test {
    // Declared before the window, which is built on it, so that it is also destroyed after the
    // window.
    ScriptedWorld w;
    TempFolder program;
    std::unique_ptr<Selvo3Main> main;
    // Counts calls of the quit callback.
    int quits = 0;
    void SetUp() override {
        // Set before the window is built, so that the window never sees another program folder.
        w.ws.programFolder = program.path();
        main = std::make_unique<Selvo3Main>(w.ws);
        // Counting in place of ending the program lets a test go on after a confirmed quit.
        main->setQuitProgram([this] { ++quits; });
        // Qt reports a child widget as visible only while its window is shown, so the isVisible()
        // checks on the pad and the calculator depend on this call.
        main->show();
    }
    void TearDown() override { main.reset(); }
    void trigger(const char* name) {
        // The assertion leaves only this helper: a misspelt name is reported, but the calling test
        // runs on with nothing triggered.
        QAction* a = main->menuAction(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    std::string view() const { return main->txtraport()->toPlainText().toStdString(); }
};

TEST_F(MainWindow, LoadShowsTheBannerTheHintsAndTheCalculatorDefaults) {
    const std::string& pad = w.pad();
    // rfind with position 0 can match only at the very start, so a result of 0 means that the pad
    // begins with this text.
    EXPECT_EQ(pad.rfind("Orvel v3.beta loaded.\r\nversion 0.1 december 2000\r\n" +
                            std::string(kSeparatorLine) + "\r\n" + kStamp + "\r\nIf the ASCII",
                        0),
              0u);
    EXPECT_NE(pad.find("(see the Graphic/Edit menu).\r\n"), std::string::npos);
    EXPECT_EQ(view(), ViewOf(pad));
    EXPECT_EQ(main->windowTitle(), "Orvel v3.beta");

    // The count is asserted because the entries are then read by index: 0 is the first, 24 the
    // last, "Other...".
    ASSERT_EQ(main->combo()->count(), 25);
    EXPECT_EQ(main->combo()->itemText(0), "Cu -K alpha");
    EXPECT_EQ(main->combo()->itemText(24), "Other...");
    EXPECT_EQ(main->combo()->currentIndex(), 0);
    EXPECT_EQ(main->txt()->text(), "1.54178");
    EXPECT_TRUE(main->text1()->text().isEmpty());
    EXPECT_FALSE(main->frameCompute()->isVisible());
    EXPECT_TRUE(main->menuAction("mnuReport")->isChecked());
    // Five narrow letters as wide as five wide ones can only come from a fixed-pitch font, which
    // columns padded with blanks need.
    const QFontMetrics pitch(main->txtraport()->font());
    EXPECT_EQ(pitch.horizontalAdvance(QStringLiteral("iiiii")),
              pitch.horizontalAdvance(QStringLiteral("WWWWW")))
        << "report tables are aligned with blanks";
    EXPECT_EQ(pitch.horizontalAdvance(QStringLiteral("     ")),
              pitch.horizontalAdvance(QStringLiteral("00000")));
}

TEST_F(MainWindow, MenuBarHasEveryItemWithItsCaption) {
    // The table serves twice: for the captions and, read from top to bottom, for the order of the
    // menus. A new menu item must be added at its place here. The ampersand that marks the
    // shortcut letter and any trailing blank belong to the caption and are compared as well.
    const std::pair<const char*, const char*> items[] = {
        {"mnuFile", "&File"},
        {"mnuOpen", "&Open"},
        {"mnuDbws", "&Dbws file"},
        {"mnuGsasESD", "Gsas - CW &ESD"},
        {"mnuGsasSTD", "&Gsas - CW STD"},
        {"mnuOpenLHPM", "LHPM file"},
        {"mnuPhilips", "&Philips PC-UDF"},
        {"mnuPhilipsBinary", "Philips RD/SD, binary"},
        {"mnuRiet7", "&Riet7 data file"},
        {"mnuScintag", "Scintag data"},
        {"mnuSiemens", "&Siemens, ascii"},
        {"mnuOpenSietronics", "Sietronics - CPI"},
        {"mnuWppf", "&Wppf/Profit"},
        {"mnuLine", "&Line"},
        {"mnuAscii1", "the first value, as Y"},
        {"mnuAscii2", "the first 2 values, as XY"},
        {"mnuAscii3", "the first 3 values, as XYZ"},
        {"mnuY", "&Y - free ascii"},
        {"mnuXY", "&X, Y - free ascii"},
        {"mnuXYZ", "X, Y, &Z - free ascii"},
        {"mnumxp18", "&MXP18 (unix), binary"},
        {"mnuMacScience", "MAC Science (Win NT), binary"},
        {"mOpenCustom", "Custom"},
        {"mnuSave", "&Save as"},
        {"mnuSaveDbws", "&Dbws file"},
        {"mnuSaveGsasESD", "Gsas - CW &ESD"},
        {"mnuSaveGsasSTD", "&Gsas - CW STD"},
        {"mnuSaveLHPM", "LHPM file"},
        {"mnuSavePhilips", "&Philips UDF"},
        {"mnuSaveRiet", "&Riet7 file"},
        {"mnuSaveScintag", "Scintag"},
        {"mnuSaveSiemens", "&Siemens"},
        {"mnuSaveSietronics", "Sietronics - &CPI"},
        {"mnuSaveWppf1", "Wppf/Profit &1"},
        {"mnuSaveWppf2", "Wppf/Profit &2"},
        {"mnuSaveY", "&Y - ascii"},
        {"mnuSaveXY", "&X, Y - ascii"},
        {"mnuSaveXYZ", "X, Y, &Z - ascii"},
        {"mnuExportDplot", "a DPLOT file"},
        {"mnuSaveReportPad", "Save report pad"},
        {"mnuShellNotepad", "Shell to &Notepad"},
        {"mnuQuit", "&Quit"},
        {"mnuHeader", "Header"},
        {"mnuWithout", "I &don't have a header"},
        {"mnuIgnore", "&Ignore first: none"},
        {"mnuGraphic", "&Graphic "},
        {"mnuRefine", "&UnitCell"},
        {"mnuRietveld", "&Rietveld"},
        {"mnuTools", "&Tools"},
        {"mnuHstdmpold", "Read &HSTDMP from GSAS lst file"},
        {"mnu_reflist", "Read REFLIST from &GSAS/rfl file "},
        {"mnuCompute", "&Compute &d/angle"},
        {"mnuRemovechars", "Remove strange characters"},
        {"mnuTruncate", "Truncate data"},
        {"mnuSwap", "&Swap X, Y"},
        {"mnuReport", "Show &report "},
        {"mnuClearReport", "&Clear report"},
        {"mnuHelp", "&Help"},
        {"mnuAbout", "&About"},
        {"mnuContents", "&Contents - pdb file"},
        {"mnuWWW", "Author &WWW page"},
        {"mWWWCCp14", "CCP14 homepage"},
    };
    for (const auto& [name, caption] : items) {
        QAction* a = main->menuAction(name);
        // Stops at the first missing name, since the next line dereferences the action.
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->text().toStdString(), caption) << name;
    }
    // Every menu lists its items in the order above (menus before their items, separators left
    // out).
    QStringList inOrder, expected;
    // A std::function rather than auto, because the lambda calls itself through the captured name.
    // It records a menu before descending into it, which gives the order of the table.
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->isSeparator()) continue;
            inOrder << a->objectName();
            if (a->menu()) walk(a->menu()->actions());
        }
    };
    walk(main->menuBar()->actions());
    for (const auto& item : items)
        expected << item.first;
    EXPECT_EQ(inOrder, expected);
    // The flattened list cannot tell a top-level menu from an item nested in the one before it, so
    // the bar itself is compared too.
    QStringList bar;
    for (QAction* a : main->menuBar()->actions())
        bar << a->objectName();
    EXPECT_EQ(bar, (QStringList{"mnuFile", "mnuHeader", "mnuGraphic", "mnuRefine", "mnuRietveld",
                                "mnuTools", "mnuHelp"}));
    EXPECT_EQ(main->menuAction("mnuGraphic")->menu(), nullptr) << "a command, not a menu";
}

TEST_F(MainWindow, CustomSaysItIsNotAvailableAndChangesNothing) {
    const std::string before = w.pad();
    // A box without a prepared answer fails the test, so the one expected here gets its answer
    // first.
    w.messages.answer(MsgAnswer::Ok);
    trigger("mOpenCustom");
    EXPECT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.pad(), before);
}

TEST_F(MainWindow, QuitAsksAndOnlyOkEndsTheProgram) {
    w.messages.answer(MsgAnswer::Cancel);
    trigger("mnuQuit");
    EXPECT_EQ(quits, 0);
    // The menu command and closing the window both ask, and each box needs its own answer.
    w.messages.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(main->close()) << "Cancel keeps the window";
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(quits, 0);

    ASSERT_EQ(w.messages.shown.size(), 2u);
    for (const MessageRequest& box : w.messages.shown) {
        EXPECT_EQ(box.text, "Are you sure you want to quit ? ");
        EXPECT_EQ(box.defaultButton, 2);
    }

    w.messages.answer(MsgAnswer::Ok);
    trigger("mnuQuit");
    EXPECT_EQ(quits, 1);
    // The confirmed quit above only counted, so the window is still there to be closed and asks
    // once more. Each confirmed request adds one to the counter.
    w.messages.answer(MsgAnswer::Ok);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(quits, 2);
}

TEST_F(MainWindow, ClearReportLeavesOneLineInPadAndView) {
    trigger("mnuClearReport");
    EXPECT_EQ(w.pad(), "report deleted " + kStamp + "\r\n");
    EXPECT_EQ(view(), "report deleted " + kStamp + "\n");
    // Appending after the clear shows that the view still follows the pad and was not merely
    // emptied once.
    AppendToReportPad(w.ws, "next");
    EXPECT_EQ(view(), ViewOf(w.pad()));
}

TEST_F(MainWindow, SaveReportPad) {
    trigger("mnuClearReport");
    const std::string cleared = w.pad();
    // The separator and the heading are written before the file is chosen, so they stay in the pad
    // even when the dialog is cancelled.
    const std::string saving = cleared + kSeparatorLine + "\r\nSaving report\r\n";

    w.files.cancel();
    trigger("mnuSaveReportPad");
    EXPECT_EQ(w.pad(), saving);

    w.files.choose(program.file("pad.txt"));
    trigger("mnuSaveReportPad");
    const std::string saved = saving + kSeparatorLine + "\r\nSaving report\r\nThe file is " +
                              program.file("pad.txt") + "\r\n";
    EXPECT_EQ(w.pad(), saved);
    // The file already holds the line that names it, so that line reaches the pad before the pad
    // is written out. The file ends with one CR LF more than the pad.
    EXPECT_EQ(program.read("pad.txt"), saved + "\r\n");

    // The folder "missing" does not exist, so the file cannot be created; the path is reported
    // first and the error after it.
    w.files.choose(program.file("missing/pad.txt"));
    trigger("mnuSaveReportPad");
    EXPECT_NE(w.pad().find("The file is " + program.file("missing/pad.txt") +
                           "\r\nAn error has occured."),
              std::string::npos);
    EXPECT_EQ(view(), ViewOf(w.pad()));
}

TEST_F(MainWindow, OverflowWithASmallCapacityReplacesTheViewToo) {
    trigger("mnuClearReport");
    // The cleared pad has 36 characters and the dots with their line end add 202, giving 238,
    // which fits. The next line of 102 would make 340, so it overflows the 300.
    w.ws.pad.setCapacity(300);
    AppendToReportPad(w.ws, std::string(200, '.'));
    const std::string old = w.pad();
    const std::string line(100, 'k');
    AppendToReportPad(w.ws, line);
    const std::string expected = kStamp + "\r\n" + kReportPadOverflowNotice + line + "\r\n";
    EXPECT_EQ(w.pad(), expected);
    EXPECT_EQ(view(), ViewOf(expected));
    // The old text is kept in a backup in the program folder, again with one extra CR LF, while
    // the pad restarts with the stamp, the notice and the new line.
    EXPECT_EQ(program.read(kReportPadBackupName), old + "\r\n");
}

TEST_F(MainWindow, HelpWithThePageMissing) {
    trigger("mnuClearReport");
    // The temporary folder holds no help page, so the command ends in the pad's error text and
    // nothing is handed to the desktop.
    trigger("mnuContents");
    EXPECT_EQ(w.pad(),
              "report deleted " + kStamp + "\r\n" +
                  "reading the OVL2HLP.html file, it should be located in :" + program.path() +
                  "\r\nAn error has occured : no registered browser or ovl2hlp.html is "
                  "missing ?  \r\n" +
                  kSeparatorLine + "\r\n");
    EXPECT_TRUE(w.desktop.opened.empty());
}

TEST_F(MainWindow, CalculatorWorkedExamplesByTyping) {
    trigger("mnuCompute");
    EXPECT_TRUE(main->frameCompute()->isVisible());
    EXPECT_FALSE(main->txtraport()->isVisible()) << "the calculator hides the pad";
    EXPECT_FALSE(main->menuAction("mnuReport")->isChecked());

    // Bragg's law with the default wavelength: sin θ = 1.54178 / (2 · 3.5) = 0.22025, so θ is
    // 12.72397 and 2θ is 25.44794.
    Type(main->text1(), "3.5");
    EXPECT_EQ(main->text2()->text(), "25.44794");
    Type(main->text1(), "x");
    EXPECT_EQ(main->text2()->text(), "25.44794") << "3.5x is read as 3.5";

    main->combo()->setCurrentIndex(17);
    // Qt emits activated only when a user picks an entry, not for setCurrentIndex(), so the test
    // emits it itself.
    emit main->combo()->activated(17);
    EXPECT_EQ(main->txt()->text(), "0.7093");
    // Typing adds to what the field holds, so old text has to be cleared first.
    main->text2()->clear();
    // The same law the other way round: d = 0.7093 / (2 · sin 15°) = 1.37026.
    Type(main->text2(), "30");
    EXPECT_EQ(main->text1()->text(), "1.37026");
    // This direction treats a stray letter differently: "30x" empties the d field, whereas "3.5x"
    // above kept its result.
    Type(main->text2(), "x");
    EXPECT_EQ(main->text1()->text(), "");

    main->text1()->clear();
    Type(main->text1(), "3.5");
    main->txt()->clear();
    Type(main->txt(), "1.54178");
    // A typed wavelength selects "Other...", even when it equals the value of a listed entry.
    EXPECT_EQ(main->combo()->currentIndex(), 24);
    // With the earlier 0.7093 the angle would be about 11.63, so this value proves that typing a
    // wavelength recomputes it.
    EXPECT_EQ(main->text2()->text(), "25.44794") << "2θ belongs to the wavelength shown";

    // The calculator had unchecked this item, so triggering it checks it again and brings the pad
    // back.
    trigger("mnuReport");
    EXPECT_TRUE(main->txtraport()->isVisible());
}

TEST_F(MainWindow, RietveldOpensItsWindowAndWritesNothing) {
    const std::string before = w.pad();
    w.messages.answer(MsgAnswer::Ok);  // the window holds nothing yet, and says so
    trigger("mnuRietveld");
    EXPECT_TRUE(main->frmKestrinmain().isVisible());
    EXPECT_TRUE(main->frmKestrinmain().isLoaded());
    EXPECT_EQ(w.pad(), before);
}

TEST_F(MainWindow, AboutShowsItsTextsAndAnyClickClosesIt) {
    trigger("mnuAbout");
    About& about = main->about();
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(about.lblAbout(1)->text(), "version 0.1 december 2000");
    EXPECT_FALSE(about.lblAbout(2)->text().isEmpty());
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The event goes straight to a label, not to the window, and a press without a release is
    // enough.
    QApplication::sendEvent(about.lblAbout(2), &click);
    EXPECT_FALSE(about.isVisible());
    // Closing also unloads the window rather than only hiding it; the reference stays usable
    // because the object itself remains.
    EXPECT_FALSE(about.isLoaded());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(MainWindow, PadFillsTheResizedWindow) {
    main->resize(900, 700);
    // Lets pending resize and layout events run before the geometry is compared.
    QApplication::processEvents();
    EXPECT_EQ(main->txtraport()->geometry(), main->centralWidget()->rect());
}

TEST_F(MainWindow, SplashTimerClosesTheSplashOnItsFirstTick) {
    QWidget splash;
    splash.show();
    main->startSplashTimer(&splash);
    EXPECT_EQ(main->timerSplash().interval(), 2000);
    EXPECT_TRUE(main->timerSplash().isActive());
    // Restarting with an interval of 0 avoids a wait of two seconds. The loop below is bounded, so
    // a timer that never fires fails the test instead of hanging it.
    main->startSplashTimer(&splash, 0);
    for (int i = 0; i < 1000 && splash.isVisible(); ++i)
        QApplication::processEvents();
    EXPECT_FALSE(splash.isVisible());
    // The timer has to stop itself after the first tick, or it would go on firing for a closed
    // splash.
    EXPECT_FALSE(main->timerSplash().isActive());
}

TEST(Startup, ShowsTheSplashAndTheMainWindowTogether) {
    ScriptedWorld w;
    // Declared after the world, so the windows are destroyed before the world they were started
    // on.
    StartedWindows started = Main(w.ws);
    EXPECT_TRUE(started.splash->isVisible());
    EXPECT_TRUE(started.main->isVisible());
    EXPECT_TRUE(started.main->isEnabled());
    EXPECT_EQ(started.splash->lblCompanyProduct()->text(), "Orvel v3 beta 01\nX-rays tools");
    EXPECT_EQ(started.main->timerSplash().interval(), 2000);
    EXPECT_TRUE(started.main->timerSplash().isActive());
    EXPECT_EQ(w.pad().rfind("Orvel v3.beta loaded.", 0), 0u);
}

}  // namespace
}  // namespace orvel
