// The cell refinement's state that lives as long as the unit-cell window's: the notice marks of
// the refinement commands. Closing the window starts a fresh one.
#pragma once

namespace orvel {

struct RefineSession {
    bool lsqWeightNoticeShown = false;  // the least-squares command's weight notice was shown
};

}  // namespace orvel
