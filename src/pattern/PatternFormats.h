// The table of formats: one row per data-file format of the pattern. A row names the format's
// File > Open and File > Save as items (item name, caption, the command each runs), the reader
// without its dialogue, whether the file is text or binary, what a file of the format keeps of a
// pattern, and the format's name in xylib where xylib reads it.
//
// The main window builds its Open and Save as menus from the table, in its order, and the menus
// are wired from it; the conversion tests, the converter benchmark, the fuzz entries and the
// README's table of formats are driven by it or checked against it. A new format is its source
// file and one row here. See docs/formats.md.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace orvel {

struct Context;
struct PatternReader;
struct PatternSession;

using PatternCommand = void (*)(Context&, PatternSession&);

enum class Storage { Text, Binary };

// Where a format's items stand in the Open and Save as menus; a separator parts the groups.
enum class MenuGroup { Instruments, Ascii, Binaries, Exports };

// The Open sub-menu that holds the one-record-a-line readers.
inline constexpr const char* kLineMenuName = "mnuLine";
inline constexpr const char* kLineMenuCaption = "&Line";

// A File > Open item.
struct OpenItem {
    const char* id = nullptr;               // the reader's short name (its fuzz entry fuzz_<id>)
    const char* name = nullptr;             // the item's name, e.g. "mnuDbws"
    const char* caption = nullptr;          // e.g. "&Dbws file"
    PatternCommand command = nullptr;       // e.g. mnuDbws_Click
    const PatternReader* reader = nullptr;  // what the command runs, for reading bytes alone
    bool inLineMenu = false;                // under Open > kLineMenuCaption
};

// A File > Save as item.
struct SaveItem {
    const char* name = nullptr;  // e.g. "mnuSaveDbws"
    const char* caption = nullptr;
    PatternCommand command = nullptr;  // e.g. mnuSaveDbws_Click
};

// ---- What a file of the format keeps of a pattern ---------------------------------------------

// What comes back of the 2θ scale.
enum class XScale {
    None,      // neither X values nor a known range
    PerPoint,  // one X per point, no range
    Range,     // start, step and end from the header
};
enum class Counts { Whole, Decimals };
enum class Deviations { None, Whole, Decimals };

// The decimals of the start, step and end a file holds (of the first and last X for a format of
// one X per point), or one of these.
inline constexpr int kAllDigits = 15;  // as number texts: 15 significant digits
inline constexpr int kComputed = -1;   // not in the file: computed from start, step and count
inline constexpr int kNotHeld = -2;
struct RangeDecimals {
    int start = kNotHeld;
    int step = kNotHeld;
    int end = kNotHeld;
};

inline constexpr int kWholeTitle = INT_MAX;  // a title of any length

struct FormatKeeps {
    int titleWritten = 0;  // leading characters of the title the writer writes
    int title = 0;         // leading characters of the title that its reader gives back unchanged
    XScale x = XScale::None;
    RangeDecimals decimals = {};
    Counts counts = Counts::Whole;
    Deviations esd = Deviations::None;
    // The writer writes its header's range as number texts, taken from the X values when the
    // store has no range.
    bool rangeAsNumberText = false;
};

// ---- The rows -----------------------------------------------------------------------------------

struct PatternFormat {
    const char* name = nullptr;  // the format's identity, as the README's table names it
    Storage storage = Storage::Text;
    MenuGroup group = MenuGroup::Instruments;
    std::array<OpenItem, 2> open = {};  // in menu order; entries without a name are unused
    std::array<SaveItem, 2> save = {};
    // The leading lines Header > Ignore must skip for its readers to read what its writer wrote
    // (the title line of the plain text files).
    std::int16_t readBackIgnoring = 0;
    FormatKeeps keeps = {};
    const char* xylib = nullptr;  // the format's name in xylib; null when xylib does not read it

    std::span<const OpenItem> openItems() const { return std::span(open).first(Used(open)); }
    std::span<const SaveItem> saveItems() const { return std::span(save).first(Used(save)); }

  private:
    template <class Items>
    static std::size_t Used(const Items& items) {
        std::size_t n = 0;
        while (n < items.size() && items[n].name)
            ++n;
        return n;
    }
};

// Every format, in menu order.
std::span<const PatternFormat> PatternFormats();

// The Open item whose reader has the short name id; null when there is none.
const OpenItem* FindOpenItem(std::string_view id);

}  // namespace orvel
