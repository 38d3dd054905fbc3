// Effects: their parameters' ranges, the lines they give on a page, their
// clipping, colours and determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/effect.h"
#include "core/effect_geometry.h"
#include "core/effect_panel.h"
#include "core/effect_render.h"
#include "core/numeric.h"
#include "tests/shared/effect_builders.h"
#include "tests/shared/image_pixels.h"
#include "tests/shared/polygon_distance.h"

namespace ruvel {
namespace {

using testing::pixelsOf;

// A test page of width by height pixels. When grey is filled it holds width*height bytes row by
// row, as panelPage builds them, and render hands it to the effect as the page's grey pixels.
struct Page {
    int32_t width, height;
    std::vector<uint8_t> grey;  // empty: white
};

// The effect rendered black or white on a page filled with `ground`.
std::vector<uint8_t> render(const Effect& e, const Page& page, int ground = 255,
                            int32_t threads = 1) {
    // Each call builds its own image and frees it after copying the pixels out, so calls share no
    // image and may run on several threads at once. The threads argument is passed straight to
    // RenderEffect.
    const RVImageHandle image = RVCreateImage(page.width, page.height);
    // A ground of 255 skips the fill and leaves the image as RVCreateImage made it. The white-line
    // tests pass 0 here to get a black page.
    if (ground != 255) RVFillRectangle(image, 0, 0, page.width, page.height, ground);
    // The page offers no centre of its own, so an effect that lacks a centre would be refused. A
    // null grey pointer stands for an empty Page::grey.
    EffectPage p{page.width, page.height, std::nullopt,
                 page.grey.empty() ? nullptr : page.grey.data()};
    const auto error = RenderEffect(image, e, p, 1, threads);
    // gtest evaluates the streamed message only when the expectation fails, so error is
    // dereferenced only when it holds a value.
    EXPECT_FALSE(error) << error->message();
    std::vector<uint8_t> out = pixelsOf(image);
    RVFreeImage(image);
    return out;
}

// Every burst built here shares the same 60 by 40 guide ellipse, line width 4 and seed 7, so two
// calls with equal arguments describe equal effects. Only the centre and the line count vary.
Effect radial(double cx, double cy, int32_t count) {
    return testing::RadialBurst(
        {.centre = {cx, cy}, .rx = 60, .ry = 40, .count = count, .width = 4, .seed = 7});
}

// Keeps the radial fields and switches the kind. The guide rectangle is 500 along the direction
// and 300 across it. For example, with direction 90 and centre (320, 320), the guide spans x 170
// .. 470 and ends at y 320 + 250 = 570.
Effect parallel(double cx, double cy, int32_t count) {
    Effect e = radial(cx, cy, count);
    e.kind = EffectKind::Parallel;
    e.rectWidth = 500;
    e.rectHeight = 300;
    e.direction = 0;
    return e;
}

// Counts only bytes that are exactly 0, which works because render draws black or white.
std::size_t blackCount(const std::vector<uint8_t>& pixels) {
    return static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), uint8_t{0}));
}

