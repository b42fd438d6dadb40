/*
 * Runs the Qt ports against real Qt widgets. A test of a blocking port call first arms
 * whenModal(), then makes the call; the dialog's event loop runs the armed code, which copies out
 * what is shown and answers, and the call returns for the checks. Strings cross the edge as
 * Latin-1 bytes for text and as file system bytes for paths. The busy pointer, event pump and
 * clipboard are checked directly, without a dialog.
 */
#include "platform/qt/QtPorts.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/qt/Latin1.h"

namespace orvel {
namespace {

// Runs act on the modal dialog once it is up (the dialog's own loop delivers the timer).
void whenModal(std::function<void(QWidget*)> act) {
    // The timer lives on the heap because this function returns before the dialog is opened. It
    // deletes itself after the first hit, so each call serves one dialog.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // Stopped before act(), which would otherwise be called again if it let events run.
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start();
}

// The event goes straight to the widget, so the test does not depend on where the keyboard focus
// is.
void pressEscape(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// ---- Latin-1 edge ----------------------------------------------------------------------------

TEST(Latin1, EveryByteRoundTripsAndPathsKeepFileSystemBytes) {
    // A byte of 0 is among them, so the conversion may not stop at the first NUL.
    std::string all;
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    EXPECT_EQ(toQ(all).size(), 256);
    EXPECT_EQ(fromQ(toQ(all)), all);
    EXPECT_EQ(toQ("caf\xE9"), QString::fromUtf8("caf\xC3\xA9"));

    // A name chosen in a dialog must open with the byte-path calls of the core.
    const QString name = QString::fromUtf8("/tmp/caf\xC3\xA9.txt");
    // Text turns the accented e into the one byte E9, but a path keeps the two bytes C3 A9 with
    // which the file is named on disk.
    EXPECT_EQ(pathFromQ(name), "/tmp/caf\xC3\xA9.txt");
    EXPECT_EQ(pathToQ(pathFromQ(name)), name);
}

// ---- Message box -----------------------------------------------------------------------------

enum class Act { Escape, CloseBox, Click };

// One box: the first three fields are the request, the next two what the box must show, then how
// it is dismissed and the answer that follows. clicked counts for Act::Click alone and is NoButton
// otherwise.
struct MessageCase {
    MsgButtons buttons;
    int defaultButton;
    std::optional<std::string> title;
    QMessageBox::StandardButtons shownButtons;
    QMessageBox::StandardButton shownDefault;
    Act act;
    QMessageBox::StandardButton clicked;  // for Act::Click
    MsgAnswer answer;
};

class MessageBoxShown : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageBoxShown, ButtonsDefaultTitleAndAnswer) {
    const MessageCase& c = GetParam();
    QString title, text;
    QMessageBox::StandardButtons buttons;
    bool defaultRight = false, noIcon = false;
    // The box is looked at while show() is still waiting, and everything checked later is copied
    // out here. Capturing locals by reference works because show() blocks while this runs.
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        defaultRight = box->defaultButton() == box->button(c.shownDefault);
        noIcon = box->icon() == QMessageBox::NoIcon;
        if (c.act == Act::Escape) pressEscape(box);
        if (c.act == Act::CloseBox) box->close();
        if (c.act == Act::Click) box->button(c.clicked)->click();
    });
    QtMessageBox port;
    const MsgAnswer answer =
        port.show({"first line\r\nsecond line", c.title, c.buttons, c.defaultButton});
    EXPECT_EQ(answer, c.answer);
    // A missing title becomes Orvel3, while an empty one stays empty, as the case with "" shows.
    EXPECT_EQ(title.toStdString(), c.title.value_or("Orvel3"));
    EXPECT_EQ(text, QStringLiteral("first line\nsecond line"));
    EXPECT_EQ(buttons, c.shownButtons);
    EXPECT_TRUE(defaultRight);
    EXPECT_TRUE(noIcon);
}

