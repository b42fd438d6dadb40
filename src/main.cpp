/*
 * Starts the Qt application, builds the workspace on the Qt and system ports, has orvel::Main
 * create the windows and then runs the event loop, whose exit code the process returns.
 */
#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include "app/Workspace.h"
#include "app/ui/FrmSplash.h"
#include "app/ui/Selvo3Main.h"
#include "app/ui/Startup.h"
#include "platform/posix/PosixProcess.h"
#include "platform/qt/Latin1.h"
#include "platform/qt/QtPorts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvel3"));
    // Only the quit question ends the program, not the last window that closes.
    QApplication::setQuitOnLastWindowClosed(false);

    orvel::QtPorts qtPorts;
    orvel::Workspace ws(qtPorts.ports(orvel::SystemProcesses(), orvel::SystemWindowProbe()));
    ws.programFolder = orvel::pathFromQ(QCoreApplication::applicationDirPath());
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // mkpath also succeeds for a folder that exists; without one, userDataFolder keeps its initial
    // value.
    if (!userData.isEmpty() && QDir().mkpath(userData))
        ws.userDataFolder = orvel::pathFromQ(userData);

    orvel::StartedWindows windows = orvel::Main(ws);
    qtPorts.busy.setMainWindow(windows.main.get());
    // exit(0) makes app.exec() return 0. qtPorts is captured by reference and lives until main
    // returns.
    windows.main->setQuitProgram([&qtPorts] {
        qtPorts.events.requestQuit();
        QCoreApplication::exit(0);
    });
    return app.exec();
}
