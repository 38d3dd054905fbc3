// History checkpoints: the set's own bookkeeping, and random history
// sequences on small pictures whose view and export images must equal a
// fresh full redraw byte for byte after every command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "core/document.h"
#include "core/stroke_checkpoints.h"
#include "fake_document_host.h"
#include "tests/shared/effect_builders.h"
#include "tests/shared/image_pixels.h"

namespace ruvel {
namespace {

using testing::pixelsOf;

// An image of w x h whose pixel i is `fill` + i (so copies are told apart).
RVImageHandle numberedImage(int32_t w, int32_t h, int fill) {
    const RVImageHandle image = RVCreateImage(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) RVFillRectangle(image, x, y, x, y, fill + y * w + x);
    return image;
}

TriangleList listOf(int n) {
    TriangleList list;
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(list.AddTriangle(static_cast<int16_t>(i), 1, 2, 3, 4, 5, 1, 1));
    return list;
}

TEST(StrokeCheckpoints, RestoresTheHighestAtOrBelowAndRetiresChangedRecords) {
    TriangleList list = listOf(10);
    StrokeCheckpoints set;
    set.reset(3);
    RVImageHandle images[3];
    for (int i = 0; i < 3; ++i) {
        images[i] = numberedImage(4, 2, 10 * i);
        set.take(list, 2 * (i + 1), 10, images[i]);  // at 2, 4, 6
    }
    ASSERT_EQ(set.indices(), (std::vector<int32_t>{2, 4, 6}));
    const RVImageHandle target = RVCreateImage(4, 2);

    struct Case {
        int32_t count, expected;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 2}, Case{5, 4}, Case{9, 6}}) {
        EXPECT_EQ(set.restore(list, c.count, target), c.expected) << c.count;
        if (c.expected > 0) {
            EXPECT_EQ(pixelsOf(target), pixelsOf(images[c.expected / 2 - 1]));
        }
    }
    // Record 3 changes (a new stroke over a taken-back one, or the eraser):
    // the checkpoints holding it (4 and 6) go, the one before it stays.
    list[3].x0 = 99;
    EXPECT_EQ(set.restore(list, 9, target), 2);
    EXPECT_EQ(set.indices(), (std::vector<int32_t>{2}));
    // Records above a checkpoint do not retire it.
    list[2].x0 = 98;
    EXPECT_EQ(set.restore(list, 2, target), 2);
    for (RVImageHandle image : images) RVFreeImage(image);
    RVFreeImage(target);
}

TEST(StrokeCheckpoints, StaysWithinItsLimitAndSpreadsOverTheStore) {
    TriangleList list = listOf(40);
    const RVImageHandle image = numberedImage(4, 2, 0);
    StrokeCheckpoints set;
    set.reset(3);
    for (int32_t c = 4; c <= 40; c += 4) set.take(list, c, 40, image);
    const std::vector<int32_t> held = set.indices();
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held.back(), 40);   // the latest drawing
    EXPECT_LT(held.front(), 20);  // not all crowded at the top
    // With one slot the latest drawing replaces the last.
    set.reset(1);
    set.take(list, 30, 40, image);
    set.take(list, 35, 40, image);
    EXPECT_EQ(set.indices(), (std::vector<int32_t>{35}));
    // Checkpoints above the live strokes give way first.
    set.reset(2);
    set.take(list, 10, 40, image);
    set.take(list, 30, 40, image);
    set.take(list, 20, 25, image);
    EXPECT_EQ(set.indices(), (std::vector<int32_t>{10, 20}));
    set.reset(0);
    set.take(list, 10, 40, image);
    EXPECT_TRUE(set.indices().empty());
    RVFreeImage(image);
}

class HistorySequences : public testing::DocumentTest {
protected:
    static constexpr int32_t kWidth = 37, kHeight = 29;
    std::mt19937 rng{20261213};

    void SetUp() override {
        RVInit();
        doc.seedRandom(7);
        doc.fillThreads = 2;
        host.onAutoZoom = [this] { doc.buildView(doc.zoom); };
    }
    void TearDown() override { doc.freeAllImages(); }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // A fresh document on a noisy picture, with random line parameters.
    void newDocument() {
        doc.freeAllImages();
        doc.baseImage.handle = RVCreateImage(kWidth, kHeight);
        for (int i = 0; i < 40; ++i) {
            const int x = pick(0, kWidth - 1), y = pick(0, kHeight - 1);
            RVFillRectangle(doc.baseImage.handle, x, y, x + pick(0, 9), y + pick(0, 9),
                            pick(0, 255));
        }
        params.modeWidth = -1;
        params.haba = static_cast<int16_t>(pick(1, 12));
        params.habarnd = static_cast<int16_t>(pick(0, 6));
        params.shapeWedge = static_cast<int16_t>(pick(0, 1));
        params.kneeMode = static_cast<int16_t>(pick(0, 1));
        doc.zoom = static_cast<int16_t>(pick(1, 4));
        doc.setCheckpointSpacing(pick(1, 5));
        doc.SetUpDocument();
    }

