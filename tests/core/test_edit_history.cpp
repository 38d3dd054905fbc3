// The one undo/redo history of strokes and effect changes: random mixed
// sequences against a plain linear history, undo and redo against take back
// and restore when no effect changes, and how take back, restore and the
// eraser meet effect changes.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/document.h"
#include "fake_document_host.h"
#include "tests/shared/effect_builders.h"
#include "tests/shared/image_pixels.h"

namespace ruvel {
namespace {

using Records = std::vector<TriangleRecord>;

using testing::pixelsOf;

// The count also seeds the burst, and the size and width stay fixed. Two bursts made with
// different counts therefore differ, and the tests below tell effects apart by count alone.
Effect burst(double x, double y, int32_t count) {
    return testing::RadialBurst({.centre = {x, y},
                                 .rx = 14,
                                 .ry = 9,
                                 .count = count,
                                 .width = 5,
                                 .seed = static_cast<uint32_t>(count)});
}

// Each test works on a 200 x 150 picture whose columns 0 to 60 are grey 170. The host's auto-zoom
// builds the view at factor 2, so view and picture pixels differ in scale.
class EditHistoryTest : public testing::DocumentTest {
protected:
    // The engine is set up once for the suite, before any fixture creates an image.
    static void SetUpTestSuite() { RVInit(); }

    void SetUp() override {
        host.onAutoZoom = [this] { doc.buildView(2); };
        params.modeWidth = -1;
        params.haba = 8;
        params.habarnd = 0;
        doc.baseImage.handle = RVCreateImage(200, 150);
        RVFillRectangle(doc.baseImage.handle, 0, 0, 60, 149, 170);
        doc.SetUpDocument();
    }

    // Only the records below triangleCount; taken-back records up to the redo limit are left out.
    Records liveRecords() const {
        Records out;
        for (int32_t i = 0; i < doc.strokes.triangleCount; ++i) out.push_back(doc.strokes[i]);
        return out;
    }

    // Lays one stroke and returns its records.
    Records layStroke(std::mt19937& rng) {
        std::uniform_int_distribution<int> x(0, 199), y(0, 149);
        for (;;) {
            const int32_t before = doc.strokes.triangleCount;
            if (doc.DrawWedge(x(rng), y(rng), x(rng), y(rng), 0) == 0) continue;
            Records added;
            for (int32_t i = before; i < doc.strokes.triangleCount; ++i)
                added.push_back(doc.strokes[i]);
            return added;
        }
    }

    // The view as a fresh redraw would make it.
    std::vector<uint8_t> expectedView() {
        // Starts from a copy of the view background, then draws the strokes at the document's
        // zoom, then the effects over them. The incrementally kept view must match this byte for
        // byte.
        const RVImageHandle image = RVCreateImage(doc.viewImage.width, doc.viewImage.height);
        RVCopyImage(doc.viewBackground.handle, image);
        doc.DrawAllStrokes(image, doc.baseImage.height, doc.zoom);
        doc.drawEffects(image, doc.zoom);
        std::vector<uint8_t> out = pixelsOf(image);
        RVFreeImage(image);
        return out;
    }
};

// A plain linear history: every action is an entry, undo and redo move a
// cursor, a new action drops the entries after it.
struct LinearModel {
    // A stroke entry holds its records. An effect entry holds the whole list state from before and
    // after, which undo and redo put back as they are.
    struct Entry {
        bool stroke;
        Records records;         // a stroke's
        EffectListState before;  // an effect change's
        EffectListState after;
    };
    std::vector<Entry> entries;
    std::size_t cursor = 0;
    EffectListState effects;

