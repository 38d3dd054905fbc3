// Shaping effects with the pointer: the effect a drag makes, what each
// handle changes, hits, and the pointer mode on a document (select, create,
// drag a handle live, delete, the clip rectangle), and the preview shapes
// on the picture box.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/effect_clip.h"
#include "core/effect_handles.h"
#include "core/effect_tool.h"
#include "fake_document_host.h"
#include "tests/shared/effect_builders.h"

namespace ruvel {
namespace {

const ShapingFrame kFrame{400, 300, 1};

Effect radial() {
    return testing::RadialBurst(
        {.centre = {200, 150}, .rx = 80, .ry = 40, .rotation = 30, .count = 50});
}

Effect parallel() {
    Effect e = radial();
    e.kind = EffectKind::Parallel;
    e.rectWidth = 160;
    e.rectHeight = 60;
    e.direction = -90;  // upward on the screen
    return e;
}

PointD placeOf(const Effect& e, EffectHandle h, const ShapingFrame& f = kFrame) {
    for (const HandlePlace& p : EffectHandlePlaces(e, f))
        if (p.handle == h) return p.at;
    ADD_FAILURE() << "no such handle";
    return {};
}

TEST(EffectDrag, ADragMakesTheEffectItSpans) {
    struct Case {
        const char* what;
        EffectKind kind;
        PointD press, release;
        bool shift;
        std::function<void(Effect&)> expect;  // applied to the base
    };
    const Case cases[] = {
        {"radial: centre and radii",
         EffectKind::Radial,
         {100, 80},
         {160, 50},
         false,
         [](Effect& e) {
             // The centre is the press point and each radius is the drag's extent on its own axis:
             // from (100,80) to (160,50) that is |160−100| = 60 across and |50−80| = 30 down.
             e.centre = {100, 80};
             e.ellipseRx = 60;
             e.ellipseRy = 30;
         }},
        {"radial with Shift: a circle through the release",
         EffectKind::Radial,
         {100, 80},
         {160, 50},
         true,
         [](Effect& e) {
             // With Shift the two radii become one, the distance to the release: hypot(60, 30) ≈
             // 67.08, which rounds to 67.
             e.centre = {100, 80};
             e.ellipseRx = e.ellipseRy = std::nearbyint(std::hypot(60, 30));
         }},
        {"radial: the centre rounds and stays on the picture",
         EffectKind::Radial,
         {-20.4, 310.6},
         {10, 300},
         false,
         [](Effect& e) {
             // The centre (−20.4, 310.6) rounds to (−20, 311) and is then clamped into the 400 by
             // 300 picture, giving (0, 299). The radii are still measured from the unclamped
             // press: 10 − (−20.4) = 30.4 rounds to 30, and |300 − 310.6| = 10.6 rounds to 11.
             e.centre = {0, 299};
             e.ellipseRx = 30;
             e.ellipseRy = 11;
         }},
        {"parallel: spans the drag along it",
         EffectKind::Parallel,
         {50, 100},
         {150, 100},
         false,
         [](Effect& e) {
             // A parallel effect sits on the drag's midpoint and points from the press to the
             // release. Its width is the drag's length (100) and its height is half of that (50).
             e.kind = EffectKind::Parallel;
             e.centre = {100, 100};
             e.direction = 0;
             e.rectWidth = 100;
             e.rectHeight = 50;
         }},
        {"parallel: up and to the left",
         EffectKind::Parallel,
         {150, 100},
         {50, 0},
         false,
         [](Effect& e) {
             e.kind = EffectKind::Parallel;
             // Here the direction is atan2(−100, −100) = −135 degrees. The width is hypot(100,
             // 100) ≈ 141.4, rounded to 141, and the height is half of that, ≈ 70.7, rounded to
             // 71.
             e.centre = {100, 50};
             e.direction = -135;
             e.rectWidth = std::nearbyint(std::hypot(100, 100));
             e.rectHeight = std::nearbyint(std::hypot(100, 100) / 2);
         }},
        {"parallel with Shift: 45 degree steps",
         EffectKind::Parallel,
         {0, 0},
         {100, 30},
         true,
         [](Effect& e) {
             // Shift snaps only the direction: atan2(30, 100) ≈ 16.7 degrees goes to 0. The centre
             // is still the midpoint (50, 15), and the width and height still come from the full
             // length, 104.4 → 104 and 52.2 → 52.
             e.kind = EffectKind::Parallel;
             e.centre = {50, 15};
             e.direction = 0;
             e.rectWidth = std::nearbyint(std::hypot(100, 30));
             e.rectHeight = std::nearbyint(std::hypot(100, 30) / 2);
         }},
    };
    // The count and seed are set on the base and left alone in each expected effect, so the drag
    // must carry them over untouched.
    Effect base;
    base.count = 77;
    base.seed = 9;
    for (const Case& c : cases) {
        Effect want = base;
        // Every drag result, radial or parallel, is expected to have a centre and a rotation of 0.
        want.hasCentre = true;
        want.ellipseRotation = 0;
        c.expect(want);
        const Effect got = EffectFromDrag(c.kind, base, c.press, c.release, c.shift, kFrame);
        EXPECT_EQ(got, want) << c.what;
        EXPECT_EQ(got.ellipseRotation, want.ellipseRotation) << c.what;
        // The result of ValidateEffect must be false for each made effect, the clamped one
        // included.
        EXPECT_FALSE(ValidateEffect(got)) << c.what;
    }
}

TEST(EffectDrag, EachHandleChangesItsOwnParameter) {
    struct Case {
        const char* what;
        Effect start;
        EffectHandle handle;
        PointD to;  // where the handle is dropped
        bool shift;
        std::function<void(Effect&)> expect;
    };
    // Radial: rotation 30 degrees, so u = (cos 30, sin 30), v = (-sin 30, cos 30).
    const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
    // The radial drops are written in the ellipse's own axes. Side x is dropped at 120 along u,
    // and only the u part of a drop counts, so 100 along u plus 15 along v still gives rx 100.
    // Side y is dropped at 70 along v. Rotation dropped straight below the centre gives 90. At 0.3
    // rad, which is 17.19 degrees, it gives 17.2, kept to a tenth.
    const Case cases[] = {
        {"radial centre",
         radial(),
         EffectHandle::Centre,
         {230, 110},
         false,
         [](Effect& e) {
             // The drag starts on the handle's own place, so a centre drag moves the centre to
             // exactly where it is dropped.
             e.centre = {230, 110};
         }},
        {"radial side x",
         radial(),
         EffectHandle::SideX,
         {200 + 120 * c30, 150 + 120 * s30},
         false,
         [](Effect& e) { e.ellipseRx = 120; }},
        {"radial side x, off its axis",
         radial(),
         EffectHandle::SideX,
         {200 + 100 * c30 - 15 * s30, 150 + 100 * s30 + 15 * c30},
         false,
         [](Effect& e) { e.ellipseRx = 100; }},
        {"radial side x with Shift",
         radial(),
         EffectHandle::SideX,
         {200 + 120 * c30, 150 + 120 * s30},
         true,
         [](Effect& e) { e.ellipseRx = e.ellipseRy = 120; }},
        {"radial side y",
         radial(),
         EffectHandle::SideY,
         {200 - 70 * s30, 150 + 70 * c30},
         false,
         [](Effect& e) { e.ellipseRy = 70; }},
        {"radial rotation",
         radial(),
         EffectHandle::Rotation,
         {200, 250},
         false,
         [](Effect& e) { e.ellipseRotation = 90; }},
        {"radial rotation, to a tenth",
         radial(),
         EffectHandle::Rotation,
         {200 + 100 * std::cos(0.3), 150 + 100 * std::sin(0.3)},
         false,
         [](Effect& e) { e.ellipseRotation = 17.2; }},
        {"parallel centre",
         parallel(),
         EffectHandle::Centre,
         {10, 20},
         false,
         [](Effect& e) {
             // Parallel sizes are measured from the centre (200,150). A side x drop at (200,40) is
             // 110 along the upward direction, giving a width of 2 × 110 = 220. A side y drop at
             // (255,150) is 55 across, giving a height of 110. A rotation drop at (100,150) points
             // to 180. The Shift drop at (300,140) is at about −5.7 degrees and snaps to 0.
             e.centre = {10, 20};
         }},
        {"parallel side x: the guide's length",
         parallel(),
         EffectHandle::SideX,
         {200, 40},
         false,
         [](Effect& e) { e.rectWidth = 220; }},
        {"parallel side y: its height",
         parallel(),
         EffectHandle::SideY,
         {255, 150},
         false,
         [](Effect& e) { e.rectHeight = 110; }},
        {"parallel rotation: the direction",
         parallel(),
         EffectHandle::Rotation,
         {100, 150},
         false,
         [](Effect& e) { e.direction = 180; }},
        {"parallel rotation with Shift",
         parallel(),
         EffectHandle::Rotation,
         {300, 140},
         true,
         [](Effect& e) { e.direction = 0; }},
    };
    for (const Case& c : cases) {
        // DragHandle gets both the press place and the drop point, so the handle moves by their
        // difference.
        const PointD from = placeOf(c.start, c.handle);
        Effect want = c.start;
        c.expect(want);
        const Effect got = DragHandle(c.start, c.handle, from, c.to, c.shift, kFrame);
        EXPECT_EQ(got, want) << c.what;
        EXPECT_EQ(got.ellipseRotation, want.ellipseRotation) << c.what;
        EXPECT_EQ(got.direction, want.direction) << c.what;
    }
}

TEST(EffectDrag, HandlesAndHitsAreFoundWhereTheyShow) {
    for (const Effect& e : {radial(), parallel()}) {
        // Each handle is tested at zoom 1 and at zoom 3. The grip offset scales with the frame's
        // zoom: 0.7 × kGrip at zoom 1 and 2.1 × kGrip at zoom 3.
        for (const ShapingFrame& f : {kFrame, ShapingFrame{400, 300, 3}}) {
            for (const HandlePlace& p : EffectHandlePlaces(e, f)) {
                EXPECT_EQ(HandleAt(e, p.at, f), p.handle);
                // Within the grip, on the screen's scale.
                EXPECT_EQ(HandleAt(e, {p.at.x, p.at.y + ShapingFrame::kGrip * f.zoom * 0.7}, f),
                          p.handle);
            }
            // (5,5) is far from both effects' handles, so no handle is found there.
            EXPECT_EQ(HandleAt(e, {5, 5}, f), EffectHandle::None);
        }
        // The rotation handle sits beyond the side handle, a fixed reach on
        // the screen.
        const PointD side = placeOf(e, EffectHandle::SideX);
        // The reach between the side x and rotation handles is checked at kFrame only.
        const PointD turn = placeOf(e, EffectHandle::Rotation);
        EXPECT_NEAR(std::hypot(turn.x - side.x, turn.y - side.y), ShapingFrame::kRotationReach,
                    1e-9);
    }
    struct Hit {
        Effect e;
        PointD p;
        bool inside;
    };
    const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
    // Hits use radial()'s axes, rx 80 and ry 40. A point 75 along u is inside; 45 along v, or 75
    // across, is beyond ry. For parallel() the point (200,80) is 70 up, inside the half-width of
    // 80, while (200,60) is 90 up and outside. Sideways, 25 is inside the half-height of 30 and 35
    // is outside.
    const Hit hits[] = {
        {radial(), {200, 150}, true},
        {radial(), {200 + 75 * c30, 150 + 75 * s30}, true},   // near the end of rx
        {radial(), {200 - 45 * s30, 150 + 45 * c30}, false},  // beyond ry
        {radial(), {200 + 75 * s30, 150 - 75 * c30}, false},  // 75 across: outside
        {parallel(), {200, 80}, true},                        // along the direction, inside
        {parallel(), {200 + 25, 150}, true},
        {parallel(), {200 + 35, 150}, false},
        {parallel(), {200, 60}, false},
    };
    for (const Hit& h : hits)
        EXPECT_EQ(EffectHit(h.e, h.p, kFrame), h.inside) << h.p.x << "," << h.p.y;
}

TEST(EffectDrag, TheSelectedGuideShowsItsHandles) {
    // An unselected guide is a single outline with no handles.
    const PreviewShapes plain = EffectGuideShapes(radial(), false, EffectHandle::None, kFrame);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].kind, PreviewShape::Kind::Outline);
    // Every point of the outline lies on the ellipse.
    const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
    for (const PointD& p : plain[0].points) {
        const double dx = p.x - 200, dy = p.y - 150;
        const double a = dx * c30 + dy * s30, b = -dx * s30 + dy * c30;
        // (a, b) is the point turned into the ellipse's axes. The values 6400 and 1600 are 80² and
        // 40², so each outline point must satisfy a²/rx² + b²/ry² = 1.
        EXPECT_NEAR(a * a / 6400 + b * b / 1600, 1, 1e-9);
    }
    const PreviewShapes chosen = EffectGuideShapes(radial(), true, EffectHandle::SideY, kFrame);
    std::vector<PointD> handles;
    for (const PreviewShape& s : chosen)
        if (s.kind == PreviewShape::Kind::Handle) {
            handles.push_back(s.points[0]);
            // Only the handle at the SideY place carries the selected flag. Every listed handle
            // place must show, and there are four handle shapes in all.
            EXPECT_EQ(s.selected, s.points[0] == placeOf(radial(), EffectHandle::SideY));
        }
    ASSERT_EQ(handles.size(), 4u);
    for (const HandlePlace& p : EffectHandlePlaces(radial(), kFrame))
        EXPECT_NE(std::find(handles.begin(), handles.end(), p.at), handles.end());
}

