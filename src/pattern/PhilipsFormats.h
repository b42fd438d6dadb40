// Files of the Philips diffractometer software: the PC-UDF text format (keyword header, counts
// separated by commas) and the RD/SD binary scan files (read only).
#pragma once

namespace orvel {

struct Workspace;

void mnuPhilips_Click(Workspace& ws);        // Open > "&Philips PC-UDF"
void mnuPhilipsBinary_Click(Workspace& ws);  // Open > "Philips RD/SD, binary"
void mnuSavePhilips_Click(Workspace& ws);    // Save as > "&Philips UDF"

}  // namespace orvel
