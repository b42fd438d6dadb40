// The start-up procedure: the splash window and the main window together; the main window's
// timer closes the splash after two seconds.
#pragma once

#include <memory>

namespace orvel {

struct Workspace;
class FrmSplash;
class Selvo3Main;

struct StartedWindows {
    std::unique_ptr<FrmSplash> splash;
    std::unique_ptr<Selvo3Main> main;
};

StartedWindows Main(Workspace& ws);

}  // namespace orvel
