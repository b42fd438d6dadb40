// The cell refinement's state that lives beside the unit-cell window: the once-per-window notice
// marks of the refinement commands. The window's load step starts a fresh one.
#pragma once

namespace orvel {

struct RefineSession {
    bool lsqWeightNoticeShown = false;  // the least-squares command's weight notice was shown
};

}  // namespace orvel
