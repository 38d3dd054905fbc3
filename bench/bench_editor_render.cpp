// Redrawing all strokes: 25,000 focus-line triangles filled into a 600-dpi
// A4 export image (4964 x 7016) and into its 1/4 view. Each figure of the
// editor's DrawAllStrokes is printed beside the engine's raw RVDrawWedge over
// the same, already mapped, triangles, and beside OpenCV's fillConvexPoly of
// them when OpenCV is available.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench_page.h"
#include "core/document.h"
#include "core/geometry.h"
#include "core/numeric.h"
#include "core/view_math.h"

#ifdef RUVEL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kWidth = 4964;
constexpr int32_t kHeight = 7016;
constexpr int32_t kTriangles = 25000;
constexpr int32_t kViewFactor = 4;

// One triangle as the engine receives it (engine rows upward).
struct Mapped {
    int32_t x0, y0, x1, y1, x2, y2;
};

struct Scene {
    bench::NoScreen host;
    ruvel::LineParams params = ruvel::initialLineParams();  // 1 degree +- 0.5
    ruvel::AutoParams autoParams = ruvel::initialAutoParams();
    ruvel::Document doc{host, params, autoParams};
    RVImageHandle exportImage = 0;
    RVImageHandle viewImage = 0;
    std::vector<Mapped> exportTriangles;
    std::vector<Mapped> viewTriangles;

    Scene() {
        RVInit();
        doc.seedRandom(12345);
        doc.baseImage.width = kWidth;
        doc.baseImage.height = kHeight;
        // Concentration lines as the click handling lays them: from a start
        // point around the centre out to where its ray leaves the page.
        bench::LayFocusLines(doc, kWidth, kHeight, kTriangles);
        exportImage = RVCreateImage(kWidth, kHeight);
        viewImage = RVCreateImage(kWidth / kViewFactor, kHeight / kViewFactor);
        for (int32_t i = 0; i < doc.strokes.triangleCount; ++i) {
            const ruvel::TriangleRecord& t = doc.strokes[i];
            const int32_t top = kHeight - 1;
            exportTriangles.push_back({t.x0, top - t.y0, t.x1, top - t.y1, t.x2, top - t.y2});
            const auto v = [](int32_t c) { return ruvel::DivideRounded(c, kViewFactor); };
            viewTriangles.push_back(
                {v(t.x0), v(top - t.y0), v(t.x1), v(top - t.y1), v(t.x2), v(top - t.y2)});
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void report(benchmark::State& state) {
    state.counters["triangles"] = kTriangles;
    state.counters["triangles/s"] = benchmark::Counter(
        static_cast<double>(kTriangles), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Export_DrawAllStrokes(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) s.doc.DrawAllStrokes(s.exportImage, kHeight, 1);
    report(state);
}

void BM_Export_RawRVDrawWedge(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        for (const Mapped& t : s.exportTriangles)
            RVDrawWedge(s.exportImage, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, 0);
    }
    report(state);
}

void BM_View4_DrawAllStrokes(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) s.doc.DrawAllStrokes(s.viewImage, kHeight, kViewFactor);
    report(state);
}

void BM_View4_RawRVDrawWedge(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        for (const Mapped& t : s.viewTriangles)
            RVDrawWedge(s.viewImage, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, 0);
    }
    report(state);
}

#ifdef RUVEL_HAVE_OPENCV
void fillWithOpenCV(benchmark::State& state, const std::vector<Mapped>& triangles, int32_t width,
                    int32_t height) {
    cv::Mat image(height, width, CV_8UC1, cv::Scalar(255));
    for (auto _ : state) {
        for (const Mapped& t : triangles) {
            const cv::Point corners[3] = {{t.x0, t.y0}, {t.x1, t.y1}, {t.x2, t.y2}};
            cv::fillConvexPoly(image, corners, 3, cv::Scalar(0));
        }
        benchmark::DoNotOptimize(image.data);
    }
    report(state);
}

void BM_Export_OpenCVFillConvexPoly(benchmark::State& state) {
    fillWithOpenCV(state, scene().exportTriangles, kWidth, kHeight);
}

void BM_View4_OpenCVFillConvexPoly(benchmark::State& state) {
    fillWithOpenCV(state, scene().viewTriangles, kWidth / kViewFactor, kHeight / kViewFactor);
}
#endif

// Side by side: each editor figure directly above its yardsticks.
BENCHMARK(BM_Export_DrawAllStrokes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Export_RawRVDrawWedge)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#ifdef RUVEL_HAVE_OPENCV
BENCHMARK(BM_Export_OpenCVFillConvexPoly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
#endif
BENCHMARK(BM_View4_DrawAllStrokes)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_View4_RawRVDrawWedge)->Unit(benchmark::kMillisecond)->MinTime(1.0);
#ifdef RUVEL_HAVE_OPENCV
BENCHMARK(BM_View4_OpenCVFillConvexPoly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
#endif

}  // namespace

BENCHMARK_MAIN();
