// A refusal of a refinement command as a row of a test table: what changes in the unit-cell
// window, and the line that then ends the report.
#pragma once

#include <functional>

#include "cell/CellForm.h"

namespace orvel::test {

struct RefusalCase {
    const char* what;
    std::function<void(CellForm&)> change;
    const char* line;  // the report's last line; nullptr where the case says otherwise
};

inline void UntickAll(CellForm& form) {
    for (CheckBox& box : form.chkRefine)
        box.value = false;
}

}  // namespace orvel::test