    // Truncating at the cursor drops the undone entries. For example, entries A B C with the
    // cursor at 1 become A D with the cursor at 2.
    void add(Entry e) {
        entries.resize(cursor);
        entries.push_back(std::move(e));
        ++cursor;
    }
    void undo() {
        // Undo at the start does nothing. Undoing a stroke needs no state change here, because
        // live rebuilds the strokes from the cursor.
        if (cursor == 0) return;
        const Entry& e = entries[--cursor];
        if (!e.stroke) effects = e.before;
    }
    void redo() {
        if (cursor == entries.size()) return;
        const Entry& e = entries[cursor++];
        if (!e.stroke) effects = e.after;
    }
    // The records of every stroke entry before the cursor, joined in the order they were made.
    Records live() const {
        Records out;
        for (std::size_t i = 0; i < cursor; ++i)
            if (entries[i].stroke)
                out.insert(out.end(), entries[i].records.begin(), entries[i].records.end());
        return out;
    }
};

// Twelve seeds of 60 random actions each. Picks 0 and 1 lay a stroke, 2 creates an effect, 3
// changes one, 4 deletes one, 5 selects one, 6 and 7 undo, and 8 and 9 redo. With no effects, a
// pick of 3, 4 or 5 falls to the undo branch.
TEST_F(EditHistoryTest, MixedSequencesFollowALinearHistory) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // A new picture empties strokes, effects and history, so each seed starts from nothing.
        doc.SetUpDocument();
        std::mt19937 rng(seed);
        LinearModel model;
        std::uniform_int_distribution<int> pick(0, 9);
        std::uniform_int_distribution<int> px(20, 180), py(20, 130), count(5, 60);
        for (int step = 0; step < 60; ++step) {
            const int what = pick(rng);
            const int32_t n = static_cast<int32_t>(doc.effects().size());
            std::string did;
            if (what <= 1) {
                did = "stroke";
                model.add({true, layStroke(rng), {}, {}});
            } else if (what == 2) {
                did = "create";
                const EffectListState before = model.effects;
                ASSERT_GE(doc.createEffect(burst(px(rng), py(rng), count(rng))), 0);
                // The model takes the state after the call from the document itself. So the model
                // checks what undo and redo put back, not how an effect is created.
                model.effects = {doc.effects(), doc.selectedEffect()};
                model.add({false, {}, before, model.effects});
            } else if (what == 3 && n > 0) {
                did = "change";
                const int32_t i = std::uniform_int_distribution<int32_t>(0, n - 1)(rng);
                Effect e = doc.effects()[static_cast<std::size_t>(i)];
                e.count = count(rng) + 100;  // differs from every count made above
                e.centre.x = px(rng);
                const EffectListState before = model.effects;
                ASSERT_TRUE(doc.changeEffect(i, e));
                model.effects = {doc.effects(), doc.selectedEffect()};
                model.add({false, {}, before, model.effects});
            } else if (what == 4 && n > 0) {
                did = "delete";
                const int32_t i = std::uniform_int_distribution<int32_t>(0, n - 1)(rng);
                const EffectListState before = model.effects;
                ASSERT_TRUE(doc.deleteEffect(i));
                model.effects = {doc.effects(), doc.selectedEffect()};
                model.add({false, {}, before, model.effects});
            } else if (what == 5 && n > 0) {
                did = "select";  // no step of its own
                const int32_t i = std::uniform_int_distribution<int32_t>(0, n - 1)(rng);
                doc.selectEffect(i);
                // Selection is not an entry, but the model's current state carries it, so the next
                // action's before state includes it.
                model.effects.selected = i;
            } else if (what <= 7) {
                did = "undo";
                EXPECT_EQ(doc.canUndo(), model.cursor > 0);
                doc.undo();
                model.undo();
            } else {
                did = "redo";
                EXPECT_EQ(doc.canRedo(), model.cursor < model.entries.size());
                doc.redo();
                model.redo();
            }
            SCOPED_TRACE("step " + std::to_string(step) + " " + did);
            // The model is checked after every action, so a mismatch is reported at the step that
            // caused it.
            ASSERT_EQ(liveRecords(), model.live());
            ASSERT_EQ(doc.effects(), model.effects.effects);
            ASSERT_EQ(doc.selectedEffect(), model.effects.selected);
            EXPECT_EQ(doc.canUndo(), model.cursor > 0);
            EXPECT_EQ(doc.canRedo(), model.cursor < model.entries.size());
        }
        // After all sixty steps, the view the document kept up to date must equal a fresh redraw.
        EXPECT_EQ(pixelsOf(doc.viewImage.handle), expectedView());
    }
}

