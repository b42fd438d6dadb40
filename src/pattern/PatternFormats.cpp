/*
 * Holds the constant table that ties each data-file format to its menu items, commands and reader,
 * and gives it out either whole or by one reader's id. The rows store only addresses of commands
 * and readers declared in the included headers, so nothing is read or run when the table is built.
 * Designated initializers must follow the order of the members in PatternFormat, and a member left
 * out takes its default there. Entries of open and save are filled from the front, because
 * openItems() and saveItems() stop at the first one without a name.
 */
#include "pattern/PatternFormats.h"

#include "pattern/DbwsFormats.h"
#include "pattern/DplotExport.h"
#include "pattern/FreeFormats.h"
#include "pattern/GsasFormats.h"
#include "pattern/MacScienceFormats.h"
#include "pattern/PhilipsFormats.h"
#include "pattern/Riet7Format.h"
#include "pattern/ScintagFormat.h"
#include "pattern/SiemensFormat.h"
#include "pattern/SietronicsFormat.h"
#include "pattern/WppfFormats.h"

namespace orvel {

namespace {

using enum MenuGroup;
using enum Storage;

// clang-format off
constexpr PatternFormat kFormats[] = {
    {.name = "DBWS", .storage = Text, .group = Instruments,
     .open = {{{"dbws", "mnuDbws", "&Dbws file", mnuDbws_Click, &kDbwsReader}}},
     .save = {{{"mnuSaveDbws", "&Dbws file", mnuSaveDbws_Click}}},
     // The title read back is the program's title and the header's text after column 25.
     .keeps = {.titleWritten = 30, .x = XScale::Range, .decimals = {5, 5, 5}},
     .xylib = "dbws"},
    {.name = "GSAS CW ESD", .storage = Text, .group = Instruments,
     .open = {{{"gsas_esd", "mnuGsasESD", "Gsas - CW &ESD", mnuGsasESD_Click, &kGsasEsdReader}}},
     .save = {{{"mnuSaveGsasESD", "Gsas - CW &ESD", mnuSaveGsasESD_Click}}},
     .keeps = {.titleWritten = 80, .title = 80, .x = XScale::Range,
               .decimals = {kAllDigits, kAllDigits, kComputed}, .esd = Deviations::Whole}},
    {.name = "GSAS CW STD", .storage = Text, .group = Instruments,
     .open = {{{"gsas_std", "mnuGsasSTD", "&Gsas - CW STD", mnuGsasSTD_Click, &kGsasStdReader}}},
     .save = {{{"mnuSaveGsasSTD", "&Gsas - CW STD", mnuSaveGsasSTD_Click}}},
     .keeps = {.titleWritten = 80, .title = 80, .x = XScale::Range,
               .decimals = {kAllDigits, kAllDigits, kComputed}}},
    {.name = "LHPM", .storage = Text, .group = Instruments,
     .open = {{{"lhpm", "mnuOpenLHPM", "LHPM file", mnuOpenLHPM_Click, &kLhpmReader}}},
     .save = {{{"mnuSaveLHPM", "LHPM file", mnuSaveLHPM_Click}}},
     // The title read back is the header's text after column 25, blanks before the title first.
     .keeps = {.titleWritten = 30, .x = XScale::Range, .decimals = {5, 5, 3}},
     .xylib = "riet7"},
    {.name = "Philips PC-UDF", .storage = Text, .group = Instruments,
     .open = {{{"philips_udf", "mnuPhilips", "&Philips PC-UDF", mnuPhilips_Click,
                &kPhilipsUdfReader}}},
     .save = {{{"mnuSavePhilips", "&Philips UDF", mnuSavePhilips_Click}}},
     // The title read back keeps the ",/" after the sample name.
     .keeps = {.titleWritten = 30, .title = 30, .x = XScale::Range, .decimals = {4, 3, 4}},
     .xylib = "philips_udf"},
    {.name = "Philips RD/SD", .storage = Binary, .group = Instruments,
     .open = {{{"philips_rd", "mnuPhilipsBinary", "Philips RD/SD, binary",
                mnuPhilipsBinary_Click, &kPhilipsRdReader}}},
     .keeps = {.x = XScale::Range, .decimals = {kAllDigits, kAllDigits, kAllDigits}, .counts = Counts::Decimals},
     .xylib = "philips_rd"},
    {.name = "Riet7", .storage = Text, .group = Instruments,
     .open = {{{"riet7", "mnuRiet7", "&Riet7 data file", mnuRiet7_Click, &kRiet7Reader}}},
     .save = {{{"mnuSaveRiet", "&Riet7 file", mnuSaveRiet_Click}}},
     // The title read back is the whole first line, the file's name after the title.
     .keeps = {.titleWritten = 37, .title = 37, .x = XScale::Range, .decimals = {5, 5, 3}},
     .xylib = "riet7"},
    {.name = "Scintag", .storage = Text, .group = Instruments,
     .open = {{{"scintag", "mnuScintag", "Scintag data", mnuScintag_Click, &kScintagReader}}},
     .save = {{{"mnuSaveScintag", "Scintag", mnuSaveScintag_Click}}},
     .keeps = {.titleWritten = kWholeTitle, .title = kWholeTitle, .x = XScale::Range,
               .decimals = {7, 7, 7}, .esd = Deviations::Whole}},
    {.name = "Siemens ASCII (UXD)", .storage = Text, .group = Instruments,
     .open = {{{"siemens", "mnuSiemens", "&Siemens, ascii", mnuSiemens_Click, &kSiemensReader}}},
     .save = {{{"mnuSaveSiemens", "&Siemens", mnuSaveSiemens_Click}}},
     .keeps = {.titleWritten = kWholeTitle, .title = kWholeTitle, .x = XScale::Range,
               .decimals = {3, 7, kComputed}},
     .xylib = "uxd"},
    {.name = "Sietronics CPI", .storage = Text, .group = Instruments,
     .open = {{{"cpi", "mnuOpenSietronics", "Sietronics - CPI", mnuOpenSietronics_Click,
                &kSietronicsReader}}},
     .save = {{{"mnuSaveSietronics", "Sietronics - &CPI", mnuSaveSietronics_Click}}},
     // The title read back is the file's first line, "SIETRONICS XRD SCAN".
     .keeps = {.titleWritten = 25, .x = XScale::Range,
               .decimals = {kAllDigits, kAllDigits, kAllDigits}, .counts = Counts::Decimals,
               .rangeAsNumberText = true},
     .xylib = "cpi"},
    {.name = "WPPF/Profit", .storage = Text, .group = Instruments,
     .open = {{{"wppf", "mnuWppf", "&Wppf/Profit", mnuWppf_Click, &kWppfReader}}},
     .save = {{{"mnuSaveWppf1", "Wppf/Profit &1", mnuSaveWppf1_Click},
               {"mnuSaveWppf2", "Wppf/Profit &2", mnuSaveWppf2_Click}}},
     // The range is read but not taken as known.
     .keeps = {.titleWritten = 60, .title = 60, .x = XScale::None, .decimals = {4, 5, 4}}},
    {.name = "free Y", .storage = Text, .group = Ascii,
     .open = {{{"line_y", "mnuAscii1", "the first value, as Y", mnuAscii1_Click, &kLineYReader,
                true},
               {"free_y", "mnuY", "&Y - free ascii", mnuY_Click, &kFreeYReader}}},
     .save = {{{"mnuSaveY", "&Y - ascii", mnuSaveY_Click}}},
     .readBackIgnoring = 1,
     .keeps = {.titleWritten = 30, .x = XScale::None, .counts = Counts::Decimals},
     .xylib = "text"},
    {.name = "free XY", .storage = Text, .group = Ascii,
     .open = {{{"line_xy", "mnuAscii2", "the first 2 values, as XY", mnuAscii2_Click,
                &kLineXYReader, true},
               {"free_xy", "mnuXY", "&X, Y - free ascii", mnuXY_Click, &kFreeXYReader}}},
     .save = {{{"mnuSaveXY", "&X, Y - ascii", mnuSaveXY_Click}}},
     .readBackIgnoring = 1,
     .keeps = {.titleWritten = 30, .x = XScale::PerPoint, .decimals = {5, kNotHeld, 5},
               .counts = Counts::Decimals},
     .xylib = "text"},
    {.name = "free XYZ", .storage = Text, .group = Ascii,
     .open = {{{"line_xyz", "mnuAscii3", "the first 3 values, as XYZ", mnuAscii3_Click,
                &kLineXYZReader, true},
               {"free_xyz", "mnuXYZ", "X, Y, &Z - free ascii", mnuXYZ_Click, &kFreeXYZReader}}},
     .save = {{{"mnuSaveXYZ", "X, Y, &Z - ascii", mnuSaveXYZ_Click}}},
     .readBackIgnoring = 1,
     .keeps = {.titleWritten = 30, .x = XScale::PerPoint, .decimals = {5, kNotHeld, 5},
               .counts = Counts::Decimals, .esd = Deviations::Decimals},
     .xylib = "text"},
    {.name = "MXP18", .storage = Binary, .group = Binaries,
     .open = {{{"mxp18", "mnumxp18", "&MXP18 (unix), binary", mnumxp18_Click, &kMxp18Reader}}},
     .keeps = {.x = XScale::Range, .decimals = {4, 4, 4}}},
    {.name = "MAC Science", .storage = Binary, .group = Binaries,
     .open = {{{"macscience", "mnuMacScience", "MAC Science (Win NT), binary",
                mnuMacScience_Click, &kMacScienceReader}}},
     .keeps = {.x = XScale::Range, .decimals = {4, 4, 4}}},
    {.name = "DPLOT", .storage = Text, .group = Exports,
     .save = {{{"mnuExportDplot", "a DPLOT file", mnuExportDplot_Click}}},
     .keeps = {.titleWritten = 35, .counts = Counts::Decimals}},
};
// clang-format on

}  // namespace

// The span refers to the static table itself, so it stays valid for the whole run and nothing is
// copied. Its length comes from the array, so a new row is included without a count to update.
// Some rows have only one direction: MXP18, MAC Science and Philips RD/SD have no Save item, and
// DPLOT has no Open item. Callers should therefore go through openItems() and saveItems(), which
// are empty in such cases, since an unused array entry has null pointers for its name and command.
std::span<const PatternFormat> PatternFormats() {
    return kFormats;
}

// Goes through the rows in table order, and through the used Open items of each, and returns the
// first exact match; case counts. "free_y" is found as the second item of the "free Y" row, while
// "DBWS" gives null because it is a row's name and not an id. Ids must differ across the whole
// table, or the later item could not be reached. Each named Open item needs an id as well, as
// comparing a string_view with a null pointer is undefined. Both loops bind references, so the
// returned pointer leads into the static table and stays valid.
const OpenItem* FindOpenItem(std::string_view id) {
    for (const PatternFormat& f : kFormats)
        for (const OpenItem& item : f.openItems())
            if (id == item.id) return &item;
    return nullptr;
}

}  // namespace orvel