using SB = QMessageBox;
// Button positions count from 1, and 7, beyond the two buttons, falls back to the first. Escape
// gives Cancel where there is one, No for Yes/No and Ok for a lone Ok; closing the box gives the
// same where it is tried.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxShown,
    ::testing::Values(
        MessageCase{MsgButtons::Ok, 1, std::nullopt, SB::Ok, SB::Ok, Act::Escape, SB::NoButton,
                    MsgAnswer::Ok},
        MessageCase{MsgButtons::OkCancel, 2, "Orvel v3.beta - UnitCell", SB::Ok | SB::Cancel,
                    SB::Cancel, Act::Escape, SB::NoButton, MsgAnswer::Cancel},
        MessageCase{MsgButtons::OkCancel, 7, std::nullopt, SB::Ok | SB::Cancel, SB::Ok, Act::Click,
                    SB::Ok, MsgAnswer::Ok},
        MessageCase{MsgButtons::YesNo, 2, std::nullopt, SB::Yes | SB::No, SB::No, Act::Escape,
                    SB::NoButton, MsgAnswer::No},
        MessageCase{MsgButtons::YesNo, 1, std::nullopt, SB::Yes | SB::No, SB::Yes, Act::CloseBox,
                    SB::NoButton, MsgAnswer::No},
        MessageCase{MsgButtons::YesNoCancel, 1, std::nullopt, SB::Yes | SB::No | SB::Cancel,
                    SB::Yes, Act::Escape, SB::NoButton, MsgAnswer::Cancel},
        MessageCase{MsgButtons::YesNoCancel, 3, "", SB::Yes | SB::No | SB::Cancel, SB::Cancel,
                    Act::CloseBox, SB::NoButton, MsgAnswer::Cancel},
        MessageCase{MsgButtons::YesNoCancel, 2, std::nullopt, SB::Yes | SB::No | SB::Cancel, SB::No,
                    Act::Click, SB::No, MsgAnswer::No}));

TEST(QtMessageBox, TextIsShownAsPlainText) {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        format = box->textFormat();
        box->close();
    });
    QtMessageBox port;
    // A lone CR becomes LF just as CR LF does, and the final line end stays. The tags must come
    // through as typed characters, which PlainText ensures.
    port.show({"<b>2theta</b> < 5\rend\n", std::nullopt, MsgButtons::Ok, 1});
    EXPECT_EQ(text, QStringLiteral("<b>2theta</b> < 5\nend\n"));
    EXPECT_EQ(format, Qt::PlainText);
}

// ---- Input box -------------------------------------------------------------------------------

TEST(QtInputBox, OkGivesTheTextAndCancelGivesEmpty) {
    struct Case {
        bool accept;
        QString typed;
        std::string answer;
    };
    // A null typed leaves the default in place, so accepting it answers 0.5. The cancelled cases
    // show that typed text is dropped: 9 still gives an empty answer.
    for (const Case& c : {Case{true, QString(), "0.5"}, Case{true, toQ("12 caf\xE9"), "12 caf\xE9"},
                          Case{false, QString(), ""}, Case{false, QStringLiteral("9"), ""}}) {
        QString title, label, shownDefault;
        whenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            label = dialog->labelText();
            shownDefault = dialog->textValue();
            if (!c.typed.isNull()) dialog->setTextValue(c.typed);
            if (c.accept) {
                dialog->accept();
            } else {
                pressEscape(dialog);
            }
        });
        QtInputBox port;
        EXPECT_EQ(port.ask({"Step width\r\nin degrees", std::nullopt, "0.5"}), c.answer);
        EXPECT_EQ(title, QStringLiteral("Orvel3"));
        EXPECT_EQ(label, QStringLiteral("Step width\nin degrees"));
        EXPECT_EQ(shownDefault, QStringLiteral("0.5"));
    }
}

// ---- File dialog -----------------------------------------------------------------------------

constexpr const char* kOpenList =
    "text file (*.txt) |*.txt|data file (*.dat) |*.dat|GSAS lst file (*.lst) |*.lst|show all "
    "(*.*) |*.*";
// Filter numbers count from 1, so show all is 3 in this list and 4 in kOpenList.
constexpr const char* kSaveList =
    "text file (*.txt) |*.txt|data file (*.dat) |*.dat|show all (*.*) |*.*";

TEST(ToQtNameFilters, PairsBecomeQtEntries) {
    struct Case {
        std::string filter;
        QStringList expected;
    };
    // Qt takes the patterns from the last brackets of an entry, so they are appended even where
    // the description already names them. *.* becomes *, as Qt would otherwise want a dot in the
    // name; an empty pattern also becomes *, and a description without a partner is dropped.
    const Case cases[] = {
        {kOpenList,
         {"text file (*.txt) (*.txt)", "data file (*.dat) (*.dat)", "GSAS lst file (*.lst) (*.lst)",
          "show all (*.*) (*)"}},
        {kSaveList,
         {"text file (*.txt) (*.txt)", "data file (*.dat) (*.dat)", "show all (*.*) (*)"}},
        {"All|*.*", {"All (*)"}},
        {"Data|*.dat; *.xy ;*.*", {"Data (*.dat *.xy *)"}},
        {"Empty|", {"Empty (*)"}},
        {"One|*.a|Dangling", {"One (*.a)"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toQtNameFilters(c.filter), c.expected) << c.filter;
}

// A folder with files of every kind the lists name, in both cases.
class FileDialogFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"a.txt", "B.TXT", "c.dat", "D.Dat", "noext"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    std::string path(const char* name) const {
        return pathFromQ(dir.filePath(QString::fromLatin1(name)));
    }
    QTemporaryDir dir;
};

// The names the dialog lists in its folder under the filter selected now.
QSet<QString> listed(QFileDialog& dialog) {
    // The model applies a new filter on a zero timer of its own: give it a few turns.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    // The model is a child of Qt's own dialog; a native one would give none, and the empty set
    // then fails the comparison.
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model) return {};
    const QModelIndex root = model->index(dialog.directory().absolutePath());
    QSet<QString> names;
    for (int r = 0; r < model->rowCount(root); ++r) {
        const QModelIndex i = model->index(r, 0, root);
        if (!model->isDir(i)) names << model->fileName(i);
    }
    return names;
}

