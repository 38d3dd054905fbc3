// Stroke history on the store alone: no engine images are involved (the
// handles stay 0, which the engine ignores); what reaches the screen is
// checked through the fake host.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/document.h"
#include "fake_document_host.h"

namespace ruvel {
namespace {

using testing::FakeHost;
using testing::HostCall;
using testing::PaintCall;
using testing::XorCall;
using Records = std::vector<TriangleRecord>;

Records concat(std::initializer_list<std::reference_wrapper<const Records>> parts) {
    Records all;
    for (const auto& p : parts) all.insert(all.end(), p.get().begin(), p.get().end());
    return all;
}

class StrokeHistory : public testing::DocumentTest {
protected:
    Records a, b, c;

    // Appends a stroke of n triangles from (sx, sy) and returns its records.
    // The store is searched by the start (first record's first vertex) and a
    // diamond's end (second record's first vertex); a wedge's far corners
    // (ex, ey -+ 4) sit on its first record, or on the second of three. The
    // other vertices only make the records distinct.
    Records addStroke(int n, int16_t shape, int16_t sx, int16_t sy, int16_t ex, int16_t ey) {
        Records added;
        for (int i = 0; i < n; ++i) {
            TriangleRecord t{static_cast<int16_t>(sx + 10 * i),
                             static_cast<int16_t>(sy + i),
                             static_cast<int16_t>(sx + 7),
                             static_cast<int16_t>(sy + 3 * i),
                             ex,
                             ey,
                             static_cast<int16_t>(n),
                             shape};
            if (shape == 2 && i == 1) {
                t.x0 = ex;
                t.y0 = ey;
            }
            if (shape == 1 && i == (n == 3 ? 1 : 0)) {
                t.x1 = t.x2 = ex;
                t.y1 = static_cast<int16_t>(ey - 4);
                t.y2 = static_cast<int16_t>(ey + 4);
            }
            EXPECT_TRUE(
                doc.strokes.AddTriangle(t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, t.strokeSize, t.shape));
            added.push_back(t);
        }
        return added;
    }

    // A (1 triangle), B (6, a diamond) and C (3), far apart.
    void addThreeStrokes() {
        a = addStroke(1, 1, 0, 0, 50, 0);
        b = addStroke(6, 2, 500, 500, 600, 500);
        c = addStroke(3, 1, 1000, 0, 1100, 0);
    }

    Records stored() const {  // records 0 .. redoLimit - 1
        Records r;
        for (int32_t i = 0; i < doc.strokes.redoLimit; ++i) r.push_back(doc.strokes[i]);
        return r;
    }
};

TEST_F(StrokeHistory, TakeBackAndRestoreWalkWholeStrokes) {
    addThreeStrokes();
    doc.markSaved();
    std::vector<int32_t> counts;
    for (int i = 0; i < 4; ++i) {
        doc.TakeBack();
        counts.push_back(doc.strokes.triangleCount);
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{7, 1, 0, 0}));
    counts.clear();
    for (int i = 0; i < 4; ++i) {
        doc.Restore();
        counts.push_back(doc.strokes.triangleCount);
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 7, 10, 10}));
    EXPECT_EQ(doc.strokes.redoLimit, 10);
    EXPECT_EQ(stored(), concat({a, b, c}));
    EXPECT_FALSE(doc.isUnsaved());  // history never marks the document changed
}

TEST_F(StrokeHistory, NewStrokeAfterTakingBackEndsRestoring) {
    addThreeStrokes();
    doc.TakeBack();
    doc.TakeBack();
    const Records d = addStroke(1, 1, 300, 300, 350, 300);
    EXPECT_EQ(doc.strokes.triangleCount, 2);
    EXPECT_EQ(doc.strokes.redoLimit, 2);
    doc.Restore();
    EXPECT_EQ(doc.strokes.triangleCount, 2);
    EXPECT_EQ(stored(), concat({a, d}));
}

TEST_F(StrokeHistory, ClearAllThenRestoreOneAtATime) {
    addThreeStrokes();
    doc.takeBackAll();
    EXPECT_EQ(doc.strokes.triangleCount, 0);
    EXPECT_EQ(doc.strokes.redoLimit, 10);
    std::vector<int32_t> counts;
    for (int i = 0; i < 3; ++i) {
        doc.Restore();
        counts.push_back(doc.strokes.triangleCount);
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 7, 10}));
}

