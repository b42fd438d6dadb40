/*
 * Moves step-scan data between Riet7 text and the pattern store. RunReader drives ParseRiet7,
 * which takes start, step and end from the fifth header line, derives the number of points from
 * them and then reads that many counts. RunWriter drives the opposite way: the counts are all
 * formatted into one string first, so a count too wide for its field raises before the first
 * header line is written.
 */
#include "pattern/Riet7Format.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ReportPad.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "pattern/Frames.h"

namespace orvel {

namespace {

constexpr std::size_t kField = 8;
constexpr std::size_t kPerLine = 10;

// Columns from..from+7 (1-based) of a line, as ParseNumberPrefix reads them.
double Field(const std::string& line, std::size_t from) {
    // A short line is not an error: with from = 17, a line of 16 characters gives 0, and one of 20
    // gives the number in its last four columns.
    if (line.size() < from) return 0.0;
    return ParseNumberPrefix(std::string_view(line).substr(from - 1, kField));
}

// The file name without its folder (either kind of separator).
std::string NameOnly(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One field of the range line; a wider text would shift the fields after it.
std::string RangeField(double value, std::string_view mask) {
    std::string f = MaskedField(value, mask, kField);
    if (f.size() > kField) Raise(err::Overflow);
    return f;
}

void ParseRiet7(ReaderRun& r) {
    PatternStore& s = r.store();
    TextReader& in = r.open();
    r.skipIgnoredLines();
    // The number of counts is known only from the range line, so a file read without its header
    // could not be sized.
    if (r.noHeader())
        Raise(err::InputCheck, "If you ignore the header, read a Riet7 file as Ascii Y file");
    s.dataTitle = ReadTextLine(in);
    for (int k = 2; k <= 4; ++k)
        ReadTextLine(in);
    r.report("Details ignored (such as monochromator, date, etc,...");

    const std::string range = ReadTextLine(in);
    // The fields touch each other, so they are cut by column and not by blanks: start in 1 to 8,
    // step in 9 to 16, end in 17 to 24.
    s.startX = Field(range, 1);
    s.stepX = Field(range, 9);
    s.endX = Field(range, 17);
    // PointsOfRange works on the store, so the three range values must be set before this call.
    // Only the intensities get room, as the file holds no 2θ column.
    const std::int32_t count = r.size(PointsOfRange(s), kY);
    s.hasXRange = true;
    ReadFreeFormatCounts(r, in, count);
}

}  // namespace

const PatternReader kRiet7Reader{
    {.beforeDialog = {kSeparatorLine},
     .errorLine = "Please check that you don't have extra EOL characters. Look at the file with "
                  "PFE or a standard DOS editor",
     .descriptionBox = true},
    ParseRiet7};

void mnuRiet7_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kRiet7Reader);
}

void mnuSaveRiet_Click(Context& ctx, PatternSession& pattern) {
    WriterSetup setup;
    setup.startLines = {
        kSeparatorLine, "Riet7 ascii file.",
        "Warning: Details ignored (wavelength, date, etc). You will need to edit the header."};
    setup.needFullX = true;
    setup.busyPointer = true;
    setup.doneLine = "Riet7 file saved, it seems to be ok...Check and adjust the header.";
    RunWriter(ctx, pattern, setup, [](WriterRun& w) {
        PatternStore& s = w.store();
        // Every count must keep a blank in front of it, or it runs into the field before: the
        // fields are made first, each of kField characters.
        std::string fields;
        // A negative number of points converted to size_t would ask for an enormous reservation,
        // so it is held at 0.
        fields.reserve(static_cast<std::size_t>(std::max(s.nrPoints, 0)) * kField);
        const ParsedMask count("#######0");
        for (std::int32_t i = 1; i <= s.nrPoints; ++i) {
            const std::size_t at = fields.size();
            AppendMaskedField(fields, At(s.yData, i), count, kField);
            // The character at this position is the first of the field just added. A count of
            // 1234567 leaves it blank; 12345678 fills all eight columns and is refused.
            if (fields[at] != ' ') Raise(err::Overflow);
        }

        // Cut or padded to exactly 37 characters, so that the text after the title starts in
        // column 38 whatever the title's length.
        std::string title = s.dataTitle.substr(0, 37);
        title.resize(37, ' ');
        w.line(title + "DataFileName " + NameOnly(w.path()).substr(0, 8));
        w.line("DiffrType PW3710   GeneratorVoltage 40   TubeCurrent 40");
        w.line("Anode Cu    Alpha1  1.54056    Alpha2  1.54439    Ratio  0.50000");
        w.line("MonochromatorUsed YES   DivergenceSlit 1      ReceivingSlit 0.3");
        const HeaderRange range = RangeForHeader(s);
        // No separators are written: Field finds step and end at columns 9 and 17 only if each
        // field before them is exactly eight wide, which RangeField ensures.
        w.line(RangeField(range.start, "#0.000##") + RangeField(range.step, "#0.000##") +
               RangeField(range.end, "###0.0##") +
               "    MeasureDateTime 19/02/1999   15:29   StepTime   3.00");

        const std::string_view all(fields);
        // Each step takes 80 characters, and substr shortens the last piece by itself: 23 points
        // make 184 characters, written as lines of 80, 80 and 24. Without points no line is
        // written.
        for (std::size_t at = 0; at < all.size(); at += kPerLine * kField)
            w.line(all.substr(at, kPerLine * kField));
    });
}

}  // namespace orvel
