// A chart that records what it is sent: the current state of every setting, the data handed
// over, the markers, and a transcript of the calls in order. Tests fire its notifications and
// can make its data transfers fail.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Chart.h"

namespace orvel::test {

// Each setter overwrites its field, so the fields hold the latest state while calls keeps the
// order. Not every setter reaches the transcript: curve styles, curve axes, axis ranges, the lower
// panel share, single markers and the point size code change only their fields, so a test must
// check those there. Settings per curve are maps keyed by the index given; it is not compared with
// subsets, and a lower subset count leaves the old entries in place.
class RecordingChart : public ChartPort {
  public:
    void setSubsetCount(int count) override {
        subsets = count;
        log("subsets " + std::to_string(count));
    }
    int subsetCount() const override { return subsets; }
    void setPointsPerSubset(int count) override {
        points = count;
        log("points " + std::to_string(count));
    }
    int pointsPerSubset() const override { return points; }
    void setSubsetLabel(int s, const std::string& label) override {
        labels[s] = label;
        log("label " + std::to_string(s) + " " + label);
    }
    void setSubsetColor(int s, ChartRgb c) override {
        colors[s] = c;
        log("color " + std::to_string(s) + " " + std::to_string(c.red) + "," +
            std::to_string(c.green) + "," + std::to_string(c.blue));
    }
    void setSubsetStyle(int s, CurveStyle style) override { styles[s] = style; }
    void setSubsetAxis(int s, ChartAxis axis) override { axes[s] = axis; }
    // count covers all curves together, laid end to end. The attempt is logged before failY is
    // looked at, so a refused transfer still shows in calls, while y keeps the values of the last
    // accepted one. The values are copied, so the caller's buffer may go afterwards.
    bool setYData(const float* values, std::size_t count) override {
        log("y " + std::to_string(count));
        if (failY) return false;
        y.assign(values, values + count);
        return true;
    }
    bool setXData(const float* values, std::size_t count) override {
        log("x " + std::to_string(count));
        if (failX) return false;
        x.assign(values, values + count);
        return true;
    }
    void setActiveSubset(int s) override {
        active = s;
        log("active " + std::to_string(s));
    }
    void setAxisLabel(ChartAxis axis, const std::string& caption) override {
        captions[axis] = caption;
        log("caption " + std::to_string(static_cast<int>(axis)) + " " + caption);
    }
    void setAxisRange(ChartAxis axis, double min, double max) override {
        ranges[axis] = {min, max};
    }
    // An axis without an entry in ranges is on automatic range; there is no separate flag.
    void setAxisAutoRange(ChartAxis axis) override { ranges.erase(axis); }
    void setLowerPanelShare(double share) override { lowerShare = share; }
    void clearMarkers() override {
        markers.clear();
        log("clear markers");
    }
    void setMarker(int index, const ChartMarker& m) override { markers[index] = m; }
    void setFontScale(double s) override {
        fontScale = s;
        // std::to_string writes six decimals, so a scale of 1.5 is logged as "font 1.500000".
        log("font " + std::to_string(s));
    }
    void setLegendFontScale(double s) override {
        legendFontScale = s;
        log("legend font " + std::to_string(s));
    }
    void setPointSizeCode(int code) override { pointSize = code; }
    void setCursorMode(ChartCursor mode) override {
        cursor = mode;
        // Any mode other than None is logged as picking; the exact mode is in cursor.
        log(mode == ChartCursor::None ? "cursor none" : "cursor picking");
    }
    int cursorPointIndex() const override { return cursorIndex; }
    // A later handler replaces the earlier one. Until one is registered the function is empty, and
    // calling it throws std::bad_function_call.
    void onMarkerPicked(std::function<void(int)> h) override { markerPicked = std::move(h); }
    void onDoubleClick(std::function<void()> h) override { doubleClick = std::move(h); }
    void redraw() override {
        ++redraws;
        log("redraw");
    }
    void customizeDialog() override { log("customize dialog"); }
    void exportDialog() override { log("export dialog"); }
    void optionsDialog() override { log("options dialog"); }

    // The values of curve s as last handed over (points values each).
    std::vector<float> curveY(int s) const { return slice(y, s); }
    std::vector<float> curveX(int s) const { return slice(x, s); }

    std::vector<std::string> calls;
    // A test sets cursorIndex itself to choose what cursorPointIndex returns; no call here changes
    // it.
    int subsets = 0, points = 0, active = -1, redraws = 0, cursorIndex = -1, pointSize = 0;
    double fontScale = 0, legendFontScale = 0, lowerShare = 0;
    std::map<int, std::string> labels;
    std::map<int, ChartRgb> colors;
    std::map<int, CurveStyle> styles;
    std::map<int, ChartAxis> axes;
    std::map<ChartAxis, std::string> captions;
    std::map<ChartAxis, std::pair<double, double>> ranges;
    std::map<int, ChartMarker> markers;
    std::vector<float> y, x;
    ChartCursor cursor = ChartCursor::None;
    // These stay in force until the test resets them, so every later transfer of that kind fails
    // too.
    bool failY = false, failX = false;
    std::function<void(int)> markerPicked;
    std::function<void()> doubleClick;

  private:
    void log(std::string s) { calls.push_back(std::move(s)); }
    std::vector<float> slice(const std::vector<float>& v, int s) const {
        // The cut uses the current points, not the value at the time of the transfer. With points
        // 3, curve 1 takes values 3 to 5 and needs at least 6 in v; a shorter array gives an empty
        // result instead of a partial curve.
        const std::size_t n = static_cast<std::size_t>(points);
        const std::size_t from = static_cast<std::size_t>(s) * n;
        if (from + n > v.size()) return {};
        return std::vector<float>(v.begin() + static_cast<long>(from),
                                  v.begin() + static_cast<long>(from + n));
    }
};

}  // namespace orvel::test
