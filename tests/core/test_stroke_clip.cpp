// Cutting clicked strokes at a panel's border: the cut of one triangle, and
// a document whose view and result, through every history command and
// factor, hold exactly the strokes cut at the panel, and exactly the uncut
// strokes while the option is off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <vector>

#include "core/document.h"
#include "core/stroke_clip.h"
#include "core/stroke_render.h"
#include "fake_document_host.h"

namespace ruvel {
namespace {

std::vector<uint8_t> pixelsOf(RVImageHandle image) {
    int32_t stride = 0, height = 0;
    RVGetImageSize(image, &stride, &height);
    std::vector<uint32_t> argb(static_cast<size_t>(stride) * height, 0);
    RVSurface surface{argb.data(), stride, height, stride * 4};
    RVDispImage(&surface, 0, 0, stride, height, image, 0, 0);
    std::vector<uint8_t> grey;
    for (uint32_t p : argb) grey.push_back(static_cast<uint8_t>(p & 0xFF));
    return grey;
}

double areaOf(const std::vector<int32_t>& corners) {
    double sum = 0;
    for (std::size_t k = 0; k + 6 <= corners.size(); k += 6) {
        const int32_t* c = corners.data() + k;
        sum +=
            std::fabs(double(c[2] - c[0]) * (c[5] - c[1]) - double(c[3] - c[1]) * (c[4] - c[0])) /
            2;
    }
    return sum;
}

TEST(StrokePanelCut, CutsATriangleByWhereItLies) {
    // The panel: the square 0..10 (through pixel centres).
    const StrokePanelCut cut(EffectPolygon{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        const char* name;
        TriangleRecord t;
        enum { Whole, None, Pieces } expect;
        double area;  // of the part inside (Pieces)
    };
    const Case cases[] = {
        {"inside", {2, 2, 8, 2, 2, 8, 1, 1}, Case::Whole, 0},
        {"inside touching the border", {0, 0, 10, 0, 0, 10, 1, 1}, Case::Whole, 0},
        {"outside", {20, 20, 30, 20, 20, 30, 1, 1}, Case::None, 0},
        {"outside but its box overlaps", {9, 20, 20, 9, 20, 20, 1, 1}, Case::None, 0},
        // Legs of 10 from (5, 5): the part inside is the square 5..10.
        {"across a corner", {5, 5, 15, 5, 5, 15, 1, 1}, Case::Pieces, 25},
        // A wedge's far corners lie far outside: the part inside is the
        // strip 2 .. 10 between its edges, y 4 .. 6.
        {"far corners", {2, 4, 1 << 29, 4, 1 << 29, 6, 1, 1}, Case::Pieces, -1},
        {"flat inside", {2, 2, 5, 5, 8, 8, 1, 1}, Case::Whole, 0},
        {"flat outside", {12, 2, 15, 5, 18, 8, 1, 1}, Case::None, 0},
        // A triangle without area is drawn as a line: the line is cut.
        {"flat across", {5, 5, 15, 15, 10, 10, 1, 1}, Case::Pieces, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> out;
        cut.appendCut(c.t, out);
        const std::vector<int32_t> own{c.t.x0, c.t.y0, c.t.x1, c.t.y1, c.t.x2, c.t.y2};
        switch (c.expect) {
            case Case::Whole:
                EXPECT_EQ(out, own);
                break;
            case Case::None:
                EXPECT_TRUE(out.empty());
                break;
            case Case::Pieces: {
                ASSERT_FALSE(out.empty());
                ASSERT_EQ(out.size() % 6, 0u);
                EXPECT_NE(out, own);
                for (const int32_t v : out) {
                    EXPECT_GE(v, 0);
                    EXPECT_LE(v, 10);
                }
                if (c.area > 0) {
                    EXPECT_DOUBLE_EQ(areaOf(out), c.area);
                }
                break;
            }
        }
    }
    // A panel that is not convex (an L): cut against its triangles; every
    // piece lies in the L, none in the notch, and together they cover the
    // part of the triangle inside: here the triangle (0, 10) (10, 0) (10, 10)
    // less the notch 4..10 x 4..10: two corners of 8 each.
    const EffectPolygon ell{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
    const StrokePanelCut lCut(ell);
    std::vector<int32_t> lOut;
    lCut.appendCut({2, 1, 8, 1, 2, 3, 1, 1}, lOut);
    EXPECT_EQ(lOut, (std::vector<int32_t>{2, 1, 8, 1, 2, 3}));
    lOut.clear();
    lCut.appendCut({0, 10, 10, 0, 10, 10, 1, 1}, lOut);
    ASSERT_FALSE(lOut.empty());
    EXPECT_DOUBLE_EQ(areaOf(lOut), 16);
    for (std::size_t k = 0; k + 6 <= lOut.size(); k += 6) {
        const double cx = (lOut[k] + lOut[k + 2] + lOut[k + 4]) / 3.0;
        const double cy = (lOut[k + 1] + lOut[k + 3] + lOut[k + 5]) / 3.0;
        EXPECT_TRUE(PointInPolygon(ell, cx, cy)) << cx << "," << cy;
    }
    // A cut without a panel keeps nothing.
    std::vector<int32_t> out;
    StrokePanelCut(EffectPolygon{}).appendCut({2, 2, 8, 2, 2, 8, 1, 1}, out);
    EXPECT_TRUE(out.empty());
}

TEST(StrokePanelCut, FindsThePanelAroundAPointOrNone) {
    // Light picture, a dark vertical border at x = 5.
    const int32_t w = 12, h = 6;
    std::vector<uint8_t> grey(w * h, 255);
    for (int32_t y = 0; y < h; ++y) grey[y * w + 5] = 0;
    const StrokePanelCut left = StrokePanelCut::around(grey.data(), w, h, 2, 2);
    ASSERT_TRUE(left.found());
    for (const EffectPoint& p : left.outline()) EXPECT_LE(p.x, 4);
    EXPECT_FALSE(StrokePanelCut::around(grey.data(), w, h, 5, 2).found());  // on the border
    EXPECT_FALSE(StrokePanelCut::around(grey.data(), w, h, w, 2).found());  // outside
    EXPECT_FALSE(StrokePanelCut::around(nullptr, w, h, 2, 2).found());
}

// A page of three panels: a dark frame, a vertical gutter at x = 30..31 and a
// horizontal one at y = 20 in the left half; light noise inside.
class StrokeClipDocument : public testing::DocumentTest {
protected:
    static constexpr int32_t kWidth = 60, kHeight = 40;
    std::mt19937 rng{131213};
    std::vector<uint8_t> picture;  // top row first

    void SetUp() override {
        RVInit();
        doc.seedRandom(3);
        doc.fillThreads = 2;
        host.onAutoZoom = [this] { doc.buildView(doc.zoom); };
    }
    void TearDown() override { doc.freeAllImages(); }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    void newDocument() {
        doc.freeAllImages();
        doc.baseImage.handle = RVCreateImage(kWidth, kHeight);
        const RVImageHandle b = doc.baseImage.handle;
        for (int i = 0; i < 12; ++i) {
            const int x = pick(0, kWidth - 1), y = pick(0, kHeight - 1);
            RVFillRectangle(b, x, y, x + pick(0, 6), y + pick(0, 6), pick(140, 255));
        }
        // Engine rows count up from the bottom.
        const auto dark = [&](int x0, int top, int x1, int bottom) {
            RVFillRectangle(b, x0, kHeight - 1 - bottom, x1, kHeight - 1 - top, pick(0, 100));
        };
        dark(0, 0, kWidth - 1, 1);
        dark(0, kHeight - 2, kWidth - 1, kHeight - 1);
        dark(0, 0, 1, kHeight - 1);
        dark(kWidth - 2, 0, kWidth - 1, kHeight - 1);
        dark(30, 0, 31, kHeight - 1);
        dark(0, 20, 30, 20);
        picture = pixelsOf(b);
        params.modeWidth = -1;
        params.haba = static_cast<int16_t>(pick(1, 10));
        params.habarnd = static_cast<int16_t>(pick(0, 4));
        params.shapeWedge = static_cast<int16_t>(pick(0, 1));
        doc.zoom = static_cast<int16_t>(pick(1, 3));
        doc.setCheckpointSpacing(pick(1, 4));
        doc.SetUpDocument();
    }

    // A point in one of the three panels.
    StrokeClip panelPoint() {
        static const int points[3][2] = {{10, 10}, {12, 30}, {45, 20}};
        const int* p = points[pick(0, 2)];
        return {true, true, p[0], p[1]};
    }

    int32_t randomLiveStroke() {
        std::vector<int32_t> starts;
        for (int32_t i = 0; i < doc.strokes.triangleCount;
             i += std::max<int32_t>(1, doc.strokes[i].strokeSize))
            starts.push_back(i);
        return starts[static_cast<size_t>(pick(0, static_cast<int>(starts.size()) - 1))];
    }

    void randomCommand(bool mayToggle) {
        switch (pick(0, 14)) {
            case 0:
            case 1:
            case 2:
            case 3:
                doc.DrawWedge(pick(-5, kWidth + 5), pick(-5, kHeight + 5), pick(-40, kWidth + 40),
                              pick(-40, kHeight + 40), 0);
                break;
            case 4:
            case 5:
                doc.TakeBack();
                break;
            case 6:
            case 7:
                doc.Restore();
                break;
            case 8:
                doc.takeBackAll();
                break;
            case 9:
            case 10:
                if (doc.strokes.triangleCount > 0) {
                    doc.nearestStroke = randomLiveStroke();
                    doc.EraseStroke();
                }
                break;
            case 11:
                if (mayToggle) doc.setStrokeClip(pick(0, 2) == 0 ? StrokeClip{} : panelPoint());
                break;
            case 12: {
                // A view built a band of rows at a time, the rows in sight
                // first, maybe switched over before it is whole.
                doc.setViewBandRows(pick(1, 8));
                doc.beginView(static_cast<int16_t>(pick(1, 3)));
                doc.buildViewRows(pick(0, kHeight), pick(1, kHeight));
                if (mayToggle && pick(0, 1) == 0)
                    doc.setStrokeClip(pick(0, 2) == 0 ? StrokeClip{} : panelPoint());
                doc.finishView();
                break;
            }
            default:
                doc.buildView(static_cast<int16_t>(pick(1, 3)));
        }
    }

    // The live strokes filled by the plain fill, without the document.
    std::vector<uint8_t> filled(int32_t divisor, const StrokePanelCut* cut, bool onPicture) {
        const int32_t w = kWidth / divisor, h = kHeight / divisor;  // as the view
        const RVImageHandle image = RVCreateImage(w, h);
        if (onPicture) RVReductImage(doc.baseImage.handle, image, divisor);
        FillStrokes(image, doc.strokes, doc.strokes.triangleCount, kHeight, divisor, cut);
        std::vector<uint8_t> px = pixelsOf(image);
        RVFreeImage(image);
        return px;
    }

    // The panel's pixels: light (>= 128), 4-connected to the point.
    std::vector<bool> regionOf(int x, int y) const {
        std::vector<bool> in(picture.size(), false);
        std::deque<std::pair<int, int>> todo{{x, y}};
        in[y * kWidth + x] = true;
        while (!todo.empty()) {
            const auto [px, py] = todo.front();
            todo.pop_front();
            const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= kWidth || n[1] >= kHeight) continue;
                const int i = n[1] * kWidth + n[0];
                if (in[i] || picture[i] < 128) continue;
                in[i] = true;
                todo.push_back({n[0], n[1]});
            }
        }
        return in;
    }

    // The saved result against the uncut strokes: white well away from the
    // panel; deep inside it the same, but for pixels along a stroke's edge
    // (a cut edge's corner on the border is rounded to a whole pixel, which
    // tilts the edge by up to half a pixel).
    void expectCutAtThePanel(const std::vector<uint8_t>& result, const std::vector<uint8_t>& uncut,
                             const StrokeClip& clip) {
        const std::vector<bool> in = regionOf(clip.x, clip.y);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                int near = 0, all = 0;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        ++all;
                        if (nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight &&
                            in[ny * kWidth + nx])
                            ++near;
                    }
                const int i = y * kWidth + x;
                bool edge = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = std::clamp(x + dx, 0, kWidth - 1);
                        const int ny = std::clamp(y + dy, 0, kHeight - 1);
                        edge = edge || uncut[ny * kWidth + nx] != uncut[i];
                    }
                if (near == all && !edge) {
                    ASSERT_EQ(result[i], uncut[i]) << "inside at " << x << "," << y;
                } else if (near == 0) {
                    ASSERT_EQ(result[i], 255) << "outside at " << x << "," << y;
                }
            }
    }
};