    // The first record of a random live stroke.
    int32_t randomLiveStroke() {
        std::vector<int32_t> starts;
        for (int32_t i = 0; i < doc.strokes.triangleCount;
             i += std::max<int32_t>(1, doc.strokes[i].strokeSize))
            starts.push_back(i);
        return starts[static_cast<size_t>(pick(0, static_cast<int>(starts.size()) - 1))];
    }

    void randomCommand() {
        switch (pick(0, 12)) {
            case 0:
            case 1:
            case 2:
            case 3:  // a new stroke, ends anywhere near the picture
                doc.DrawWedge(pick(-10, kWidth + 10), pick(-10, kHeight + 10),
                              pick(-40, kWidth + 40), pick(-40, kHeight + 40), 0);
                break;
            case 4:
            case 5:
            case 6:
                doc.TakeBack();
                break;
            case 7:
            case 8:
            case 9:
                doc.Restore();
                break;
            case 10:
                doc.takeBackAll();
                break;
            case 11:
                if (doc.strokes.triangleCount > 0) {
                    doc.nearestStroke = randomLiveStroke();
                    doc.EraseStroke();
                }
                break;
            default:
                doc.buildView(static_cast<int16_t>(pick(1, 4)));
        }
    }

    // One or two small bursts somewhere on the picture, black or white.
    std::vector<Effect> randomEffects() {
        std::vector<Effect> list;
        for (int n = pick(1, 2); n > 0; --n)
            list.push_back(testing::RadialBurst(
                {.centre = {static_cast<double>(pick(0, kWidth - 1)),
                            static_cast<double>(pick(0, kHeight - 1))},
                 .rx = static_cast<double>(pick(2, 9)),
                 .ry = static_cast<double>(pick(2, 9)),
                 .count = pick(3, 24),
                 .width = static_cast<double>(pick(1, 4)),
                 .colour = pick(0, 1) != 0 ? EffectColour::White : EffectColour::Black,
                 .seed = static_cast<uint32_t>(pick(1, 1000))}));
        return list;
    }

    // The view and export images as a full redraw makes them.
    // (without `strokes`, its background).
    std::vector<uint8_t> freshView(bool strokes = true) {
        const RVImageHandle fresh = RVCreateImage(doc.viewImage.width, doc.viewImage.height);
        if (params.useAutoStartEnd != 0 && doc.markerImage.handle != 0)
            RVComposeAndReductImage(doc.baseImage.handle, doc.markerImage.handle, fresh, doc.zoom);
        else
            RVReductImage(doc.baseImage.handle, fresh, doc.zoom);
        if (strokes) {
            doc.DrawAllStrokes(fresh, kHeight, doc.zoom);
            doc.drawEffects(fresh, doc.zoom);
        }
        std::vector<uint8_t> px = pixelsOf(fresh);
        RVFreeImage(fresh);
        return px;
    }
    std::vector<uint8_t> freshExport() {
        const RVImageHandle fresh = RVCreateImage(kWidth, kHeight);
        doc.DrawAllStrokes(fresh, kHeight, 1);
        std::vector<uint8_t> px = pixelsOf(fresh);
        RVFreeImage(fresh);
        return px;
    }
};

TEST_F(HistorySequences, ViewAndExportEqualAFullRedrawAfterEveryCommand) {
    int withCheckpoints = 0;
    for (int sequence = 0; sequence < 10000; ++sequence) {
        newDocument();
        const int commands = pick(4, 24);
        for (int i = 0; i < commands; ++i) {
            randomCommand();
            const StrokeCheckpoints& set = doc.viewCheckpoints();
            // The memory bound: 3 pages' worth of view copies, at most 64.
            const int64_t page = int64_t{doc.baseImage.width} * doc.baseImage.height;
            const int64_t view = int64_t{doc.viewImage.width} * doc.viewImage.height;
            ASSERT_LE(set.size(), std::min<int64_t>(64, 3 * page / view))
                << doc.viewImage.width << "x" << doc.viewImage.height << " zoom " << doc.zoom
                << " limit " << set.limit();
            if (set.size() > 0) ++withCheckpoints;
            ASSERT_EQ(pixelsOf(doc.viewImage.handle), freshView())
                << "sequence " << sequence << " command " << i;
        }
        // The export image at the end, twice: fresh, then from its checkpoint.
        for (int again = 0; again < 2; ++again) {
            ASSERT_EQ(pixelsOf(doc.renderExport()), freshExport()) << "sequence " << sequence;
            randomCommand();
        }
    }
    // The sequences went through the checkpoints, not only full redraws.
    EXPECT_GT(withCheckpoints, 10000);
}

