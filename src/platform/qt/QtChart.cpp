/*
 * Draws curves, markers and a point cursor on a QCustomPlot. The setters for data, labels, styles
 * and ranges only store what they get; redraw() brings it to the plot by creating or removing the
 * lower panel, updating the graphs, then fonts and ranges, and painting last. Values lie curve
 * after curve in two flat arrays of subsets_ times points_ entries, so both counts must be set
 * before the data. Mouse signals either pick a marker or move the cursor to the nearest point, and
 * the dialogs change the same stored settings and redraw.
 */
#include "platform/qt/QtChart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QMessageBox>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSpinBox>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/qt/Latin1.h"

namespace orvel {

namespace {

QColor ToColor(ChartRgb c) {
    return QColor(c.red, c.green, c.blue);
}

// Diameter in pixels of a drawn point for a point-size code.
double PointDiameter(int code) {
    switch (code) {
        case 3:
            return 2.0;  // micro
        case 1:
            return 6.0;  // medium
        case 2:
            return 9.0;  // large
        default:
            return 4.0;  // small
    }
}

// Auto ranges leave some room above the highest value for the markers and their texts.
QCPRange Padded(QCPRange r) {
    double span = r.upper - r.lower;
    // A range without extent takes its own size as the span, and at least 1. A range of 0 to 100
    // becomes -2 to 108, and 50 to 50 becomes 49 to 54.
    if (span <= 0) span = std::max(std::fabs(r.upper), 1.0);
    return QCPRange(r.lower - 0.02 * span, r.upper + 0.08 * span);
}

constexpr double kPickRadius = 8.0;  // pixels around a marker's symbol that pick it

}  // namespace

// ---- The marker layer ----------------------------------------------------------------------

// Draws every marker of the chart and the point cursor over the curves of the upper panel, on a
// layer of its own.
class ChartMarkerLayer : public QCPLayerable {
  public:
    explicit ChartMarkerLayer(QtChart* chart)
        : QCPLayerable(chart, QStringLiteral("markers")), chart_(chart) {}

  protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override {
        applyAntialiasingHint(painter, mAntialiased, QCP::aeItems);
    }
    // Keeps symbols and texts inside the upper panel, whatever draw() puts near its edge.
    QRect clipRect() const override { return chart_->axisRect()->rect(); }

    void draw(QCPPainter* painter) override {
        QCPAxis* xa = chart_->xAxis;
        QCPAxis* ya = chart_->yAxis;
        // Markers up to 40 pixels outside are still drawn, since their symbol or text may reach
        // into the panel; clipRect cuts off the rest.
        const QRectF area = QRectF(chart_->axisRect()->rect()).adjusted(-40, -40, 40, 40);
        QFont font = chart_->baseFont_;
        font.setPointSizeF(font.pointSizeF() * chart_->fontScale_);
        painter->setFont(font);
        const QFontMetricsF metrics(font);
        const auto& markers = chart_->markers_;
        for (auto it = markers.begin(); it != markers.end(); ++it) {
            const ChartMarker& m = it->second;
            const QPointF p(xa->coordToPixel(m.x), ya->coordToPixel(m.y));
            if (!area.contains(p)) continue;
            const QColor color = ToColor(m.color);
            painter->setPen(QPen(color, 1));
            const QString text = toQ(m.text);
            const double w = metrics.horizontalAdvance(text);
            switch (m.symbol) {
                // The triangle stands above the point, its tip 3 pixels and its base 11 pixels
                // away, so the point itself stays visible.
                case MarkerSymbol::Pointer: {
                    const QPointF tri[3] = {
                        {p.x() - 4, p.y() - 11}, {p.x() + 4, p.y() - 11}, {p.x(), p.y() - 3}};
                    painter->setBrush(color);
                    painter->drawPolygon(tri, 3);
                    painter->setBrush(Qt::NoBrush);
                    // drawText takes the baseline, so the descent is subtracted: the lowest parts
                    // of the letters end 13 pixels above the point, 2 above the triangle.
                    if (!text.isEmpty())
                        painter->drawText(QPointF(p.x() - w / 2, p.y() - 13 - metrics.descent()),
                                          text);
                    break;
                }
                case MarkerSymbol::Cross:
                    painter->drawLine(QPointF(p.x() - 4, p.y()), QPointF(p.x() + 4, p.y()));
                    painter->drawLine(QPointF(p.x(), p.y() - 4), QPointF(p.x(), p.y() + 4));
                    if (!text.isEmpty())
                        painter->drawText(QPointF(p.x() - w / 2, p.y() - 6 - metrics.descent()),
                                          text);
                    break;
                case MarkerSymbol::TickTop: {
                    // A vertical tick is made of two markers with successive numbers, say 4 for
                    // the top and 5 for the bottom. The top one draws the line to its partner;
                    // without that partner it draws nothing. This relies on the markers being
                    // visited in the order of their numbers.
                    const auto next = std::next(it);
                    if (next != markers.end() && next->first == it->first + 1 &&
                        next->second.symbol == MarkerSymbol::TickBottom)
                        painter->drawLine(p, QPointF(xa->coordToPixel(next->second.x),
                                                     ya->coordToPixel(next->second.y)));
                    break;
                }
                case MarkerSymbol::TickBottom:
                    // Here the ascent is added to the baseline, so that the text hangs 2 pixels
                    // below the end of the tick.
                    if (!text.isEmpty())
                        painter->drawText(QPointF(p.x() - w / 2, p.y() + 2 + metrics.ascent()),
                                          text);
                    break;
            }
        }
        drawCursor(painter);
    }