TEST_F(StrokeClipDocument, ViewAndResultHoldTheStrokesCutAtThePanel) {
    int cutSequences = 0, differed = 0;
    for (int sequence = 0; sequence < 1500; ++sequence) {
        newDocument();
        doc.setStrokeClip(panelPoint());
        const int commands = pick(4, 20);
        for (int i = 0; i < commands; ++i) {
            randomCommand(true);
            const StrokePanelCut* cut = doc.strokeCut();
            ASSERT_EQ(cut != nullptr, doc.strokeClip().active());
            // The view, however it got here, is the picture with the strokes
            // cut as a full redraw cuts them.
            ASSERT_EQ(pixelsOf(doc.viewImage.handle), filled(doc.zoom, cut, true))
                << "sequence " << sequence << " command " << i;
        }
        const StrokeClip clip = doc.strokeClip();
        for (int again = 0; again < 2; ++again) {
            const std::vector<uint8_t> result = pixelsOf(doc.renderExport());
            ASSERT_EQ(result, filled(1, doc.strokeCut(), false)) << "sequence " << sequence;
            const std::vector<uint8_t> uncut = filled(1, nullptr, false);
            if (clip.active()) {
                ++cutSequences;
                if (result != uncut) ++differed;
                expectCutAtThePanel(result, uncut, clip);
            } else {
                ASSERT_EQ(result, uncut) << "sequence " << sequence;
            }
            if (doc.zoom == 1) {
                // At factor 1 the view is the picture under the saved strokes.
                const std::vector<uint8_t> view = pixelsOf(doc.viewImage.handle);
                for (std::size_t p = 0; p < view.size(); ++p)
                    ASSERT_EQ(view[p], result[p] == 0 ? 0 : picture[p]) << "pixel " << p;
            }
            randomCommand(false);
        }
    }
    // The cut was exercised, and it took strokes away.
    EXPECT_GT(cutSequences, 1000);
    EXPECT_GT(differed, 500);
}

