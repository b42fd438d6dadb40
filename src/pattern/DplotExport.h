// File > Save as > "a DPLOT file": the pattern as one curve of the DPLOT plotting program.
#pragma once

namespace orvel {

struct Workspace;

void mnuExportDplot_Click(Workspace& ws);

}  // namespace orvel