  private:
    void drawCursor(QCPPainter* painter) {
        if (chart_->cursorMode_ != ChartCursor::PointPicking || chart_->cursorIndex_ < 0) return;
        const int c = chart_->cursorCurve();
        // The position in the flat arrays: point 5 of curve 2 with 100 points per curve is entry
        // 205.
        const std::size_t at =
            static_cast<std::size_t>(c) * static_cast<std::size_t>(chart_->points_) +
            static_cast<std::size_t>(chart_->cursorIndex_);
        // The counts can be changed without new data, so the index may lie beyond what is stored.
        if (at >= chart_->x_.size() || at >= chart_->y_.size()) return;
        const QPointF p(chart_->xAxis->coordToPixel(chart_->x_[at]),
                        chart_->yAxis->coordToPixel(chart_->y_[at]));
        const QRect r = chart_->axisRect()->rect();
        painter->setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        painter->drawLine(QPointF(p.x(), r.top()), QPointF(p.x(), r.bottom()));
        painter->drawLine(QPointF(r.left(), p.y()), QPointF(r.right(), p.y()));
        painter->setPen(QPen(Qt::black, 1));
        painter->drawEllipse(p, 4, 4);
    }

    QtChart* chart_;
};

// ---- The chart -------------------------------------------------------------------------------

QtChart::QtChart(QWidget* parent) : QCustomPlot(parent) {
    baseFont_ = font();
    // A font sized in pixels reports a point size of -1, which the scale factors could not be
    // applied to.
    if (baseFont_.pointSizeF() <= 0) baseFont_.setPointSizeF(9);
    legend->setVisible(true);
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // The layer has to exist before the marker object is created, which asks for it by name.
    addLayer(QStringLiteral("markers"), layer(QStringLiteral("main")), QCustomPlot::limAbove);
    markerLayer_ = new ChartMarkerLayer(this);
    setMinimumSize(80, 60);

    // The place of the press is kept so that the release can tell a click from a drag of the plot.
    connect(this, &QCustomPlot::mousePress, this,
            [this](QMouseEvent* e) { pressedAt_ = e->position(); });
    connect(this, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* e) {
        if (e->button() != Qt::LeftButton || cursorMode_ != ChartCursor::None) return;
        // The distance is the sum of both directions: 2 across and 1 down is still a click, 2 and
        // 2 is a drag.
        if ((e->position() - pressedAt_).manhattanLength() > 3) return;  // a drag, not a click
        const int index = markerAt(e->position());
        if (index > 0 && markerPicked_) markerPicked_(index);
    });
    connect(this, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent*) {
        if (doubleClick_) doubleClick_();
    });
    connect(this, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) {
        if (cursorMode_ == ChartCursor::PointPicking) moveCursorTo(e->position());
    });
    applyFonts();
}

QtChart::~QtChart() {
    // Done while the plot's layers still stand, because a layerable takes itself off its layer
    // when it is destroyed.
    delete markerLayer_;
}

