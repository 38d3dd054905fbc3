// A marked page run without a window: conversion, centre choice and the
// automatic run, on a 200 x 100 picture with a ring of start-mark grey.
#include <gtest/gtest.h>

#include <optional>

#include "core/auto_draw.h"
#include "core/page_run.h"
#include "engine_pixels.h"
#include "fake_document_host.h"

namespace ruvel {
namespace {

// A picture with a square ring of start-mark grey (200) around (cx, cy)
// (engine rows), and a 2 x 2 centre dot ending there when `centreDot`.
RVImageHandle markedPicture(int cx, int cy, bool centreDot) {
    const RVImageHandle picture = RVCreateImage(200, 100);
    RVFillRectangle(picture, cx - 20, cy - 20, cx + 20, cy + 20, 200);
    RVFillRectangle(picture, cx - 19, cy - 19, cx + 19, cy + 19, 255);
    if (centreDot) RVFillRectangle(picture, cx - 1, cy - 1, cx, cy, 100);
    return picture;
}

struct PageRun : ::testing::Test {
    QuietHost host;
    LineParams line = initialLineParams();
    AutoParams autoRun = initialAutoParams();
    void SetUp() override {
        autoRun.autoAngle = 90;
        autoRun.autoAngleRnd = 0;
        autoRun.autoStartRnd = 0;
        autoRun.autoEndRnd = 0;
    }
};

TEST_F(PageRun, CentreMarkOrFallbackDecidesWhetherAndWhereTheRunGoes) {
    struct Case {
        const char* name;
        bool centreDot;
        std::optional<PagePoint> fallback;
        PageOutcome outcome;
        int strokes;
        int ox, oy;  // the centre the run used (picture rows)
    };
    // The ring is around engine (60, 49), picture (60, 50); the middle the
    // engine falls back on is engine (100, 50), picture (100, 49).
    const Case cases[] = {
        {"centre mark", true, std::nullopt, PageOutcome::Drawn, 4, 60, 50},
        {"centre mark wins over the fallback", true, PagePoint{10, 10}, PageOutcome::Drawn, 4, 60,
         50},
        {"fallback without a mark", false, PagePoint{60, 50}, PageOutcome::Drawn, 4, 60, 50},
        {"neither", false, std::nullopt, PageOutcome::NoCentre, 0, 100, 49},
        {"fallback outside", false, PagePoint{200, 10}, PageOutcome::CentreOutside, 0, 100, 49},
    };
    for (const Case& c : cases) {
        Document doc(host, line, autoRun);
        int laid = -1;
        EXPECT_EQ(RunMarkedPage(doc, markedPicture(60, 49, c.centreDot), c.fallback, &laid),
                  c.outcome)
            << c.name;
        EXPECT_EQ(laid, c.strokes) << c.name;
        EXPECT_EQ(doc.ox, c.ox) << c.name;
        EXPECT_EQ(doc.oy, c.oy) << c.name;
        EXPECT_EQ(doc.strokes.triangleCount > 0, c.strokes > 0) << c.name;
    }
}

// Two centre dots: the conversion's choice is one of them by scan order
// alone, so the page is not drawn from it; a fallback centre, when given,
// is used instead.
TEST_F(PageRun, AnAmbiguousCentreMarkIsDrawnOnlyFromTheFallback) {
    for (const std::optional<PagePoint> fallback :
         {std::optional<PagePoint>{}, {PagePoint{60, 50}}}) {
        Document doc(host, line, autoRun);
        const RVImageHandle picture = markedPicture(60, 49, true);
        RVFillRectangle(picture, 150, 80, 151, 81, 100);
        int laid = -1;
        CentreMarkRegions regions;
        const PageOutcome outcome = RunMarkedPage(doc, picture, fallback, &laid, &regions);
        EXPECT_EQ(regions.count, 2);
        if (fallback) {
            EXPECT_EQ(outcome, PageOutcome::Drawn);
            EXPECT_EQ(doc.ox, 60);
            EXPECT_EQ(doc.oy, 50);
            EXPECT_GT(laid, 0);
        } else {
            EXPECT_EQ(outcome, PageOutcome::AmbiguousCentre);
            EXPECT_EQ(laid, 0);
            EXPECT_EQ(doc.strokes.triangleCount, 0);
        }
    }
}

TEST_F(PageRun, TheSameStrokesAsTheWindowsTwoCommands) {
    // The window: its convert button, then its draw button, on a document
    // whose host builds a view. The page run: the same picture headless.
    autoRun.autoAngle = 7;
    autoRun.autoAngleRnd = 2;
    autoRun.autoStartRnd = 3;
    autoRun.autoEndRnd = 3;
    testing::FakeHost windowHost;
    Document window(windowHost, line, autoRun);
    windowHost.onAutoZoom = [&] { window.buildView(2); };
    window.baseImage.handle = markedPicture(60, 49, true);
    window.SetUpDocument();
    window.seedRandom(5);
    RVSeedRandom(9);
    ConvStartEnd(window);
    AutoDraw(window);

    Document page(host, line, autoRun);
    page.seedRandom(5);
    RVSeedRandom(9);
    ASSERT_EQ(RunMarkedPage(page, markedPicture(60, 49, true), std::nullopt), PageOutcome::Drawn);

    ASSERT_GT(page.strokes.triangleCount, 0);
    ASSERT_EQ(page.strokes.triangleCount, window.strokes.triangleCount);
    for (int32_t i = 0; i < page.strokes.triangleCount; ++i) {
        const TriangleRecord& a = page.strokes[i];
        const TriangleRecord& b = window.strokes[i];
        EXPECT_TRUE(a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 &&
                    a.y2 == b.y2)
            << i;
    }
}

TEST_F(PageRun, APictureTooLargeToEditIsRefused) {
    Document doc(host, line, autoRun);
    const RVImageHandle wide = RVCreateImage(kMaxWidthPlusHeight, 1);
    EXPECT_EQ(RunMarkedPage(doc, wide, PagePoint{1, 0}), PageOutcome::TooLarge);
    EXPECT_EQ(doc.baseImage.handle, 0);
    int32_t w = -1, h = -1;
    RVGetImageSize(wide, &w, &h);  // freed: the handle names nothing
    EXPECT_EQ(w, -1);
}

TEST_F(PageRun, TheResultHoldsTheStrokesAndTheFrameWhenAsked) {
    Document doc(host, line, autoRun);
    ASSERT_EQ(RunMarkedPage(doc, markedPicture(60, 49, true), std::nullopt), PageOutcome::Drawn);
    for (const bool frame : {false, true}) {
        const RVImageHandle result = doc.renderResult(frame);
        ASSERT_NE(result, 0);
        EXPECT_EQ(testing::greyAt(result, 0, 99), frame ? 0 : 255) << frame;
        EXPECT_EQ(testing::greyAt(result, 120, 50), 0) << frame;   // the rightward stroke
        EXPECT_EQ(testing::greyAt(result, 60, 50), 255) << frame;  // no mark left at the centre
    }
}

}  // namespace
}  // namespace ruvel
