// Raster hot paths on a 4964 x 7016 page (A4 at 600 dpi), side by side with
// their yardsticks:
//  - a full circle of 3,600 thin wedges from the page centre to its border
//    (RVClearImage + RVDrawWedge) against cv::fillConvexPoly (LINE_8, no
//    anti-aliasing) of the same triangles on a same-size cv::Mat;
//  - RVReductImage and RVComposeAndReductImage at factors 2, 3, 4 and 8
//    against cv::resize INTER_AREA and against a plain memcpy of the source;
//  - 3,600 RVSearchAngleLine rays from the centre over a marker image.
// OpenCV runs on one thread, as the engine does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#ifdef RUVEL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_wedge_circle.h"
#include "image_store.h"
#include "ruvel/engine.h"

namespace {

constexpr int32_t kWidth = 4964;  // a multiple of 4: stride = width
constexpr int32_t kHeight = 7016;
constexpr int32_t kCentreX = kWidth / 2;
constexpr int32_t kCentreY = kHeight / 2;
constexpr int kWedges = 3600;
using bench::Triangle;

const std::vector<Triangle>& wedges() {
    static const std::vector<Triangle> list = bench::WedgeCircle(kWidth, kHeight, kWedges);
    return list;
}

void BM_WedgeCircle(benchmark::State& state) {
    const RVImageHandle page = RVCreateImage(kWidth, kHeight);
    for (auto _ : state) {
        RVClearImage(page);
        for (const Triangle& t : wedges())
            RVDrawWedge(page, t.x[0], t.y[0], t.x[1], t.y[1], t.x[2], t.y[2], 0);
        benchmark::DoNotOptimize(rv::findImage(page)->pixels[0]);
        benchmark::ClobberMemory();
    }
    state.counters["wedges"] = kWedges;
    RVFreeImage(page);
}
BENCHMARK(BM_WedgeCircle)->Unit(benchmark::kMillisecond);

#ifdef RUVEL_HAVE_OPENCV
void BM_WedgeCircle_OpenCV(benchmark::State& state) {
    cv::setNumThreads(1);
    cv::Mat page(kHeight, kWidth, CV_8UC1);
    for (auto _ : state) {
        page.setTo(255);
        for (const Triangle& t : wedges()) {
            const cv::Point pts[3] = {{t.x[0], t.y[0]}, {t.x[1], t.y[1]}, {t.x[2], t.y[2]}};
            cv::fillConvexPoly(page, pts, 3, cv::Scalar(0), cv::LINE_8, 0);
        }
        benchmark::DoNotOptimize(page.data[0]);
        benchmark::ClobberMemory();
    }
    state.counters["wedges"] = kWedges;
}
BENCHMARK(BM_WedgeCircle_OpenCV)->Unit(benchmark::kMillisecond);
#endif

// A page of varied greys (not uniform, so no shortcut can hide a slow path).
void fillPage(uint8_t* p, uint32_t salt) {
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            p[std::size_t(y) * kWidth + x] = static_cast<uint8_t>((x * 7) ^ (y * 13) ^ salt);
}

void setPageBytes(benchmark::State& state, int images = 1) {
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * images);
}

void BM_Reduct(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const RVImageHandle src = RVCreateImage(kWidth, kHeight);
    fillPage(rv::findImage(src)->pixels.get(), 0);
    const RVImageHandle dst = RVCreateImage(kWidth / k, kHeight / k);
    for (auto _ : state) {
        RVReductImage(src, dst, k);
        benchmark::DoNotOptimize(rv::findImage(dst)->pixels[0]);
        benchmark::ClobberMemory();
    }
    setPageBytes(state);
    RVFreeImage(src);
    RVFreeImage(dst);
}
BENCHMARK(BM_Reduct)->Arg(2)->Arg(3)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_ComposeReduct(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const RVImageHandle pic = RVCreateImage(kWidth, kHeight);
    const RVImageHandle mark = RVCreateImage(kWidth, kHeight);
    fillPage(rv::findImage(pic)->pixels.get(), 0);
    fillPage(rv::findImage(mark)->pixels.get(), 0x5A);
    const RVImageHandle dst = RVCreateImage(kWidth / k, kHeight / k);
    for (auto _ : state) {
        RVComposeAndReductImage(pic, mark, dst, k);
        benchmark::DoNotOptimize(rv::findImage(dst)->pixels[0]);
        benchmark::ClobberMemory();
    }
    setPageBytes(state);
    RVFreeImage(pic);
    RVFreeImage(mark);
    RVFreeImage(dst);
}
BENCHMARK(BM_ComposeReduct)->Arg(2)->Arg(3)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The floor for touching every source byte once: copying them.
void BM_MemcpyPage(benchmark::State& state) {
    const std::size_t bytes = std::size_t{kWidth} * kHeight;
    std::unique_ptr<uint8_t[]> src(new uint8_t[bytes]), dst(new uint8_t[bytes]);
    fillPage(src.get(), 0);
    std::memset(dst.get(), 0, bytes);
    for (auto _ : state) {
        std::memcpy(dst.get(), src.get(), bytes);
        benchmark::DoNotOptimize(dst[0]);
        benchmark::ClobberMemory();
    }
    setPageBytes(state);
}
BENCHMARK(BM_MemcpyPage)->Unit(benchmark::kMillisecond);