TEST_F(FileDialogFolder, ExtensionsMatchRegardlessOfCaseAndShowAllShowsEveryFile) {
    CommonDialog settings{kOpenList, 1, path("a.txt"), 6148, "Orvel v3.beta - Input file"};
    CommonFileDialog dialog(settings, DialogAction::Open, QString());
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    QEventLoop loop;
    // The model reads folders in the background, so the test waits for directoryLoaded; connecting
    // before show() makes sure that the signal is not missed.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // guards against a hang only
    dialog.show();
    loop.exec();

    EXPECT_EQ(dialog.directory().absolutePath(), dir.path());
    EXPECT_EQ(listed(dialog), (QSet<QString>{"a.txt", "B.TXT"}));
    const QStringList filters = toQtNameFilters(kOpenList);
    dialog.selectNameFilter(filters[1]);
    EXPECT_EQ(listed(dialog), (QSet<QString>{"c.dat", "D.Dat"}));
    dialog.selectNameFilter(filters[3]);
    EXPECT_EQ(listed(dialog), (QSet<QString>{"a.txt", "B.TXT", "c.dat", "D.Dat", "noext"}));
    // Entry 3 counted from 0 is filter 4 in the settings' count from 1.
    EXPECT_EQ(dialog.selectedFilterIndex(), 4);
}

TEST(CommonFileDialog, FlagsChooseTheModeAndTheOverwriteQuestion) {
    struct Case {
        long flags;
        DialogAction action;
        QFileDialog::FileMode mode;
        QFileDialog::AcceptMode accept;
        bool asksBeforeOverwrite;
    };
    // Adding 4100 to 2048 makes opening insist on an existing file, and adding 7 makes saving ask
    // before it overwrites; 2048 alone does neither.
    const Case cases[] = {
        {6148, DialogAction::Open, QFileDialog::ExistingFile, QFileDialog::AcceptOpen, false},
        {2048, DialogAction::Open, QFileDialog::AnyFile, QFileDialog::AcceptOpen, false},
        {2055, DialogAction::Save, QFileDialog::AnyFile, QFileDialog::AcceptSave, true},
        {2048, DialogAction::Save, QFileDialog::AnyFile, QFileDialog::AcceptSave, false},
    };
    for (const Case& c : cases) {
        CommonFileDialog dialog({kSaveList, 3, "", c.flags, "t"}, c.action, QString());
        EXPECT_EQ(dialog.fileMode(), c.mode) << c.flags;
        EXPECT_EQ(dialog.acceptMode(), c.accept) << c.flags;
        EXPECT_EQ(!dialog.testOption(QFileDialog::DontConfirmOverwrite), c.asksBeforeOverwrite)
            << c.flags;
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog.selectedFilterIndex(), 3);
    }
}

TEST_F(FileDialogFolder, PathMustExistRefusesAMissingFolder) {
    CommonFileDialog dialog({kSaveList, 3, path("out.txt"), 2055, "Orvel v3.beta - Output file"},
                            DialogAction::Save, QString());
    dialog.show();
    QString warning;
    // Armed before accept(), since the warning is modal and accept() does not return until it is
    // closed.
    whenModal([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            warning = box->text();
            box->close();
        }
    });
    dialog.selectFile(QStringLiteral("missing/out.txt"));
    dialog.accept();
    EXPECT_TRUE(warning.contains(QStringLiteral("does not exist"))) << warning.toStdString();
    // A refused path leaves the dialog open and not accepted, so another name can be tried in the
    // same dialog.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // new.txt does not exist yet, so no overwrite question comes up to block this accept().
    dialog.selectFile(QStringLiteral("new.txt"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedFiles().value(0), dir.filePath(QStringLiteral("new.txt")));
}