// A zoom that builds the rows in sight first and the rest band by band, with
// scrolling, idle steps, strokes, effects, the history and saving in
// between (effects over the strokes on some pages): rows
// reported built always hold their final pixels, the view never shows a
// stroke twice or loses one, and once whole it equals a full redraw, and
// keeps doing so through the checkpoints made alongside.
TEST_F(HistorySequences, AViewBuiltBandByBandEqualsAFullRedraw) {
    int partialSteps = 0, builtInSteps = 0, withCheckpoints = 0;
    for (int sequence = 0; sequence < 3000; ++sequence) {
        newDocument();
        // Some pages show their marks composed over the picture.
        params.useAutoStartEnd = static_cast<int16_t>(pick(0, 1));
        if (params.useAutoStartEnd != 0) {
            const RVImageHandle marks = doc.ensureMarkerImage();
            for (int i = 0; i < 6; ++i) {
                const int x = pick(0, kWidth - 1), y = pick(0, kHeight - 1);
                RVFillRectangle(marks, x, y, x + pick(0, 6), y + pick(0, 6), pick(0, 1) * 128);
            }
            doc.buildView(doc.zoom);  // now showing them
        }
        // Some pages carry effects over their strokes.
        if (pick(0, 1) != 0) {
            ASSERT_TRUE(doc.setEffects(randomEffects()));
        }
        doc.setViewBandRows(pick(1, 5));
        const int commands = pick(6, 30);
        for (int i = 0; i < commands; ++i) {
            SCOPED_TRACE(::testing::Message() << "sequence " << sequence << " command " << i);
            switch (pick(0, 10)) {
                case 10:  // the effects change, or one is previewed, half built
                    if (!doc.effects().empty() && pick(0, 1) != 0) {
                        doc.previewEffect(0, randomEffects().front());
                        doc.endEffectPreview();
                    } else {
                        ASSERT_TRUE(doc.setEffects(randomEffects()));
                    }
                    break;
                case 0:  // a zoom: the rows in sight first
                case 1: {
                    doc.beginView(static_cast<int16_t>(pick(1, 4)));
                    const int32_t rows = doc.viewImage.height;
                    const int32_t top = pick(-2, std::max(rows - 1, 0));
                    doc.buildViewRows(top, pick(0, 6));
                    if (doc.viewBuilds() > 0 && rows > 5 && !doc.viewRowsBuilt(0, rows))
                        ++partialSteps;
                    break;
                }
                case 2:  // a scroll
                    doc.buildViewRows(pick(-3, kHeight), pick(1, 8));
                    break;
                case 3:  // an idle step
                case 4:
                    if (!doc.viewWhole()) ++builtInSteps;
                    doc.continueView(0);
                    break;
                case 5: {  // a save reads the strokes alone
                    const bool whole = doc.viewWhole();
                    ASSERT_EQ(pixelsOf(doc.renderExport()), freshExport());
                    ASSERT_EQ(doc.viewWhole(), whole);
                    break;
                }
                default:  // strokes, take backs, restores, erasing, clearing
                    randomCommand();
            }
            // Every row built holds what a full redraw gives there.
            const std::vector<uint8_t> fresh = freshView();
            const std::vector<uint8_t> shown = pixelsOf(doc.viewImage.handle);
            int32_t stride = 0, height = 0;
            RVGetImageSize(doc.viewImage.handle, &stride, &height);
            for (int32_t row = 0; row < height; ++row) {
                if (!doc.viewRowsBuilt(row, 1)) continue;
                const auto at = static_cast<std::ptrdiff_t>(row) * stride;
                ASSERT_TRUE(
                    std::equal(shown.begin() + at, shown.begin() + at + stride, fresh.begin() + at))
                    << "row " << row << " of " << height;
            }
            if (doc.viewWhole()) {
                ASSERT_EQ(shown, fresh);
            }
        }
        // A last zoom completed in idle steps: the view, its background and
        // its checkpoints are those of building it whole (the same indices,
        // and the history after it gives the same pixels).
        doc.beginView(static_cast<int16_t>(pick(1, 4)));
        doc.buildViewRows(pick(0, 8), pick(1, 4));
        while (!doc.continueView(0)) {
        }
        ASSERT_EQ(pixelsOf(doc.viewImage.handle), freshView());
        ASSERT_EQ(pixelsOf(doc.viewBackground.handle), freshView(false));
        const std::vector<int32_t> banded = doc.viewCheckpoints().indices();
        const int32_t live = doc.strokes.triangleCount;
        for (int i = 0; i < 4; ++i) {
            doc.TakeBack();
            ASSERT_EQ(pixelsOf(doc.viewImage.handle), freshView()) << "sequence " << sequence;
        }
        while (doc.strokes.triangleCount < live) doc.Restore();
        doc.buildView(doc.zoom);
        EXPECT_EQ(doc.viewCheckpoints().indices(), banded) << "sequence " << sequence;
        if (!banded.empty()) ++withCheckpoints;
    }
    // The sequences met half-built views and completed them step by step.
    EXPECT_GT(partialSteps, 1000);
    EXPECT_GT(builtInSteps, 1000);
    EXPECT_GT(withCheckpoints, 500);
}

}  // namespace
}  // namespace ruvel