QtChart::Curve& QtChart::curve(int subset) {
    // The list grows on demand, so a curve's label or colour can be set before the number of
    // curves: asking for curve 4 of a list of 2 makes it 5 long. The growth may move the entries,
    // so don't keep the reference across a call with a higher number.
    const std::size_t s = static_cast<std::size_t>(std::max(subset, 0));
    if (curves_.size() <= s) curves_.resize(s + 1);
    return curves_[s];
}

void QtChart::setSubsetCount(int count) {
    // The entries of curves beyond the count stay in curves_ and come back with their settings
    // when the count rises again.
    subsets_ = std::max(count, 0);
}

void QtChart::setPointsPerSubset(int points) {
    // The stored values are not touched. Until arrays of the new size are set, readers must check
    // that a curve lies within them.
    points_ = std::max(points, 0);
}

void QtChart::setSubsetLabel(int subset, const std::string& label) {
    // A negative number is dropped here, as curve() would take it for curve 0.
    if (subset >= 0) curve(subset).label = label;
}

void QtChart::setSubsetColor(int subset, ChartRgb color) {
    if (subset >= 0) curve(subset).color = color;
}

void QtChart::setSubsetStyle(int subset, CurveStyle style) {
    if (subset >= 0) curve(subset).style = style;
}

void QtChart::setSubsetAxis(int subset, ChartAxis axis) {
    // A curve is assigned to a value axis, so the X axis is refused and the earlier choice stays.
    if (subset >= 0 && axis != ChartAxis::X) curve(subset).axis = axis;
}

namespace {

bool Transfer(std::vector<float>& into, const float* values, std::size_t count, int subsets,
              int points) {
    const std::size_t expected =
        static_cast<std::size_t>(subsets) * static_cast<std::size_t>(points);
    // The length has to match exactly: 3 curves of 100 points need 300 values. A null pointer
    // passes only with a count of 0, which in turn needs one of the two counts to be 0.
    if (count != expected || (count > 0 && values == nullptr)) return false;
    try {
        into.assign(values, values + count);
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported like a wrong length, so callers need to check the
        // result but handle no exception.
        return false;
    }
    return true;
}

}  // namespace

bool QtChart::setYData(const float* values, std::size_t count) {
    if (!Transfer(y_, values, count, subsets_, points_)) return false;
    // Marks the graphs' own copies as outdated; updateGraphs fills them at the next redraw(). A
    // refused array leaves the mark as it was.
    dataChanged_ = true;
    return true;
}

bool QtChart::setXData(const float* values, std::size_t count) {
    if (!Transfer(x_, values, count, subsets_, points_)) return false;
    dataChanged_ = true;
    return true;
}

void QtChart::setActiveSubset(int subset) {
    // A number outside the present count is ignored, so the count has to be set first.
    if (subset >= 0 && subset < subsets_) active_ = subset;
}

void QtChart::setAxisLabel(ChartAxis axis, const std::string& caption) {
    captions_[axis] = caption;
}

void QtChart::setAxisRange(ChartAxis axis, double min, double max) {
    // A fixed range holds through later redraws until setAxisAutoRange removes it.
    manual_[axis] = QCPRange(min, max);
}

void QtChart::setAxisAutoRange(ChartAxis axis) {
    manual_.erase(axis);
}

void QtChart::setLowerPanelShare(double share) {
    // The upper limit leaves the upper panel at least a tenth of the height; 0 means no lower
    // panel.
    lowerShare_ = std::clamp(share, 0.0, 0.9);
}

void QtChart::clearMarkers() {
    markers_.clear();
}

void QtChart::setMarker(int index, const ChartMarker& marker) {
    // Numbers start at 1 because markerAt returns 0 for no marker. Setting a number again replaces
    // its marker.
    if (index >= 1) markers_[index] = marker;
}

void QtChart::setFontScale(double scale) {
    if (scale > 0) fontScale_ = scale;
}

void QtChart::setLegendFontScale(double scale) {
    if (scale > 0) legendFontScale_ = scale;
}

void QtChart::setPointSizeCode(int code) {
    pointSizeCode_ = code;
}

