// A document's effects: the list's changes, and the effects drawn above the
// strokes in the result and in the view, whatever redraws it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/document.h"
#include "core/effect_render.h"
#include "fake_document_host.h"
#include "tests/shared/effect_builders.h"
#include "tests/shared/image_pixels.h"

namespace ruvel {
namespace {

using testing::pixelsOf;

// Every field but the centre and the colour is fixed, the seed included, so two calls with the
// same arguments give equal effects; the checks that compare effects()[1] with a fresh burst(40,
// 30, White) rely on this.
Effect burst(double x, double y, EffectColour colour) {
    return testing::RadialBurst({.centre = {x, y},
                                 .rx = 12,
                                 .ry = 12,
                                 .count = 40,
                                 .width = 9,
                                 .colour = colour,
                                 .seed = 3});
}

// RVInit runs once for the whole suite; each test then gets its own 160 x 120 picture, which the
// view builds at factor 2.
class DocumentEffects : public testing::DocumentTest {
protected:
    static void SetUpTestSuite() { RVInit(); }

    void SetUp() override {
        // Building the view on the host's auto-zoom request keeps viewImage and zoom set before
        // any test draws.
        host.onAutoZoom = [this] { doc.buildView(2); };
        params.modeWidth = -1;
        params.haba = 30;
        params.habarnd = 0;
        doc.baseImage.handle = RVCreateImage(160, 120);
        RVFillRectangle(doc.baseImage.handle, 0, 0, 40, 119, 180);  // a grey band
        doc.SetUpDocument();
    }

