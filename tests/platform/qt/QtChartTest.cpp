/*
 * Sets up charts with known curves and checks what QCustomPlot then holds or paints. fill() sets
 * the curve and point counts, then hands over all y and x values at once; redraw() comes before
 * the checks because they read ranges, graphs and pixels that it brings up to date. Mouse and
 * cursor tests turn data coordinates into pixels through the axes, which needs those ranges. The
 * options dialog is answered from a timer while its own loop runs.
 */
#include "platform/qt/QtChart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTimer>
#include <cmath>
#include <vector>

#include "support/TempFolder.h"

namespace orvel {
namespace {

using test::ReadBytes;
using test::TempFolder;

// A chart of `curves` curves over 200 points from 10° to 49.8°: peaks of different heights.
struct Chart : ::testing::Test {
    QtChart chart;
    static constexpr int kPoints = 200;

    void SetUp() override { chart.resize(600, 400); }
    void fill(int curves) {
        // The two counts come first because a transfer is accepted only when its length is curves
        // * points.
        chart.setSubsetCount(curves);
        chart.setPointsPerSubset(kPoints);
        std::vector<float> y, x;
        // The values lie curve after curve in one array, so curve s begins at s * 200.
        for (int s = 0; s < curves; ++s)
            for (int i = 0; i < kPoints; ++i) {
                x.push_back(10.0f + 0.2f * static_cast<float>(i));
                // Point 100 is the peak: x = 10 + 0.2 * 100 = 30 and y = (s + 1) * 100 + 10, so
                // 110, 210 and 310 for the first three curves.
                y.push_back(static_cast<float>(
                    (s + 1) * 100.0 * std::exp(-std::pow((i - 100) / 8.0, 2)) + 10));
            }
        ASSERT_TRUE(chart.setYData(y.data(), y.size()));
        ASSERT_TRUE(chart.setXData(x.data(), x.size()));
    }
    // Pixels whose colour is mostly the given one (antialiasing mixes the edges).
    static int countColor(const QImage& image, QColor color) {
        int n = 0;
        for (int yy = 0; yy < image.height(); ++yy)
            for (int xx = 0; xx < image.width(); ++xx) {
                const QColor c = image.pixelColor(xx, yy);
                // The three channel differences are added and must stay below 60: (15, 143, 15)
                // still counts as (0, 128, 0), with 45, and (20, 148, 20) does not, with 60.
                if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                        std::abs(c.blue() - color.blue()) <
                    60)
                    ++n;
            }
        return n;
    }
};

TEST_F(Chart, RendersTheCurvesAndMarkersInTheirColours) {
    fill(1);
    chart.setSubsetColor(0, {0, 128, 0});
    chart.setSubsetLabel(0, "raw data");
    chart.setMarker(1, {30.0, 110.0, "1", MarkerSymbol::Pointer, {255, 0, 0}});
    chart.redraw();
    const QImage image = chart.toPixmap(600, 400).toImage();
    // Setting ORVEL_KEEP_CHART to a file name keeps the picture for a look by eye.
    if (const char* keep = std::getenv("ORVEL_KEEP_CHART")) image.save(keep);
    EXPECT_GT(countColor(image, QColor(0, 128, 0)), 100) << "the curve is drawn";
    EXPECT_GT(countColor(image, QColor(255, 0, 0)), 10) << "the marker is drawn";
    EXPECT_GT(countColor(image, Qt::white), 600 * 400 / 2) << "on a white plot";
}

TEST_F(Chart, ParkedMarkersNeverDriveTheAutomaticRanges) {
    fill(1);
    chart.setMarker(1, {-10000, -10000, "", MarkerSymbol::Pointer, {255, 0, 0}});
    chart.setMarker(2, {1e6, 1e6, "", MarkerSymbol::Cross, {0, 0, 255}});
    chart.redraw();
    EXPECT_NEAR(chart.xAxis->range().lower, 10.0, 1e-4);
    // The last point lies at 10 + 199 * 0.2 = 49.8; the tolerance covers the rounding of the float
    // values.
    EXPECT_NEAR(chart.xAxis->range().upper, 49.8, 1e-4);
    EXPECT_GT(chart.yAxis->range().lower, -20);
    EXPECT_LT(chart.yAxis->range().upper, 200);
    chart.setAxisRange(ChartAxis::X, 20, 30);
    chart.redraw();
    EXPECT_EQ(chart.xAxis->range(), QCPRange(20, 30));
    // Giving the axis back to automatic mode must drop the fixed 20 to 30 and find the data again.
    chart.setAxisAutoRange(ChartAxis::X);
    chart.redraw();
    EXPECT_NEAR(chart.xAxis->range().upper, 49.8, 1e-4);
}

TEST_F(Chart, ATransferOfTheWrongCountFailsAndKeepsTheData) {
    fill(3);
    chart.redraw();
    const std::vector<float> few(10, 1.0f);
    // Three curves of 200 points need 600 values; ten are too few, and a null pointer fails even
    // with the right count.
    EXPECT_FALSE(chart.setYData(few.data(), few.size()));
    EXPECT_FALSE(chart.setXData(nullptr, 3 * kPoints));
    chart.redraw();
    EXPECT_EQ(chart.graph(2)->dataCount(), kPoints);
    EXPECT_DOUBLE_EQ(chart.graph(2)->data()->at(100)->value, 310.0);
}

TEST_F(Chart, TheActiveCurveIsMarkedInTheLegendAndAPositionBeyondTheCurvesIsIgnored) {
    fill(3);
    chart.setActiveSubset(1);
    // Only positions 0 to 2 exist, so 5 leaves curve 1 active.
    chart.setActiveSubset(5);
    chart.redraw();
    EXPECT_TRUE(chart.legend->itemWithPlottable(chart.graph(1))->font().bold());
    EXPECT_FALSE(chart.legend->itemWithPlottable(chart.graph(0))->font().bold());
}

TEST_F(Chart, ALowerPanelAndTheRightAxisCarryTheirCurves) {
    fill(3);
    chart.setSubsetAxis(1, ChartAxis::RightY);
    chart.setSubsetAxis(2, ChartAxis::LowerY);
    chart.setLowerPanelShare(0.2);
    chart.setAxisLabel(ChartAxis::LowerY, "Iobs -Icalc");
    chart.setAxisRange(ChartAxis::LowerY, -50, 50);
    chart.setAxisRange(ChartAxis::RightY, 0, 1000);
    chart.setAxisRange(ChartAxis::X, 15, 45);
    chart.redraw();
    // The panel is fetched after redraw(), and this pointer is not used again once the share goes
    // to 0.
    QCPAxisRect* lower = chart.lowerPanel();
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(chart.graph(2)->valueAxis(), lower->axis(QCPAxis::atLeft));
    EXPECT_EQ(chart.graph(1)->valueAxis(), chart.yAxis2);
    EXPECT_TRUE(chart.yAxis2->visible());
    EXPECT_EQ(lower->axis(QCPAxis::atLeft)->range(), QCPRange(-50, 50));
    // The lower panel's bottom axis takes the range set for X, which keeps both panels over the
    // same stretch of x.
    EXPECT_EQ(lower->axis(QCPAxis::atBottom)->range(), QCPRange(15, 45));
    EXPECT_EQ(lower->axis(QCPAxis::atLeft)->label(), "Iobs -Icalc");
    EXPECT_EQ(chart.yAxis2->range(), QCPRange(0, 1000));
    const QImage image = chart.toPixmap(600, 400).toImage();
    EXPECT_GT(countColor(image, Qt::white), 1000);

    chart.setLowerPanelShare(0);
    chart.redraw();
    EXPECT_EQ(chart.lowerPanel(), nullptr);
    // Curve 2 is still assigned to LowerY, but with no panel to carry it, it goes back to the main
    // y axis.
    EXPECT_EQ(chart.graph(2)->valueAxis(), chart.yAxis);
}

TEST_F(Chart, ExportsPngPdfAndSvgAndFailsWithoutTouchingAnything) {
    fill(1);
    chart.redraw();
    TempFolder folder;
    struct Case {
        ChartFileFormat format;
        const char* name;
        std::string start;
    };
    // The files are recognised by their first bytes, and the size check rules out a file that
    // holds little more than its header.
    const Case cases[] = {{ChartFileFormat::Png, "a.png", "\x89PNG"},
                          {ChartFileFormat::Pdf, "a.pdf", "%PDF"},
                          {ChartFileFormat::Svg, "a.svg", "<?xml"}};
    for (const Case& c : cases) {
        const std::string path = folder.file(c.name);
        ASSERT_TRUE(chart.exportTo(QString::fromStdString(path), c.format, 300, 200)) << c.name;
        const std::string bytes = ReadBytes(path);
        EXPECT_EQ(bytes.substr(0, c.start.size()), c.start) << c.name;
        EXPECT_GT(bytes.size(), 500u) << c.name;
    }
    EXPECT_FALSE(chart.exportTo(QString::fromStdString(folder.file("no/such/folder.png")),
                                ChartFileFormat::Png));
}

TEST_F(Chart, AClickPicksTheMarkerUnderItAndADoubleClickIsReported) {
    fill(1);
    chart.setMarker(4, {30.0, 60.0, "4", MarkerSymbol::Pointer, {255, 0, 0}});
    chart.setMarker(5, {-10000, -10000, "", MarkerSymbol::Cross, {255, 0, 0}});
    chart.redraw();
    std::vector<int> picked;
    int doubleClicks = 0;
    // The callbacks hold references to locals of this test, so mouse events may be sent only while
    // it runs.
    chart.onMarkerPicked([&](int i) { picked.push_back(i); });
    chart.onDoubleClick([&] { ++doubleClicks; });
    // Pixel y grows downwards, so -6 aims six pixels above the marker's point; 40 pixels to the
    // side is beyond its reach and gives 0, the answer for no marker.
    const QPointF at(chart.xAxis->coordToPixel(30.0), chart.yAxis->coordToPixel(60.0) - 6);
    EXPECT_EQ(chart.markerAt(at), 4);
    EXPECT_EQ(chart.markerAt(at + QPointF(40, 0)), 0);

    auto mouse = [&](QEvent::Type type, QPointF p) {
        QMouseEvent e(type, p, chart.mapToGlobal(p), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&chart, &e);
    };
    mouse(QEvent::MouseButtonPress, at);
    mouse(QEvent::MouseButtonRelease, at);
    EXPECT_EQ(picked, std::vector<int>{4});
    mouse(QEvent::MouseButtonPress, at + QPointF(40, 0));
    mouse(QEvent::MouseButtonRelease, at + QPointF(40, 0));
    EXPECT_EQ(picked, std::vector<int>{4}) << "a click beside every marker picks none";
    mouse(QEvent::MouseButtonDblClick, at + QPointF(40, 0));
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(Chart, ThePointCursorNamesTheNearestPointOfTheActiveCurve) {
    fill(2);
    chart.setActiveSubset(1);
    chart.redraw();
    EXPECT_EQ(chart.cursorPointIndex(), -1);
    chart.setCursorMode(ChartCursor::PointPicking);
    // Point 100 of curve 1 is its peak top, 30° and 210 counts.
    chart.moveCursorTo(
        QPointF(chart.xAxis->coordToPixel(30.0) + 1, chart.yAxis->coordToPixel(210.0) - 2));
    EXPECT_EQ(chart.cursorPointIndex(), 100);
    // Well before the peak, curve 1 lies at its base of 10, so this is its first point.
    chart.moveCursorTo(QPointF(chart.xAxis->coordToPixel(10.0), chart.yAxis->coordToPixel(10.0)));
    EXPECT_EQ(chart.cursorPointIndex(), 0);
    chart.setCursorMode(ChartCursor::None);
    EXPECT_EQ(chart.cursorPointIndex(), -1);
}

// Runs `answer` on the modal dialog once it shows, while `open` waits in it.
void WithDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& answer) {
    // The timer is queued before open() blocks, and the dialog's event loop fires it. The answer
    // has to close the dialog, or open() does not return.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
    open();
}

TEST_F(Chart, TheOptionsDialogSetsLineWidthPointSizeAndGrid) {
    fill(1);
    chart.redraw();
    WithDialog([&] { chart.optionsDialog(); },
               [](QDialog& d) {
                   d.findChild<QSpinBox*>("lineWidth")->setValue(3);
                   d.findChild<QComboBox*>("pointSize")->setCurrentIndex(3);  // large
                   d.findChild<QCheckBox*>("showPoints")->setChecked(true);
                   d.findChild<QCheckBox*>("grid")->setChecked(false);
                   d.accept();
               });
    EXPECT_EQ(chart.graph(0)->pen().width(), 3);
    // Entry 3 of the list becomes size code 2.
    EXPECT_EQ(chart.pointSizeCode(), 2);
    EXPECT_EQ(chart.graph(0)->scatterStyle().shape(), QCPScatterStyle::ssDisc);
    EXPECT_FALSE(chart.xAxis->grid()->visible());

    WithDialog([&] { chart.optionsDialog(); },
               [](QDialog& d) {
                   d.findChild<QSpinBox*>("lineWidth")->setValue(5);
                   d.reject();
               });
    EXPECT_EQ(chart.graph(0)->pen().width(), 3) << "Cancel changes nothing";
}

}  // namespace
}  // namespace orvel
