// The Sietronics CPI format: a title, the 2θ range one number per line, header lines up to
// "SCANDATA", then one count per line.
#pragma once

namespace orvel {

struct Workspace;

void mnuOpenSietronics_Click(Workspace& ws);  // Open > "Sietronics - CPI"
void mnuSaveSietronics_Click(Workspace& ws);  // Save as > "Sietronics - &CPI"

}  // namespace orvel