TEST_F(StrokeClipDocument, OffDrawsEveryStrokeWholeAsBefore) {
    for (int sequence = 0; sequence < 300; ++sequence) {
        newDocument();
        const bool toggled = pick(0, 1) == 1;
        if (toggled) doc.setStrokeClip(panelPoint());
        for (int i = pick(4, 16); i > 0; --i) randomCommand(false);
        if (toggled) doc.setStrokeClip({});
        for (int i = pick(0, 6); i > 0; --i) randomCommand(false);
        ASSERT_EQ(doc.strokeCut(), nullptr);
        ASSERT_EQ(pixelsOf(doc.viewImage.handle), filled(doc.zoom, nullptr, true));
        ASSERT_EQ(pixelsOf(doc.renderExport()), filled(1, nullptr, false));
    }
}

TEST_F(StrokeClipDocument, TheFirstClickOfARunChoosesThePanel) {
    newDocument();
    doc.buildView(1);
    params.concentMode = 0;
    doc.DrawWedge(5, 5, 50, 35, 0);  // from the top-left panel into the right one
    const std::vector<uint8_t> whole = pixelsOf(doc.renderExport());
    doc.markSaved();
    // No run under way: the option waits for its first click.
    doc.setStrokeClipOn(true);
    EXPECT_TRUE(doc.strokeClip().on);
    EXPECT_FALSE(doc.strokeClip().hasPoint);
    EXPECT_EQ(doc.strokeCut(), nullptr);
    EXPECT_EQ(pixelsOf(doc.renderExport()), whole);
    EXPECT_FALSE(doc.isUnsaved());
    doc.PointerMove(0, 0, 10, 8);
    doc.PointerDown(1);  // the centre of concentration lines
    EXPECT_EQ(doc.strokeClip(), (StrokeClip{true, true, 10, 8}));
    ASSERT_NE(doc.strokeCut(), nullptr);
    const std::vector<uint8_t> cut = pixelsOf(doc.renderExport());
    EXPECT_NE(cut, whole);
    EXPECT_TRUE(doc.isUnsaved());  // the result changed
    expectCutAtThePanel(cut, whole, doc.strokeClip());
    // A later centre elsewhere keeps the chosen panel.
    doc.startConcentrationLines();
    doc.PointerMove(0, 0, 45, 20);
    doc.PointerDown(1);
    EXPECT_EQ(doc.strokeClip(), (StrokeClip{true, true, 10, 8}));
    // Off and on again during a run: the run's first click.
    doc.setStrokeClipOn(false);
    EXPECT_EQ(pixelsOf(doc.renderExport()), whole);
    doc.setStrokeClipOn(true);
    EXPECT_EQ(doc.strokeClip(), (StrokeClip{true, true, 45, 20}));
    // A new picture starts with the option off.
    newDocument();
    EXPECT_EQ(doc.strokeClip(), StrokeClip{});
}

}  // namespace
}  // namespace ruvel
