// The overlay list and the picture/picture-box conversions, through a fake
// host that records each XOR line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/document.h"
#include "fake_document_host.h"

namespace ruvel {
namespace {

using testing::FakeHost;
using testing::HostCall;
using testing::PaintCall;
using testing::ShapeCall;
using testing::XorCall;

// setView sets the zoom and the view origin in the picture-to-screen conversions. Every other test
// runs at the fixture's own view.
class Overlay : public testing::DocumentTest {
protected:
    void setView(int16_t zoom, int32_t originX, int32_t originY) {
        doc.zoom = zoom;
        doc.viewImage.originX = originX;
        doc.viewImage.originY = originY;
    }
};

TEST_F(Overlay, PictureToScreenRoundsOnceAfterSubtracting) {
    struct Case {
        int16_t zoom;
        int32_t origin, picture, screen;
    } cases[] = {
        {3, 10, 40, 3},   // 13.33 - 10
        {3, 10, 31, 0},   // 10.33 - 10
        {3, 10, 0, -10},  // left of the view
        {2, 0, 5, 2},     // 2.5: halves to even
        {2, 0, 7, 4},     // 3.5
        {1, 7, 7, 0},
    };
    for (const auto& c : cases) {
        // Both origins are the same, so X and Y must agree for every case.
        setView(c.zoom, c.origin, c.origin);
        EXPECT_EQ(doc.PictureToScreenX(c.picture), c.screen) << c.zoom << " " << c.picture;
        EXPECT_EQ(doc.PictureToScreenY(c.picture), c.screen) << c.zoom << " " << c.picture;
    }
}

// Picture = round((screen + origin) * zoom), half to even. For example, (4 + 10) * 3 = 42, (-1 +
// 3) * 2 = 4, and 0.625 * 4 = 2.5 rounds to 2.
TEST_F(Overlay, ScreenToPictureScalesAndRounds) {
    struct Case {
        int16_t zoom;
        int32_t origin;
        float screen;
        int16_t picture;
    } cases[] = {
        {3, 10, 4.0f, 42}, {1, 0, 4.5f, 4}, {1, 0, 5.5f, 6}, {2, 3, -1.0f, 4}, {4, 0, 0.625f, 2},
    };
    for (const auto& c : cases) {
        setView(c.zoom, c.origin, c.origin);
        EXPECT_EQ(doc.ScreenToPictureX(c.screen), c.picture) << c.zoom << " " << c.screen;
        EXPECT_EQ(doc.ScreenToPictureY(c.screen), c.picture) << c.zoom << " " << c.screen;
    }
}

// Lines are turned to screen coordinates only when they are drawn: (10, 20, 30, 40) becomes (10/2
// - 5, 20/2 - 1, 30/2 - 5, 40/2 - 1) = (0, 9, 10, 19). Drawing twice gives the same calls again,
// and XOR takes the lines off.
TEST_F(Overlay, LinesAreDrawnInListOrderAndTwiceCancels) {
    setView(2, 5, 1);
    doc.AddRubberLine(10, 20, 30, 40);
    doc.AddRubberLine(100, 2, 14, 6);
    EXPECT_TRUE(host.calls.empty());  // appending draws nothing
    doc.XorRubberBand();
    doc.XorRubberBand();
    const HostCall first = XorCall(0, 9, 10, 19);  // (10/2 - 5, 20/2 - 1) ...
    const HostCall second = XorCall(45, 0, 2, 2);  // 1 - 1 = 0; 7 - 5 = 2; 3 - 1 = 2
    EXPECT_EQ(host.calls, (std::vector<HostCall>{first, second, first, second}));
}

// Replacing the moving line XORs the old one off and the new one on. Resetting takes (70, 80) off
// and puts back the line of zero length at (ox, oy). Dropping lines draws nothing, and on an empty
// list neither dropping nor XORing the last line does anything.
TEST_F(Overlay, MovingLineIsErasedBeforeItIsReplaced) {
    doc.ox = 50;
    doc.oy = 60;
    doc.AddRubberLine(1, 1, 9, 9);
    doc.AddRubberLine(50, 60, 50, 60);  // the moving line
    doc.ReplaceMovingLine(50, 60, 70, 80);
    doc.ResetMovingLine();
    doc.XorLastRubberLine();
    doc.DropLastRubberLine();
    doc.DropLastRubberLine();
    doc.DropLastRubberLine();  // on an empty list: nothing
    doc.XorLastRubberLine();
    EXPECT_EQ(doc.rubber.rubberCount, 0);
    EXPECT_EQ(host.calls, (std::vector<HostCall>{XorCall(50, 60, 50, 60), XorCall(50, 60, 70, 80),
                                                 XorCall(50, 60, 70, 80), XorCall(50, 60, 50, 60),
                                                 XorCall(50, 60, 50, 60)}));
}

// The second DeleteAllRubber finds the list empty and makes no calls.
TEST_F(Overlay, DeleteAllErasesEveryLineThenEmptiesTheList) {
    doc.AddRubberLine(1, 2, 3, 4);
    doc.AddRubberLine(5, 6, 7, 8);
    doc.DeleteAllRubber();
    doc.DeleteAllRubber();
    EXPECT_EQ(doc.rubber.rubberCount, 0);
    EXPECT_EQ(host.calls, (std::vector<HostCall>{XorCall(1, 2, 3, 4), XorCall(5, 6, 7, 8)}));
}

// Lines are taken off before the paint and put back after it, so the XOR overlay stays right on
// the fresh picture.
TEST_F(Overlay, RepaintErasesPaintsAndRedraws) {
    doc.AddRubberLine(1, 2, 3, 4);
    doc.repaint();
    EXPECT_EQ(host.calls,
              (std::vector<HostCall>{XorCall(1, 2, 3, 4), PaintCall(), XorCall(1, 2, 3, 4)}));
}

// Each of the four lines reaches width + height = 300 to either side of (50, 40). For example, the
// horizontal line runs from x = 50 - 300 to x = 50 + 300.
TEST_F(Overlay, AsteriskCrossesThePicture) {
    doc.baseImage.width = 200;
    doc.baseImage.height = 100;
    doc.AddRubberAsterisk(50, 40);
    ASSERT_EQ(doc.rubber.rubberCount, 4);
    const RubberBand& r = doc.rubber;
    const int16_t expected[4][4] = {
        {-250, 40, 350, 40}, {50, -260, 50, 340}, {-250, -260, 350, 340}, {-250, 340, 350, -260}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.rubberX0[i], expected[i][0]) << i;
        EXPECT_EQ(r.rubberY0[i], expected[i][1]) << i;
        EXPECT_EQ(r.rubberX1[i], expected[i][2]) << i;
        EXPECT_EQ(r.rubberY1[i], expected[i][3]) << i;
    }
}

// Here width + height = 50,000. The horizontal line clamps to the int16 limits; the diagonals are
// shortened along their own direction, so |dx| and |dy| stay within one of each other.
TEST_F(Overlay, AsteriskOfAHugePictureIsClampedAlongEachLine) {
    // width + height = 50,000: the ends do not fit int16 and move toward the
    // point, each line keeping its direction.
    doc.baseImage.width = 30000;
    doc.baseImage.height = 20000;
    doc.AddRubberAsterisk(100, 200);
    const RubberBand& r = doc.rubber;
    EXPECT_EQ(r.rubberX0[0], -32768);
    EXPECT_EQ(r.rubberY0[0], 200);
    EXPECT_EQ(r.rubberX1[0], 32767);
    EXPECT_EQ(r.rubberY1[0], 200);
    for (int i = 2; i < 4; ++i) {  // the diagonals: still at 45 degrees through (100, 200)
        const int dx0 = r.rubberX0[i] - 100, dy0 = r.rubberY0[i] - 200;
        const int dx1 = r.rubberX1[i] - 100, dy1 = r.rubberY1[i] - 200;
        EXPECT_NEAR(std::abs(dx0), std::abs(dy0), 1) << i;
        EXPECT_NEAR(std::abs(dx1), std::abs(dy1), 1) << i;
        EXPECT_LT(dx0, -32000) << i;
        EXPECT_GT(dx1, 32000) << i;
        // From the small case, the first diagonal starts above and left of the point and the
        // second one below it, because the first runs from (-250, -260) to (350, 340).
        EXPECT_EQ(dy0 < 0, i == 2) << i;  // the first diagonal runs down-right
    }
}

// A document that cannot be edited shows an up-arrow; an idle editable one shows a cross. Both
// FirstPoint and Laying show an arrow.
TEST_F(Overlay, PointerShapeFollowsTheState) {
    doc.UpdatePointerShape();
    doc.canEdit = true;
    doc.UpdatePointerShape();
    doc.clickState = ClickState::FirstPoint;
    doc.UpdatePointerShape();
    doc.clickState = ClickState::Laying;
    doc.UpdatePointerShape();
    EXPECT_EQ(host.calls, (std::vector<HostCall>{
                              ShapeCall(PointerShape::UpArrow), ShapeCall(PointerShape::Cross),
                              ShapeCall(PointerShape::Arrow), ShapeCall(PointerShape::Arrow)}));
}

}  // namespace
}  // namespace ruvel