// For every spoiled field, ValidateEffect must name that field's key and give a non-empty range.
// Indexed keys point inside a compound value: "centre[0]" is x, "arc[1]" is arcTo, and
// "clip.rect[2]" is the width of x, y, width, height. "clip.polygon[1][0]" is the x of the second
// corner.
TEST(EffectFields, EveryRangeIsRefusedByNameAndNeverClamped) {
    struct Case {
        const char* key;
        std::function<void(Effect&)> spoil;
    };
    const Case cases[] = {
        {"count", [](Effect& e) { e.count = 0; }},
        {"count", [](Effect& e) { e.count = 20001; }},
        {"width", [](Effect& e) { e.width = 0.4; }},
        {"width", [](Effect& e) { e.width = 500.5; }},
        {"width", [](Effect& e) { e.width = NAN; }},
        {"widthJitter", [](Effect& e) { e.widthJitter = 1.01; }},
        {"spacingJitter", [](Effect& e) { e.spacingJitter = -0.1; }},
        {"startJitter", [](Effect& e) { e.startJitter = INFINITY; }},
        {"outerTaper", [](Effect& e) { e.outerTaper = 2; }},
        {"bundle.size", [](Effect& e) { e.bundleSize = 51; }},
        {"bundle.tightness", [](Effect& e) { e.bundleTightness = 1.5; }},
        {"ellipse.rx", [](Effect& e) { e.ellipseRx = -1; }},
        {"ellipse.ry", [](Effect& e) { e.ellipseRy = 100001; }},
        {"ellipse.rotation", [](Effect& e) { e.ellipseRotation = 400; }},
        {"rect.width", [](Effect& e) { e.rectWidth = 0.5; }},
        {"rect.height", [](Effect& e) { e.rectHeight = 0; }},
        {"direction", [](Effect& e) { e.direction = -361; }},
        {"arc[1]", [](Effect& e) { e.arcTo = 720; }},
        {"centre[0]", [](Effect& e) { e.centre.x = -1; }},
        {"clip.rect[2]",
         [](Effect& e) {
             e.clip = EffectClip::Rect;
             e.clipWidth = 0;
             e.clipHeight = 10;
         }},
        {"clip.polygon",
         [](Effect& e) {
             e.clip = EffectClip::Polygon;
             e.clipPolygon = {{0, 0}, {5, 5}};
         }},
        {"clip.polygon[1][0]",
         [](Effect& e) {
             e.clip = EffectClip::Polygon;
             e.clipPolygon = {{0, 0}, {1e7, 5}, {5, 9}};
         }},
        {"name", [](Effect& e) { e.name.assign(kEffectNameLimit + 1, 'a'); }},
    };
    // The unspoiled burst must pass. Otherwise every case below could fail on some other field and
    // still report an error.
    ASSERT_FALSE(ValidateEffect(radial(100, 100, 10)));
    for (const Case& c : cases) {
        Effect e = radial(100, 100, 10);
        c.spoil(e);
        const Effect before = e;
        const auto error = ValidateEffect(e);
        ASSERT_TRUE(error) << c.key;
        EXPECT_EQ(error->key, c.key);
        EXPECT_FALSE(error->range.empty()) << c.key;
        EXPECT_EQ(e.count, before.count) << "validation changes nothing";
    }
    // The message gives the table's range.
    for (const EffectNumberField& f : EffectNumberFields()) {
        if (std::string(f.name) == "seed") continue;  // every 32-bit value is a seed
        Effect e = radial(100, 100, 10);
        // One past each table maximum must be refused. The message must then be exactly the field
        // name, a colon, a space and EffectRangeText for that field.
        f.set(e, f.maximum + 1);
        const auto error = ValidateEffect(e);
        ASSERT_TRUE(error) << f.name;
        EXPECT_EQ(error->message(), std::string(f.name) + ": " + EffectRangeText(f));
    }
}

