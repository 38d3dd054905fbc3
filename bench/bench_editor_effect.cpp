// An effect on the 600-dpi A4 page (4964 x 7016): a 3,000-line radial
// burst with every spread on, its lines built (geometry, cut and rounded)
// and filled over two threads, printed beside OpenCV's fillConvexPoly of the
// same triangles when OpenCV is available; and finding the panel around a
// point on a page of panels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/effect_geometry.h"
#include "core/effect_panel.h"
#include "core/effect_render.h"
#include "tests/shared/effect_builders.h"

#ifdef RUVEL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kWidth = 4964;
constexpr int32_t kHeight = 7016;

ruvel::Effect burst() {
    return ruvel::testing::RadialBurst({.centre = {2400, 3300},
                                        .rx = 900,
                                        .ry = 650,
                                        .rotation = 10,
                                        .count = 3000,
                                        .spacingJitter = 0.5,
                                        .width = 12,
                                        .widthJitter = 0.5,
                                        .startJitter = 0.3,
                                        .bundleSize = 3,
                                        .bundleTightness = 0.3,
                                        .outerTaper = 0.15,
                                        .seed = 77});
}

// A comic page: a 40-pixel margin and 12-pixel gutters between six panels,
// one of them cut by a slanted border; the burst's panel is the middle left.
std::vector<uint8_t> panelPage() {
    std::vector<uint8_t> grey(static_cast<std::size_t>(kWidth) * kHeight, 255);
    auto dark = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        for (int32_t y = y0; y <= y1; ++y)
            std::fill_n(grey.begin() + static_cast<std::ptrdiff_t>(y) * kWidth + x0, x1 - x0 + 1,
                        uint8_t{0});
    };
    dark(0, 0, kWidth - 1, 39);
    dark(0, kHeight - 40, kWidth - 1, kHeight - 1);
    dark(0, 0, 39, kHeight - 1);
    dark(kWidth - 40, 0, kWidth - 1, kHeight - 1);
    for (const int32_t y : {2300, 4700}) dark(0, y, kWidth - 1, y + 11);
    for (int32_t y = 40; y < 2300; ++y) {  // a slanted gutter in the top row
        const int32_t x = 2000 + (y - 40) * 800 / 2260;
        dark(x, y, x + 11, y);
    }
    dark(3000, 2312, 3011, 4699);
    return grey;
}

struct Scene {
    RVImageHandle image = 0;
    ruvel::EffectLines lines;
    std::vector<uint8_t> page;
    Scene() {
        RVInit();
        image = RVCreateImage(kWidth, kHeight);
        lines = ruvel::BuildEffectLines(burst(), kWidth, kHeight);
        page = panelPage();
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void report(benchmark::State& state) {
    state.counters["lines"] = 3000;
    state.counters["triangles"] = scene().lines.triangleCount();
}

void BM_Effect_BuildLines(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ruvel::BuildEffectLines(burst(), kWidth, kHeight));
    report(state);
}

// The whole render as the renderer does it: build, then fill on `threads`.
void BM_Effect_Render(benchmark::State& state) {
    Scene& s = scene();
    const auto threads = static_cast<int32_t>(state.range(0));
    const ruvel::EffectPage page{kWidth, kHeight, std::nullopt, nullptr};
    for (auto _ : state) ruvel::RenderEffect(s.image, burst(), page, 1, threads);
    report(state);
}

void BM_Effect_FillOnly(benchmark::State& state) {
    Scene& s = scene();
    const auto threads = static_cast<int32_t>(state.range(0));
    for (auto _ : state)
        ruvel::FillEffectLines(s.image, s.lines, ruvel::EffectColour::Black, kHeight, 1, threads);
    report(state);
}

#ifdef RUVEL_HAVE_OPENCV
void BM_Effect_OpenCVFillConvexPoly(benchmark::State& state) {
    const ruvel::EffectLines& lines = scene().lines;
    cv::Mat image(kHeight, kWidth, CV_8UC1, cv::Scalar(255));
    for (auto _ : state) {
        for (std::size_t t = 0; t < lines.corners.size(); t += 6) {
            const int32_t* c = &lines.corners[t];
            const cv::Point corners[3] = {{c[0], c[1]}, {c[2], c[3]}, {c[4], c[5]}};
            cv::fillConvexPoly(image, corners, 3, cv::Scalar(0));
        }
        benchmark::DoNotOptimize(image.data);
    }
    report(state);
}
#endif

void BM_Panel_FindOnA4(benchmark::State& state) {
    Scene& s = scene();
    std::size_t corners = 0;
    for (auto _ : state) {
        const ruvel::EffectPolygon p =
            ruvel::FindPanel(s.page.data(), kWidth, kHeight, 1500, 3500, ruvel::kPanelThreshold);
        corners = p.size();
        benchmark::DoNotOptimize(p.data());
    }
    state.counters["corners"] = static_cast<double>(corners);
}

void BM_Panel_FindLargeSlantedOnA4(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ruvel::FindPanel(s.page.data(), kWidth, kHeight, 800, 1000, ruvel::kPanelThreshold));
}

