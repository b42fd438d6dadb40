// The chart port on QCustomPlot: the curves as graphs of an upper panel (left and right Y axes)
// and of an optional lower panel, the markers drawn by one layer of their own, the point cursor,
// the notifications, and the chart's customise, export and options dialogs.
#pragma once

#include <qcustomplot.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Chart.h"

namespace orvel {

class ChartMarkerLayer;

enum class ChartFileFormat { Png, Pdf, Svg };

class QtChart : public QCustomPlot, public ChartPort {
    Q_OBJECT
  public:
    explicit QtChart(QWidget* parent = nullptr);
    ~QtChart() override;

    // ---- ChartPort ---------------------------------------------------------------------------
    void setSubsetCount(int count) override;
    int subsetCount() const override { return subsets_; }
    void setPointsPerSubset(int points) override;
    int pointsPerSubset() const override { return points_; }
    void setSubsetLabel(int subset, const std::string& label) override;
    void setSubsetColor(int subset, ChartRgb color) override;
    void setSubsetStyle(int subset, CurveStyle style) override;
    void setSubsetAxis(int subset, ChartAxis axis) override;
    bool setYData(const float* values, std::size_t count) override;
    bool setXData(const float* values, std::size_t count) override;
    void setActiveSubset(int subset) override;
    void setAxisLabel(ChartAxis axis, const std::string& caption) override;
    void setAxisRange(ChartAxis axis, double min, double max) override;
    void setAxisAutoRange(ChartAxis axis) override;
    void setLowerPanelShare(double share) override;
    void clearMarkers() override;
    void setMarker(int index, const ChartMarker& marker) override;
    void setFontScale(double scale) override;
    void setLegendFontScale(double scale) override;
    void setPointSizeCode(int code) override;
    void setCursorMode(ChartCursor mode) override;
    int cursorPointIndex() const override { return cursorIndex_; }
    void onMarkerPicked(std::function<void(int)> handler) override;
    void onDoubleClick(std::function<void()> handler) override;
    void redraw() override;
    void customizeDialog() override;
    void exportDialog() override;
    void optionsDialog() override;

    // ---- What the dialogs set ----------------------------------------------------------------
    struct Options {
        int lineWidth = 1;        // pixels
        bool showPoints = false;  // points on every curve, also on those drawn as lines
        bool grid = true;
    };
    const Options& options() const { return options_; }
    void setOptions(const Options& options);
    bool legendShown() const;
    void setLegendShown(bool on);
    double fontScale() const { return fontScale_; }
    double legendFontScale() const { return legendFontScale_; }
    int pointSizeCode() const { return pointSizeCode_; }

    // Writes the plot, width × height pixels (0: the widget's size), to path; the file is
    // replaced only once it is complete. False when it could not be written.
    bool exportTo(const QString& path, ChartFileFormat format, int width = 0, int height = 0);

    // ---- For the window and the tests --------------------------------------------------------
    QCPAxisRect* lowerPanel() const { return lower_; }
    const std::map<int, ChartMarker>& markers() const { return markers_; }
    // The marker under a pixel of the widget (within a few pixels of its point); 0 for none.
    int markerAt(const QPointF& pixel) const;
    // Moves the point cursor to the data point of the active curve nearest to a pixel.
    void moveCursorTo(const QPointF& pixel);

  private:
    friend class ChartMarkerLayer;

    struct Curve {
        std::string label;
        ChartRgb color;
        CurveStyle style = CurveStyle::Line;
        ChartAxis axis = ChartAxis::LeftY;
    };
    Curve& curve(int subset);
    void applyFonts();
    void updateGraphs();
    void updateRanges();
    QCPAxis* valueAxis(ChartAxis axis) const;
    int cursorCurve() const;

    int subsets_ = 1;
    int points_ = 0;
    std::vector<Curve> curves_;
    std::vector<float> y_, x_;
    bool dataChanged_ = true;
    // Per curve, the range of its keys and values, found when its data is filled in.
    std::vector<QCPRange> keyRanges_, valueRanges_;
    std::vector<bool> hasRange_;
    int active_ = 0;
    std::map<ChartAxis, std::string> captions_;
    std::map<ChartAxis, QCPRange> manual_;
    double lowerShare_ = 0.0;
    QCPAxisRect* lower_ = nullptr;
    std::map<int, ChartMarker> markers_;
    double fontScale_ = 1.0;
    double legendFontScale_ = 1.0;
    int pointSizeCode_ = 0;
    Options options_;
    ChartCursor cursorMode_ = ChartCursor::None;
    int cursorIndex_ = -1;
    ChartMarkerLayer* markerLayer_ = nullptr;
    QPointF pressedAt_;
    std::function<void(int)> markerPicked_;
    std::function<void()> doubleClick_;
    QFont baseFont_;
};

}  // namespace orvel