// No black pixel may lie strictly inside the guide ellipse. The cases cover a circle, a wide
// ellipse, a rotated and tapered one, bundles of three with full taper, and a guide of zero size.
TEST(EffectLines, RadialLinesNeverEnterTheGuide) {
    struct Case {
        double rx, ry, rotation, taper;
        int32_t bundle;
    };
    const Case cases[] = {{60, 60, 0, 0, 1},
                          {90, 30, 0, 0, 1},
                          {90, 30, 35, 0.6, 1},
                          {20, 70, -70, 1, 3},
                          {0, 0, 0, 0, 1}};
    const Page page{400, 320, {}};
    for (const Case& c : cases) {
        // A centre on a half pixel makes the test rely on the one-pixel shrink below rather than
        // on exact pixel centres.
        Effect e = radial(190.5, 150, 240);
        e.ellipseRx = c.rx;
        e.ellipseRy = c.ry;
        e.ellipseRotation = c.rotation;
        e.outerTaper = c.taper;
        e.bundleSize = c.bundle;
        e.spacingJitter = 0.8;
        e.widthJitter = 0.5;
        const std::vector<uint8_t> pixels = render(e, page);
        ASSERT_GT(blackCount(pixels), 1000u);
        // The pixel offset is turned back by the rotation into the ellipse's own axes. For
        // example, with rotation 90 (co 0, si 1), dx 0 and dy 10 give lx 10 and ly 0, which lies
        // on the rx axis.
        const double co = std::cos(c.rotation * kPi / 180), si = std::sin(c.rotation * kPi / 180);
        int inside = 0;
        for (int32_t y = 0; y < page.height; ++y)
            for (int32_t x = 0; x < page.width; ++x) {
                const double dx = x - e.centre.x, dy = y - e.centre.y;
                const double lx = dx * co + dy * si, ly = -dx * si + dy * co;
                // Strictly inside: inside the guide shrunk by the one pixel
                // that rounding a corner may move it.
                const double ax = c.rx - 1, ay = c.ry - 1;
                // In the zero-radius case, ax and ay are both -1, so no pixel counts as inside.
                // That case checks only that lines are drawn at all.
                if (ax > 0 && ay > 0 && (lx / ax) * (lx / ax) + (ly / ay) * (ly / ay) < 1 &&
                    pixels[static_cast<std::size_t>(y) * page.width + x] == 0)
                    ++inside;
            }
        EXPECT_EQ(inside, 0) << c.rx << " " << c.ry << " " << c.rotation;
    }
}

// Separate black runs met walking around a circle (or along a segment).
int runsAlong(const std::vector<uint8_t>& pixels, int32_t width,
              const std::function<std::pair<double, double>(double)>& at, int samples,
              bool closed) {
    // The samples are taken at t = i/samples, so t = 1 is never sampled and a closed path meets
    // its start only across the seam. Each point is rounded with CLng and used as an index without
    // bounds checks, so the caller must keep the path on the page.
    int runs = 0;
    bool wasBlack = false, firstBlack = false;
    for (int i = 0; i < samples; ++i) {
        const auto [x, y] = at(static_cast<double>(i) / samples);
        const bool black =
            pixels[static_cast<std::size_t>(CLng(y)) * width + static_cast<std::size_t>(CLng(x))] ==
            0;
        if (i == 0) firstBlack = black;
        if (black && !wasBlack) ++runs;
        wasBlack = black;
    }
    // If black runs through the seam, it is first counted at i = 0 and again where it starts near
    // the end. For example, runs 3 become 2. A path that is black all the way round stays at 1.
    if (closed && wasBlack && firstBlack && runs > 1) --runs;  // one run across the seam
    return runs;
}

// The circle has radius 290 about (320, 320), so it reaches within 30 pixels of every edge. Its
// length is about 2π·290 ≈ 1822 pixels, so 20000 samples give about 11 per pixel, and no 3-pixel
// line falls between samples. With 150 lines, the lines lie about 12 pixels apart there.
TEST(EffectLines, ACircleNearThePageEdgeCrossesCountLines) {
    const Page page{640, 640, {}};
    for (const int32_t count : {1, 7, 60, 150}) {
        for (const double taper : {0.0, 0.5}) {
            Effect e = radial(320, 320, count);
            e.ellipseRx = e.ellipseRy = 30;
            e.width = 3;
            e.outerTaper = taper;
            const std::vector<uint8_t> pixels = render(e, page);
            const int runs = runsAlong(
                pixels, page.width,
                [](double t) {
                    return std::pair{320 + 290 * std::cos(2 * kPi * t),
                                     320 + 290 * std::sin(2 * kPi * t)};
                },
                20000, true);
            EXPECT_EQ(runs, count) << "taper " << taper;
        }
    }
    // Speed lines: a segment across the guide near its far end.
    for (const int32_t count : {1, 9, 40}) {
        Effect e = parallel(320, 320, count);
        e.direction = 90;  // lines run down the page
        e.width = 3;
        const std::vector<uint8_t> pixels = render(e, page);
        // The guide is 300 across (x 170 .. 470); its far side lies at y 570.
        const int runs = runsAlong(
            pixels, page.width,
            [](double t) {
                // The segment runs from x 165 to 475, 5 pixels past each side of the guide, at y
                // 560, 10 short of its far end. 6000 samples over 310 pixels give about 19 per
                // pixel.
                return std::pair{165 + 310 * t, 560.0};
            },
            6000, false);
        EXPECT_EQ(runs, count);
    }
}