TEST_F(FileDialogFolder, ChoiceIsKeptAndCancelChangesNothing) {
    QtFileDialog port;
    // Starts on filter 4 so that the 2 found afterwards can only come from the choice made in the
    // dialog.
    CommonDialog settings{kOpenList, 4, path("a.txt"), 6148, "Orvel v3.beta - Input file"};
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<CommonFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Orvel v3.beta - Input file"));
        dialog->selectNameFilter(toQtNameFilters(kOpenList)[1]);
        dialog->selectFile(QStringLiteral("D.Dat"));
        dialog->accept();
    });
    ASSERT_TRUE(port.show(settings, DialogAction::Open));
    EXPECT_EQ(settings.fileName, path("D.Dat"));
    EXPECT_EQ(settings.filterIndex, 2);

    // The next use starts at that file; Cancel leaves every property as it was.
    QString startFolder;
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        startFolder = dialog->directory().absolutePath();
        pressEscape(dialog);
    });
    // A copy, since show() gets settings by reference and writes a choice back into it.
    const CommonDialog before = settings;
    EXPECT_FALSE(port.show(settings, DialogAction::Open));
    EXPECT_EQ(startFolder, dir.path());
    EXPECT_EQ(settings.fileName, before.fileName);
    EXPECT_EQ(settings.filterIndex, before.filterIndex);
}

// ---- Busy pointer ----------------------------------------------------------------------------

TEST(QtBusyPointer, IsAStateNotAStack) {
    QtBusyPointer pointer;
    pointer.setBusy(true);
    // Qt stacks override cursors, so two pushes would need two pops. One setBusy(false) must be
    // enough here.
    pointer.setBusy(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_TRUE(pointer.busy());
    pointer.setBusy(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(pointer.busy());
    pointer.setBusy(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(QtBusyPointer, MainWindowPointerLeavesOtherWindowsAlone) {
    QtBusyPointer pointer;
    pointer.setMainWindowBusy(true);  // no main window yet: nothing happens
    QWidget main;
    pointer.setMainWindow(&main);
    // Here the cursor is set on the window itself rather than as the application's override, which
    // would cover dialogs as well.
    pointer.setMainWindowBusy(true);
    EXPECT_EQ(main.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "a dialog keeps the arrow";
    pointer.setMainWindowBusy(false);
    EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
}

// ---- Event pump ------------------------------------------------------------------------------

TEST(QtEventPump, RepaintIsThrottledAndAllEventsIsNot) {
    // The pump reads this clock through the lambda, so moving now replaces real waiting.
    qint64 now = 1000;
    QtEventPump pump([&] { return now; });
    int ran = 0;
    auto post = [&] { QTimer::singleShot(0, [&] { ++ran; }); };

    post();
    pump.letRepaint();
    EXPECT_EQ(ran, 1);
    post();
    now += QtEventPump::kRepaintIntervalMs - 1;
    pump.letRepaint();  // too soon: returns at once
    EXPECT_EQ(ran, 1);
    // Exactly kRepaintIntervalMs after the last run counts as late enough, and the event left
    // waiting is delivered.
    now += 1;
    pump.letRepaint();
    EXPECT_EQ(ran, 2);
    post();
    // The clock has not moved since, so letRepaint() would do nothing here.
    pump.letAllEvents();
    EXPECT_EQ(ran, 3);
}

// Stops the application's quit event before it ends anything (filters run newest first).
class SwallowQuit : public QObject {
  protected:
    // Returning true ends the delivery of the event: older filters and the application do not get
    // it.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Quit; }
};

TEST(QtEventPump, QuitIsSeenWhileACommandRuns) {
    SwallowQuit swallow;
    qApp->installEventFilter(&swallow);
    // Created after the filter is installed, so that the pump sees Quit first; in the other order
    // swallow would hide it.
    QtEventPump pump;
    EXPECT_FALSE(pump.quitRequested());
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    EXPECT_TRUE(pump.quitRequested());
    qApp->removeEventFilter(&swallow);

    QtEventPump other;
    other.requestQuit();
    EXPECT_TRUE(other.quitRequested());
}

// ---- Desktop ---------------------------------------------------------------------------------

TEST(QtDesktop, ClipboardKeepsLatin1Bytes) {
    QtDesktop desktop;
    // Bytes B0 and E9 are one character each in Latin-1, and CR LF must come back unchanged, not
    // as a bare LF.
    desktop.setClipboardText("2\xB0 caf\xE9\r\n");
    EXPECT_EQ(desktop.clipboardText(), "2\xB0 caf\xE9\r\n");
}

}  // namespace
}  // namespace orvel