// This fixture gives a Document with a fake host and an EffectTool working on that document. Each
// test starts from a blank 400 by 300 picture, which matches kFrame.
class EffectToolTest : public testing::DocumentTest {
protected:
    EffectTool tool{doc};

    // RVInit runs once for the whole suite, before any image is created.
    static void SetUpTestSuite() { RVInit(); }

    void SetUp() override {
        // A request to auto-zoom builds the view at factor 1, so view pixels line up with picture
        // points.
        host.onAutoZoom = [this] { doc.buildView(1); };
        doc.baseImage.handle = RVCreateImage(400, 300);
        doc.SetUpDocument();
        // The tool is switched on, because a press on an inactive tool does nothing.
        tool.setActive(true);
    }

    // The drag is a press, then four moves at quarter steps, then the release. The last move lands
    // on the release point, so the release adds no new motion.
    void dragPath(PointD from, PointD to, bool shift = false,
                  EffectKind kind = EffectKind::Radial) {
        tool.press(from, shift, kind);
        for (int i = 1; i <= 4; ++i)
            tool.move({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4}, shift);
        tool.release(to, shift);
    }
};

TEST_F(EffectToolTest, ADragCreatesAndSelectsOneEffect) {
    // This first drag's result equals EffectFromDrag on a default base with seed 1, so the first
    // effect takes seed 1 and the default look. Creating it adds one history step.
    dragPath({120, 100}, {170, 130});
    ASSERT_EQ(doc.effects().size(), 1u);
    EXPECT_EQ(doc.selectedEffect(), 0);
    Effect base;
    base.seed = 1;
    EXPECT_EQ(doc.effects()[0],
              EffectFromDrag(EffectKind::Radial, base, {120, 100}, {170, 130}, false, kFrame));
    EXPECT_EQ(doc.history().effectSteps(), 1u);
    dragPath({300, 200}, {350, 250}, false, EffectKind::Parallel);
    ASSERT_EQ(doc.effects().size(), 2u);
    EXPECT_EQ(doc.effects()[1].kind, EffectKind::Parallel);
    // The second effect must get a seed different from the first's.
    EXPECT_NE(doc.effects()[1].seed, doc.effects()[0].seed);
    EXPECT_EQ(doc.selectedEffect(), 1);
    // Guides for both, handles for the selected one.
    int handles = 0;
    for (const PreviewShape& s : doc.previewShapes())
        handles += s.kind == PreviewShape::Kind::Handle;
    // Both effects have guides, but only the selected one shows handles: four in total.
    EXPECT_EQ(handles, 4);
}

