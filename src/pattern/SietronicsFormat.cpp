/*
 * Reads and writes step scans as a short text header followed by one count per line. Opening goes
 * through RunReader, which is given kSietronicsReader with ParseCpi as its parser; saving goes
 * through RunWriter with a lambda that writes the lines. Both work on the run's PatternStore,
 * where the range has to be filled in before the number of points can be derived from it.
 */
#include "pattern/SietronicsFormat.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "base/ReportPad.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "pattern/Frames.h"

namespace orvel {

namespace {

// Compares only the first eight characters, ignoring case: "ScanData 1" matches, "SCANDAT" is too
// short.
bool IsScanData(const std::string& line) {
    static constexpr std::string_view kKey = "SCANDATA";
    if (line.size() < kKey.size()) return false;
    for (std::size_t k = 0; k < kKey.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(line[k])) != kKey[k]) return false;
    return true;
}

void ParseCpi(ReaderRun& r) {
    PatternStore& s = r.store();
    TextReader& in = r.open();
    r.skipIgnoredLines();
    const bool header = !r.noHeader();
    double count = 0;
    if (header) {
        s.dataTitle = ReadTextLine(in);
        s.startX = ParseNumberPrefix(ReadTextLine(in));
        s.endX = ParseNumberPrefix(ReadTextLine(in));
        s.stepX = ParseNumberPrefix(ReadTextLine(in));
        for (;;) {
            // Tested before each read, so a header without the marker ends in an error instead of
            // an endless loop.
            if (in.atEnd())
                Raise(err::InputCheck,
                      "Could not find the SCANDATA statement...Aborting..\r\n You can read a "
                      "CPI file ,ignoring the header, as free Y file.");
            if (IsScanData(ReadTextLine(in))) break;
        }
        // Needs the start, end and step read above.
        count = PointsOfRange(s);
    } else {
        // One count per line after the skipped ones; the range is not known.
        count = static_cast<double>(r.countLines()) - r.ignoreLines();
    }
    const std::int32_t n = r.size(count, kY);
    if (header) s.hasXRange = true;
    ReadFreeFormatCounts(r, in, n);
}

}  // namespace

const PatternReader kSietronicsReader{
    {.beforeDialog = {kSeparatorLine},
     .onError =
         [](Context& ctx, ReaderRun& r, const OrvelError& e) {
             // Only this error carries a text meant for a message box; the general hint below is
             // reported for every error.
             if (e.number() == err::InputCheck) {
                 MessageRequest box;
                 box.text = e.description();
                 ctx.ports.messages.show(box);
             }
             r.report(
                 "An error has occured. This might be due to unrecognized characters in the data "
                 "file.  Try Tools/Remove strange characters and then try again... ");
         }},
    ParseCpi};

void mnuOpenSietronics_Click(Context& ctx, PatternSession& pattern) {
    RunReader(ctx, pattern, kSietronicsReader);
}

void mnuSaveSietronics_Click(Context& ctx, PatternSession& pattern) {
    WriterSetup setup;
    setup.startLines = {kSeparatorLine, "Sietronics CPI datafile"};
    setup.needFullX = true;
    setup.busyPointer = true;
    setup.doneLine = "Sietronics CPI ascii file written; you might need to adjust the header...";
    setup.dateInSameAppend = true;
    RunWriter(ctx, pattern, setup, [](WriterRun& w) {
        PatternStore& s = w.store();
        const HeaderRange range = RangeForHeader(s);
        w.line("SIETRONICS XRD SCAN");
        w.line(NumberText(range.start));
        w.line(NumberText(range.end));
        w.line(NumberText(range.step));
        w.line("Cu");
        w.line("1.54056");
        w.line("16-1-1998");
        w.line("1");
        // The fixed prefix keeps a title that begins with SCANDATA from being taken for the marker
        // when the file is read back.
        w.line("SampleIdent" + s.dataTitle.substr(0, 25));
        w.line("SCANDATA");
        for (std::int32_t i = 1; i <= s.nrPoints; ++i)
            w.line(NumberText(At(s.yData, i)));
    });
}

}  // namespace orvel
