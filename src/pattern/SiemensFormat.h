// Siemens ASCII files: keyword header lines ("_KEY=value", comments beginning with ";"), the
// line "_COUNTS", then the counts.
#pragma once

namespace orvel {

struct Workspace;

void mnuSiemens_Click(Workspace& ws);      // Open > "&Siemens, ascii"
void mnuSaveSiemens_Click(Workspace& ws);  // Save as > "&Siemens"

}  // namespace orvel