TEST_F(EffectToolTest, ClicksSelectAndAShortDragIsAClick) {
    dragPath({100, 100}, {160, 140});
    dragPath({300, 200}, {340, 230});
    ASSERT_EQ(doc.effects().size(), 2u);
    const std::size_t steps = doc.history().effectSteps();
    struct Click {
        PointD p;
        int32_t selected;
    };
    // The clicks land as follows. (100,100) is the first effect's centre and selects it. (300,200)
    // selects the second. (20,280) hits nothing and clears the selection to −1. (130,110) is
    // inside the first ellipse, which has rx 60 and ry 40: 30²/3600 + 10²/1600 ≈ 0.31 < 1, so it
    // selects the first.
    const Click clicks[] = {{{100, 100}, 0}, {{300, 200}, 1}, {{20, 280}, -1}, {{130, 110}, 0}};
    for (const Click& c : clicks) {
        tool.press(c.p, false, EffectKind::Radial);
        tool.move({c.p.x + 2, c.p.y + 1}, false);  // within the threshold
        tool.release({c.p.x + 2, c.p.y + 1}, false);
        EXPECT_EQ(doc.selectedEffect(), c.selected);
    }
    EXPECT_EQ(doc.effects().size(), 2u);
    // Clicks only select: they add no effect and no history step.
    EXPECT_EQ(doc.history().effectSteps(), steps);
}