    // What the view must show: its background, the live strokes, then the
    // effects, all at the view's factor.
    std::vector<uint8_t> expectedView() {
        // The view is put together again in a scratch image of the view's own size, so comparing
        // it with viewImage checks whichever path last redrew the view. The order is background,
        // then strokes, then effects.
        const RVImageHandle image = RVCreateImage(doc.viewImage.width, doc.viewImage.height);
        RVCopyImage(doc.viewBackground.handle, image);
        doc.DrawAllStrokes(image, doc.baseImage.height, doc.zoom);
        doc.drawEffects(image, doc.zoom);
        std::vector<uint8_t> out = pixelsOf(image);
        // pixelsOf has already returned the bytes, so the scratch image can be freed before they
        // are compared.
        RVFreeImage(image);
        return out;
    }
};

// Effects with no centre or a count of 0 are turned away with -1. The list stays empty and the
// document stays saved until the first add succeeds, and that add returns index 0.
TEST_F(DocumentEffects, ChangesAreRefusedWholeOrMadeAndMarkTheDocumentUnsaved) {
    Effect noCentre = burst(80, 60, EffectColour::Black);
    noCentre.hasCentre = false;
    Effect badCount = burst(80, 60, EffectColour::Black);
    badCount.count = 0;
    EXPECT_EQ(doc.addEffect(noCentre), -1);
    EXPECT_EQ(doc.addEffect(badCount), -1);
    EXPECT_TRUE(doc.effects().empty());
    EXPECT_FALSE(doc.isUnsaved());

    ASSERT_EQ(doc.addEffect(burst(80, 60, EffectColour::Black)), 0);
    EXPECT_TRUE(doc.isUnsaved());
    ASSERT_EQ(doc.addEffect(burst(40, 30, EffectColour::White)), 1);
    ASSERT_EQ(doc.addEffect(burst(120, 90, EffectColour::Black)), 2);
    // Selecting the last effect shows how the selection moves when an effect below it is removed.
    doc.selectEffect(2);
    // An invalid effect, or an index one past the end, is refused, and effect 1 stays as it was.
    EXPECT_FALSE(doc.replaceEffect(1, badCount));
    EXPECT_FALSE(doc.replaceEffect(3, burst(1, 1, EffectColour::Black)));
    EXPECT_EQ(doc.effects()[1], burst(40, 30, EffectColour::White));
    ASSERT_TRUE(doc.removeEffect(0));
    // Removing index 0 shifts the selected effect from 2 to 1; removing that effect then leaves no
    // selection.
    EXPECT_EQ(doc.selectedEffect(), 1);  // the same effect, one place down
    ASSERT_TRUE(doc.removeEffect(1));
    EXPECT_EQ(doc.selectedEffect(), -1);
    EXPECT_FALSE(doc.removeEffect(5));
    // An index out of range leaves no selection.
    doc.selectEffect(7);
    EXPECT_EQ(doc.selectedEffect(), -1);
    // One invalid entry makes setEffects refuse the whole list, so the single remaining effect,
    // the white burst, stays.
    EXPECT_FALSE(doc.setEffects({burst(1, 1, EffectColour::Black), noCentre}));
    EXPECT_EQ(doc.effects().size(), 1u);

    // A new picture starts without effects.
    doc.baseImage.handle = RVCreateImage(40, 40);
    // Setting up a new picture empties the effect list.
    doc.SetUpDocument();
    EXPECT_TRUE(doc.effects().empty());
}

// The expected result is built by hand: the strokes alone at factor 1, then each effect rendered
// over them in list order. Every RenderEffect call is expected to return false.
TEST_F(DocumentEffects, TheResultHasTheEffectsAboveTheStrokes) {
    ASSERT_EQ(doc.DrawWedge(80, 20, 80, 100, 0), 1);
    const Effect white = burst(80, 60, EffectColour::White);
    const Effect black = burst(30, 30, EffectColour::Black);
    ASSERT_EQ(doc.addEffect(white), 0);
    ASSERT_EQ(doc.addEffect(black), 1);
    const std::vector<uint8_t> result = pixelsOf(doc.renderResult(false));

    const RVImageHandle expected = RVCreateImage(160, 120);
    doc.DrawAllStrokes(expected, 120, 1);
    const std::vector<uint8_t> strokesOnly = pixelsOf(expected);
    for (const Effect& e : {white, black})
        ASSERT_FALSE(RenderEffect(expected, e, EffectPage{160, 120, std::nullopt, nullptr}, 1, 1));
    EXPECT_EQ(result, pixelsOf(expected));
    // If the effects left no mark, the equality above would prove nothing.
    EXPECT_NE(result, strokesOnly);
    RVFreeImage(expected);

    // Changed and changed back: the same bytes; removed: the strokes alone.
    Effect wider = white;
    // A width of 14 instead of 9 must change the result. Putting the old effect back must give the
    // same bytes again.
    wider.width = 14;
    ASSERT_TRUE(doc.replaceEffect(0, wider));
    EXPECT_NE(pixelsOf(doc.renderResult(false)), result);
    ASSERT_TRUE(doc.replaceEffect(0, white));
    EXPECT_EQ(pixelsOf(doc.renderResult(false)), result);
    // An empty list is accepted, and it leaves exactly the strokes-only bytes.
    ASSERT_TRUE(doc.setEffects({}));
    EXPECT_EQ(pixelsOf(doc.renderResult(false)), strokesOnly);
}

TEST_F(DocumentEffects, TheViewShowsTheEffectsAfterEveryRedraw) {
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // The steps build on each other. "clear all" takes back only strokes, so both effects are
    // still there for the two last steps. After "another factor" the view is at factor 3.
    const Step steps[] = {
        {"a stroke", [this] { doc.DrawWedge(80, 10, 20, 110, -1); }},
        {"a white effect", [this] { doc.addEffect(burst(80, 60, EffectColour::White)); }},
        {"a stroke over it", [this] { doc.DrawWedge(10, 60, 150, 60, -1); }},
        {"a black effect", [this] { doc.addEffect(burst(120, 40, EffectColour::Black)); }},
        {"take back", [this] { doc.TakeBack(); }},
        {"restore", [this] { doc.Restore(); }},
        {"clear all", [this] { doc.takeBackAll(); }},
        {"restore again", [this] { doc.Restore(); }},
        {"another factor", [this] { doc.buildView(3); }},
        {"an effect changed",
         [this] {
             // Effect 0 is the white burst added in the second step. Changing its count must show
             // up in the next redraw.
             Effect e = doc.effects()[0];
             e.count = 17;
             doc.replaceEffect(0, e);
         }},
        {"an effect removed", [this] { doc.removeEffect(1); }},
    };
    for (const Step& s : steps) {
        // Each step redraws the view in its own way; the step's name marks which one failed.
        s.act();
        EXPECT_EQ(pixelsOf(doc.viewImage.handle), expectedView()) << s.what;
    }
}

// An effect that shows nothing says why, so the window can tell the artist
// and ask before a result leaves it out.
TEST_F(DocumentEffects, AnEffectThatShowsNothingSaysWhy) {
    // A black frame around a light panel of 100 x 80 at (30, 20).
    const RVImageHandle page = RVCreateImage(160, 120);
    // The page is all black with a white panel of 100 x 80 whose corners are (30, 20) and (129,
    // 99).
    RVFillRectangle(page, 0, 0, 159, 119, 0);
    RVFillRectangle(page, 30, 20, 129, 99, 255);
    doc.adoptPicture(OwnedImage(page));
    Effect drawn = burst(80, 60, EffectColour::Black);
    // The drawn burst is clipped to the panel. Centred at (80, 60), inside the white, it has no
    // trouble.
    drawn.clip = EffectClip::Panel;
    Effect onBlack = drawn;
    // At (5, 5) the centre sits on the black frame, so no panel is found there.
    onBlack.centre = {5, 5};
    Effect guideOverPanel = drawn;
    // A guide of radius 200 covers the whole panel, so nothing is left to draw.
    guideOverPanel.ellipseRx = guideOverPanel.ellipseRy = 200;  // the guide holds the panel
    ASSERT_GE(doc.createEffect(drawn), 0);
    ASSERT_GE(doc.createEffect(onBlack), 0);
    ASSERT_GE(doc.createEffect(guideOverPanel), 0);
    EXPECT_EQ(doc.effectTrouble(0), EffectTrouble::None);
    EXPECT_EQ(doc.effectTrouble(1), EffectTrouble::NoPanel);
    EXPECT_EQ(doc.effectTrouble(2), EffectTrouble::NothingLeft);
    // undrawnEffects lists the indices whose trouble is not None.
    EXPECT_EQ(doc.undrawnEffects(), (std::vector<int32_t>{1, 2}));
    // The higher index is deleted first, so index 1 still names the same effect.
    doc.deleteEffect(2);
    doc.deleteEffect(1);
    EXPECT_TRUE(doc.undrawnEffects().empty());
}

// The list as the artist arranges it: copies, order, hiding; each one
// step, the selection following the effects.
TEST_F(DocumentEffects, TheListIsArrangedOneStepAtATime) {
    const Effect a = burst(40, 40, EffectColour::Black);
    const Effect b = burst(120, 80, EffectColour::White);
    ASSERT_EQ(doc.createEffect(a), 0);
    ASSERT_EQ(doc.createEffect(b), 1);
    // The effect-step count taken here lets the test check that duplicating and moving each add
    // exactly one step.
    const std::size_t steps = doc.history().effectSteps();

    // The copy goes in right after its source and is selected, which pushes b from index 1 to
    // index 2.
    EXPECT_EQ(doc.duplicateEffect(0), 1);
    ASSERT_EQ(doc.effects().size(), 3u);
    EXPECT_EQ(doc.selectedEffect(), 1);
    Effect copy = doc.effects()[1];
    // The copy gets a new seed and is otherwise equal to a.
    EXPECT_NE(copy.seed, a.seed);
    copy.seed = a.seed;
    EXPECT_EQ(copy, a);
    EXPECT_EQ(doc.effects()[2], b);

    // Moving b to the bottom gives [b, a, copy]. The selected copy goes from index 1 to index 2.
    EXPECT_TRUE(doc.moveEffect(2, 0));  // b to the bottom
    EXPECT_EQ(doc.effects()[0], b);
    EXPECT_EQ(doc.effects()[1], a);
    EXPECT_EQ(doc.selectedEffect(), 2);  // the copy moved up with the others
    EXPECT_EQ(doc.history().effectSteps(), steps + 2);
    // The first undo takes back the move and the second takes back the copy, leaving [a, b].
    doc.undo();
    EXPECT_EQ(doc.effects()[2], b);
    doc.undo();
    EXPECT_EQ(doc.effects().size(), 2u);
    // An index out of range is refused both by moveEffect and by duplicateEffect.
    EXPECT_FALSE(doc.moveEffect(0, 5));
    EXPECT_EQ(doc.duplicateEffect(7), -1);

    // Hidden: in neither the result nor the view, and no trouble to report.
    Effect hidden = doc.effects()[1];
    // The effect hidden here is b, at index 1.
    hidden.hidden = true;
    ASSERT_TRUE(doc.changeEffect(1, hidden));
    EXPECT_EQ(pixelsOf(doc.viewImage.handle), expectedView());
    std::vector<uint8_t> withoutB = pixelsOf(doc.renderResult(false));
    // Undoing the change shows b again, so the result differs. Deleting b then gives the same
    // bytes as hiding it did.
    doc.undo();
    EXPECT_NE(pixelsOf(doc.renderResult(false)), withoutB);
    doc.deleteEffect(1);
    EXPECT_EQ(pixelsOf(doc.renderResult(false)), withoutB);
    EXPECT_TRUE(doc.undrawnEffects().empty());
}

}  // namespace
}  // namespace ruvel
