// The mouse on the picture box, at factor 1 with the view unscrolled, so
// picture-box pixels are picture pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document.h"
#include "engine_pixels.h"
#include "fake_document_host.h"

namespace ruvel {
namespace {

using testing::FakeHost;
using testing::greyAt;

class PointerInput : public testing::DocumentTest {
protected:
    void SetUp() override {
        RVInit();
        params.anglernd = 0;  // strokes without a random spread
        host.onAutoZoom = [this] { doc.buildView(1); };
        doc.baseImage.handle = RVCreateImage(200, 100);
        doc.SetUpDocument();
        host.calls.clear();
    }

    void move(int x, int y, int shift = 0) { doc.PointerMove(0, shift, float(x), float(y)); }
    void click(int button = 1) { doc.PointerDown(button); }
    // The last line of the overlay list (the moving line).
    std::vector<int> movingLine() const {
        const int i = doc.rubber.rubberCount - 1;
        return {doc.rubber.rubberX0[i], doc.rubber.rubberY0[i], doc.rubber.rubberX1[i],
                doc.rubber.rubberY1[i]};
    }
    const TriangleRecord& stroke(int i) const { return doc.strokes[i]; }
};

TEST(PointerCaption, LeadingSpaceUnlessNegative) {
    EXPECT_EQ(PointerCaption(120, 45), "( 120, 45)");
    EXPECT_EQ(PointerCaption(-3, 7), "(-3, 7)");
    EXPECT_EQ(PointerCaption(0, 0), "( 0, 0)");
}

TEST(PointerBeforeAPicture, MovesAndClicksChangeNothing) {
    FakeHost host;
    const LineParams params = initialLineParams();
    const AutoParams autoParams = initialAutoParams();
    Document doc{host, params, autoParams};
    doc.PointerMove(0, 0, 10, 10);
    doc.PointerDown(1);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(host.captions.empty());
    EXPECT_EQ(doc.clickState, ClickState::None);
    EXPECT_EQ(doc.pointerShape(), PointerShape::UpArrow);
}

TEST_F(PointerInput, CentreThenAStrokeFromTheClickToTheEdge) {
    move(50, 40);
    EXPECT_EQ(host.captions, std::vector<std::string>{"( 50, 40)"});
    EXPECT_EQ(doc.rubber.rubberCount, 4);  // the asterisk follows the pointer
    click();
    EXPECT_EQ(doc.clickState, ClickState::Laying);
    EXPECT_EQ(doc.ox, 50);
    EXPECT_EQ(doc.oy, 40);
    EXPECT_EQ(doc.rubber.rubberCount, 5);  // asterisk at the centre, then the moving line
    EXPECT_EQ(doc.pointerShape(), PointerShape::Arrow);

    move(150, 40);  // the moving line runs from the pointer away from the centre
    EXPECT_EQ(movingLine(), (std::vector<int>{150, 40, 350, 40}));
    click();
    ASSERT_EQ(doc.strokes.triangleCount, 1);
    EXPECT_EQ(stroke(0).x0, 150);  // the tip is the click
    EXPECT_EQ(stroke(0).y0, 40);
    EXPECT_EQ(stroke(0).x1, 199);  // the wide end on the right edge
    EXPECT_EQ(stroke(0).x2, 199);
    EXPECT_EQ(movingLine(), (std::vector<int>{50, 40, 50, 40}));  // reset to the centre
    EXPECT_EQ(greyAt(doc.viewImage.handle, 170, 40), 0);          // drawn into the view
}

TEST_F(PointerInput, ClickOnTheCentreGoesStraightUp) {
    move(50, 40);
    click();
    click();  // at the centre itself: a zero-length direction points up
    ASSERT_EQ(doc.strokes.triangleCount, 1);
    EXPECT_EQ(stroke(0).x0, 50);
    EXPECT_EQ(stroke(0).y0, 40);
    EXPECT_NEAR(stroke(0).y1, 0, 1);
    EXPECT_NEAR(stroke(0).y2, 0, 1);
    EXPECT_NEAR((stroke(0).x1 + stroke(0).x2) / 2.0, 50, 1);
}

TEST_F(PointerInput, RepeatedAndOutsidePositionsAreIgnored) {
    move(50, 40);
    move(50, 40);   // the system repeats a move at an unchanged position
    move(201, 10);  // more than one column beyond the right edge
    move(10, 101);  // more than one row below the bottom
    EXPECT_EQ(host.captions, std::vector<std::string>{"( 50, 40)"});
    move(200, 100);  // the column and row just past the picture are accepted
    move(-3, 7);     // no lower bound
    EXPECT_EQ(host.captions, (std::vector<std::string>{"( 50, 40)", "( 200, 100)", "(-3, 7)"}));
    click();  // acts at the last accepted position
    EXPECT_EQ(doc.ox, -3);
    EXPECT_EQ(doc.oy, 7);
}

TEST_F(PointerInput, ParallelDirectionSnapsWithAModifierKey) {
    params.concentMode = 1;
    move(50, 50);
    EXPECT_EQ(doc.rubber.rubberCount, 0);  // nothing fixed yet: no line
    click();
    EXPECT_EQ(doc.clickState, ClickState::FirstPoint);
    move(90, 58, 1);  // 11 degrees off the horizontal snaps to it
    EXPECT_EQ(doc.lastX, 91);
    EXPECT_EQ(doc.lastY, 50);
    click();  // the snapped point is the direction
    EXPECT_EQ(doc.clickState, ClickState::Laying);
    EXPECT_EQ(doc.dirX, 91);
    EXPECT_EQ(doc.dirY, 50);
    EXPECT_EQ(doc.parallelAngle, 0.0f);
    click();  // a stroke from the click along the direction to the edge
    ASSERT_EQ(doc.strokes.triangleCount, 1);
    EXPECT_EQ(stroke(0).x0, 91);
    EXPECT_EQ(stroke(0).x1, 199);
}

TEST_F(PointerInput, ParallelRightClickReturnsToTheFirstPoint) {
    params.concentMode = 1;
    move(50, 50);
    click();
    move(80, 60);
    EXPECT_EQ(doc.rubber.rubberCount, 1);
    click(2);
    EXPECT_EQ(doc.clickState, ClickState::None);
    EXPECT_EQ(doc.rubber.rubberCount, 0);
    EXPECT_EQ(doc.pointerShape(), PointerShape::Cross);
}

TEST_F(PointerInput, EndPointModeReversedTakesTheWideEndFirst) {
    params.withEndPoint = -1;
    params.reverseDraw = -1;
    move(100, 50);
    click();  // centre
    move(150, 50);
    click();  // the wide end
    EXPECT_TRUE(doc.startGiven);
    EXPECT_EQ(doc.strokes.triangleCount, 0);
    move(180, 70);  // projected onto the ray through the first click
    EXPECT_EQ(doc.lastX, 182);
    EXPECT_EQ(doc.lastY, 50);
    EXPECT_EQ(movingLine(), (std::vector<int>{150, 50, 182, 50}));
    click();  // the tip
    ASSERT_EQ(doc.strokes.triangleCount, 1);
    EXPECT_EQ(stroke(0).x0, 182);
    EXPECT_EQ(stroke(0).y0, 50);
    EXPECT_FALSE(doc.startGiven);
}

TEST_F(PointerInput, RightClickDropsAGivenStartPoint) {
    params.withEndPoint = -1;
    move(100, 50);
    click();
    move(150, 50);
    click();
    move(170, 60);
    click(2);
    EXPECT_FALSE(doc.startGiven);
    EXPECT_EQ(doc.strokes.triangleCount, 0);
    EXPECT_EQ(movingLine(), (std::vector<int>{100, 50, 100, 50}));  // shrunk to the centre
}

TEST_F(PointerInput, EraserWithoutStrokesIgnoresThePointer) {
    params.concentMode = 2;
    move(30, 30);
    click();
    EXPECT_TRUE(host.captions.empty());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(PointerInput, EraserClickTakesTheNearestStrokeBack) {
    move(100, 50);
    click();
    move(150, 50);
    click();
    move(100, 10);
    click();
    ASSERT_EQ(doc.strokes.triangleCount, 2);
    params.concentMode = 2;
    doc.DeleteMode(-1);
    move(148, 52);
    click();
    EXPECT_EQ(doc.strokes.triangleCount, 1);
    EXPECT_EQ(stroke(0).x0, 100);  // the other stroke stays
    EXPECT_EQ(stroke(1).x0, 150);  // the erased one comes back first
}

TEST_F(PointerInput, StrokesBetweenThePaintedMarks) {
    params.useAutoStartEnd = -1;
    autoParams.autoStartRnd = 0;
    autoParams.autoEndRnd = 0;
    const RVImageHandle marker = doc.ensureMarkerImage();
    ASSERT_NE(marker, 0);
    // Picture row 50 is engine row 49: start marks at x 120-125, end marks at 160-165.
    RVFillRectangle(marker, 120, 49, 125, 49, 0);
    RVFillRectangle(marker, 160, 49, 165, 49, 128);
    move(100, 50);
    click();
    move(150, 50);
    EXPECT_TRUE(doc.autoFound);
    EXPECT_EQ(movingLine(), (std::vector<int>{120, 50, 165, 50}));
    click();
    ASSERT_EQ(doc.strokes.triangleCount, 1);
    EXPECT_EQ(stroke(0).x0, 120);
    EXPECT_EQ(stroke(0).x1, 165);

    move(150, 90);  // a ray that meets no mark: the line shrinks to the centre
    EXPECT_FALSE(doc.autoFound);
    EXPECT_EQ(movingLine(), (std::vector<int>{100, 50, 100, 50}));
    click();
    EXPECT_EQ(doc.strokes.triangleCount, 1);
}

TEST_F(PointerInput, AutomaticModePaintsMarksIntoMarkerAndView) {
    move(100, 50);
    click();  // centre first
    doc.autoMode = true;
    autoParams.autoDrawMode = 1;  // end marks
    doc.AutoPointerDown(1);
    EXPECT_EQ(doc.strokes.triangleCount, 0);  // a click never lays a stroke here
    doc.AutoPointerMove(1, 0, 100, 60);
    for (int y : {50, 55, 60}) {
        EXPECT_EQ(greyAt(doc.markerImage.handle, 100, y), 128) << y;
        EXPECT_EQ(greyAt(doc.markerImage.handle, 101, y), 128) << y;  // 2 x 2 squares
        EXPECT_EQ(greyAt(doc.viewImage.handle, 100, y), 128) << y;
    }
    EXPECT_EQ(greyAt(doc.markerImage.handle, 102, 55), 255);
    EXPECT_EQ(greyAt(doc.viewBackground.handle, 100, 55), 255);  // not in the background

    doc.PointerUp();
    EXPECT_FALSE(doc.painting);
    autoParams.autoDrawMode = 2;  // the eraser pen: 6 x 6 white squares
    doc.AutoPointerMove(1, 0, 100, 55);
    EXPECT_EQ(greyAt(doc.markerImage.handle, 100, 55), 255);
    EXPECT_EQ(greyAt(doc.markerImage.handle, 100, 60), 128);
}

// After a new picture, nothing the pointer did on the old one may act: a
// click outside the new picture (no move accepted yet) fixes no centre at the
// old position, and a stroke of marks in a restored document starts where
// the pointer is, not where it was on the old picture.
TEST_F(PointerInput, ANewPictureForgetsTheOldPicturesPositions) {
    const struct {
        const char* name;
        int16_t concentMode;
        bool marks;
    } cases[] = {{"centre", 0, false}, {"parallel first point", 1, false}, {"marks", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        params.concentMode = c.concentMode;
        doc.autoMode = false;
        FreeImageRecord(doc.baseImage);
        doc.baseImage.handle = RVCreateImage(200, 100);
        doc.SetUpDocument();
        move(180, 90);
        click();
        ASSERT_NE(doc.clickState, ClickState::None);
        FreeImageRecord(doc.baseImage);
        doc.baseImage.handle = RVCreateImage(60, 40);
        doc.SetUpDocument();
        host.captions.clear();
        if (c.marks) {
            // As a reopened document puts its centre back.
            doc.clickState = ClickState::Laying;
            doc.ox = 30;
            doc.oy = 20;
            doc.autoMode = true;
            autoParams.autoDrawMode = 1;
            doc.AutoPointerDown(1);
            doc.AutoPointerMove(1, 0, 10, 10);
            EXPECT_EQ(greyAt(doc.markerImage.handle, 10, 10), 128);
            // The line from the old position (180, 90) would cross (40, 24)
            // and (50, 29).
            EXPECT_EQ(greyAt(doc.markerImage.handle, 40, 24), 255);
            EXPECT_EQ(greyAt(doc.markerImage.handle, 50, 29), 255);
            doc.PointerUp();
            continue;
        }
        move(300, 10);  // outside the new picture: not accepted
        click();
        EXPECT_EQ(doc.clickState, ClickState::None);
        EXPECT_TRUE(host.captions.empty());
        move(20, 10);
        click();
        EXPECT_NE(doc.clickState, ClickState::None);
        EXPECT_EQ(doc.ox, 20);
        EXPECT_EQ(doc.oy, 10);
    }
}

TEST_F(PointerInput, OriginCommandStartsAfresh) {
    move(100, 50);
    click();
    doc.resetCentre();
    EXPECT_EQ(doc.clickState, ClickState::None);
    EXPECT_EQ(doc.rubber.rubberCount, 0);
    EXPECT_EQ(doc.pointerShape(), PointerShape::Cross);
}

}  // namespace
}  // namespace ruvel