// Strokes alone (laid, taken back, restored, erased, all cleared): undo and
// redo do exactly what take back and restore do.
TEST_F(EditHistoryTest, WithoutEffectChangesUndoAndRedoAreTakeBackAndRestore) {
    // Two documents get the same seed and the same strokes. One is driven by undo and redo, the
    // other by TakeBack and Restore, and they must hold the same records up to the redo limit
    // after every step.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        testing::FakeHost otherHost;
        Document other(otherHost, params, autoParams);
        otherHost.onAutoZoom = [&other] { other.buildView(2); };
        other.baseImage.handle = RVCreateImage(200, 150);
        other.SetUpDocument();
        doc.SetUpDocument();
        // Equal seeds give both documents the same random parts when they lay strokes from the
        // same points.
        doc.seedRandom(seed);
        other.seedRandom(seed);
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> pick(0, 7), x(0, 199), y(0, 149);
        for (int step = 0; step < 80; ++step) {
            const int what = pick(rng);
            if (what <= 2) {
                const int sx = x(rng), sy = y(rng), ex = x(rng), ey = y(rng);
                doc.DrawWedge(sx, sy, ex, ey, 0);
                other.DrawWedge(sx, sy, ex, ey, 0);
            } else if (what == 3) {
                doc.undo();
                other.TakeBack();
            } else if (what == 4) {
                doc.redo();
                other.Restore();
            } else if (what == 5) {
                const int16_t ax = static_cast<int16_t>(x(rng)), ay = static_cast<int16_t>(y(rng));
                // Both documents erase the stroke nearest the same point, so they stay in step.
                for (Document* d : {&doc, &other}) {
                    d->FindNearestStroke(ax, ay);
                    d->EraseStroke();
                }
            } else if (what == 6) {
                doc.takeBackAll();
                other.takeBackAll();
            } else {
                // Ctrl+B / Ctrl+F on the first, undo / redo on the other.
                if (rng() % 2) {
                    doc.TakeBack();
                    other.undo();
                } else {
                    doc.Restore();
                    other.redo();
                }
            }
            ASSERT_EQ(doc.strokes.triangleCount, other.strokes.triangleCount) << step;
            ASSERT_EQ(doc.strokes.redoLimit, other.strokes.redoLimit) << step;
            for (int32_t i = 0; i < doc.strokes.redoLimit; ++i)
                ASSERT_EQ(doc.strokes[i], other.strokes[i]) << step;
            // With no effect changes, the history depends on strokes alone: undo needs a live
            // stroke, and redo needs a record above the live count.
            EXPECT_EQ(doc.canUndo(), doc.strokes.triangleCount > 0);
            EXPECT_EQ(doc.canRedo(), doc.strokes.triangleCount < doc.strokes.redoLimit);
        }
    }
}

// How take back (B), restore (F) and the eraser (X: the first stroke) meet
// undo (Z), redo (Y), strokes (S: the next one) and new effects (E: the next
// one). Strokes and effects are named by the order they were made.
TEST_F(EditHistoryTest, TakeBackRestoreAndTheEraserMeetEffectChanges) {
    struct Case {
        const char* ops;
        std::vector<int> strokes;  // live, in order
        std::vector<int> effects;
        bool canRedo;
    };
    const Case cases[] = {
        {"SEZZ", {}, {}, true},
        {"SEZZYY", {1}, {1}, false},
        // A stroke taken back before an effect change: the change is undone
        // first, then redo brings the stroke back before it.
        {"SEB", {}, {1}, true},
        {"SEBZ", {}, {}, true},
        {"SEBZY", {1}, {}, true},
        {"SEBZYY", {1}, {1}, false},
        // An effect change after a take back ends redo there; restore still
        // brings the stroke, and redo may bring it again after an undo.
        {"SSZE", {1}, {1}, false},
        {"SSZEY", {1}, {1}, false},
        {"SSZEF", {1, 2}, {1}, false},
        {"SSZEFZ", {1}, {1}, true},
        {"SSZEFZY", {1, 2}, {1}, false},
        {"SSZEZ", {1}, {}, true},
        {"SSZEZY", {1}, {1}, false},
        // A new stroke drops the effect changes undone.
        {"SEZZS", {2}, {}, false},
        {"SEZS", {1, 2}, {}, false},
        {"SEZSY", {1, 2}, {}, false},
        // The eraser takes the erased stroke out of the live strokes; the
        // strokes laid since an effect change are fewer, so it is undone first.
        {"SESX", {2}, {1}, true},
        {"SESXZ", {2}, {}, true},
        {"SESXZZ", {}, {}, true},
        {"SESXZZY", {2}, {}, true},
        {"SESXZZYY", {2}, {1}, true},
        {"SESXZZYYY", {2, 1}, {1}, false},
        // Clearing all (A) keeps the strokes restorable; redo brings them
        // back before the effect change made after them.
        {"SSEA", {}, {1}, true},
        {"SSEAZ", {}, {}, true},
        {"SSEAZY", {1}, {}, true},
        {"SSEAZYYY", {1, 2}, {1}, false},
    };
    // Each case replays its letters on a fresh document, then compares the live strokes, the
    // effect counts, the redo state and the view.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ops);
        doc.SetUpDocument();
        std::vector<Records> laid;
        int effectsMade = 0;
        for (const char* op = c.ops; *op; ++op) {
            switch (*op) {
                case 'S': {
                    // Stroke n runs down column x = 20 + 40 (n - 1), from row 20 to row 140. So
                    // stroke 1, at x 20, is the one the eraser's point (20, 20) finds.
                    const int32_t x = 20 + 40 * static_cast<int32_t>(laid.size());
                    const int32_t before = doc.strokes.triangleCount;
                    ASSERT_GT(doc.DrawWedge(x, 20, x, 140, 0), 0);
                    laid.emplace_back();
                    for (int32_t i = before; i < doc.strokes.triangleCount; ++i)
                        laid.back().push_back(doc.strokes[i]);
                    break;
                }
                case 'E':
                    ++effectsMade;
                    // Effect n gets count 10 n, and the checks below use that count to name it.
                    ASSERT_GE(doc.createEffect(burst(100, 75, 10 * effectsMade)), 0);
                    break;
                case 'Z':
                    doc.undo();
                    break;
                case 'Y':
                    doc.redo();
                    break;
                case 'B':
                    doc.TakeBack();
                    break;
                case 'F':
                    doc.Restore();
                    break;
                case 'A':
                    doc.takeBackAll();
                    break;
                case 'X':
                    doc.FindNearestStroke(20, 20);
                    doc.EraseStroke();
                    break;
                default:
                    FAIL() << *op;
            }
        }
        // The expected live records are the named strokes' records joined in the listed order. {2,
        // 1} expects stroke 1 laid again after stroke 2.
        Records want;
        for (int id : c.strokes)
            want.insert(want.end(), laid[static_cast<std::size_t>(id - 1)].begin(),
                        laid[static_cast<std::size_t>(id - 1)].end());
        EXPECT_EQ(liveRecords(), want);
        std::vector<int32_t> counts;
        for (const Effect& e : doc.effects()) counts.push_back(e.count);
        std::vector<int32_t> wantCounts;
        for (int id : c.effects) wantCounts.push_back(10 * id);
        EXPECT_EQ(counts, wantCounts);
        EXPECT_EQ(doc.canRedo(), c.canRedo);
        // After every case, the view must also equal a fresh redraw.
        EXPECT_EQ(pixelsOf(doc.viewImage.handle), expectedView());
    }
}

