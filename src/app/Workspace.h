// What lives for the whole run: the application frame's context (ports, report pad, file
// dialog, chosen names, notice marks) and each subsystem's own state. Windows and commands get
// what they need by reference; tests build a fresh one with scripted ports.
#pragma once

#include "base/Context.h"
#include "cell/CellForm.h"
#include "graph/GraphCurves.h"
#include "pattern/PatternStore.h"

namespace orvel {

struct Workspace : Context {
    explicit Workspace(Ports p) : Context(p) {}

    PatternSession pattern;
    GraphSession graph;
    CellSession cell;
};

}  // namespace orvel
