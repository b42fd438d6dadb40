/*
 * Answers the program's requests for dialogs, busy pointers, event processing, time, clipboard and
 * desktop with Qt calls, turning strings into QString on the way in and back on the way out. The
 * message, input and file dialogs each run a nested event loop in exec() and give their result
 * once it ends. Numbering from 1, as the requests use for default buttons and filters, is turned
 * into indexes from 0 here. Some state outlasts a call: the file dialog's last folder, the busy
 * flag that keeps the cursor stack balanced, and the pump's last repaint time and quit flag.
 */
#include "platform/qt/QtPorts.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <vector>

#include "base/ReportPad.h"
#include "platform/qt/Latin1.h"

namespace orvel {

namespace {

// Bits of CommonDialog::flags, tested one by one with &, so a request can combine them.
constexpr long kPathMustExist = 2048;
constexpr long kFileMustExist = 4096;
constexpr long kOverwritePrompt = 2;

// A title that is present but empty is kept; the application's title stands in for an absent one
// only.
QString titleOrApplication(const std::optional<std::string>& title) {
    return title ? toQ(*title) : QString::fromLatin1(kApplicationTitle);
}

// Yields one part more than there are separators, so empty parts survive and positions stay
// meaningful: "a||b" gives "a", "", "b", and an empty text gives one empty part. The parts are
// views into the caller's text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// "http:", "mailto:", "file:" ...: a scheme of two or more letters, digits, "+", "-", ".".
bool hasUrlScheme(std::string_view text) {
    const std::size_t colon = text.find(':');
    // At least two characters must precede the colon, so a drive path such as "C:\x" (colon at 1)
    // is not taken for a URL.
    if (colon == std::string_view::npos || colon < 2) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && (i == 0 || !other)) return false;
    }
    return true;
}

}  // namespace

// Makes each line end a single '\n': "a\r\nb\rc" becomes "a\nb\nc", and a lone '\n' passes through
// unchanged. Every other byte becomes the Latin-1 character of the same value.
QString promptText(std::string_view text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += QLatin1Char('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += QLatin1Char(c);
        }
    }
    return out;
}

// ---- Message box -----------------------------------------------------------------------------

MsgAnswer QtMessageBox::show(const MessageRequest& request) {
    struct Choice {
        QMessageBox::StandardButton button;
        MsgAnswer answer;
    };
    std::vector<Choice> choices;
    // The answer for a box closed without a button. The Ok and YesNo sets replace it, as they have
    // no Cancel to report.
    MsgAnswer escape = MsgAnswer::Cancel;
    switch (request.buttons) {
        case MsgButtons::Ok:
            choices = {{QMessageBox::Ok, MsgAnswer::Ok}};
            escape = MsgAnswer::Ok;
            break;
        case MsgButtons::OkCancel:
            choices = {{QMessageBox::Ok, MsgAnswer::Ok}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
            break;
        case MsgButtons::YesNo:
            choices = {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}};
            escape = MsgAnswer::No;
            break;
        case MsgButtons::YesNoCancel:
            choices = {{QMessageBox::Yes, MsgAnswer::Yes},
                       {QMessageBox::No, MsgAnswer::No},
                       {QMessageBox::Cancel, MsgAnswer::Cancel}};
            break;
    }

    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(titleOrApplication(request.title));
    box.setTextFormat(Qt::PlainText);
    box.setText(promptText(request.text));
    // Runs parallel to choices: button i stands for choices[i], which is how the click is turned
    // into an answer below. The box owns the buttons.
    std::vector<QPushButton*> buttons;
    for (const Choice& c : choices) {
        buttons.push_back(box.addButton(c.button));
        if (c.answer == escape) box.setEscapeButton(buttons.back());
    }
    const int count = static_cast<int>(buttons.size());
    // The request counts buttons from 1; anything outside 1 to count picks the first. With three
    // buttons, 3 selects index 2, while 0 or 4 selects index 0.
    const int chosenDefault =
        request.defaultButton >= 1 && request.defaultButton <= count ? request.defaultButton : 1;
    box.setDefaultButton(buttons[static_cast<std::size_t>(chosenDefault - 1)]);

    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i]) return choices[i].answer;
    }
    return escape;
}

// ---- Input box -------------------------------------------------------------------------------