TEST_F(StrokeHistory, ClearAllRepaintsFromTheBackgroundOrRebuildsInAutoMode) {
    doc.AddRubberLine(1, 2, 3, 4);
    addThreeStrokes();
    doc.takeBackAll();
    EXPECT_EQ(host.calls,
              (std::vector<HostCall>{XorCall(1, 2, 3, 4), PaintCall(), XorCall(1, 2, 3, 4)}));
    doc.Restore();
    host.calls.clear();
    doc.autoMode = true;
    doc.takeBackAll();
    EXPECT_EQ(host.calls, (std::vector<HostCall>{testing::RedrawCall()}));
}

TEST_F(StrokeHistory, NothingToTakeBackRestoreOrErase) {
    doc.TakeBack();
    doc.takeBackAll();
    doc.EraseStroke();
    doc.Restore();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(doc.strokes.triangleCount, 0);
    EXPECT_EQ(doc.strokes.redoLimit, 0);
}

TEST_F(StrokeHistory, EraseMovesTheStrokeToBeRestoredFirst) {
    addThreeStrokes();
    doc.FindNearestStroke(505, 502);  // at B's start
    EXPECT_EQ(doc.nearestStroke, 1);
    doc.EraseStroke();
    EXPECT_EQ(doc.strokes.triangleCount, 4);
    EXPECT_EQ(doc.strokes.redoLimit, 10);
    EXPECT_EQ(stored(), concat({a, c, b}));
    doc.Restore();
    EXPECT_EQ(doc.strokes.triangleCount, 10);
}

// Whenever the records change so does the store's revision, also where
// the counters come back to what they were: erasing a stroke and restoring
// it reorders the records under the same counts. (A recovery copy compares
// the revision and the counters, never the records.)
TEST_F(StrokeHistory, RecordsNeverChangeUnderTheSameRevision) {
    addThreeStrokes();
    const int32_t count = doc.strokes.triangleCount, limit = doc.strokes.redoLimit;
    const Records laid = stored();
    const uint64_t laidRevision = doc.strokes.revision();
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"take back", [&] { doc.TakeBack(); }},
        {"restore", [&] { doc.Restore(); }},
        {"erase B",
         [&] {
             doc.FindNearestStroke(505, 502);
             doc.EraseStroke();
         }},
        {"restore B", [&] { doc.Restore(); }},
        {"lay over a taken-back stroke",
         [&] {
             doc.TakeBack();
             addStroke(1, 1, 300, 300, 350, 300);
         }},
        {"clear all", [&] { doc.takeBackAll(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const Records before = stored();
        const uint64_t revision = doc.strokes.revision();
        step.run();
        if (stored() != before) {
            EXPECT_NE(doc.strokes.revision(), revision);
        }
        if (std::string(step.name) == "restore B") {
            // Same counts as when the three were laid, other records.
            EXPECT_EQ(doc.strokes.triangleCount, count);
            EXPECT_EQ(doc.strokes.redoLimit, limit);
            EXPECT_NE(stored(), laid);
            EXPECT_NE(doc.strokes.revision(), laidRevision);
        }
    }
}

TEST_F(StrokeHistory, FindNearestStrokeCandidates) {
    // W: a wedge from (0, 0) with far end (200, 0); D: a diamond from
    // (200, 60) to (400, 60); E: a three-triangle wedge from (0, 300).
    addStroke(1, 1, 0, 0, 200, 0);
    addStroke(2, 2, 200, 60, 400, 60);
    addStroke(3, 1, 0, 300, 100, 300);
    struct Case {
        int16_t x, y;
        int32_t found;
    } cases[] = {
        {2, 1, 0},       // W by its start
        {200, 0, 1},     // on W's far end: W is not found there, D's start is nearer
        {399, 61, 1},    // D by its end point
        {0, 290, 3},     // E by its start
        {-100, 150, 0},  // W's and E's starts both 180.28 away: the earlier wins
    };
    for (const auto& c : cases) {
        doc.nearestStroke = -1;
        doc.FindNearestStroke(c.x, c.y);
        EXPECT_EQ(doc.nearestStroke, c.found) << c.x << "," << c.y;
    }
}

TEST_F(StrokeHistory, HighlightIsTheAxisOfTheNearestStroke) {
    addStroke(1, 1, 0, 0, 200, 0);
    addStroke(2, 2, 200, 60, 400, 60);
    addStroke(3, 1, 0, 300, 100, 300);
    doc.DeleteMode(-1);  // the placeholder (0, 0)-(0, 0)
    host.calls.clear();
    doc.nearestStroke = -1;
    doc.FindNearestStroke(1, 1);
    doc.FindNearestStroke(2, 2);  // the same stroke: the highlight stays
    doc.FindNearestStroke(399, 61);
    doc.FindNearestStroke(0, 290);
    EXPECT_EQ(host.calls, (std::vector<HostCall>{
                              XorCall(0, 0, 0, 0), XorCall(0, 0, 200, 0),           // wedge
                              XorCall(0, 0, 200, 0), XorCall(200, 60, 400, 60),     // diamond
                              XorCall(200, 60, 400, 60), XorCall(0, 300, 100, 300)  // 3 triangles
                          }));
    EXPECT_EQ(doc.rubber.rubberCount, 1);
}

// The far corners of a wedge opened to 179 degrees lie about 115,000 pixels
// above and below its axis; the highlight still runs along the axis.
TEST_F(StrokeHistory, HighlightOfANearlyFlatWedgeRunsAlongItsAxis) {
    params.modeWidth = 0;
    params.angle = 179.0f;
    params.anglernd = 0.0f;
    ASSERT_EQ(doc.DrawWedge(1000, 750, 2000, 750, 0), 1);
    doc.DeleteMode(-1);
    host.calls.clear();
    doc.nearestStroke = -1;
    doc.FindNearestStroke(1000, 750);
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[1], XorCall(1000, 750, 2000, 750));
}