TEST_F(EffectToolTest, AHandleDragPreviewsLiveAndItsReleaseIsOneStep) {
    dragPath({200, 150}, {260, 190});
    const Effect made = doc.effects()[0];
    // The view's pixels are captured before the drag, so the live preview can be seen as a change.
    const std::vector<uint8_t> before = [&] {
        std::vector<uint8_t> v(400 * 300);
        RVGetImagePixels(doc.viewImage.handle, v.data(), 400);
        return v;
    }();
    const PointD side = placeOf(made, EffectHandle::SideX);
    tool.press(side, false, EffectKind::Radial);
    // The drag is made from (200,150) to (260,190), so rx is 60 with no rotation, and side x lies
    // along +x. A 40 pixel move along x therefore makes rx 100.
    tool.move({side.x + 20, side.y}, false);
    tool.move({side.x + 40, side.y}, false);
    EXPECT_EQ(doc.effects()[0], made);  // nothing stored yet
    ASSERT_NE(doc.previewedEffect(0), nullptr);
    EXPECT_EQ(doc.previewedEffect(0)->ellipseRx, made.ellipseRx + 40);
    std::vector<uint8_t> during(400 * 300);
    RVGetImagePixels(doc.viewImage.handle, during.data(), 400);
    EXPECT_NE(during, before);
    tool.release({side.x + 40, side.y}, false);
    EXPECT_EQ(doc.previewedEffect(0), nullptr);
    EXPECT_EQ(doc.effects()[0].ellipseRx, made.ellipseRx + 40);
    // The release commits the whole drag as one history step, on top of the creation, and one undo
    // brings back the effect as it was made.
    EXPECT_EQ(doc.history().effectSteps(), 2u);
    doc.undo();
    EXPECT_EQ(doc.effects()[0], made);

    // Dragged inside (not on a handle): moved by the centre.
    doc.selectEffect(-1);
    // A press inside the effect but off its handles selects it and moves it. The centre shifts by
    // the release minus the press, (40, 20), from (200,150) to (240,170); the move in between does
    // not add to that.
    tool.press({210, 155}, false, EffectKind::Radial);
    EXPECT_EQ(doc.selectedEffect(), 0);
    tool.move({230, 165}, false);
    tool.release({250, 175}, false);
    EXPECT_EQ(doc.effects()[0].centre, (EffectPoint{240, 170}));
}