// A preview changes the view only. The stored effect, the history, the saved state and the
// rendered result stay as they were.
TEST_F(EditHistoryTest, APreviewShowsInTheViewOnlyAndRecordsNothing) {
    ASSERT_GT(doc.DrawWedge(30, 10, 170, 140, 0), 0);
    ASSERT_EQ(doc.createEffect(burst(100, 75, 40)), 0);
    // With the document marked saved, the later isUnsaved checks show exactly which calls record a
    // change.
    doc.markSaved();
    const std::vector<uint8_t> view = pixelsOf(doc.viewImage.handle);
    const std::vector<uint8_t> result = pixelsOf(doc.renderResult(false));
    const int told = host.effectsChangedCalls;

    Effect moved = doc.effects()[0];
    moved.centre = {60, 50};
    moved.ellipseRx = 30;
    doc.previewEffect(0, moved);
    const std::vector<uint8_t> previewed = pixelsOf(doc.viewImage.handle);
    EXPECT_NE(previewed, view);
    EXPECT_EQ(doc.effects()[0], burst(100, 75, 40));
    EXPECT_FALSE(doc.isUnsaved());
    // Still the single step from the create.
    EXPECT_EQ(doc.history().effectSteps(), 1u);
    EXPECT_EQ(pixelsOf(doc.renderResult(false)), result);
    ASSERT_NE(doc.previewedEffect(0), nullptr);
    EXPECT_EQ(*doc.previewedEffect(0), moved);

    // The view shows what storing it would show.
    doc.endEffectPreview();
    // Ending the preview brings back the stored view and tells the host once.
    EXPECT_EQ(pixelsOf(doc.viewImage.handle), view);
    EXPECT_EQ(doc.previewedEffect(0), nullptr);
    EXPECT_EQ(host.effectsChangedCalls, told + 1);
    // Storing the previewed values gives the pixels the preview showed, adds a second step and
    // marks the document unsaved.
    ASSERT_TRUE(doc.changeEffect(0, moved));
    EXPECT_EQ(pixelsOf(doc.viewImage.handle), previewed);
    EXPECT_EQ(doc.history().effectSteps(), 2u);
    EXPECT_TRUE(doc.isUnsaved());

    // A refused effect leaves the preview as it was; a drag released on
    // the stored values records nothing and ends the preview.
    doc.previewEffect(0, burst(100, 75, 40));
    Effect bad = moved;
    bad.width = 0;
    doc.previewEffect(0, bad);
    EXPECT_EQ(pixelsOf(doc.viewImage.handle), view);
    ASSERT_TRUE(doc.changeEffect(0, moved));
    // Still two steps, because the stored values already equal moved.
    EXPECT_EQ(doc.history().effectSteps(), 2u);
    EXPECT_EQ(pixelsOf(doc.viewImage.handle), previewed);
}