void QtChart::setCursorMode(ChartCursor mode) {
    if (mode == cursorMode_) return;
    cursorMode_ = mode;
    // No point is marked until the mouse moves; drawCursor skips negative numbers.
    cursorIndex_ = -1;
    // While points are picked the markers and the cursor have a paint buffer of their own, so
    // that a move of the cursor repaints them alone; otherwise they share the curves' buffer.
    QCPLayer* markers = layer(QStringLiteral("markers"));
    if (mode == ChartCursor::PointPicking) {
        setCursor(Qt::CrossCursor);
        setMouseTracking(true);
        markers->setMode(QCPLayer::lmBuffered);
    } else {
        unsetCursor();
        markers->setMode(QCPLayer::lmLogical);
        replot(rpQueuedReplot);  // the cursor goes
    }
}

void QtChart::onMarkerPicked(std::function<void(int)> handler) {
    markerPicked_ = std::move(handler);
}

void QtChart::onDoubleClick(std::function<void()> handler) {
    doubleClick_ = std::move(handler);
}

void QtChart::setOptions(const Options& options) {
    options_ = options;
    // The same limits as the spin box in optionsDialog.
    options_.lineWidth = std::clamp(options_.lineWidth, 1, 10);
}

bool QtChart::legendShown() const {
    return legend->visible();
}

void QtChart::setLegendShown(bool on) {
    legend->setVisible(on);
}

QCPAxis* QtChart::valueAxis(ChartAxis axis) const {
    switch (axis) {
        case ChartAxis::RightY:
            return yAxis2;
        case ChartAxis::LowerY:
            // Without a lower panel its curves are drawn against the left axis. The share is
            // tested as well as the pointer, because redraw() takes the panel away only after the
            // graphs have been moved off it.
            return lower_ && lowerShare_ > 0 ? lower_->axis(QCPAxis::atLeft) : yAxis;
        default:
            return yAxis;
    }
}

int QtChart::cursorCurve() const {
    // The active number can be left over from a larger count; then the cursor follows curve 0.
    return active_ < subsets_ ? active_ : 0;
}

void QtChart::applyFonts() {
    QFont f = baseFont_;
    // The size is worked out from the unscaled base font each time, so repeated calls don't add
    // up: 9 points at a scale of 1.2 stay 10.8.
    f.setPointSizeF(baseFont_.pointSizeF() * fontScale_);
    QList<QCPAxis*> axes = {xAxis, yAxis, xAxis2, yAxis2};
    if (lower_) axes.append(lower_->axes());
    for (QCPAxis* a : axes) {
        a->setLabelFont(f);
        a->setTickLabelFont(f);
    }
    QFont lf = baseFont_;
    lf.setPointSizeF(baseFont_.pointSizeF() * legendFontScale_);
    legend->setFont(lf);
    for (int s = 0; s < graphCount(); ++s) {
        if (QCPPlottableLegendItem* item = legend->itemWithPlottable(graph(s))) {
            QFont entry = lf;
            // Graph and curve numbers agree because updateGraphs keeps one graph for each curve,
            // in order.
            entry.setBold(s == active_);  // the active curve's entry
            item->setFont(entry);
        }
    }
}