#ifdef RUVEL_HAVE_OPENCV
void BM_Reduct_OpenCV(benchmark::State& state) {
    cv::setNumThreads(1);
    const int k = static_cast<int>(state.range(0));
    cv::Mat src(kHeight, kWidth, CV_8UC1), dst;
    fillPage(src.data, 0);
    for (auto _ : state) {
        cv::resize(src, dst, cv::Size(kWidth / k, kHeight / k), 0, 0, cv::INTER_AREA);
        benchmark::DoNotOptimize(dst.data[0]);
        benchmark::ClobberMemory();
    }
    setPageBytes(state);
}
BENCHMARK(BM_Reduct_OpenCV)->Arg(2)->Arg(3)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The composition's OpenCV counterpart: the darker of two pages, then the area
// reduction.
void BM_ComposeReduct_OpenCV(benchmark::State& state) {
    cv::setNumThreads(1);
    const int k = static_cast<int>(state.range(0));
    cv::Mat pic(kHeight, kWidth, CV_8UC1), mark(kHeight, kWidth, CV_8UC1), darker, dst;
    fillPage(pic.data, 0);
    fillPage(mark.data, 0x5A);
    for (auto _ : state) {
        cv::min(pic, mark, darker);
        cv::resize(darker, dst, cv::Size(kWidth / k, kHeight / k), 0, 0, cv::INTER_AREA);
        benchmark::DoNotOptimize(dst.data[0]);
        benchmark::ClobberMemory();
    }
    setPageBytes(state);
}
BENCHMARK(BM_ComposeReduct_OpenCV)->Arg(2)->Arg(3)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
#endif

// Start marks on a ring 600 to 640 pixels from the centre, end marks on a ring
// 2,000 to 2,030 pixels out, both with gaps, and scattered blots of each.
RVImageHandle markerPage() {
    const RVImageHandle marker = RVCreateImage(kWidth, kHeight);
    rv::EngineImage* img = rv::findImage(marker);
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t* row = img->row(y);
        for (int32_t x = 0; x < kWidth; ++x) {
            const double dx = x - kCentreX, dy = y - kCentreY;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double a = std::atan2(dy, dx);
            const bool gap = std::fmod(a + 4 * M_PI, 0.5) < 0.05;
            if (!gap && r >= 600 && r < 640) row[x] = 0;
            if (!gap && r >= 2000 && r < 2030) row[x] = 128;
        }
    }
    for (int i = 0; i < 200; ++i) {
        const int32_t x = (i * 7919) % kWidth, y = (i * 104729) % kHeight;
        RVFillRectangle(marker, x, y, x + 12, y + 12, i % 2 == 0 ? 0 : 128);
    }
    return marker;
}

void BM_SearchAngleLine(benchmark::State& state) {
    const RVImageHandle marker = markerPage();
    int64_t found = 0;
    for (auto _ : state) {
        for (int i = 0; i < kWedges; ++i) {
            int32_t sx, sy, ex, ey;
            found +=
                RVSearchAngleLine(marker, kCentreX, kCentreY, i * 0.1, &sx, &sy, &ex, &ey, 10, 20);
            benchmark::DoNotOptimize(ex);
        }
    }
    state.counters["found/run"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
    RVFreeImage(marker);
}
BENCHMARK(BM_SearchAngleLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