TEST_F(EffectToolTest, DeleteRemovesTheSelectedEffectInOneStep) {
    dragPath({100, 100}, {140, 130});
    dragPath({300, 200}, {340, 230});
    doc.selectEffect(0);
    // Deleting takes one step and leaves nothing selected. A second delete with no selection
    // returns false.
    EXPECT_TRUE(tool.deleteSelected());
    ASSERT_EQ(doc.effects().size(), 1u);
    EXPECT_EQ(doc.effects()[0].centre, (EffectPoint{300, 200}));
    EXPECT_EQ(doc.selectedEffect(), -1);
    EXPECT_FALSE(tool.deleteSelected());
    doc.undo();
    EXPECT_EQ(doc.effects().size(), 2u);
}

TEST_F(EffectToolTest, APendingClipDragSetsTheClipInsteadOfMakingAnEffect) {
    dragPath({200, 150}, {240, 180});
    doc.startClipRectangleDrag();
    // While a clip drag is pending, the drag sets a clip rectangle instead of making an effect.
    // The rectangle counts both end pixels: 150 − 50 + 1 = 101 wide and 100 − 60 + 1 = 41 high.
    // The pending flag is then cleared.
    dragPath({50, 60}, {150, 100});
    ASSERT_EQ(doc.effects().size(), 1u);
    const Effect& e = doc.effects()[0];
    EXPECT_EQ(e.clip, EffectClip::Rect);
    EXPECT_EQ(std::vector<double>({e.clipX, e.clipY, e.clipWidth, e.clipHeight}),
              std::vector<double>({50, 60, 101, 41}));
    EXPECT_FALSE(doc.clipRectangleDragPending());
}