void QtChart::updateGraphs() {
    // Graphs are removed and added at the end, so graph(s) keeps belonging to curve s.
    while (graphCount() > subsets_)
        removeGraph(graphCount() - 1);
    while (graphCount() < subsets_)
        addGraph();
    const std::size_t n = static_cast<std::size_t>(points_);
    keyRanges_.assign(static_cast<std::size_t>(subsets_), QCPRange());
    valueRanges_.assign(static_cast<std::size_t>(subsets_), QCPRange());
    // A curve counts as having a range only after finite values were found for it below;
    // updateRanges skips the others.
    hasRange_.assign(static_cast<std::size_t>(subsets_), false);
    for (int s = 0; s < subsets_; ++s) {
        QCPGraph* g = graph(s);
        const Curve& c = curve(s);
        QCPAxis* keyAxis = xAxis;
        QCPAxis* valAxis = valueAxis(c.axis);
        // A value axis that is neither of the upper two belongs to the lower panel, so lower_ is
        // set here, and the curve must take its X axis from the same panel.
        if (valAxis != yAxis && valAxis != yAxis2) keyAxis = lower_->axis(QCPAxis::atBottom);
        if (g->keyAxis() != keyAxis) g->setKeyAxis(keyAxis);
        if (g->valueAxis() != valAxis) g->setValueAxis(valAxis);
        // Width 1 is drawn with the cosmetic pen, the fast one.
        QPen pen(ToColor(c.color), options_.lineWidth > 1 ? options_.lineWidth : 0);
        g->setPen(pen);
        g->setLineStyle(c.style == CurveStyle::Points ? QCPGraph::lsNone : QCPGraph::lsLine);
        // Curves drawn as plain lines show their points only when the option asks for it.
        const bool points = c.style != CurveStyle::Line || options_.showPoints;
        g->setScatterStyle(
            points ? QCPScatterStyle(QCPScatterStyle::ssDisc, PointDiameter(pointSizeCode_))
                   : QCPScatterStyle(QCPScatterStyle::ssNone));
        g->setName(toQ(c.label));

        // The data: the chart's own copy, filled in place when the point count is unchanged.
        const std::size_t from = static_cast<std::size_t>(s) * n;
        QSharedPointer<QCPGraphDataContainer> data = g->data();
        // The counts may ask for more than the arrays hold. Such a curve gets no range, and is
        // emptied if the data changed.
        if (from + n > y_.size() || from + n > x_.size()) {
            if (dataChanged_) data->clear();
            continue;
        }
        if (dataChanged_) {
            // The new points are passed as already sorted to save a pointless sort, since the loop
            // below overwrites them.
            if (static_cast<std::size_t>(data->size()) != n)
                data->set(QVector<QCPGraphData>(static_cast<qsizetype>(n)), true);
            // The container finds points by binary search and needs its keys in rising order. Keys
            // 1, 3, 2 clear the flag and cause a sort, while data already in order is spared it.
            bool sorted = true;
            float previous = -std::numeric_limits<float>::infinity();
            auto it = data->begin();
            for (std::size_t i = 0; i < n; ++i, ++it) {
                const float key = x_[from + i];
                it->key = key;
                it->value = y_[from + i];
                if (key < previous) sorted = false;
                previous = key;
            }
            if (!sorted) data->sort();
        }
        // The limits start the wrong way round, so the first finite value sets both ends. If none
        // is found, the minimum stays above the maximum and the test after the loop fails.
        float kmin = std::numeric_limits<float>::infinity(), kmax = -kmin, vmin = kmin,
              vmax = -kmin;
        for (std::size_t i = 0; i < n; ++i) {
            const float k = x_[from + i], v = y_[from + i];
            // Infinite and not-a-number values are left out, as one of them would spoil the whole
            // axis. Keys and values are judged separately.
            if (std::isfinite(k)) kmin = std::min(kmin, k), kmax = std::max(kmax, k);
            if (std::isfinite(v)) vmin = std::min(vmin, v), vmax = std::max(vmax, v);
        }
        if (kmin <= kmax && vmin <= vmax) {
            keyRanges_[static_cast<std::size_t>(s)] = QCPRange(kmin, kmax);
            valueRanges_[static_cast<std::size_t>(s)] = QCPRange(vmin, vmax);
            hasRange_[static_cast<std::size_t>(s)] = true;
        }
    }
    // Cleared after the loop, since each curve has to see the mark.
    dataChanged_ = false;
}