// For each kind and each clip shape, every black pixel must fall inside the clip. Start jitter and
// direction 30 make lines begin and cross the clip edges at varied places.
TEST(EffectLines, NothingLandsOutsideTheClip) {
    const Page page{420, 360, {}};
    struct Case {
        EffectKind kind;
        EffectClip clip;
    };
    // A ten-corner concave star around the centre (210, 180), so clipped lines are cut at inward
    // corners too.
    const EffectPolygon star = {{210, 40},  {250, 140}, {380, 150}, {270, 210}, {320, 330},
                                {210, 250}, {100, 330}, {150, 210}, {40, 150},  {170, 140}};
    for (const EffectKind kind : {EffectKind::Radial, EffectKind::Parallel}) {
        for (const EffectClip clip : {EffectClip::Rect, EffectClip::Polygon}) {
            Effect e = kind == EffectKind::Radial ? radial(210, 180, 300) : parallel(210, 180, 80);
            e.ellipseRx = e.ellipseRy = 10;
            e.direction = 30;
            e.startJitter = 0.3;
            e.clip = clip;
            e.clipX = 95.5;
            e.clipY = 60;
            e.clipWidth = 230;
            e.clipHeight = 201;
            // The rectangle and the polygon are both set on every run. Only e.clip differs between
            // a kind's two runs.
            e.clipPolygon = star;
            const std::vector<uint8_t> pixels = render(e, page);
            ASSERT_GT(blackCount(pixels), 500u);
            int outside = 0;
            for (int32_t y = 0; y < page.height; ++y)
                for (int32_t x = 0; x < page.width; ++x) {
                    if (pixels[static_cast<std::size_t>(y) * page.width + x] != 0) continue;
                    bool in = false;
                    if (clip == EffectClip::Rect) {
                        // Whole pixels 95.5 .. 324.5 across: 96 .. 324.
                        in = x >= 96 && x <= 324 && y >= 60 && y <= 260;
                    } else {
                        // A corner rounds by up to half a pixel's diagonal,
                        // and the rasterised edge lies within half a pixel
                        // of the segment between rounded corners.
                        in = PointInPolygon(star, x, y) ||
                             testing::DistanceToOutline(star, x, y) <= 1.25;
                    }
                    if (!in) ++outside;
                }
            EXPECT_EQ(outside, 0) << static_cast<int>(kind) << " " << static_cast<int>(clip);
        }
    }
}

// White lines on a black page must be the exact inverse of black lines on a white page. A pixel
// that is 0 in the black render must be 255 in the white one, and every other pixel 0. No pixel
// may mix the two.
TEST(EffectLines, WhiteLinesCoverWhatLiesBelow) {
    const Page page{300, 240, {}};
    for (const EffectKind kind : {EffectKind::Radial, EffectKind::Parallel}) {
        Effect e = kind == EffectKind::Radial ? radial(150, 120, 90) : parallel(150, 120, 30);
        const std::vector<uint8_t> black = render(e, page);
        e.colour = EffectColour::White;
        const std::vector<uint8_t> white = render(e, page, 0);
        ASSERT_GT(blackCount(black), 100u);
        for (std::size_t i = 0; i < black.size(); ++i)
            ASSERT_EQ(white[i], black[i] == 0 ? 255 : 0) << i;
    }
}

