/*
 * Checks two menu commands that edit the reader options: one stores a typed count of lines to
 * ignore and returns the new menu caption, the other toggles the no-header option. Each ignore
 * case gets a new world, so its pad and its list of questions hold that case alone.
 */
#include "pattern/HeaderMenu.h"

#include <gtest/gtest.h>

#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::ScriptedWorld;

TEST(HeaderMenu, IgnoreSetsTheOptionCaptionAndReport) {
    struct Case {
        const char* answer;
        std::int16_t lines;
        const char* caption;
        const char* report;  // nullptr: none
    };
    // A tie goes to the even number, so 2.5 gives 2. Empty text, words and 40000, which is beyond
    // 16 bits, give 0 with a caption of their own and no report, unlike a typed 0.
    const Case cases[] = {
        {"3", 3, "&Ignore the first 3 lines", "The first 3 lines will be ignored."},
        {"0", 0, "&Ignore : none", "All file to read."},
        {"1", 1, "&Ignore the first line", "The first line will be ignored."},
        {"2.5", 2, "&Ignore the first 2 lines", "The first 2 lines will be ignored."},
        {"-4", -4, "&Ignore the first -4 lines", "The first -4 lines will be ignored."},
        {"", 0, "&Ignore first: none", nullptr},
        {"abc", 0, "&Ignore first: none", nullptr},
        {"40000", 0, "&Ignore first: none", nullptr},
    };
    for (const Case& c : cases) {
        ScriptedWorld w;
        // Starting from 9 shows that unusable answers really store 0.
        w.ws.pattern.readerOptions.ignoreLines = 9;
        w.input.answer(c.answer);
        EXPECT_EQ(mnuIgnore_Click(w.ws, w.ws.pattern), c.caption) << c.answer;
        EXPECT_EQ(w.ws.pattern.readerOptions.ignoreLines, c.lines) << c.answer;
        EXPECT_EQ(w.pad(), c.report ? std::string(c.report) + "\r\n" : "") << c.answer;
        ASSERT_EQ(w.input.asked.size(), 1u);
        EXPECT_EQ(w.input.asked[0].prompt, "How many lines want to ignore (less than 32700) ?");
        EXPECT_EQ(w.input.asked[0].defaultAnswer, "1");
        EXPECT_EQ(w.input.asked[0].title, std::optional<std::string>(kProgramTitle));
    }
}

TEST(HeaderMenu, WithoutTogglesAndLogsOnlyWhenChecked) {
    ScriptedWorld w;
    mnuWithout_Click(w.ws, w.ws.pattern);
    EXPECT_TRUE(w.ws.pattern.readerOptions.noHeader);
    EXPECT_EQ(w.pad(), "No header in the inputfile.\r\n");
    // Switching the option off adds nothing to the pad.
    mnuWithout_Click(w.ws, w.ws.pattern);
    EXPECT_FALSE(w.ws.pattern.readerOptions.noHeader);
    EXPECT_EQ(w.pad(), "No header in the inputfile.\r\n");
}

}  // namespace
}  // namespace orvel
