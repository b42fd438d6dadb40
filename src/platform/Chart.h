// The chart port: the scientific chart of the graph window and of the Rietveld plot. Curves
// ("subsets") of one common point count with labels and colours, their data handed over in
// blocks, axis captions and ranges, an optional lower panel, text markers at data coordinates,
// a point cursor for picking, the chart's notifications and its own dialogs. Qt-free;
// src/platform/qt implements it on QCustomPlot, tests/support records what is sent to it.
//
// Settings take effect at the next redraw(); the window that owns the chart sends everything it
// wants shown and then asks for one redraw.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace orvel {

struct ChartRgb {
    unsigned char red = 0, green = 0, blue = 0;
    friend bool operator==(const ChartRgb&, const ChartRgb&) = default;
};

// X, the left and right Y axes of the upper panel, and the Y axis of the lower panel.
enum class ChartAxis { X, LeftY, RightY, LowerY };

// How a curve is drawn; points use the size of the point-size code.
enum class CurveStyle { Line, Points, LineAndPoints };

// What a marker draws at its point besides its text.
//   Pointer:    a small triangle pointing down at the point, the text above it;
//   Cross:      a small upright cross on the point, the text above it;
//   TickTop:    the upper end of a vertical tick whose lower end is the next marker, when that
//               one is a TickBottom; nothing else;
//   TickBottom: the lower end of such a tick, the text below it.
enum class MarkerSymbol { Pointer, Cross, TickTop, TickBottom };

// None: the mouse only clicks. PointPicking: a cursor follows the mouse from data point to data
// point of the active curve, and cursorPointIndex() names the point it stands on.
enum class ChartCursor { None, PointPicking };

struct ChartMarker {
    double x = 0.0, y = 0.0;  // data coordinates of the upper panel (X and left Y)
    std::string text;         // empty: no text
    MarkerSymbol symbol = MarkerSymbol::Pointer;
    ChartRgb color;
};

class ChartPort {
  public:
    virtual ~ChartPort() = default;

    // ---- Curves ------------------------------------------------------------------------------
    // The chart holds subsetCount curves of pointsPerSubset points each. Labels, colours, styles
    // and axes belong to positions 0, 1, ... and may be set for positions beyond the count.
    virtual void setSubsetCount(int count) = 0;
    virtual int subsetCount() const = 0;
    virtual void setPointsPerSubset(int points) = 0;
    virtual int pointsPerSubset() const = 0;
    virtual void setSubsetLabel(int subset, const std::string& label) = 0;
    virtual void setSubsetColor(int subset, ChartRgb color) = 0;
    virtual void setSubsetStyle(int subset, CurveStyle style) = 0;  // Line unless set
    // LeftY unless set; RightY draws the curve against the upper panel's right axis, LowerY in
    // the lower panel.
    virtual void setSubsetAxis(int subset, ChartAxis axis) = 0;
    // Block transfers: count values, curve s in elements s·points .. s·points + points − 1. True
    // when the chart took them; false (the chart keeps what it had) when count is not
    // subsetCount × pointsPerSubset or the values cannot be held.
    virtual bool setYData(const float* values, std::size_t count) = 0;
    virtual bool setXData(const float* values, std::size_t count) = 0;
    // The curve whose legend entry is marked as the active one; a position beyond the curves
    // shown is ignored.
    virtual void setActiveSubset(int subset) = 0;

    // ---- Axes --------------------------------------------------------------------------------
    virtual void setAxisLabel(ChartAxis axis, const std::string& caption) = 0;
    // A manual range; the range follows the axis's curves again after setAxisAutoRange. An
    // automatic range is taken from the curves alone: markers never widen it.
    virtual void setAxisRange(ChartAxis axis, double min, double max) = 0;
    virtual void setAxisAutoRange(ChartAxis axis) = 0;
    // The share of the plot's height that the lower panel takes (0: no lower panel). The lower
    // panel shares the X range of the upper one.
    virtual void setLowerPanelShare(double share) = 0;

    // ---- Markers -----------------------------------------------------------------------------
    // Markers are numbered from 1; clearMarkers() removes them all. Index 0 and below are
    // ignored. A marker outside the plotted ranges is not seen.
    virtual void clearMarkers() = 0;
    virtual void setMarker(int index, const ChartMarker& marker) = 0;

    // ---- Text and points ---------------------------------------------------------------------
    virtual void setFontScale(double scale) = 0;        // axis texts, 1 the normal size
    virtual void setLegendFontScale(double scale) = 0;  // legend texts
    // Size of drawn points: 0 small, 1 medium, 2 large, 3 micro.
    virtual void setPointSizeCode(int code) = 0;

    // ---- Picking and notifications -----------------------------------------------------------
    virtual void setCursorMode(ChartCursor mode) = 0;
    // Index from 0 of the data point under the point cursor; −1 when the cursor stands on none.
    virtual int cursorPointIndex() const = 0;
    // Called from the chart's mouse handling: a click on marker `index`, a double click
    // anywhere on the plot.
    virtual void onMarkerPicked(std::function<void(int index)> handler) = 0;
    virtual void onDoubleClick(std::function<void()> handler) = 0;

    // ---- Drawing and dialogs -----------------------------------------------------------------
    // Repaints with the data and settings given since.
    virtual void redraw() = 0;
    // The chart's own dialogs, modal; what they change takes effect when they close.
    virtual void customizeDialog() = 0;  // legend and text sizes
    virtual void exportDialog() = 0;     // the plot to a PNG, PDF or SVG file
    virtual void optionsDialog() = 0;    // line width, point size, drawing style, grid
};

}  // namespace orvel
