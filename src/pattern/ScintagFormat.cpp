/*
 * Reads and writes Scintag text, where each point carries its own 2θ, count and standard
 * deviation. The reader takes the number of points from the header, or estimates it from the
 * number of lines when the header is ignored, then fills the three arrays side by side. The writer
 * first has the mean and maximum computed and reported, because they go into the header ahead of
 * the points. MaxAndMean signals failure by a flag instead of raising, which lets a save go on
 * without a usable mean.
 */
#include "pattern/ScintagFormat.h"

#include <string>

#include "base/Errors.h"
#include "base/ReportPad.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "pattern/Frames.h"

namespace orvel {

void MaxAndMean(std::int32_t n, const std::vector<double>& y, double& mean, double& maximum,
                bool& failed) {
    maximum = 0.0;
    failed = false;
    double sum = 0.0;
    for (std::int32_t i = 1; i <= n; ++i) {
        // Points are numbered from 1 and element 0 is not used, so n points need n + 1 elements.
        // With n = 4 and an array of 4, the first three values are taken and the fourth is the
        // failure.
        if (static_cast<std::size_t>(i) >= y.size()) {
            failed = true;
            return;
        }
        const double v = y[static_cast<std::size_t>(i)];
        if (v > maximum) maximum = v;
        sum += v;
    }
    // A floating-point 0 / 0 gives NaN and raises nothing, so the empty pattern has to be caught
    // before the division.
    if (n == 0) {
        failed = true;  // 0 / 0
        return;
    }
    mean = sum / n;
}

MeanAndMaximum ReportMaxAndMean(WriterRun& w) {
    MeanAndMaximum m;
    bool failed = false;
    MaxAndMean(w.store().nrPoints, w.store().yData, m.mean, m.maximum, failed);
    // A failure does not stop the save: the mean counts as 0 and the maximum is the largest value
    // met before the failure.
    if (failed) {
        w.report("An error has occured; still trying...");
        m.mean = 0;
    }
    w.report("The average value of intensity is " + NumberText(m.mean));
    w.report("The maximum value of intensity is " + NumberText(m.maximum));
    return m;
}

namespace {

void ParseScintag(ReaderRun& r) {
    PatternStore& s = r.store();
    r.report("The filename is " + r.path());
    const std::int32_t lines = r.countLines();
    // Seven is the number of header lines, so 107 lines announce 100 points. The widening keeps
    // the subtraction from overflowing.
    r.report("This file has " + NumberText(lines) + " lines. You should have " +
             NumberText(static_cast<long long>(lines) - 7) + " data points.");
    r.report(r.ignoredLinesText());
    TextReader& in = r.open();
    r.skipIgnoredLines();

    double count = 0;
    bool range = false;
    if (!r.noHeader()) {
        r.report("Reading some info from header.");
        s.dataTitle = ReadTextLine(in);
        // The file gives start, end, step in this order, while the report further down names
        // start, step, end.
        s.startX = ReadFreeFormatItem<double>(in);
        s.endX = ReadFreeFormatItem<double>(in);
        s.stepX = ReadFreeFormatItem<double>(in);
        // The three numbers after the step are not kept, but must be consumed for the next item to
        // be the number of points.
        for (int i = 0; i < 3; ++i)
            ReadFreeFormatItem<double>(in);
        count = ReadFreeFormatItem<std::int32_t>(in);
        // In the layout written below, the first of these reads finishes the line that holds the
        // number of points and the other four pass over date, time, intensity summary and zeros.
        // The first point is then next.
        for (int i = 0; i < 5; ++i)
            ReadTextLine(in);
        r.report("Domain in header ; start, step, end :" + NumberText(s.startX) + ", " +
                 NumberText(s.stepX) + ", " + NumberText(s.endX));
        range = s.stepX != 0;  // a range the check could use
    } else {
        count = static_cast<double>(lines) - r.ignoreLines() - 1;
        r.report("No header definition: the maximum data points is " + NumberText(count));
    }

    const std::int32_t n = r.size(count, kX | kY | kEsd, false);
    for (std::int32_t i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        s.xData[k] = ReadFreeFormatItem<double>(in);
        s.yData[k] = ReadFreeFormatItem<double>(in);
        s.esdData[k] = ReadFreeFormatItem<double>(in);
        // Called once all three values of the point are in, so an item that fails to read does not
        // count its half-filled point.
        r.stored(i);
    }
    // The flags are set after the loop, so a read that fails part way does not get to mark the
    // arrays as present.
    s.hasXRange = range;
    s.hasY = s.hasEsd = s.hasFullX = true;
    r.closeFile();
    r.reportDone();
}

}  // namespace

const PatternReader kScintagReader{
    {.beforeDialog = {kSeparatorLine, "Reading data file in Scintag format.",
                      "Some of the fields in the header will be neglected (date, time, WL "
                      "ratio...)."}},
    ParseScintag};

void mnuScintag_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kScintagReader);
}

void mnuSaveScintag_Click(Context& ctx, PatternSession& pattern) {
    WriterSetup setup;
    setup.startLines = {kSeparatorLine, "Scintag ascii file."};
    setup.needFullX = true;
    setup.doneLine =
        "A Scintag file type written; some of the fields are default - date, "
        "wavelength...";
    RunWriter(ctx, pattern, setup, [&](WriterRun& w) {
        PatternStore& s = w.store();
        const MeanAndMaximum m = ReportMaxAndMean(w);
        w.out();  // the file is created before the report says so
        w.report("Most of the fields are fixed, check the outputfile.");

        const HeaderRange range = RangeForHeader(s);
        const DateTime now = ctx.ports.clock.now();
        w.line(s.dataTitle);
        // Start, end, step, in the order ParseScintag reads them; the three constants stand where
        // it skips three numbers.
        w.line(MaskedField(range.start, "###0.0000000", 12) +
               MaskedField(range.end, "###0.0000000", 12) +
               MaskedField(range.step, "###0.0000000", 12) +
               " 10.00000000  0.00000000  1.54059994");
        // The number of points must come first on this line, as the reader takes the first item
        // and drops the rest.
        w.line(MaskedField(s.nrPoints, "#######0", 8) + "       0       0");
        w.line(FormatDate(now, "  mm  dd  yy"));
        w.line(FormatDate(now, "  hh  mm  ss"));
        // The mean is rounded to a whole number with halves going to the even neighbour, so 2.5 is
        // written as 2.
        w.line(
            "    4451" +
            MaskedField(static_cast<double>(RoundHalfEven<std::int32_t>(m.mean)), "########", 8) +
            MaskedField(m.maximum, "#######.", 8));
        w.line("   0   0   0   0   0   0   0   0   0   0   0   0");
        // Values that fill their fields are set off by a blank, so that the points stay readable.
        const ParsedMask x("###0.00000"), whole("######0.");
        std::string line;
        for (std::int32_t i = 1; i <= s.nrPoints; ++i) {
            line.clear();
            AppendMaskedField(line, At(s.xData, i), x, 10);
            AppendMaskedField(line, At(s.yData, i), whole, 8, true);
            AppendMaskedField(line, At(s.esdData, i), whole, 8, true);
            w.line(line);
        }
    });
}

}  // namespace orvel
