/*
 * Writes the pattern as one "x,y" line a point between fixed opening and closing lines. RunWriter
 * calls the lambda that does this after the pattern check and the file dialog, and it creates,
 * commits or drops the file.
 */
#include "pattern/DplotExport.h"

#include "base/ReportPad.h"
#include "base/TextFile.h"
#include "pattern/Frames.h"

namespace orvel {

void mnuExportDplot_Click(Context& ctx, PatternSession& pattern) {
    WriterSetup setup;
    setup.startLines = {kSeparatorLine, "DPLOT/Windows data file."};
    // Each point is written with its own x from xData, so a start, step and end alone are not
    // enough.
    setup.needFullX = true;
    setup.doneLine = "DPlot data saved...";
    setup.dateInSameAppend = true;
    // Takes the place of the errorLine of RunWriter; the line about the unchanged file still
    // follows once a file was chosen.
    setup.onError = [](WriterRun& w, const OrvelError& e) {
        w.report("An error has occured, location: mnuExportDplot. " + e.description() + "\r\n" +
                 kSeparatorLine);
    };
    RunWriter(ctx, pattern, setup, [](WriterRun& w) {
        PatternStore& s = w.store();
        w.report("Attention: the default extension for Dplot file is grf");
        w.line("DPLOT/W v1.2");
        w.line("data");
        w.line("1");
        WritePrintItems(w.out(), {PrintItem{static_cast<long long>(s.nrPoints)}});
        // Parsed once, since the same two masks serve all points.
        const ParsedMask x("###0.000##"), y("##########0.000##");
        std::string line;
        for (std::int32_t i = 1; i <= s.nrPoints; ++i) {
            line.clear();
            AppendMaskedField(line, At(s.xData, i), x);
            line += ',';
            AppendMaskedField(line, At(s.yData, i), y);
            w.line(line);
        }
        for (const char* text : {" 1    0", "", ""})
            w.line(text);
        w.line(s.dataTitle.substr(0, 35));
        for (const char* text :
             {"", "2 theta", "int. /a.u.", "1", "0.7560322,0.06053269", "Grid Type", "2",
              "PointSizes", "7", " 10 12 12 11 11 10 10", "Stop"})
            w.line(text);
    });
}

}  // namespace orvel