std::string QtInputBox::ask(const InputRequest& request) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(titleOrApplication(request.title));
    dialog.setLabelText(promptText(request.prompt));
    // The label is looked up after setLabelText has given the dialog one. Plain text keeps a
    // prompt containing something like "<b>" from being rendered as markup.
    if (auto* label = dialog.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(toQ(request.defaultAnswer));
    // Cancelling gives the same empty string as accepting an empty field, so callers cannot tell
    // the two apart.
    if (dialog.exec() != QDialog::Accepted) return std::string();
    return fromQ(dialog.textValue());
}

// ---- File dialog -----------------------------------------------------------------------------

QStringList toQtNameFilters(std::string_view filter) {
    QStringList result;
    const std::vector<std::string_view> parts = split(filter, '|');
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (std::string_view pattern : split(parts[i + 1], ';')) {
            pattern = trimBlanks(pattern);
            if (pattern.empty()) continue;
            // As a Qt wildcard "*.*" needs a dot in the name, so it is widened to "*" to show
            // files without an extension too.
            patterns << (pattern == "*.*" ? QStringLiteral("*") : toQ(pattern));
        }
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        QString entry = toQ(parts[i]);
        if (!entry.isEmpty() && !entry.endsWith(QLatin1Char(' '))) entry += QLatin1Char(' ');
        result << entry + QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

CommonFileDialog::CommonFileDialog(const CommonDialog& dialog, DialogAction action,
                                   const QString& startFolder, QWidget* parent)
    : QFileDialog(parent),
      filters_(toQtNameFilters(dialog.filter)),
      pathMustExist_((dialog.flags & kPathMustExist) != 0) {
    setOption(DontUseNativeDialog);
    setOption(HideNameFilterDetails);
    if (!dialog.dialogTitle.empty()) setWindowTitle(toQ(dialog.dialogTitle));
    const bool save = action == DialogAction::Save;
    setAcceptMode(save ? AcceptSave : AcceptOpen);
    // The must-exist flag counts for opening only; a save dialog has to accept a new name.
    setFileMode(!save && (dialog.flags & kFileMustExist) ? ExistingFile : AnyFile);
    // Qt asks before overwriting by default, so the option is set when the request does not carry
    // the prompt flag.
    setOption(DontConfirmOverwrite, (dialog.flags & kOverwritePrompt) == 0);
    // The file model matches name filters regardless of case unless told otherwise.
    setFilter(filter() & ~QDir::CaseSensitive);
    if (!filters_.isEmpty()) {
        setNameFilters(filters_);
        // filterIndex counts from 1: with three entries, 2 selects at(1), and 0 or 4 falls back to
        // the first.
        const bool inRange = dialog.filterIndex >= 1 && dialog.filterIndex <= filters_.size();
        selectNameFilter(filters_.at(inRange ? dialog.filterIndex - 1 : 0));
    }
    if (!dialog.fileName.empty()) {
        // A given file name decides both folder and selection, so startFolder matters only when
        // there is none.
        const QFileInfo file(pathToQ(dialog.fileName));
        setDirectory(file.absolutePath());
        selectFile(file.fileName());
    } else if (!startFolder.isEmpty()) {
        setDirectory(startFolder);
    }
}

// Returns the entry's number from 1, or 0 when nothing matches. Of entries with equal descriptions
// the first wins.
int CommonFileDialog::selectedFilterIndex() const {
    // Qt names the selected entry by the text it shows: the description, without the patterns.
    const QString selected = selectedNameFilter();
    for (qsizetype i = 0; i < filters_.size(); ++i) {
        const QString& entry = filters_.at(i);
        // Cutting at the last parenthesis keeps those inside a description: "Data (old) (*.dat)"
        // is compared as "Data (old)". The full entry is tried first in case Qt returns it with
        // its patterns.
        if (entry == selected ||
            entry.left(entry.lastIndexOf(QLatin1Char('('))).trimmed() == selected)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// Returning without calling the base class leaves the dialog open, so the user can correct the
// path. A directory skips the check and goes to QFileDialog's own handling.
void CommonFileDialog::accept() {
    const QStringList files = selectedFiles();
    if (pathMustExist_ && !files.isEmpty()) {
        const QFileInfo file(files.first());
        if (!file.isDir() && !file.absoluteDir().exists()) {
            QMessageBox::warning(this, windowTitle(),
                                 tr("%1\nThe path does not exist.\nCheck the path and try again.")
                                     .arg(QDir::toNativeSeparators(file.absolutePath())));
            return;
        }
    }
    QFileDialog::accept();
}

// Cancelling leaves both the request and the remembered folder untouched. On success the file name
// is written back with native separators, and the filter index only if an entry was recognised.
bool QtFileDialog::show(CommonDialog& dialog, DialogAction action) {
    CommonFileDialog qtDialog(dialog, action, lastFolder_, QApplication::activeWindow());
    if (qtDialog.exec() != QDialog::Accepted) return false;
    const QStringList files = qtDialog.selectedFiles();
    if (files.isEmpty()) return false;
    dialog.fileName = pathFromQ(QDir::toNativeSeparators(files.first()));
    if (const int index = qtDialog.selectedFilterIndex(); index > 0) dialog.filterIndex = index;
    lastFolder_ = QFileInfo(files.first()).absolutePath();
    return true;
}

// ---- Busy pointer ----------------------------------------------------------------------------

QtBusyPointer::~QtBusyPointer() {
    // Takes back an override still in force, unless the application object is already gone.
    if (busy_ && QGuiApplication::instance()) QGuiApplication::restoreOverrideCursor();
}

void QtBusyPointer::setBusy(bool hourglass) {
    // Qt stacks override cursors, so each push needs exactly one pop. Ignoring a repeated value
    // keeps at most one on the stack; calls do not nest, and one false ends any number of trues.
    if (hourglass == busy_) return;
    if (hourglass) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
    busy_ = hourglass;
}

// Sets the cursor of the main window alone, independently of busy_ and the override stack. An
// override from setBusy still shows on top of it.
void QtBusyPointer::setMainWindowBusy(bool hourglass) {
    if (!mainWindow_) return;
    if (hourglass)
        mainWindow_->setCursor(Qt::WaitCursor);
    else
        mainWindow_->unsetCursor();
}

// ---- Event pump ------------------------------------------------------------------------------

// The coarse monotonic clock: milliseconds at the kernel's tick, read without a system call in a
// few nanoseconds, so that the many calls of a per-point loop cost almost nothing between the
// repaints it lets through.
static qint64 CoarseMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    // For example 12 s and 345678901 ns give 12345 ms. The clock's starting point is arbitrary, so
    // only differences between readings mean anything.
    return static_cast<qint64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

QtEventPump::QtEventPump(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = CoarseMilliseconds;
    // The application must exist before the pump is built; otherwise neither the signal nor the
    // filter is attached and quit_ is never set by them.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { quit_ = true; });
        // A quit arrives as an event to the application while a command still runs; the
        // aboutToQuit signal only comes once the main loop has ended.
        app->installEventFilter(this);
    }
}

void QtEventPump::letRepaint() {
    const qint64 now = clock_();
    // pumped_ lets the first call through, when there is no earlier pump to measure from.
    if (pumped_ && now - lastPump_ < kRepaintIntervalMs) return;
    pumped_ = true;
    // Stored before events run, so a handler that calls letRepaint again within the interval
    // returns at once instead of pumping recursively.
    lastPump_ = now;
    // User input is held back, not lost: it stays queued until events are processed without this
    // restriction.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Not throttled, and user input is delivered as well, so handlers for clicks and keys can run
// inside the caller before this returns.
void QtEventPump::letAllEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool QtEventPump::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) quit_ = true;
    // The quit event is only noted; returning false lets the application handle it as usual.
    return false;
}

// ---- Clock and desktop -----------------------------------------------------------------------

DateTime QtClock::now() const {
    // Date and time come from one reading, so they cannot disagree when midnight passes between
    // the fields.
    const QDateTime t = QDateTime::currentDateTime();
    return DateTime{t.date().year(), t.date().month(),  t.date().day(),
                    t.time().hour(), t.time().minute(), t.time().second()};
}

std::string QtDesktop::clipboardText() {
    return fromQ(QGuiApplication::clipboard()->text());
}

void QtDesktop::setClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(toQ(text));
}

bool QtDesktop::openDocument(const std::string& pathOrUrl) {
    if (pathOrUrl.empty()) return false;
    const QFileInfo file(pathToQ(pathOrUrl));
    // An existing file wins over a URL reading: a file named "notes:1" opens as a file, and the
    // text is tried as a URL only if no such file exists. Everything else goes out as a local file
    // with an absolute path, even when it is missing.
    if (!file.exists() && hasUrlScheme(pathOrUrl)) {
        return QDesktopServices::openUrl(QUrl(toQ(pathOrUrl), QUrl::TolerantMode));
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

void QtDesktop::beep() {
    QApplication::beep();
}

// Joins the caller's process and window probe ports to this object's own members.
Ports QtPorts::ports(ProcessPort& processes, WindowProbePort& windowProbe) {
    return Ports{messages, input, files, busy, events, clock, desktop, processes, windowProbe};
}

}  // namespace orvel
