// The ports on Qt: message and input boxes, the common file dialog, the busy pointer, the event
// pump, the clock and the desktop services. Build them after the QApplication.
#pragma once

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <ctime>

#include <functional>
#include <string>
#include <string_view>

#include "platform/Ports.h"

namespace orvel {

// A prompt's text for a widget: CR LF (and a lone CR or LF) becomes a line break.
QString promptText(std::string_view text);

class QtMessageBox : public MessageBoxPort {
  public:
    MsgAnswer show(const MessageRequest& request) override;
};

class QtInputBox : public InputBoxPort {
  public:
    std::string ask(const InputRequest& request) override;
};

// The dialog's filter list ("description|pattern|description|pattern...") in Qt's form, one
// "description (patterns)" entry per pair. "*.*" means every file; patterns separated by ";" are
// all kept. A description left without a pattern is dropped.
QStringList toQtNameFilters(std::string_view filter);

// The Qt dialog set up from the dialog's properties: open or save, the filter list and the entry
// shown first, the file must exist (4096), the path must exist (2048), the question before an
// existing file is overwritten (2), starting in the folder of the file name. Extensions match
// regardless of case.
class CommonFileDialog : public QFileDialog {
    Q_OBJECT
  public:
    CommonFileDialog(const CommonDialog& dialog, DialogAction action, const QString& startFolder,
                     QWidget* parent = nullptr);
    // The 1-based entry of the filter list selected now.
    int selectedFilterIndex() const;

    void accept() override;

  private:
    QStringList filters_;
    bool pathMustExist_ = false;
};

class QtFileDialog : public FileDialogPort {
  public:
    bool show(CommonDialog& dialog, DialogAction action) override;

  private:
    QString lastFolder_;  // where a dialog without a file name starts
};

// A state, not a stack: the override cursor is set once and restored once. The main window's
// own pointer is that window's cursor.
class QtBusyPointer : public BusyPointerPort {
  public:
    ~QtBusyPointer() override;
    void setBusy(bool hourglass) override;
    bool busy() const override { return busy_; }
    void setMainWindowBusy(bool hourglass) override;
    void setMainWindow(QWidget* window) { mainWindow_ = window; }

  private:
    bool busy_ = false;
    QPointer<QWidget> mainWindow_;
};

class QtEventPump : public QObject, public EventPumpPort {
    Q_OBJECT
  public:
    // Milliseconds on a steady clock; the default is the coarse monotonic clock.
    using Clock = std::function<qint64()>;
    static constexpr qint64 kRepaintIntervalMs = 25;

    explicit QtEventPump(Clock clock = {});

    void letRepaint() override;
    void letAllEvents() override;
    bool quitRequested() const override { return quit_; }
    void requestQuit() { quit_ = true; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Clock clock_;
    bool pumped_ = false;
    qint64 lastPump_ = 0;
    bool quit_ = false;
};

class QtClock : public ClockPort {
  public:
    DateTime now() const override;
};

class QtDesktop : public DesktopPort {
  public:
    std::string clipboardText() override;
    void setClipboardText(const std::string& text) override;
    bool openDocument(const std::string& pathOrUrl) override;
    void beep() override;
};

// Every Qt port, owned together; ports() hands them to a workspace with the given processes and
// window probe.
class QtPorts {
  public:
    Ports ports(ProcessPort& processes, WindowProbePort& windowProbe);

    QtMessageBox messages;
    QtInputBox input;
    QtFileDialog files;
    QtBusyPointer busy;
    QtEventPump events;
    QtClock clock;
    QtDesktop desktop;
};

}  // namespace orvel