void QtChart::updateRanges() {
    // The union of the ranges of the curves drawn against an axis.
    auto join = [&](auto onAxis, bool keys) {
        // Stays empty when no curve qualifies, and then apply leaves the axis as it was. Ranges 0
        // to 5 and 3 to 9 join to 0 to 9.
        std::optional<QCPRange> r;
        for (int s = 0; s < subsets_; ++s) {
            if (!hasRange_[static_cast<std::size_t>(s)] || !onAxis(s)) continue;
            const QCPRange& q = (keys ? keyRanges_ : valueRanges_)[static_cast<std::size_t>(s)];
            r = r ? QCPRange(std::min(r->lower, q.lower), std::max(r->upper, q.upper)) : q;
        }
        return r;
    };
    auto apply = [&](ChartAxis role, QCPAxis* axis, std::optional<QCPRange> automatic, bool pad) {
        // A fixed range wins and is used as given, without padding.
        if (const auto m = manual_.find(role); m != manual_.end()) {
            axis->setRange(m->second);
        } else if (automatic) {
            QCPRange r = *automatic;
            // An axis needs some extent: 7 to 7 becomes 6.5 to 7.5, and with padding 6.48 to 7.58.
            if (r.lower == r.upper) r = QCPRange(r.lower - 0.5, r.upper + 0.5);
            axis->setRange(pad ? Padded(r) : r);
        }
    };
    const auto all = [](int) { return true; };
    const auto on = [this](QCPAxis* axis) {
        // Asks the graph for its real axis rather than the curve for its wish, so lower-panel
        // curves that fell back to the left axis count there.
        return [this, axis](int s) { return graph(s)->valueAxis() == axis; };
    };
    // The X range covers the curves of both panels, since the two share it, and is not padded.
    apply(ChartAxis::X, xAxis, join(all, true), false);
    apply(ChartAxis::LeftY, yAxis, join(on(yAxis), false), true);
    // Entries beyond the present count are left out, or a curve no longer shown could keep the
    // right axis visible.
    const bool right = std::any_of(
        curves_.begin(), curves_.begin() + std::min<std::size_t>(curves_.size(), subsets_),
        [](const Curve& c) { return c.axis == ChartAxis::RightY; });
    // A caption alone is enough to show the right axis, even with no curve on it.
    yAxis2->setVisible(right || captions_.count(ChartAxis::RightY) > 0);
    if (right) apply(ChartAxis::RightY, yAxis2, join(on(yAxis2), false), true);
    if (lower_) {
        lower_->axis(QCPAxis::atBottom)->setRange(xAxis->range());
        QCPAxis* ly = lower_->axis(QCPAxis::atLeft);
        apply(ChartAxis::LowerY, ly, join(on(ly), false), true);
    }
}

void QtChart::redraw() {
    // The panel has to exist before updateGraphs, which hangs the lower curves on its axes.
    if (lowerShare_ > 0 && !lower_) {
        lower_ = new QCPAxisRect(this);
        plotLayout()->addElement(1, 0, lower_);
        // The group gives both panels equal side margins, so their X positions line up even when
        // the tick labels differ in width.
        auto* margins = new QCPMarginGroup(this);
        axisRect()->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
        lower_->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
        lower_->setRangeDrag(Qt::Vertical);
        lower_->setRangeZoom(Qt::Vertical);
        // The lower X axis follows dragging and zooming in the upper panel. With the panel as the
        // receiver, the connection ends when the panel is destroyed.
        connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), lower_,
                [this](const QCPRange& r) {
                    if (lower_) lower_->axis(QCPAxis::atBottom)->setRange(r);
                });
        dataChanged_ = true;
    }
    updateGraphs();
    // This must follow updateGraphs: with a share of 0 it has just moved the curves to the upper
    // axes, and removing the panel destroys the axes they were on.
    if (lowerShare_ <= 0 && lower_) {
        plotLayout()->remove(lower_);
        // Removes the empty row the panel leaves in the layout.
        plotLayout()->simplify();
        lower_ = nullptr;
    }
    if (lower_) {
        // A share of 0.3 divides the height 0.7 to 0.3.
        plotLayout()->setRowStretchFactor(0, 1.0 - lowerShare_);
        plotLayout()->setRowStretchFactor(1, lowerShare_);
    }

    const auto caption = [this](ChartAxis a) {
        const auto it = captions_.find(a);
        return it == captions_.end() ? QString() : toQ(it->second);
    };
    (lower_ ? lower_->axis(QCPAxis::atBottom) : xAxis)->setLabel(caption(ChartAxis::X));
    if (lower_) {
        // The X caption stands under the lowest panel, so the upper one must lose it.
        xAxis->setLabel(QString());
        lower_->axis(QCPAxis::atLeft)->setLabel(caption(ChartAxis::LowerY));
    }
    yAxis->setLabel(caption(ChartAxis::LeftY));
    yAxis2->setLabel(caption(ChartAxis::RightY));
    yAxis2->setTickLabels(true);
    QList<QCPAxis*> axes = {xAxis, yAxis, yAxis2};
    if (lower_) axes.append(lower_->axes());
    for (QCPAxis* a : axes)
        a->grid()->setVisible(options_.grid);
    // Runs after the panel and the graphs are settled, so that new axes and legend entries get
    // their fonts too.
    applyFonts();
    // Needs the ranges that updateGraphs has just collected.
    updateRanges();
    replot();
}