// Each change must alter the bytes, and rendering the unchanged base again must give the first
// bytes. So nothing from a render carries into the next one.
TEST(EffectLines, AChangedParameterChangedBackGivesTheSameBytes) {
    struct Case {
        const char* what;
        std::function<void(Effect&)> change;
    };
    const Case cases[] = {
        {"width", [](Effect& e) { e.width += 3; }},
        {"count", [](Effect& e) { e.count += 5; }},
        {"seed", [](Effect& e) { e.seed += 1; }},
        {"spacingJitter", [](Effect& e) { e.spacingJitter = 0.9; }},
        {"startJitter", [](Effect& e) { e.startJitter = 0.6; }},
        {"bundle", [](Effect& e) { e.bundleSize = 4; }},
        {"outerTaper", [](Effect& e) { e.outerTaper = 0.7; }},
        {"rotation", [](Effect& e) { e.ellipseRotation = 45; }},
        {"arc",
         [](Effect& e) {
             // An arc from 300 to 60 crosses 0 degrees. This checks an arc that wraps round as
             // well as a plain one.
             e.hasArc = true;
             e.arcFrom = 300;
             e.arcTo = 60;
         }},
        {"kind", [](Effect& e) { e.kind = EffectKind::Parallel; }},
    };
    const Page page{320, 256, {}};
    // The base effect has non-zero jitters, so that changing the seed or the jitter amounts has
    // something to alter.
    Effect base = radial(160, 128, 120);
    base.spacingJitter = 0.3;
    base.widthJitter = 0.4;
    base.startJitter = 0.2;
    const std::vector<uint8_t> first = render(base, page);
    for (const Case& c : cases) {
        Effect e = base;
        c.change(e);
        EXPECT_NE(render(e, page), first) << c.what;
        e = base;
        EXPECT_EQ(render(e, page), first) << c.what;
    }
}

// All black must stay in the quarter to the right of and below the centre. The 198 bound allows
// half of the width-4 line, 200 - 2, for the lines lying along the arc's two ends.
TEST(EffectLines, ArcKeepsLinesToItsPartOfTheCircle) {
    const Page page{400, 400, {}};
    Effect e = radial(200, 200, 40);
    e.hasArc = true;
    e.arcFrom = 0;  // from +x clockwise (down the screen) to straight down
    e.arcTo = 90;
    const std::vector<uint8_t> pixels = render(e, page);
    ASSERT_GT(blackCount(pixels), 200u);
    for (int32_t y = 0; y < page.height; ++y)
        for (int32_t x = 0; x < page.width; ++x)
            if (pixels[static_cast<std::size_t>(y) * page.width + x] == 0) {
                ASSERT_TRUE(x >= 198 && y >= 198) << x << "," << y;
            }
}

// Without its own centre, an effect takes the page's centre and fails with key "centre" when the
// page has none. An explicit x of 100 on a page 100 wide is past the last column, 99, so it too
// fails.
TEST(EffectLines, ResolvingTakesThePageCentreAndRefusesOneOutside) {
    Effect e = radial(0, 0, 10);
    e.hasCentre = false;
    Effect r;
    EffectPage page{100, 80, std::nullopt, nullptr};
    auto error = ResolveEffect(e, page, r);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->key, "centre");
    page.centre = EffectPoint{30, 40};
    EXPECT_FALSE(ResolveEffect(e, page, r));
    EXPECT_EQ(r.centre, (EffectPoint{30, 40}));
    e.hasCentre = true;
    e.centre = {100, 10};  // one column past the page
    error = ResolveEffect(e, page, r);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->key, "centre");
}