// Steps run in order on one document, so each depends on those before: delete 1 needs two effects,
// and redo replays that delete. A rise in the host's count is expected exactly when told is set.
TEST_F(EditHistoryTest, TheHostHearsOfEveryChangeOfTheListOrTheSelection) {
    struct Step {
        const char* what;
        std::function<void()> act;
        bool told;
    };
    const Step steps[] = {
        {"create", [this] { doc.createEffect(burst(100, 75, 20)); }, true},
        {"create another", [this] { doc.createEffect(burst(50, 40, 30)); }, true},
        {"select", [this] { doc.selectEffect(0); }, true},
        {"select the same", [this] { doc.selectEffect(0); }, false},
        {"change",
         [this] {
             Effect e = doc.effects()[0];
             e.width = 9;
             doc.changeEffect(0, e);
         },
         true},
        {"a refused change",
         [this] {
             Effect e = doc.effects()[0];
             e.count = 0;
             doc.changeEffect(0, e);
         },
         false},
        {"preview", [this] { doc.previewEffect(1, burst(60, 40, 30)); }, false},
        {"preview ended", [this] { doc.endEffectPreview(); }, true},
        {"delete", [this] { doc.deleteEffect(1); }, true},
        {"undo", [this] { doc.undo(); }, true},
        {"redo", [this] { doc.redo(); }, true},
        {"a stroke", [this] { doc.DrawWedge(10, 10, 190, 140, 0); }, false},
        {"a new picture", [this] { doc.SetUpDocument(); }, true},
    };
    for (const Step& s : steps) {
        const int before = host.effectsChangedCalls;
        s.act();
        EXPECT_EQ(host.effectsChangedCalls > before, s.told) << s.what;
    }
    // A new picture clears effects and the whole history, strokes included.
    EXPECT_TRUE(doc.effects().empty());
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.canRedo());
}

TEST_F(EditHistoryTest, AClipRectangleDragSetsTheSelectedEffectsClipInOneStep) {
    // Nothing selected: no drag is pending and a drag changes nothing.
    doc.startClipRectangleDrag();
    EXPECT_FALSE(doc.clipRectangleDragPending());
    ASSERT_EQ(doc.createEffect(burst(100, 75, 30)), 0);
    // Creating an effect after the refused start does not make a drag pending, so finishing still
    // fails.
    EXPECT_FALSE(doc.finishClipRectangleDrag({10, 10}, {50, 50}));
    EXPECT_EQ(doc.effects()[0].clip, EffectClip::None);

    struct Case {
        EffectPoint from, to;
        double x, y, w, h;
    };
    // Corners round to whole pixels, and the size is inclusive. From (10, 20) to (49, 89) gives 40
    // by 70. In the second case 49.4 rounds to 49, 10.5 to 10, 19.5 to 20 and 89.6 to 90, giving
    // 40 by 71. A single point gives 1 by 1.
    const Case cases[] = {
        {{10, 20}, {49, 89}, 10, 20, 40, 70},
        {{49.4, 89.6}, {10.5, 19.5}, 10, 20, 40, 71},  // either corner first, halves to even
        {{30, 30}, {30, 30}, 30, 30, 1, 1},
    };
    for (const Case& c : cases) {
        doc.startClipRectangleDrag();
        EXPECT_TRUE(doc.clipRectangleDragPending());
        const std::size_t steps = doc.history().effectSteps();
        ASSERT_TRUE(doc.finishClipRectangleDrag(c.from, c.to));
        EXPECT_FALSE(doc.clipRectangleDragPending());
        const Effect& e = doc.effects()[0];
        EXPECT_EQ(e.clip, EffectClip::Rect);
        EXPECT_EQ(std::vector<double>({e.clipX, e.clipY, e.clipWidth, e.clipHeight}),
                  std::vector<double>({c.x, c.y, c.w, c.h}));
        // Each finished drag adds exactly one effect step.
        EXPECT_EQ(doc.history().effectSteps(), steps + 1);
    }
    doc.undo();  // back to the one before the last
    EXPECT_EQ(doc.effects()[0].clipHeight, cases[1].h);
    // After a cancel no drag is pending, so the next finish changes nothing and returns false.
    doc.startClipRectangleDrag();
    doc.cancelClipRectangleDrag();
    EXPECT_FALSE(doc.finishClipRectangleDrag({0, 0}, {5, 5}));
}

}  // namespace
}  // namespace ruvel