// ---- Picking -----------------------------------------------------------------------------------

int QtChart::markerAt(const QPointF& pixel) const {
    int best = 0;
    // Starting from the pick radius makes it the limit: a marker has to be nearer than 8 pixels to
    // count, and 0 is returned when none is. At equal distance the one visited first stays.
    double bestDistance = kPickRadius;
    for (const auto& [index, m] : markers_) {
        QPointF p(xAxis->coordToPixel(m.x), yAxis->coordToPixel(m.y));
        // The triangle reaches from 3 to 11 pixels above the point, so its middle is 7 above.
        if (m.symbol == MarkerSymbol::Pointer) p.ry() -= 7;  // the triangle above the point
        const double d = std::hypot(pixel.x() - p.x(), pixel.y() - p.y());
        if (d < bestDistance) {
            bestDistance = d;
            best = index;
        }
    }
    return best;
}

void QtChart::moveCursorTo(const QPointF& pixel) {
    const std::size_t n = static_cast<std::size_t>(points_);
    const std::size_t from = static_cast<std::size_t>(cursorCurve()) * n;
    // Stays -1 when the arrays don't hold the curve, which hides the cursor.
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    if (from + n <= x_.size() && from + n <= y_.size()) {
        for (std::size_t i = 0; i < n; ++i) {
            const double dx = xAxis->coordToPixel(x_[from + i]) - pixel.x();
            const double dy = yAxis->coordToPixel(y_[from + i]) - pixel.y();
            // Squared distances are enough to find the nearest point. A point whose distance is
            // not a number fails the comparison and is not chosen.
            const double d = dx * dx + dy * dy;
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
    }
    if (best == cursorIndex_) return;
    cursorIndex_ = best;
    // Repaints the marker layer by itself, which setCursorMode made possible by giving it its own
    // buffer; the curves are not drawn again while the mouse moves.
    layer(QStringLiteral("markers"))->replot();
}

// ---- Export ------------------------------------------------------------------------------------

bool QtChart::exportTo(const QString& path, ChartFileFormat format, int width, int height) {
    // A width or height of 0 or less stands for the present size of the widget.
    if (width <= 0) width = this->width();
    if (height <= 0) height = this->height();
    // The data goes to a temporary file that replaces the target at commit(), so a failed export
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The vector formats: the plot painted onto the device as lines and text.
    auto paintVectors = [&](QPaintDevice& device) {
        QCPPainter painter;
        if (!painter.begin(&device)) return false;
        painter.setMode(QCPPainter::pmVectorized);
        // Without caching, labels are painted directly and not as stored pixel images, which keeps
        // them text in the file.
        painter.setMode(QCPPainter::pmNoCaching);
        toPainter(&painter, width, height);
        // Ending the painter completes the output, so its result belongs to the success of the
        // export.
        return painter.end();
    };
    bool ok = false;
    switch (format) {
        case ChartFileFormat::Png:
            ok = toPixmap(width, height).save(&file, "PNG");
            break;
        case ChartFileFormat::Pdf: {
            // The writer lives in this block so that it is gone before the file is committed.
            QPdfWriter writer(&file);
            writer.setResolution(72);  // one pixel of the plot is one point of the page
            writer.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            ok = paintVectors(writer);
            break;
        }
        case ChartFileFormat::Svg: {
            QSvgGenerator svg;
            svg.setOutputDevice(&file);
            svg.setSize(QSize(width, height));
            svg.setViewBox(QRect(0, 0, width, height));
            ok = paintVectors(svg);
            break;
        }
    }
    // If drawing failed, commit() is skipped and the temporary file is dropped.
    return ok && file.commit();
}

// ---- Dialogs -----------------------------------------------------------------------------------

namespace {

// A dialog with a form of fields and OK / Cancel.
QDialog* FormDialog(QWidget* parent, const char* name, const QString& title, QFormLayout*& form) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    // The caller owns the dialog and reads its fields after it has closed, so closing must not
    // delete it.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(dialog);
    form = new QFormLayout;
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}

// The order must match the entries of the combo box in optionsDialog: position 0, Micro, stands
// for code 3.
constexpr int kPointSizeCodes[] = {3, 0, 1, 2};  // Micro, Small, Medium, Large

}  // namespace

