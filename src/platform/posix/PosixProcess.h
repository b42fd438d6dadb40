// The operating system's processes (POSIX), and the window probe of a desktop on which programs
// have no console windows of their own (it finds none).
#pragma once

#include "platform/Ports.h"

namespace orvel {

ProcessPort& SystemProcesses();
WindowProbePort& SystemWindowProbe();

}  // namespace orvel