TEST_F(EffectToolTest, OffTheToolShowsNothingAndDropsADrag) {
    dragPath({200, 150}, {240, 180});
    EXPECT_FALSE(doc.previewShapes().empty());
    tool.press(placeOf(doc.effects()[0], EffectHandle::Centre), false, EffectKind::Radial);
    tool.move({100, 100}, false);
    ASSERT_NE(doc.previewedEffect(0), nullptr);
    // Switching the tool off mid-drag drops the preview and all shapes. The release that follows
    // changes nothing.
    tool.setActive(false);
    EXPECT_EQ(doc.previewedEffect(0), nullptr);
    EXPECT_TRUE(doc.previewShapes().empty());
    tool.release({100, 100}, false);
    EXPECT_EQ(doc.effects()[0].centre, (EffectPoint{200, 150}));
    // Off, a press does nothing.
    tool.press({10, 10}, false, EffectKind::Radial);
    tool.release({90, 90}, false);
    EXPECT_EQ(doc.effects().size(), 1u);
}

// The view image is copied into a 400 by 300 buffer, one byte per pixel, so two views can be
// compared byte for byte.
std::vector<uint8_t> viewPixels(const Document& doc) {
    std::vector<uint8_t> v(400 * 300);
    RVGetImagePixels(doc.viewImage.handle, v.data(), 400);
    return v;
}

// A new effect takes the look last used and a seed of its own, even when
// an undo left a higher one live.
TEST_F(EffectToolTest, ANewEffectTakesTheLastLookAndAnUnusedSeed) {
    dragPath({100, 100}, {140, 130});
    dragPath({300, 200}, {340, 230});
    // After the undo the seed counter would hand out 2 again. The change below gives the one
    // remaining effect seed 2, so the new effect must still avoid it.
    doc.undo();  // one effect left, seed 1; the next would be 2 again
    Effect look = doc.effects()[0];
    look.count = 77;
    look.width = 11;
    look.colour = EffectColour::White;
    look.seed = 2;
    ASSERT_TRUE(doc.changeEffect(0, look));
    // The new parallel effect must take its count, width and colour from the look last set through
    // changeEffect.
    dragPath({250, 150}, {290, 190}, false, EffectKind::Parallel);
    ASSERT_EQ(doc.effects().size(), 2u);
    const Effect& made = doc.effects()[1];
    EXPECT_EQ(made.kind, EffectKind::Parallel);
    EXPECT_EQ(made.count, 77);
    EXPECT_EQ(made.width, 11);
    EXPECT_EQ(made.colour, EffectColour::White);
    EXPECT_NE(made.seed, doc.effects()[0].seed);
}

// Dragging out a new effect shows its lines as it goes; Esc ends any drag
// with nothing changed.
TEST_F(EffectToolTest, ANewEffectShowsWhileDraggedAndEscCancelsAnyDrag) {
    const std::vector<uint8_t> empty = viewPixels(doc);
    // A press and moves with no release show the new effect's lines while the list of effects is
    // still empty.
    tool.press({200, 150}, false, EffectKind::Radial);
    tool.move({230, 170}, false);
    tool.move({250, 180}, false);
    EXPECT_TRUE(doc.effects().empty());
    EXPECT_NE(viewPixels(doc), empty) << "the new effect's lines show";
    // cancel returns true while a drag is under way. The release that follows creates nothing,
    // restores the view and records no step.
    EXPECT_TRUE(tool.cancel());
    tool.release({250, 180}, false);
    EXPECT_TRUE(doc.effects().empty());
    EXPECT_EQ(viewPixels(doc), empty);
    EXPECT_EQ(doc.history().effectSteps(), 0u);

    dragPath({200, 150}, {240, 180});
    const Effect made = doc.effects()[0];
    const std::vector<uint8_t> shown = viewPixels(doc);
    tool.press(placeOf(made, EffectHandle::SideX), false, EffectKind::Radial);
    tool.move({300, 150}, false);
    ASSERT_NE(doc.previewedEffect(0), nullptr);
    // Cancelling a handle drag drops the preview. The stored effect, the view and the history stay
    // as they were before the press.
    EXPECT_TRUE(tool.cancel());
    EXPECT_EQ(doc.previewedEffect(0), nullptr);
    tool.release({300, 150}, false);
    EXPECT_EQ(doc.effects()[0], made);
    EXPECT_EQ(viewPixels(doc), shown);
    EXPECT_EQ(doc.history().effectSteps(), 1u);

    doc.startClipRectangleDrag();
    tool.press({50, 60}, false, EffectKind::Radial);
    tool.move({150, 100}, false);
    // A clip rectangle drag can be cancelled too. Once nothing is under way, cancel returns false.
    EXPECT_TRUE(tool.cancel());
    tool.release({150, 100}, false);
    EXPECT_EQ(doc.effects()[0], made);
    EXPECT_FALSE(tool.cancel());  // nothing under way
}