// Every triangle must have positive twice-area, whatever the polygon's winding. The triangles must
// also sum exactly to the polygon's absolute twice-area. For the 10 by 10 square, that sum is 200.
// Collinear and doubled corners must add no slivers of zero or negative area.
TEST(EffectClip, TrianglesCoverThePolygonExactly) {
    const std::vector<EffectPolygon> polygons = {
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
        {{0, 0}, {0, 10}, {10, 10}, {10, 0}},                    // the other way round
        {{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}},    // an L
        {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}},  // straight and doubled
        {{0, 0}, {8, 3}, {16, 0}, {13, 8}, {16, 16}, {8, 13}, {0, 16}, {3, 8}},  // a star
    };
    for (const EffectPolygon& p : polygons) {
        const std::vector<EffectTriangle> t = TriangulatePolygon(p);
        double area = 0;
        for (const EffectTriangle& tri : t) {
            const double a = TwiceSignedArea({tri[0], tri[1], tri[2]});
            EXPECT_GT(a, 0);
            area += a;
        }
        EXPECT_DOUBLE_EQ(area, std::fabs(TwiceSignedArea(p)));
    }
}

// A page of four panels: white insides, black borders 4 pixels wide, one
// panel cut by a slanted border.
Page panelPage() {
    // The outer frame is 10 pixels thick (0..9 and 290..299 in y, 0..9 and 390..399 in x). The
    // inner straight borders are 4 thick, and the slanted one is 5 (x .. x+4).
    Page page{400, 300, std::vector<uint8_t>(400 * 300, 255)};
    auto dark = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) page.grey[static_cast<std::size_t>(y) * 400 + x] = 0;
    };
    dark(0, 0, 399, 9);
    dark(0, 290, 399, 299);
    dark(0, 0, 9, 299);
    dark(390, 0, 399, 299);
    dark(10, 140, 389, 143);  // between top and bottom rows of panels
    dark(180, 10, 183, 139);  // between the top panels
    // A slanted border between the bottom panels, from (150, 144) to (250, 289).
    for (int32_t y = 144; y < 290; ++y) {
        // Integer division places the slant: y 144 gives x 150, and y 289 gives 150 + 145*100/145
        // = 250.
        const int32_t x = 150 + (y - 144) * 100 / 145;
        dark(x, y, x + 4, y);
    }
    return page;
}

TEST(EffectPanel, FindsThePanelAroundTheCentreWithinAPixel) {
    const Page page = panelPage();
    struct Case {
        int32_t x, y;
        // A pixel well inside and a pixel in another panel.
        int32_t inX, inY, outX, outY;
    };
    // One case sits in each panel: top left, top right, and the bottom panels on either side of
    // the slant. Each case has a pixel that must be inside and one from a neighbouring panel that
    // must be outside.
    const Case cases[] = {{90, 70, 20, 20, 200, 70},
                          {300, 70, 380, 130, 90, 70},
                          {60, 220, 20, 280, 330, 220},
                          {330, 220, 380, 150, 60, 220}};
    for (const Case& c : cases) {
        const EffectPolygon panel =
            FindPanel(page.grey.data(), page.width, page.height, c.x, c.y, kPanelThreshold);
        ASSERT_GE(panel.size(), 3u);
        EXPECT_LE(panel.size(), 12u) << "simplified";
        EXPECT_TRUE(PointInPolygon(panel, c.inX, c.inY));
        EXPECT_FALSE(PointInPolygon(panel, c.outX, c.outY));
        // Every corner is a light pixel of the panel's border (within 1 px).
        for (const EffectPoint& p : panel) {
            // Each corner is rounded with CLng to a pixel, which must be white, that is, inside
            // the panel and not on a border.
            const std::size_t i = static_cast<std::size_t>(CLng(p.y)) * page.width + CLng(p.x);
            EXPECT_EQ(page.grey[i], 255) << p.x << "," << p.y;
        }
        // Every light pixel next to a dark one lies within 1 px of the outline.
        for (int32_t y = 11; y < 289; ++y)
            for (int32_t x = 11; x < 389; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * page.width + x;
                if (page.grey[i] != 255 || page.grey[i + 1] == 255) continue;
                // A pixel belongs to this panel's outline if it or the point two pixels to its
                // left is inside. Otherwise it lies against another panel.
                if (!PointInPolygon(panel, x - 2, y) && !PointInPolygon(panel, x + 0.5, y))
                    continue;  // another panel's border
                EXPECT_LE(testing::DistanceToOutline(panel, x, y), 1.0) << x << "," << y;
            }
    }
    // (5, 5) lies on the dark outer frame, where no panel can be found, so the result must be
    // empty.
    EXPECT_TRUE(
        FindPanel(page.grey.data(), page.width, page.height, 5, 5, kPanelThreshold).empty());
}

