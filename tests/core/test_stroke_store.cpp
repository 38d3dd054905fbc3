/*
 * Checks how TriangleList grows its record array, what survives growth, how appending after an
 * undo drops the undone records, and that Reserve reaches the same capacity as appending. The last
 * test fills a Document through a fake host with enough strokes to pass 16-bit indices.
 */
#include <gtest/gtest.h>

#include "core/document.h"
#include "core/stroke_store.h"
#include "fake_document_host.h"

namespace ruvel {
namespace {

// Appends triangle number n (1-based) with its number in x0 and y0.
void addNumbered(TriangleList& list, int32_t n) {
    // Splits n across two 16-bit fields so numbers past the int16 range still read back; 59999
    // gives x0 29999 and y0 1.
    ASSERT_TRUE(list.AddTriangle(static_cast<int16_t>(n % 30000), static_cast<int16_t>(n / 30000),
                                 1, 2, 3, 4, 1, 1));
}

TEST(StrokeStore, GrowsAtTheFixedPointsAndKeepsRecords) {
    TriangleList list;
    EXPECT_EQ(list.triangleCapacity, 0);
    // After the n-th triangle the array holds indices 0 .. capacity.
    struct Step {
        int32_t n, capacity;
    } steps[] = {{1, 300},       {300, 300},     {301, 450},     {450, 450},
                 {451, 675},     {676, 1012},    {1013, 1518},   {25941, 25941},
                 {25942, 38912}, {38912, 38912}, {38913, 58368}, {60000, 87552}};
    // n carries over between steps, so each step appends only the triangles up to its own n.
    int32_t n = 0;
    for (const auto& step : steps) {
        while (n < step.n) addNumbered(list, ++n);
        EXPECT_EQ(list.triangleCount, step.n);
        // With appends only, redoLimit keeps pace with triangleCount.
        EXPECT_EQ(list.redoLimit, step.n);
        // Past 300 the expected capacity grows by half each time: 300, 450, 675, then 1012 for
        // 1012.5, and 38912 for 25941 × 1.5.
        EXPECT_EQ(list.triangleCapacity, step.capacity) << "after triangle " << step.n;
    }
    // Indices on both sides of growth points check that records copied into a larger array keep
    // their values.
    for (int32_t i : {0, 299, 300, 1011, 25940, 25941, 59999}) {
        EXPECT_EQ(list[i].x0, (i + 1) % 30000) << i;
        EXPECT_EQ(list[i].y0, (i + 1) / 30000) << i;
    }
}

TEST(StrokeStore, NewTriangleDiscardsTakenBackRecords) {
    TriangleList list;
    for (int32_t n = 1; n <= 10; ++n) addNumbered(list, n);
    // Lowering the count below redoLimit stands for undoing triangles 5 to 10.
    list.triangleCount = 4;  // six triangles taken back
    addNumbered(list, 99);
    EXPECT_EQ(list.triangleCount, 5);
    EXPECT_EQ(list.redoLimit, 5);
    EXPECT_EQ(list[4].x0, 99);
    EXPECT_EQ(list.triangleCapacity, 300);  // never shrinks
}

TEST(StrokeStore, ReserveGrowsAsAppendingWould) {
    struct Case {
        int32_t count, reserve, capacity;
    } cases[] = {
        {0, 0, 0}, {0, 1, 300}, {0, 6, 300}, {295, 5, 300}, {295, 6, 450}, {299, 152, 675},
    };
    for (const auto& c : cases) {
        TriangleList reserved;
        TriangleList appended;
        for (int32_t n = 1; n <= c.count; ++n) {
            addNumbered(reserved, n);
            addNumbered(appended, n);
        }
        // Six more on top of 295 makes 301, one past 300, so the capacity is 450; 299 + 152 = 451
        // passes 450 as well and needs 675.
        ASSERT_TRUE(reserved.Reserve(c.reserve));
        EXPECT_EQ(reserved.triangleCapacity, c.capacity) << c.count << " + " << c.reserve;
        for (int32_t n = 1; n <= c.reserve; ++n) {
            addNumbered(reserved, c.count + n);
            addNumbered(appended, c.count + n);
        }
        EXPECT_EQ(reserved.triangleCapacity, c.capacity);  // no growth after reserving
        // Appending the same triangles one by one must end at the capacity that Reserve chose.
        EXPECT_EQ(appended.triangleCapacity, reserved.triangleCapacity);
        if (c.count > 0) {
            EXPECT_EQ(reserved[0].x0, 1);
        }
    }
}

TEST(StrokeStore, TwoAutomaticCirclesOfKneedDiamondsFit) {
    // 7,000 strokes of six triangles: past the old 16-bit limit of 25,941.
    testing::FakeHost host;
    LineParams p = initialLineParams();
    p.shapeWedge = 1;
    p.kneeMode = -1;
    const AutoParams a = initialAutoParams();
    Document doc(host, p, a);
    for (int i = 0; i < 7000; ++i) {
        // Each call must add six triangles; i % 300 varies the second x so the strokes differ.
        ASSERT_EQ(doc.DrawWedge(500, 500, 500 + 100 + i % 300, 900, 0), 6) << i;
    }
    EXPECT_EQ(doc.strokes.triangleCount, 42000);
    EXPECT_EQ(doc.strokes.redoLimit, 42000);
    // 42000 triangles pass 38912, so the capacity moves to the next growth point, 58368.
    EXPECT_EQ(doc.strokes.triangleCapacity, 58368);
    // The last stroke begins at 6999 × 6 = 41994, and its first record keeps the stroke's size and
    // starting x.
    EXPECT_EQ(doc.strokes[41994].strokeSize, 6);
    EXPECT_EQ(doc.strokes[41994].x0, 500);
}

}  // namespace
}  // namespace ruvel