// The press and release happen at one point with no move, so this counts as a click.
void click(EffectTool& tool, PointD p) {
    tool.press(p, false, EffectKind::Radial);
    tool.release(p, false);
}

// An outline matches only if its points are the same, in the same order, with exact coordinates.
bool showsOutline(const Document& doc, const std::vector<EffectPoint>& points) {
    for (const PreviewShape& s : doc.previewShapes()) {
        if (s.kind != PreviewShape::Kind::Outline || s.points.size() != points.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < points.size(); ++i)
            same = same && s.points[i].x == points[i].x && s.points[i].y == points[i].y;
        if (same) return true;
    }
    return false;
}

// The panel is the one the artist clicks inside, whatever the centre's: a
// face drawn around the centre is no panel. The outline found shows.
TEST_F(EffectToolTest, ThePanelIsPickedByAClickInsideIt) {
    // Two panels split by a black gutter, and a closed face in the left one.
    const RVImageHandle page = RVCreateImage(400, 300);
    // The page is black with two white panels and a black gutter between them. The left panel
    // holds a black ring whose white inside is the face.
    RVFillRectangle(page, 0, 0, 399, 299, 0);
    RVFillRectangle(page, 10, 10, 190, 289, 255);
    RVFillRectangle(page, 210, 10, 389, 289, 255);
    RVFillRectangle(page, 60, 100, 140, 200, 0);
    RVFillRectangle(page, 64, 104, 136, 196, 255);  // the face's inside
    doc.adoptPicture(OwnedImage(page));
    tool.setActive(true);
    // This effect's centre lies inside the face, not just inside the panel.
    dragPath({100, 150}, {120, 160});  // centred inside the face
    const Effect made = doc.effects()[0];
    doc.startPanelPick();
    // A click on the black frame finds no panel, so the pick stays open and the effect is
    // unchanged.
    click(tool, {5, 5});  // the black frame: no panel there, still asking
    EXPECT_EQ(doc.clipPick(), Document::ClipPick::Panel);
    EXPECT_EQ(doc.effects()[0], made);
    click(tool, {30, 30});
    EXPECT_EQ(doc.clipPick(), Document::ClipPick::None);
    const Effect& clipped = doc.effects()[0];
    EXPECT_EQ(clipped.centre, made.centre);
    ASSERT_EQ(clipped.clip, EffectClip::Polygon);
    // The clip is the panel's outline, not the face's. It covers the face's black ring at
    // (100,102) and the panel's corner at (20,280), but not the right panel. Applying it adds one
    // history step.
    EXPECT_TRUE(PointInPolygon(clipped.clipPolygon, 100, 102));  // over the face's outline
    EXPECT_TRUE(PointInPolygon(clipped.clipPolygon, 20, 280));
    EXPECT_FALSE(PointInPolygon(clipped.clipPolygon, 300, 150));  // the other panel
    EXPECT_EQ(doc.history().effectSteps(), 2u);
    EXPECT_TRUE(showsOutline(doc, clipped.clipPolygon));
    doc.undo();
    EXPECT_EQ(doc.effects()[0], made);

    doc.startPanelPick();
    // cancel during a panel pick ends the pick.
    EXPECT_TRUE(tool.cancel());
    EXPECT_EQ(doc.clipPick(), Document::ClipPick::None);
}