// With a panel clip, lines from a centre in the bottom-right panel must never darken a border
// pixel. They must also stay within 1.25 pixels of that panel's outline, as in the polygon clip
// test.
TEST(EffectPanel, APanelClipKeepsTheLinesInTheCentresPanel) {
    const Page page = panelPage();
    Effect e = radial(330, 220, 200);
    e.ellipseRx = e.ellipseRy = 8;
    e.clip = EffectClip::Panel;
    const std::vector<uint8_t> pixels = render(e, page);
    ASSERT_GT(blackCount(pixels), 500u);
    const EffectPolygon panel =
        FindPanel(page.grey.data(), page.width, page.height, 330, 220, kPanelThreshold);
    for (int32_t y = 0; y < page.height; ++y)
        for (int32_t x = 0; x < page.width; ++x) {
            if (pixels[static_cast<std::size_t>(y) * page.width + x] != 0) continue;
            // Never on the border lines nor in another panel.
            ASSERT_EQ(page.grey[static_cast<std::size_t>(y) * page.width + x], 255)
                << x << "," << y;
            ASSERT_TRUE(PointInPolygon(panel, x, y) ||
                        testing::DistanceToOutline(panel, x, y) <= 1.25)
                << x << "," << y;
        }
}

// Pages drawn on many threads at once match the pages drawn alone; the
// banded fill gives the same bytes for any number of bands.
TEST(EffectThreads, EffectsRenderedOnManyThreadsMatchTheOnesRenderedAlone) {
    constexpr int kThreads = 4, kRounds = 3;
    // Even variants are radial and odd ones parallel. Bundle size rises from 1 to 4, taper from 0
    // to 0.75, and the seed differs for each. Variant 3 draws white on a black page.
    auto variant = [](int v) {
        Effect e = v % 2 == 0 ? radial(200 + v, 150 - v, 300 + 40 * v) : parallel(200, 150, 60 + v);
        e.spacingJitter = 0.5;
        e.widthJitter = 0.5;
        e.startJitter = 0.4;
        e.bundleSize = 1 + v;
        e.outerTaper = 0.25 * v;
        e.seed = 100u + static_cast<uint32_t>(v);
        e.colour = v == 3 ? EffectColour::White : EffectColour::Black;
        return e;
    };
    const Page page{400, 300, {}};
    std::vector<std::vector<uint8_t>> alone;
    // The reference pages are rendered one after another on this thread before any worker starts.
    for (int v = 0; v < kThreads; ++v) alone.push_back(render(variant(v), page, v == 3 ? 0 : 255));
    // Four bands must give the same bytes as one.
    EXPECT_EQ(render(variant(0), page, 255, 4), alone[0]) << "four bands";

    // Each thread writes only its own row of seen, so the threads need no lock. The vectors are
    // sized before they start.
    std::vector<std::vector<std::vector<uint8_t>>> seen(kThreads,
                                                        std::vector<std::vector<uint8_t>>(kRounds));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &seen, &variant, &page] {
            for (int r = 0; r < kRounds; ++r)
                seen[t][r] = render(variant(t), page, t == 3 ? 0 : 255, r == 2 ? 2 : 1);
            RVSettle();
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t)
        for (int r = 0; r < kRounds; ++r) EXPECT_EQ(seen[t][r], alone[t]) << t << "/" << r;
}

}  // namespace
}  // namespace ruvel