void QtChart::optionsDialog() {
    QFormLayout* form = nullptr;
    std::unique_ptr<QDialog> dialog(FormDialog(this, "chartOptions", tr("Options"), form));
    auto* width = new QSpinBox(dialog.get());
    width->setObjectName("lineWidth");
    width->setRange(1, 10);
    width->setValue(options_.lineWidth);
    form->addRow(tr("Line width"), width);
    auto* size = new QComboBox(dialog.get());
    size->setObjectName("pointSize");
    size->addItems({tr("Micro"), tr("Small"), tr("Medium"), tr("Large")});
    const int* code =
        std::find(std::begin(kPointSizeCodes), std::end(kPointSizeCodes), pointSizeCode_);
    // An unknown code is shown as Small, the size PointDiameter draws for it.
    size->setCurrentIndex(code == std::end(kPointSizeCodes)
                              ? 1
                              : static_cast<int>(code - std::begin(kPointSizeCodes)));
    form->addRow(tr("Point size"), size);
    auto* points = new QCheckBox(tr("Draw the points of every curve"), dialog.get());
    points->setObjectName("showPoints");
    points->setChecked(options_.showPoints);
    form->addRow(points);
    auto* grid = new QCheckBox(tr("Grid lines"), dialog.get());
    grid->setObjectName("grid");
    grid->setChecked(options_.grid);
    form->addRow(grid);
    // Cancel leaves before a setting is touched; the chart changes only below.
    if (dialog->exec() != QDialog::Accepted) return;
    setOptions({width->value(), points->isChecked(), grid->isChecked()});
    // The clamp covers the index -1 of a box without a selection.
    pointSizeCode_ = kPointSizeCodes[std::clamp(size->currentIndex(), 0, 3)];
    redraw();
}

void QtChart::customizeDialog() {
    QFormLayout* form = nullptr;
    std::unique_ptr<QDialog> dialog(FormDialog(this, "chartCustomize", tr("Customize"), form));
    auto* shown = new QCheckBox(tr("Show the legend"), dialog.get());
    shown->setObjectName("legend");
    shown->setChecked(legendShown());
    form->addRow(shown);
    auto scaleBox = [&](const char* name, double value) {
        auto* box = new QDoubleSpinBox(dialog.get());
        box->setObjectName(name);
        // setFontScale accepts positive scales outside these limits. The box shows such a value at
        // its limit, 3.0 as 2.0, and OK then stores what is shown.
        box->setRange(0.5, 2.0);
        box->setSingleStep(0.1);
        box->setValue(value);
        return box;
    };
    auto* fonts = scaleBox("fontScale", fontScale_);
    form->addRow(tr("Text size"), fonts);
    auto* legendFonts = scaleBox("legendFontScale", legendFontScale_);
    form->addRow(tr("Legend text size"), legendFonts);
    if (dialog->exec() != QDialog::Accepted) return;
    setLegendShown(shown->isChecked());
    fontScale_ = fonts->value();
    legendFontScale_ = legendFonts->value();
    redraw();
}

void QtChart::exportDialog() {
    const QString png = tr("PNG image (*.png)"), pdf = tr("PDF document (*.pdf)"),
                  svg = tr("SVG drawing (*.svg)");
    QFileDialog dialog(this, tr("Export"));
    dialog.setObjectName("chartExport");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({png, pdf, svg});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QString path = dialog.selectedFiles().front();
    const QString filter = dialog.selectedNameFilter();
    // The chosen filter decides the format, not an ending typed into the name.
    const ChartFileFormat format = filter == pdf   ? ChartFileFormat::Pdf
                                   : filter == svg ? ChartFileFormat::Svg
                                                   : ChartFileFormat::Png;
    const char* suffix = format == ChartFileFormat::Pdf   ? "pdf"
                         : format == ChartFileFormat::Svg ? "svg"
                                                          : "png";
    // A name without an ending gets the one of the format: "plot" with the PDF filter becomes
    // "plot.pdf". An ending that was typed stays.
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + QLatin1String(suffix);
    if (!exportTo(path, format))
        QMessageBox::warning(
            this, tr("Export"),
            tr("The chart could not be written to %1.").arg(QDir::toNativeSeparators(path)));
}

}  // namespace orvel
