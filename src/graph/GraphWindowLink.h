// What the other windows see of the graph window; the graph window implements it.
#pragma once

namespace orvel {

class GraphWindowLink {
  public:
    virtual ~GraphWindowLink() = default;
    // Shows the graph window, loading it first when it is not loaded (the load takes the store
    // as it is, without the check of the main window's "&Graphic "); a loaded window is only
    // brought forward.
    virtual void showGraphWindow() = 0;
    // Redraws the graph window's chart from its curve table and the simulated-peak table.
    virtual void mnuGraphRefresh_Click() = 0;
};

}  // namespace orvel