TEST_F(EffectToolTest, AClipPolygonIsClickedCornerByCorner) {
    dragPath({200, 150}, {240, 180});
    const Effect made = doc.effects()[0];
    const std::vector<EffectPoint> corners = {{100, 60}, {300, 70}, {280, 240}, {120, 230}};
    for (const bool byEnter : {false, true}) {
        doc.startClipPolygon();
        // Each click is a little off its corner (+0.2, −0.3), and the stored corners are the
        // rounded integer points.
        for (const EffectPoint& c : corners) click(tool, {c.x + 0.2, c.y - 0.3});
        EXPECT_EQ(doc.clipCorners(), corners);
        EXPECT_EQ(doc.effects()[0], made);  // nothing yet
        if (byEnter)
            EXPECT_TRUE(tool.finishPolygon());
        else
            click(tool, {120, 231});  // the last corner again
        ASSERT_EQ(doc.effects()[0].clip, EffectClip::Polygon);
        EXPECT_EQ(doc.effects()[0].clipPolygon, corners);
        EXPECT_EQ(doc.clipPick(), Document::ClipPick::None);
        // The finished clip was one step, so a single undo restores the effect.
        doc.undo();
        EXPECT_EQ(doc.effects()[0], made);
    }
    // Esc drops the corners; fewer than three make no clip.
    doc.startClipPolygon();
    click(tool, {10, 10});
    EXPECT_TRUE(tool.cancel());
    EXPECT_TRUE(doc.clipCorners().empty());
    doc.startClipPolygon();
    click(tool, {10, 10});
    click(tool, {50, 10});
    // finishPolygon returns true even with only two corners, but it makes no clip and leaves the
    // effect as made.
    EXPECT_TRUE(tool.finishPolygon());
    EXPECT_EQ(doc.effects()[0], made);
}

// A locked or hidden effect is out of the pointer's reach: a drag on it
// makes a new effect, and Delete leaves a locked one.
TEST_F(EffectToolTest, LockedAndHiddenEffectsAreOutOfReach) {
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "hidden");
        // The effects are cleared each round, so both the locked and the hidden case start with a
        // single fresh effect.
        doc.setEffects({});
        dragPath({200, 150}, {240, 180});
        Effect e = doc.effects()[0];
        e.locked = locked;
        e.hidden = !locked;
        ASSERT_TRUE(doc.changeEffect(0, e));
        // A drag on its centre passes it by and makes a new effect.
        dragPath({200, 150}, {230, 170});
        ASSERT_EQ(doc.effects().size(), 2u);
        EXPECT_EQ(doc.effects()[0], e);
        if (locked) {
            doc.selectEffect(0);
            // A locked effect, even when selected, is not deleted, and deleteSelected returns
            // false.
            EXPECT_FALSE(tool.deleteSelected());
            EXPECT_EQ(doc.effects().size(), 2u);
        }
    }
}

TEST_F(EffectToolTest, PreviewShapesLandOnTheBoxAtTheFactorAndScroll) {
    const int calls = host.previewShapesCalls;
    doc.setPreviewShapes({{PreviewShape::Kind::Line, {{100, 60}, {31, 7}}, false}});
    EXPECT_EQ(host.previewShapesCalls, calls + 1);
    // Setting the same shapes again does not notify the host: the call count stays at one more
    // than before.
    doc.setPreviewShapes(doc.previewShapes());  // the same: nothing to tell
    EXPECT_EQ(host.previewShapesCalls, calls + 1);
    doc.buildView(2);
    doc.viewImage.originX = 10;
    doc.viewImage.originY = 5;
    const PreviewShapes box = doc.previewShapesOnBox();
    ASSERT_EQ(box.size(), 1u);
    // A box point is the picture point divided by the view factor, minus the origin. With factor 2
    // and origin (10,5), (100,60) becomes (40,25) and (31,7) becomes (5.5, −1.5).
    EXPECT_EQ(box[0].points, (std::vector<PointD>{{40, 25}, {5.5, -1.5}}));
    // Box points go back to the picture points they came from.
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(BoxToPicture(box[0].points[i], 2, 10, 5), doc.previewShapes()[0].points[i]);
}

}  // namespace
}  // namespace ruvel
