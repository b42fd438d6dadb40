/*
 * Checks how peaks are added to, removed from and exported from a graph's peak list through its
 * menu and mouse handlers. A test builds a curve with a known list, queues the user's answers in a
 * ScriptedWorld and then calls the handler, which takes them from there. Afterwards the list is
 * compared, along with the texts the world recorded as shown or asked. Peaks count from 1, with
 * the 2θ in X column 2 and the intensity at the same index in Y column 9, so both columns have to
 * stay in step.
 */
#include "graph/PeakList.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graph/CurveFixture.h"
#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"

namespace orvel {
namespace {

using test::CurvesOf;
using test::ScriptedWorld;

// A pattern from 5° to 80° in steps of 0.5°, with the given peak list.
GraphCurves WithPeaks(const std::vector<Peak>& peaks) {
    // The last point lies at 5 + 150 × 0.5 = 80, hence 151 points. The range cases below depend on
    // these ends: 5 and 80 are accepted, 4.99 and 80.01 are not.
    GraphCurves c = CurvesOf(5, 0.5, 151, [](double) { return 100.0; });
    ReplacePeakList(c, peaks);
    return c;
}

std::vector<float> Positions(GraphCurves& c) {
    std::vector<float> p;
    // Reading stops at peakCount, so whatever the column holds beyond the list does not enter the
    // comparison.
    for (int k = 1; k <= c.peakCount; ++k)
        p.push_back(c.x(2, k));
    return p;
}

// A double click answered Yes, then the 2θ and (when given) the marker height.
bool AddPeak(ScriptedWorld& w, GraphCurves& c, const std::string& twoTheta,
             const char* height = "77") {
    w.messages.answer(MsgAnswer::Yes);
    w.input.answer(twoTheta);
    // A null height queues nothing for the second input box, which suits an angle that is refused
    // before the height is asked.
    if (height) w.input.answer(height);
    return AddPeakOnDoubleClick(w.ws, c, true);
}

TEST(AddPeak, PlacesThePeakBetweenItsNeighboursOrAtTheEnd) {
    struct Case {
        const char* twoTheta;
        std::vector<float> list;
        int place;  // of the new peak
    };
    // The list need not be ascending. 25 lies strictly between the neighbours 20 and 30 and takes
    // place 2, while 10 has no lower neighbour and goes to the end as place 3, not to the front.
    const Case cases[] = {
        {"25", {20, 25, 30}, 2}, {"10", {20, 30, 10}, 3},
        {"35", {20, 30, 35}, 3}, {"20", {20, 30, 20}, 3},  // equal to a listed position: at the end
        {"5", {20, 30, 5}, 3},   {"80", {20, 30, 80}, 3},  // the pattern's ends are accepted
    };
    for (const Case& k : cases) {
        ScriptedWorld w;
        GraphCurves c = WithPeaks({{20, 1}, {30, 3}});
        ASSERT_TRUE(AddPeak(w, c, k.twoTheta)) << k.twoTheta;
        EXPECT_EQ(Positions(c), k.list) << k.twoTheta;
        EXPECT_EQ(c.y(9, k.place), 77.0f) << k.twoTheta;
        EXPECT_EQ(w.messages.shown[0].text, "Do you want to add a peak ?");
        EXPECT_EQ(w.messages.shown[0].title, "Orvel v3.beta");
        EXPECT_EQ(w.messages.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(w.input.asked[0].prompt,
                  "Enter the 2theta value at which you want to insert the peak:");
        EXPECT_EQ(w.input.asked[0].title, "Orvel v3.beta - Insert peak");
        EXPECT_EQ(w.input.asked[0].defaultAnswer, "");
        EXPECT_EQ(w.input.asked[1].prompt,
                  "Enter the Y position where you'd like to see the marker ");
        EXPECT_EQ(w.events.repaints, 2);
    }
}

TEST(AddPeak, RefusalsAndFailuresChangeNothing) {
    {  // not in adding mode: nothing is asked
        ScriptedWorld w;
        GraphCurves c = WithPeaks({{20, 1}});
        EXPECT_FALSE(AddPeakOnDoubleClick(w.ws, c, false));
        EXPECT_TRUE(w.messages.shown.empty());
    }
    {  // No
        ScriptedWorld w;
        GraphCurves c = WithPeaks({{20, 1}});
        w.messages.answer(MsgAnswer::No);
        EXPECT_FALSE(AddPeakOnDoubleClick(w.ws, c, true));
        EXPECT_TRUE(w.input.asked.empty());
    }
    struct Case {
        const char* twoTheta;
        const char* height;  // null: not asked
    };
    // The last two cases fail at the height, after 40 has already been accepted as an angle; the
    // position must not stay behind in the list without its intensity.
    for (const Case& k : {Case{"4.99", nullptr}, Case{"80.01", nullptr}, Case{"", nullptr},
                          Case{"2theta", nullptr}, Case{"40", ""}, Case{"40", "high"}}) {
        ScriptedWorld w;
        GraphCurves c = WithPeaks({{20, 1}, {30, 3}});
        EXPECT_FALSE(AddPeak(w, c, k.twoTheta, k.height)) << k.twoTheta;
        EXPECT_EQ(Positions(c), (std::vector<float>{20, 30})) << k.twoTheta;
        // This one message is the Yes/No question itself: a refusal shows no box of its own.
        EXPECT_EQ(w.messages.shown.size(), 1u);
    }
    {  // a full list holds N peaks
        ScriptedWorld w;
        // The curve has three points, so three peaks fill the list. 11.5 is in range and lies
        // between two peaks, which leaves the count as the reason for the refusal.
        GraphCurves c = CurvesOf({10, 11, 12}, {1, 2, 3});
        ReplacePeakList(c, {{10, 1}, {11, 1}, {12, 1}});
        EXPECT_FALSE(AddPeak(w, c, "11.5"));
        EXPECT_EQ(c.peakCount, 3);
    }
}

TEST(AddPeak, AnEmptyListGetsItsFirstPeak) {
    ScriptedWorld w;
    GraphCurves c = WithPeaks({});
    // The height may be written with an exponent: 1e3 is stored as 1000.
    ASSERT_TRUE(AddPeak(w, c, "42.5", "1e3"));
    EXPECT_EQ(Positions(c), std::vector<float>{42.5f});
    EXPECT_EQ(c.y(9, 1), 1000.0f);
    EXPECT_FALSE(c.peaksReady);  // kept, but not drawn before a search
}

TEST(AddPeak, TheModeExplainsItselfOnce) {
    ScriptedWorld w;
    bool checked = false;
    // One answer is queued for two clicks, because the second click must switch the mode off
    // without showing the notice again.
    w.messages.answer(MsgAnswer::Ok);
    mnuInsertPeak_Click(w.ws, checked);
    EXPECT_TRUE(checked);
    mnuInsertPeak_Click(w.ws, checked);
    EXPECT_FALSE(checked);
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text,
              "You can manually add peaks on the graph (if you already searched them "
              "automatically). When this menu is Checked, a double click on the graph adds a new "
              "peak. However, if you automatically search the peaks these values will be lost.");
    EXPECT_FALSE(w.messages.shown[0].title.has_value());
}

TEST(RemovePeak, RemovesTheMarkersPeakAfterTheQuestion) {
    struct Case {
        int marker;
        MsgAnswer answer;  // Ok: no question
        std::vector<float> list;
    };
    // Markers count from 1 like the peaks. With three peaks, 0 and 4 both fall outside the list
    // and must be ignored without a question.
    const Case cases[] = {
        {2, MsgAnswer::Yes, {20, 30}},    {3, MsgAnswer::Yes, {20, 25}},
        {1, MsgAnswer::Yes, {25, 30}},    {2, MsgAnswer::No, {20, 25, 30}},
        {4, MsgAnswer::Ok, {20, 25, 30}},  // a simulated peak's marker
        {0, MsgAnswer::Ok, {20, 25, 30}},
    };
    for (const Case& k : cases) {
        ScriptedWorld w;
        GraphCurves c = WithPeaks({{20, 1}, {25, 2}, {30, 3}});
        // Ok serves as the sign for no question, so nothing is queued and the call is expected to
        // return false.
        if (k.answer != MsgAnswer::Ok) w.messages.answer(k.answer);
        EXPECT_EQ(RemovePeakOnMarkerPick(w.ws, c, k.marker), k.answer == MsgAnswer::Yes);
        EXPECT_EQ(Positions(c), k.list) << k.marker;
        if (k.answer != MsgAnswer::Ok) {
            EXPECT_EQ(w.messages.shown.at(0).text, "Do you want to remove this peak ?");
            EXPECT_EQ(w.messages.shown.at(0).title, "Orvel v3.beta");
        }
    }
    // Removing peak 1 must shift both columns: intensities 2 and 3 move to places 1 and 2,
    // otherwise the remaining peaks would carry a neighbour's height.
    ScriptedWorld w;
    GraphCurves c = WithPeaks({{20, 1}, {25, 2}, {30, 3}});
    w.messages.answer(MsgAnswer::Yes);
    ASSERT_TRUE(RemovePeakOnMarkerPick(w.ws, c, 1));
    EXPECT_EQ(c.y(9, 1), 2.0f);  // the intensities move with the positions
    EXPECT_EQ(c.y(9, 2), 3.0f);
}

TEST(ExportPeaks, WritesTheTitleAndOneLinePerPeak) {
    test::TempFolder dir;
    const std::string path = dir.file("peaks.txt");
    const std::string title = "Orvel v3.beta peaks 2026-12-18 17:53:14\r\n";
    struct Case {
        MsgAnswer intensities;
        std::string body;
    };
    // The 2θ takes 8 characters with four decimals, so 28.44 gets one leading space and 100 none.
    // The intensity is right-aligned in 12 more: six spaces before 1234.5, seven before 55.25.
    const Case cases[] = {
        {MsgAnswer::Yes, " 28.4400      1234.5\r\n100.0000       55.25\r\n"},
        {MsgAnswer::No, " 28.4400\r\n100.0000\r\n"},
    };
    for (const Case& k : cases) {
        ScriptedWorld w;
        GraphCurves c = WithPeaks({{28.44f, 1234.5f}, {100, 55.25f}});
        w.messages.answer(k.intensities);
        w.files.choose(path);
        exportDI_Click(w.ws, c);
        // Both cases write to the same path and the second text is shorter, so an export has to
        // replace the earlier file; appended or leftover bytes would fail here.
        EXPECT_EQ(test::ReadBytes(path), title + k.body);
        EXPECT_EQ(w.messages.shown[0].text, "Do you want to export the peak intensity also ?");
        EXPECT_EQ(w.messages.shown[0].title, "Orvel v3.beta");
        EXPECT_EQ(w.files.shown[0].action, DialogAction::Save);
        EXPECT_EQ(w.ws.chosen.outputFileName, path);
    }
}

TEST(ExportPeaks, NothingHappensWithOnePeakOrOnCancel) {
    test::TempFolder dir;
    ScriptedWorld w;
    GraphCurves one = WithPeaks({{28.44f, 1}});
    exportDI_Click(w.ws, one);  // no question, no dialog
    EXPECT_TRUE(w.messages.shown.empty());

    // The intensity question comes before the save dialog, so a Yes is needed even where the
    // dialog is then cancelled.
    GraphCurves two = WithPeaks({{28.44f, 1}, {30, 2}});
    w.messages.answer(MsgAnswer::Yes);
    w.files.cancel();
    exportDI_Click(w.ws, two);
    EXPECT_EQ(w.ws.chosen.outputFileName, "");

    w.messages.answer(MsgAnswer::Yes);
    w.files.choose(dir.file("no such folder/peaks.txt"));
    exportDI_Click(w.ws, two);  // fails without a message box, with its line on the pad
    // The world is shared by the whole test: the two messages are the intensity questions of the
    // cancelled and the failed export.
    EXPECT_EQ(w.messages.shown.size(), 2u);
    EXPECT_NE(w.pad().find("nothing was written to " + dir.file("no such folder/peaks.txt")),
              std::string::npos)
        << w.pad();
}

}  // namespace
}  // namespace orvel
