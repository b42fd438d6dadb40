// WPPF/Profit step scans: a title line, a line of header numbers, then the counts in fixed
// fields without separators (ten integers a line, or eight counts with a decimal point).
#pragma once

namespace orvel {

struct Workspace;

void mnuWppf_Click(Workspace& ws);       // Open > "&Wppf/Profit"
void mnuSaveWppf1_Click(Workspace& ws);  // Save as > "Wppf/Profit &1"
void mnuSaveWppf2_Click(Workspace& ws);  // Save as > "Wppf/Profit &2"

}  // namespace orvel