// Pages that used to trip the outline tracer, at full A4 size: 5 % dark
// speckle over the whole page, and an anti-aliased triangular panel.
const std::vector<uint8_t>& hardPage(int kind) {
    static const std::array<std::vector<uint8_t>, 2> pages = [] {
        std::vector<uint8_t> speckle(static_cast<std::size_t>(kWidth) * kHeight, 255);
        uint32_t r = 12345;
        for (uint8_t& g : speckle) {
            r = r * 1664525u + 1013904223u;
            if ((r >> 8) % 100 < 5) g = 0;
        }
        std::vector<uint8_t> triangle(static_cast<std::size_t>(kWidth) * kHeight, 0);
        for (int32_t y = 100; y < kHeight - 100; ++y)
            for (int32_t x = 100; x < kWidth - 100; ++x) {
                // Light left of the slanted edge, with one grey pixel across it.
                const double edge = x + 0.6 * y - 0.8 * kWidth;
                const double cover = std::clamp(0.5 - edge, 0.0, 1.0);
                triangle[static_cast<std::size_t>(y) * kWidth + x] =
                    static_cast<uint8_t>(std::lround(255 * cover));
            }
        return std::array<std::vector<uint8_t>, 2>{std::move(speckle), std::move(triangle)};
    }();
    return pages[static_cast<std::size_t>(kind)];
}

void BM_Panel_FindOnHardA4(benchmark::State& state) {
    const std::vector<uint8_t>& page = hardPage(static_cast<int>(state.range(0)));
    std::size_t corners = 0;
    for (auto _ : state) {
        const ruvel::EffectPolygon p =
            ruvel::FindPanel(page.data(), kWidth, kHeight, 400, 400, ruvel::kPanelThreshold);
        corners = p.size();
        benchmark::DoNotOptimize(p.data());
    }
    state.counters["corners"] = static_cast<double>(corners);
    state.SetLabel(state.range(0) == 0 ? "5 % speckle" : "anti-aliased triangle");
}

// The largest clip the reader takes on the A4 page, 10,000 corners around
// the centre, cutting a burst of 20,000 lines: 0 a star (alternately 1,400
// and 2,300 px out), 1 a circle of 2,000 px, 2 uneven spikes, 3 a comb of
// 4,999 teeth across the page.
ruvel::Effect polygonClipped(int shape) {
    ruvel::Effect e = burst();
    e.count = 20000;
    e.width = 4;
    e.clip = ruvel::EffectClip::Polygon;
    if (shape == 3) {
        for (int i = 0; i < 9998; ++i)
            e.clipPolygon.push_back({200 + i * 0.45, i % 4 < 2 ? 6000.0 : 1000.0});
        e.clipPolygon.push_back({4700, 6800});
        e.clipPolygon.push_back({200, 6800});
        return e;
    }
    for (int i = 0; i < 10000; ++i) {
        const double a = i * 2 * 3.141592653589793 / 10000;
        const double r = shape == 0   ? (i % 2 == 0 ? 2300 : 1400)
                         : shape == 1 ? 2000
                                      : 500 + (i * 7919 % 1000) * 1.8;
        e.clipPolygon.push_back({2400 + r * std::cos(a), 3300 + r * std::sin(a)});
    }
    return e;
}

void BM_Effect_TriangulateClip(benchmark::State& state) {
    const ruvel::Effect e = polygonClipped(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ruvel::TriangulatePolygon(e.clipPolygon));
}

void BM_Effect_BuildLinesInPolygonClip(benchmark::State& state) {
    const ruvel::Effect e = polygonClipped(static_cast<int>(state.range(0)));
    std::size_t triangles = 0;
    for (auto _ : state) {
        const ruvel::EffectLines lines = ruvel::BuildEffectLines(e, kWidth, kHeight);
        triangles = lines.triangleCount();
        benchmark::DoNotOptimize(lines.corners.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}

BENCHMARK(BM_Effect_BuildLines)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Effect_Render)
    ->Arg(2)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK(BM_Effect_FillOnly)
    ->Arg(2)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
#ifdef RUVEL_HAVE_OPENCV
BENCHMARK(BM_Effect_OpenCVFillConvexPoly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#endif
BENCHMARK(BM_Effect_TriangulateClip)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_Effect_BuildLinesInPolygonClip)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_Panel_FindOnA4)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Panel_FindLargeSlantedOnA4)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Panel_FindOnHardA4)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