TEST_F(StrokeHistory, EraseWithAStaleNearestStrokeSearchesAgain) {
    struct Case {
        const char* what;
        int32_t nearest;  // what the last pointer move left behind
        int takeBacks;
    } cases[] = {
        {"C taken back after the move", 7, 1},
        {"index inside B", 4, 0},
        {"index past the store", 40, 0},
    };
    for (const auto& c : cases) {
        doc.strokes = TriangleList{};
        a = addStroke(1, 1, 0, 0, 50, 0);
        b = addStroke(6, 2, 500, 500, 600, 500);
        this->c = addStroke(3, 1, 520, 520, 1100, 0);
        for (int i = 0; i < c.takeBacks; ++i) doc.TakeBack();
        doc.nearestStroke = c.nearest;
        doc.lastX = 519;  // the pointer rests next to C's start, nearer B than A
        doc.lastY = 519;
        const int32_t live = doc.strokes.triangleCount;
        doc.EraseStroke();
        // With C live, C is found and erased; with C gone, B.
        const bool cLive = c.takeBacks == 0;
        EXPECT_EQ(doc.nearestStroke, cLive ? 7 : 1) << c.what;
        EXPECT_EQ(doc.strokes.triangleCount, live - (cLive ? 3 : 6)) << c.what;
        EXPECT_EQ(doc.strokes.redoLimit, 10) << c.what;
        EXPECT_EQ(stored(), concat({a, b, this->c})) << c.what;  // nothing moved wrongly
    }
}

TEST_F(StrokeHistory, DeleteModeRebuildsTheLinesOfTheRestoredMode) {
    doc.baseImage.width = 100;
    doc.baseImage.height = 50;
    doc.ox = 20;
    doc.oy = 10;
    doc.dirX = 80;
    doc.dirY = 40;
    doc.clickState = ClickState::Laying;
    doc.startGiven = true;
    doc.DeleteMode(-1);
    ASSERT_EQ(doc.rubber.rubberCount, 1);
    EXPECT_EQ(host.calls, (std::vector<HostCall>{XorCall(0, 0, 0, 0)}));

    host.calls.clear();
    params.concentMode = 0;  // back to concentration lines: asterisk + moving line
    doc.DeleteMode(0);
    EXPECT_EQ(doc.rubber.rubberCount, 5);
    EXPECT_FALSE(doc.startGiven);
    EXPECT_EQ(host.calls.size(), 1u + 5u);  // the placeholder off, five lines on

    params.concentMode = 1;  // parallel lines with the direction fixed
    doc.DeleteMode(0);
    ASSERT_EQ(doc.rubber.rubberCount, 2);
    EXPECT_EQ(doc.rubber.rubberX1[0], 80);
    EXPECT_EQ(doc.rubber.rubberY1[0], 40);
    doc.clickState = ClickState::FirstPoint;  // parallel lines, direction not yet fixed
    doc.DeleteMode(0);
    EXPECT_EQ(doc.rubber.rubberCount, 0);
    EXPECT_EQ(doc.clickState, ClickState::None);
}

}  // namespace
}  // namespace ruvel
