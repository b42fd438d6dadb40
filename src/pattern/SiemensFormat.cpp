#include "pattern/SiemensFormat.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "base/Errors.h"
#include "base/ReportPad.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "pattern/Frames.h"
#include "pattern/ScintagFormat.h"

namespace orvel {

namespace {

// The first n characters of a header line in lower case: keys are matched in any case.
std::string KeyOf(const std::string& line, std::size_t n) {
    std::string key = line.substr(0, n);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// The value of a key line: what follows its "=" (blanks before it are the number rules' to
// skip). A key line without "=" has no value.
std::string_view ValueOf(const std::string& line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) Raise(err::InvalidCall);
    return std::string_view(line).substr(eq + 1);
}

// The sample's name: the value without the quotes around it.
std::string TitleOf(std::string_view value) {
    if (value.size() >= 2 && value.front() == '\'') {
        const std::size_t close = value.rfind('\'');
        if (close > 0) return std::string(value.substr(1, close - 1));
    }
    return std::string(value);
}

void ParseSiemens(ReaderRun& r) {
    PatternStore& s = r.store();
    r.report("The filename is " + r.path());
    const std::int32_t lines = r.countLines();
    r.report("This file has " + NumberText(lines) + " lines\r\n" + r.ignoredLinesText());
    TextReader& in = r.open();
    r.skipIgnoredLines();

    std::int32_t stepCount = 0;
    bool range = false;
    if (!r.noHeader()) {
        r.report("Reading some info from header.");
        bool gotStart = false, gotStep = false;
        for (;;) {
            if (in.atEnd()) {
                r.report("Fatal error. I can not find the _COUNTS statement. ");
                return;
            }
            const std::string line = ReadTextLine(in);
            const std::string key = KeyOf(line, 4);
            if (key == "_sam") {
                s.dataTitle = TitleOf(ValueOf(line));
            } else if (key == "_sta") {
                s.startX = ParseNumberPrefix(ValueOf(line));
                gotStart = true;
            } else if (key == "_ste") {
                if (KeyOf(line, 10) == "_stepcount") {
                    stepCount = RoundHalfEven<std::int32_t>(ParseNumberPrefix(ValueOf(line)));
                    r.report("The number of data points is " + NumberText(stepCount));
                } else if (KeyOf(line, 9) == "_stepsize") {
                    s.stepX = ParseNumberPrefix(ValueOf(line));
                    gotStep = true;
                }
            } else if (key == "_cou") {
                break;
            }
        }
        range = gotStart && gotStep && s.stepX != 0;
    }

    // The counts run to the end of the file. With a "_STEPCOUNT" the store has room for
    // eight more than it announces; without one the counts are read first, straight into the
    // store, which is then sized for them.
    std::int32_t n = stepCount;
    long long room = 0;
    std::optional<PointsRead> counted;  // the counts of the file, read before sizing
    if (n > 0) {
        room = static_cast<long long>(n) + 8;
    } else {
        counted = ReadPointsToEnd(r, in, kY);
        room = static_cast<long long>(counted->count);
        n = static_cast<std::int32_t>(std::min<long long>(room, INT32_MAX));
        if (!r.noHeader())
            r.report(
                "The label _stepcount could not be found.  The number of points is "
                "estimated based on the number of lines of the file.");
        else
            r.report("No header definition: the maximum data points is " + NumberText(n));
    }
    if (!r.noHeader()) {
        s.endX = (n - 1.0) * s.stepX + s.startX;
        r.report("Domain in header ; start, step, end :" + NumberText(s.startX) + ", " +
                 NumberText(s.stepX) + ", " + NumberText(s.endX));
    }

    std::int32_t k = 0;  // the counts stored
    if (counted) {
        k = r.sizeWith(std::move(*counted), false);
    } else {
        // The counts up to the room the store has, straight into it; a count beyond it is read
        // and then refused.
        r.size(static_cast<double>(room), kY, false);
        std::size_t pos = in.position(), done = 0;
        try {
            k = static_cast<std::int32_t>(ReadFreeFormatNumbersToEnd(
                in, in.bytes(), pos, s.yData.data() + 1, static_cast<std::size_t>(room), &done));
        } catch (...) {
            in.seek(pos);
            r.stored(static_cast<std::int32_t>(done));
            throw;
        }
        in.seek(pos);
    }
    s.nrPoints = n;
    r.stored(k);
    if (!OnlyBlanksLeft(in)) {
        ReadFreeFormatItem<double>(in);
        Raise(err::SubscriptOutOfRange);
    }
    // Counts the file does not hold are not presented as data.
    if (k < n) {
        s.nrPoints = k;
        if (!r.noHeader()) s.endX = (k - 1.0) * s.stepX + s.startX;
    }
    r.closeFile();
    r.report("Done...\r\n" + r.nowText() + "\r\n" + kSeparatorLine);
    s.hasXRange = range;
    s.hasY = true;
}

}  // namespace

const PatternReader kSiemensReader{
    {.beforeDialog = {std::string(kSeparatorLine) + "\r\nReading data file in Siemens format."},
     .errorLine = "An error has occured. \r\n"},
    ParseSiemens};

void mnuSiemens_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kSiemensReader);
}

void mnuSaveSiemens_Click(Context& ctx, PatternSession& pattern) {
    WriterSetup setup;
    setup.startLines = {kSeparatorLine, "Siemens ascii file."};
    setup.needRange = true;
    setup.fileLine.clear();  // reported after the intensities' mean and maximum
    setup.doneLine =
        "Siemens ascii file written; some of the fields are default - date, "
        "wavelength...";
    RunWriter(ctx, pattern, setup, [&](WriterRun& w) {
        PatternStore& s = w.store();
        ReportMaxAndMean(w);  // the pad shows them; the file does not hold them
        w.report("The filename is " + w.path());
        w.out();  // the file is created before the report says so
        w.report("Most of the fields are fixed, check the datafile.");

        const std::string title = kProgramTitle;
        const DateTime now = ctx.ports.clock.now();
        const std::string start = MaskedField(s.startX, "#0.000", 6);
        w.line(";AW      Converted by " + title);
        w.line("_FILEVERSION=' '");
        w.line("_SAMPLE='" + s.dataTitle + "'");
        w.line("_+SAMPLE=' Old file structure " + title + "'");
        w.line("_DATAMEASURED='" + FormatDate(now, "dd-mmm-yyyy") + " " + FormatDate(now, "ttttt") +
               "'");
        for (const char* fixed : {"_WL1=1.54056", "_WL2=1.54439", "_WL3=1.3921", "_WLRATIO=0.500",
                                  "_ANODE=Cu", ";Range  1", "_DRIVE='COUPLED'", "_STEPTIME= 10.0"})
            w.line(fixed);
        w.line("_STEPSIZE= " + MaskedField(s.stepX, "0.0000000", 9));
        w.line("_STEPMODE=S");
        w.line("_START=" + start);
        w.line("_2THETA=" + start);
        w.line("_THETA=" + MaskedField(s.startX / 2, "#0.000", 6));
        w.line("_KHI=   0.000");
        w.line("_PHI=   0.000");
        w.line("_STEPCOUNT= " + MaskedField(s.nrPoints, "#0000", 5));
        w.line("_COUNTS");
        // Counts of seven digits and more fill their fields: set off by a blank, they stay
        // readable as the free-format values the format's readers take.
        WriteFieldLines(w, s.yData, s.nrPoints, 8, "######0.", 8, true);
    });
}

}  // namespace orvel
