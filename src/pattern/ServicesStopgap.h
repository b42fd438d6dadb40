// Stand-in for the shared file dialog and busy pointer until app/Services.h is in the tree.
#pragma once

namespace orvel {
struct Workspace;
namespace stopgap {
bool ChooseFile(Workspace& ws, int mode);
void SetBusyCursor(Workspace& ws, bool busy);
}  // namespace stopgap
}  // namespace orvel
