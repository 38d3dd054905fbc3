// Finding the panel on pages no one drew with care: speckle, blobs,
// anti-aliased borders and the small patterns an outline tracer trips on.
// The outline must close on every region, and agree with the region.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/effect_clip.h"
#include "core/effect_panel.h"
#include "tests/shared/polygon_distance.h"

namespace ruvel {
namespace {

struct Page {
    int32_t width, height;
    std::vector<uint8_t> grey;
    uint8_t at(int32_t x, int32_t y) const { return grey[static_cast<std::size_t>(y) * width + x]; }
};

Page pageFrom(const std::vector<const char*>& rows) {
    Page page{
        static_cast<int32_t>(std::string(rows[0]).size()), static_cast<int32_t>(rows.size()), {}};
    for (const char* row : rows)
        for (const char* c = row; *c; ++c) page.grey.push_back(*c == '#' ? 0 : 255);
    return page;
}

// The panel as the artist sees it: the light pixels 4-connected to (x, y),
// with every hole filled (what the page's edge cannot reach through the
// other pixels, stepping to the four neighbours). 1 in the panel.
std::vector<uint8_t> filledRegion(const Page& page, int32_t x, int32_t y) {
    const int32_t w = page.width, h = page.height;
    std::vector<uint8_t> region(static_cast<std::size_t>(w) * h, 0);
    auto flood = [&](std::vector<std::pair<int32_t, int32_t>> todo, auto open, uint8_t mark,
                     std::vector<uint8_t>& cells) {
        while (!todo.empty()) {
            const auto [px, py] = todo.back();
            todo.pop_back();
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            const std::size_t i = static_cast<std::size_t>(py) * w + px;
            if (cells[i] == mark || !open(px, py)) continue;
            cells[i] = mark;
            todo.insert(todo.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
        }
    };
    flood(
        {{x, y}}, [&](int32_t px, int32_t py) { return page.at(px, py) >= kPanelThreshold; }, 1,
        region);
    std::vector<uint8_t> outside(region.size(), 0);
    std::vector<std::pair<int32_t, int32_t>> rim;
    for (int32_t px = 0; px < w; ++px) rim.insert(rim.end(), {{px, 0}, {px, h - 1}});
    for (int32_t py = 0; py < h; ++py) rim.insert(rim.end(), {{0, py}, {w - 1, py}});
    flood(
        rim,
        [&](int32_t px, int32_t py) { return region[static_cast<std::size_t>(py) * w + px] == 0; },
        1, outside);
    for (std::size_t i = 0; i < region.size(); ++i) region[i] = outside[i] ? 0 : 1;
    return region;
}

// The outline found agrees with the filled region: every pixel of it lies
// inside the outline or within a pixel of it, every other pixel outside or
// within a pixel; corners sit on pixels of the region, and there are no
// more of them than the region has pixels on its border (a tracer that
// goes round more than once has more).
void expectOutlineOfRegion(const Page& page, int32_t x, int32_t y) {
    const EffectPolygon panel =
        FindPanel(page.grey.data(), page.width, page.height, x, y, kPanelThreshold);
    const std::vector<uint8_t> region = filledRegion(page, x, y);
    const auto inRegion = [&](int32_t px, int32_t py) {
        return px >= 0 && py >= 0 && px < page.width && py < page.height &&
               region[static_cast<std::size_t>(py) * page.width + px] != 0;
    };
    std::size_t border = 0;
    for (int32_t py = 0; py < page.height; ++py)
        for (int32_t px = 0; px < page.width; ++px)
            if (inRegion(px, py) && !(inRegion(px - 1, py) && inRegion(px + 1, py) &&
                                      inRegion(px, py - 1) && inRegion(px, py + 1)))
                ++border;
    ASSERT_FALSE(panel.empty()) << "start " << x << "," << y;
    if (panel.size() < 3) {
        // A region too thin to have an inside: a point or a segment that
        // stays within a pixel of all of it.
        for (int32_t py = 0; py < page.height; ++py)
            for (int32_t px = 0; px < page.width; ++px)
                if (inRegion(px, py)) {
                    ASSERT_LE(testing::DistanceToOutline(panel, px, py), 1.0)
                        << "pixel " << px << "," << py << " start " << x << "," << y;
                }
        return;
    }
    ASSERT_LE(panel.size(), border) << "start " << x << "," << y;
    for (const EffectPoint& p : panel)
        ASSERT_TRUE(inRegion(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)))
            << p.x << "," << p.y;
    for (int32_t py = 0; py < page.height; ++py)
        for (int32_t px = 0; px < page.width; ++px) {
            if (testing::DistanceToOutline(panel, px, py) <= 1.0) continue;
            ASSERT_EQ(PointInPolygon(panel, px, py), inRegion(px, py))
                << "pixel " << px << "," << py << " start " << x << "," << y;
        }
}

TEST(EffectPanel, TheOutlineClosesOnPatternsThatTripATracer) {
    const std::vector<std::vector<const char*>> pages = {
        {"..#", "#.#", "..@"},
        {"......", "##...#", "#.....", "##.#@#", ".....#", "...#..", ".#.#.#"},
        {"...#", "..##", "##..", "#.#@"},
        // A ring around a hole, touching itself at a corner.
        {"#####", "#...#", "#.#.#", "#...#", "####."},
    };
    for (const auto& rows : pages) {
        Page page = pageFrom(rows);
        for (int32_t y = 0; y < page.height; ++y)
            for (int32_t x = 0; x < page.width; ++x)
                if (page.at(x, y) >= kPanelThreshold) expectOutlineOfRegion(page, x, y);
    }
}

// Random pages of every kind a scan gives, from random start points.
TEST(EffectPanel, TheOutlineAgreesWithTheRegionOnRandomPages) {
    std::mt19937 random(2026);
    for (int n = 0; n < 300; ++n) {
        const int32_t w = 20 + static_cast<int32_t>(random() % 100);
        const int32_t h = 20 + static_cast<int32_t>(random() % 70);
        Page page{w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h, 255)};
        switch (n % 3) {
            case 0: {  // speckle, 5 to 40 %
                const unsigned percent = 5 + random() % 36;
                for (uint8_t& g : page.grey)
                    if (random() % 100 < percent) g = 0;
                break;
            }
            case 1:  // dark blobs
                for (int b = 0; b < 8; ++b) {
                    const int32_t cx = random() % w, cy = random() % h, r = 2 + random() % 9;
                    for (int32_t y = 0; y < h; ++y)
                        for (int32_t x = 0; x < w; ++x)
                            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r)
                                page.grey[static_cast<std::size_t>(y) * w + x] = 0;
                }
                break;
            case 2:  // an anti-aliased triangular panel in a border
                for (int32_t y = 0; y < h; ++y)
                    for (int32_t x = 0; x < w; ++x) {
                        const double edge = (x + 0.6 * y) - 0.8 * w;  // distance-like
                        const double cover = std::clamp(0.5 - edge, 0.0, 1.0);
                        const bool frame = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
                        page.grey[static_cast<std::size_t>(y) * w + x] =
                            frame ? 0 : static_cast<uint8_t>(std::lround(255 * cover));
                    }
                break;
        }
        for (int s = 0; s < 4; ++s) {
            const int32_t x = random() % w, y = random() % h;
            if (page.at(x, y) < kPanelThreshold) continue;
            expectOutlineOfRegion(page, x, y);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// The search starts beside a centre mark painted darker than the panel's
// border, never on a dark line.
TEST(EffectPanel, TheSearchStartsBesideADarkCentreMark) {
    Page page = pageFrom({"#######", "#.....#", "#.....#", "#.....#", "#######"});
    for (int32_t y = 2; y <= 3; ++y)
        for (int32_t x = 3; x <= 4; ++x) page.grey[static_cast<std::size_t>(y) * 7 + x] = 80;
    const struct Case {
        int32_t x, y;
        std::optional<std::pair<int32_t, int32_t>> start;
    } cases[] = {
        {2, 2, std::pair{2, 2}},  // light: itself
        {4, 3, std::pair{3, 1}},  // on the mark: the first light pixel next to it
        {0, 0, std::nullopt},     // the border line
        {7, 0, std::nullopt},     // outside the page
    };
    for (const Case& c : cases) {
        const std::optional<PanelStart> start =
            FindPanelStart(page.grey.data(), 7, 5, c.x, c.y, kPanelThreshold);
        ASSERT_EQ(start.has_value(), c.start.has_value()) << c.x << "," << c.y;
        if (start) {
            EXPECT_EQ(std::pair(start->x, start->y), *c.start);
        }
    }
}

// A maze of light pixels over a whole large page gives no panel rather
// than an outline of a million corners.
TEST(EffectPanel, AMazeIsNoPanel) {
    const int32_t w = 2000, h = 1500;
    Page page{w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h, 255)};
    // A comb of zigzag teeth, two pixels wide and two apart, joined along
    // the top row: every tooth's sides turn every other row.
    for (int32_t y = 1; y < h; ++y) {
        const int32_t shift = (y / 2) % 2;
        for (int32_t x = 0; x < w; ++x) {
            const int32_t phase = (x - shift + 4) % 4;
            if (phase >= 2) page.grey[static_cast<std::size_t>(y) * w + x] = 0;
        }
    }
    EXPECT_TRUE(FindPanel(page.grey.data(), w, h, 0, 0, kPanelThreshold).empty());
}

}  // namespace
}  // namespace ruvel
