// History commands and the change of factor with 25,000 stroke triangles on
// the 4964 x 7016 page (A4 at 600 dpi), at 1/1 and at the fitted 1/7 view.
// Each case times kRounds commands and prints the median (and the slowest)
// in milliseconds as counters:
//  - TakeBack followed by Restore, each timed (undo / redo at the top);
//  - kRounds TakeBacks in a row, going down the store;
//  - Restore after clearing all strokes;
//  - EraseStroke of a stroke in the middle of the store, and a TakeBack after it;
//  - the zoom from 1/4 to 1/1 (buildView);
//  - DrawAllStrokes of the 25,000 triangles into the full-size export image,
//    on one thread and banded across the cores, alternating with
//    cv::fillConvexPoly of the same triangles (median of each, and ratio).
// The window's repaint is not part of these figures (the host does nothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include "bench_page.h"
#include "bench_timing.h"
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
constexpr int kRounds = 15;
constexpr int16_t kFitted = 7;  // the fit on a 1920 x 1080 screen

struct Scene {
    bench::NoScreen host;
    ruvel::LineParams params = ruvel::initialLineParams();
    ruvel::AutoParams autoParams = ruvel::initialAutoParams();
    ruvel::Document doc{host, params, autoParams};

    Scene() {
        RVInit();
        doc.seedRandom(12345);
        doc.baseImage.handle = RVCreateImage(kWidth, kHeight);
        RVGetImageSize(doc.baseImage.handle, &doc.baseImage.width, &doc.baseImage.height);
        doc.canEdit = true;
        // RUVEL_FILL_THREADS=1 gives the one-core figures of the history cases.
        if (const char* threads = std::getenv("RUVEL_FILL_THREADS"))
            doc.fillThreads = std::atoi(threads);
        doc.buildView(1);
        bench::LayFocusLines(doc, kWidth, kHeight, kTriangles);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

using bench::Median;
using bench::Times;

// Median and slowest of the wall times, and the median processor time.
void report(benchmark::State& state, const std::vector<Times>& t, const std::string& name) {
    std::vector<double> wall, cpu;
    for (const Times& x : t) wall.push_back(x.wall), cpu.push_back(x.cpu);
    state.counters[name + "_ms"] = Median(wall);
    state.counters[name + "_max"] = *std::max_element(wall.begin(), wall.end());
    state.counters[name + "_cpu"] = Median(cpu);
}

// Argument: the factor.
void BM_TakeBackRestore(benchmark::State& state) {
    Scene& s = scene();
    s.doc.buildView(static_cast<int16_t>(state.range(0)));
    std::vector<Times> back, forward;
    for (auto _ : state) {
        for (int r = 0; r < kRounds; ++r) {
            back.push_back(bench::TimesOf([&] { s.doc.TakeBack(); }));
            forward.push_back(bench::TimesOf([&] { s.doc.Restore(); }));
        }
    }
    report(state, back, "takeback");
    report(state, forward, "restore");
}

void BM_TakeBackInARow(benchmark::State& state) {
    Scene& s = scene();
    s.doc.buildView(static_cast<int16_t>(state.range(0)));
    std::vector<Times> back;
    for (auto _ : state) {
        for (int r = 0; r < kRounds; ++r) back.push_back(bench::TimesOf([&] { s.doc.TakeBack(); }));
        while (s.doc.strokes.triangleCount < s.doc.strokes.redoLimit) s.doc.Restore();
    }
    report(state, back, "takeback");
}

void BM_RestoreAfterClearAll(benchmark::State& state) {
    Scene& s = scene();
    s.doc.buildView(static_cast<int16_t>(state.range(0)));
    std::vector<Times> clear, forward;
    for (auto _ : state) {
        for (int r = 0; r < kRounds; ++r) {
            clear.push_back(bench::TimesOf([&] { s.doc.takeBackAll(); }));
            forward.push_back(bench::TimesOf([&] { s.doc.Restore(); }));
            while (s.doc.strokes.triangleCount < s.doc.strokes.redoLimit) s.doc.Restore();
        }
    }
    report(state, clear, "clearall");
    report(state, forward, "restore");
}

void BM_EraseStroke(benchmark::State& state) {
    Scene& s = scene();
    s.doc.buildView(static_cast<int16_t>(state.range(0)));
    std::vector<Times> erase, back;
    for (auto _ : state) {
        for (int r = 0; r < kRounds; ++r) {
            // The first record of a live stroke in the middle of the store.
            int32_t i = 0;
            while (i < kTriangles / 2) i += std::max<int32_t>(1, s.doc.strokes[i].strokeSize);
            s.doc.nearestStroke = i;
            erase.push_back(bench::TimesOf([&] { s.doc.EraseStroke(); }));
            // The take back right after it, from the checkpoints left.
            back.push_back(bench::TimesOf([&] { s.doc.TakeBack(); }));
            s.doc.Restore();
            s.doc.Restore();
        }
    }
    report(state, erase, "erase");
    report(state, back, "takeback");
}

void BM_Zoom4To1(benchmark::State& state) {
    Scene& s = scene();
    std::vector<Times> zoom;
    for (auto _ : state) {
        for (int r = 0; r < kRounds; ++r) {
            s.doc.buildView(4);
            zoom.push_back(bench::TimesOf([&] { s.doc.buildView(1); }));
        }
    }
    report(state, zoom, "zoom");
}

#ifdef RUVEL_HAVE_OPENCV
// Argument: threads (1: one core; 2: banded over both).
void BM_DrawAllStrokes_vs_OpenCV(benchmark::State& state) {
    cv::setNumThreads(1);
    Scene& s = scene();
    const RVImageHandle page = RVCreateImage(kWidth, kHeight);
    std::vector<cv::Point> corners;
    for (int32_t i = 0; i < s.doc.strokes.triangleCount; ++i) {
        const ruvel::TriangleRecord& t = s.doc.strokes[i];
        corners.insert(
            corners.end(),
            {{t.x0, kHeight - 1 - t.y0}, {t.x1, kHeight - 1 - t.y1}, {t.x2, kHeight - 1 - t.y2}});
    }
    cv::Mat mat(kHeight, kWidth, CV_8UC1, cv::Scalar(255));
    const int32_t before = s.doc.fillThreads;
    s.doc.fillThreads = static_cast<int32_t>(state.range(0));
    std::vector<Times> ours, theirs;
    for (auto _ : state) {
        for (int r = 0; r < kRounds; ++r) {
            ours.push_back(bench::TimesOf([&] { s.doc.DrawAllStrokes(page, kHeight, 1); }));
            theirs.push_back(bench::TimesOf([&] {
                for (std::size_t i = 0; i < corners.size(); i += 3)
                    cv::fillConvexPoly(mat, &corners[i], 3, cv::Scalar(0));
                benchmark::DoNotOptimize(mat.data[0]);
            }));
        }
    }
    s.doc.fillThreads = before;
    report(state, ours, "ruvel");
    report(state, theirs, "opencv");
    std::vector<double> ow, oc, tw, tc;
    for (const Times& x : ours) ow.push_back(x.wall), oc.push_back(x.cpu);
    for (const Times& x : theirs) tw.push_back(x.wall), tc.push_back(x.cpu);
    state.counters["ratio"] = Median(ow) / Median(tw);
    state.counters["cpu_ratio"] = Median(oc) / Median(tc);
    RVFreeImage(page);
}
BENCHMARK(BM_DrawAllStrokes_vs_OpenCV)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_TakeBackRestore)->Arg(1)->Arg(kFitted)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakeBackInARow)->Arg(1)->Arg(kFitted)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreAfterClearAll)
    ->Arg(1)
    ->Arg(kFitted)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EraseStroke)->Arg(1)->Arg(kFitted)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zoom4To1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
