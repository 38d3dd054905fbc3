// The engine's hot paths timed against their yardsticks in one run, each
// round alternating the engine and the yardstick, on the 4964 x 7016 page
// (A4 at 600 dpi). Every case runs kRounds rounds and prints the median of
// each side and their ratio (engine / yardstick) as counters:
//  - the reduction at factors 2, 3, 4 and 8, measured twice: hot (the same
//    call again and again, caches warm) and with another 35 MB pass before
//    every timed call (cold, as the program meets it between commands),
//    against cv::resize INTER_AREA, against memcpy of the page and against
//    reading the page alone over the engine's threads (nothing written);
//  - the composed reduction (two pages read) against memcpy of the page, of
//    both pages, reading both pages alone, and cv::min then cv::resize at
//    OpenCV's default threads;
//  (the reduction's instruction set is printed with the run's context);
//  - clear + the 3,600-wedge circle against cv::fillConvexPoly, filled one
//    by one (RVDrawWedge) and banded across the cores (RVDrawWedges).
//  - the reduction split over the cores against itself on one thread, against
//    the split with a thread started per call, and against cv::resize at
//    OpenCV's default thread count.
// OpenCV runs on one thread except in that last case. Without OpenCV only
// the memcpy and one-thread yardsticks run.
#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#ifdef RUVEL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "bench_timing.h"
#include "bench_wedge_circle.h"
#include "image_store.h"
#include "reduction_instructions.h"
#include "ruvel/engine.h"
#include "work_pool.h"

namespace {

constexpr int32_t kWidth = 4964;
constexpr int32_t kHeight = 7016;
constexpr std::size_t kPageBytes = std::size_t{kWidth} * kHeight;
constexpr int kRounds = 15;

using bench::Median;
using bench::Times;

// Another 35 MB pass between timed calls: the caches then hold that page,
// not the one the next call reads.
struct OtherPass {
    std::unique_ptr<uint8_t[]> a{new uint8_t[kPageBytes]}, b{new uint8_t[kPageBytes]};
    OtherPass() {
        std::memset(a.get(), 1, kPageBytes);
        std::memset(b.get(), 2, kPageBytes);
    }
    void run() {
        std::memcpy(b.get(), a.get(), kPageBytes);
        benchmark::DoNotOptimize(b[kPageBytes / 2]);
    }
};

OtherPass& otherPass() {
    static OtherPass p;
    return p;
}

// Runs engine and yardstick alternately kRounds times (after one warm-up
// round each), with the other pass before each when cold, and reports the
// medians in milliseconds and their ratio, of wall time and of processor
// time (which, for a banded fill, adds up every thread's).
void sideBySide(benchmark::State& state, bool cold, const std::function<void()>& engine,
                const std::function<void()>& yardstick) {
    std::vector<double> ew, ec, yw, yc;
    for (auto _ : state) {
        engine();
        yardstick();
        for (int r = 0; r < kRounds; ++r) {
            if (cold) otherPass().run();
            const Times e = bench::TimesOf(engine);
            if (cold) otherPass().run();
            const Times y = bench::TimesOf(yardstick);
            ew.push_back(e.wall), ec.push_back(e.cpu), yw.push_back(y.wall), yc.push_back(y.cpu);
        }
    }
    state.counters["ruvel_ms"] = Median(ew);
    state.counters["yard_ms"] = Median(yw);
    state.counters["ratio"] = Median(ew) / Median(yw);
    state.counters["ruvel_cpu"] = Median(ec);
    state.counters["yard_cpu"] = Median(yc);
    state.counters["cpu_ratio"] = Median(ec) / Median(yc);
}

void fillPage(uint8_t* p, uint32_t salt) {
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            p[std::size_t(y) * kWidth + x] = static_cast<uint8_t>((x * 7) ^ (y * 13) ^ salt);
}

struct Pages {
    RVImageHandle picture = RVCreateImage(kWidth, kHeight);
    RVImageHandle marker = RVCreateImage(kWidth, kHeight);
    std::unique_ptr<uint8_t[]> copy{new uint8_t[kPageBytes]};
    Pages() {
        fillPage(rv::findImage(picture)->pixels.get(), 0);
        fillPage(rv::findImage(marker)->pixels.get(), 0x5A);
        std::memset(copy.get(), 0, kPageBytes);
    }
    void memcpyPage() {
        std::memcpy(copy.get(), rv::findImage(picture)->pixels.get(), kPageBytes);
        benchmark::DoNotOptimize(copy[kPageBytes / 2]);
    }
    // As many bytes read as the composed reduction reads: both pages.
    void memcpyBothPages() {
        memcpyPage();
        std::memcpy(copy.get(), rv::findImage(marker)->pixels.get(), kPageBytes);
        benchmark::DoNotOptimize(copy[kPageBytes / 2]);
    }
};

Pages& pages() {
    static Pages p;
    return p;
}

// Every byte of the page read once and nothing written, over the engine's
// threads in the chunks a reduction uses: what no reduction can beat.
void readPage(const uint8_t* page) {
    constexpr int64_t kChunks = 64;
    std::vector<uint64_t> sums(kChunks);
    auto chunk = [&](int64_t i) {
        const std::size_t from = kPageBytes * i / kChunks / 16 * 16;
        const std::size_t to = kPageBytes * (i + 1) / kChunks / 16 * 16;
        __m128i acc = _mm_setzero_si128();
        for (std::size_t at = from; at < to; at += 16)
            acc = _mm_add_epi64(
                acc, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(page + at)),
                                  _mm_setzero_si128()));
        sums[static_cast<std::size_t>(i)] = static_cast<uint64_t>(_mm_cvtsi128_si64(acc));
    };
    rv::RunChunks(kChunks, chunk);
    benchmark::DoNotOptimize(sums.data());
}

// The reduction, plain or composed, beside `yardstick`. Arguments: factor,
// cold (0 hot, 1 with the other pass between calls).
void reductionBeside(benchmark::State& state, bool composed,
                     const std::function<void()>& yardstick) {
    const int k = static_cast<int>(state.range(0));
    Pages& p = pages();
    const RVImageHandle dst = RVCreateImage(kWidth / k, kHeight / k);
    sideBySide(
        state, state.range(1) != 0,
        [&] {
            if (composed)
                RVComposeAndReductImage(p.picture, p.marker, dst, k);
            else
                RVReductImage(p.picture, dst, k);
        },
        yardstick);
    RVFreeImage(dst);
}

void BM_Reduct_vs_memcpy(benchmark::State& state) {
    reductionBeside(state, false, [] { pages().memcpyPage(); });
}

// The reduction beside reading its page alone.
void BM_Reduct_vs_ReadingThePage(benchmark::State& state) {
    reductionBeside(state, false, [] { readPage(rv::findImage(pages().picture)->pixels.get()); });
}

void BM_ComposeReduct_vs_memcpy(benchmark::State& state) {
    reductionBeside(state, true, [] { pages().memcpyPage(); });
}

void BM_ComposeReduct_vs_memcpyBothPages(benchmark::State& state) {
    reductionBeside(state, true, [] { pages().memcpyBothPages(); });
}

void BM_ComposeReduct_vs_ReadingBothPages(benchmark::State& state) {
    reductionBeside(state, true, [] {
        readPage(rv::findImage(pages().picture)->pixels.get());
        readPage(rv::findImage(pages().marker)->pixels.get());
    });
}

BENCHMARK(BM_Reduct_vs_memcpy)
    ->ArgsProduct({{2, 3, 4, 8}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reduct_vs_ReadingThePage)
    ->ArgsProduct({{2, 3, 4, 8}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeReduct_vs_memcpy)
    ->ArgsProduct({{2, 3, 4, 8}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeReduct_vs_memcpyBothPages)
    ->ArgsProduct({{2, 3, 4, 8}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeReduct_vs_ReadingBothPages)
    ->ArgsProduct({{2, 3, 4, 8}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The reduction (argument 2: 0 plain, 1 composed) split over the cores
// against the same reduction on one thread, as it ran before the split.
void BM_ReductBanded_vs_OneThread(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const bool composed = state.range(2) != 0;
    Pages& p = pages();
    const RVImageHandle dst = RVCreateImage(kWidth / k, kHeight / k);
    const auto reduce = [&] {
        if (composed)
            RVComposeAndReductImage(p.picture, p.marker, dst, k);
        else
            RVReductImage(p.picture, dst, k);
    };
    sideBySide(
        state, state.range(1) != 0,
        [&] {
            rv::SetReductionBands(0);
            reduce();
        },
        [&] {
            rv::SetReductionBands(1);
            reduce();
        });
    rv::SetReductionBands(0);
    RVFreeImage(dst);
}
BENCHMARK(BM_ReductBanded_vs_OneThread)
    ->ArgsProduct({{2, 3, 4, 8}, {0, 1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The reduction as it runs (chunks shared by the calling thread and the
// engine's kept threads) against the split it had before: one thread
// started per call for the lower half of the rows, the calling thread
// doing the upper half, then waiting for the other. Arguments as above.
void BM_ReductPool_vs_ThreadPerCall(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const bool composed = state.range(2) != 0;
    Pages& p = pages();
    const RVImageHandle dst = RVCreateImage(kWidth / k, kHeight / k);
    const RVImageHandle marker = composed ? p.marker : 0;
    const int32_t rows = kHeight / k;
    sideBySide(
        state, state.range(1) != 0,
        [&] {
            rv::SetReductionBands(0);
            if (composed)
                RVComposeAndReductImage(p.picture, p.marker, dst, k);
            else
                RVReductImage(p.picture, dst, k);
        },
        [&] {
            rv::SetReductionBands(1);
            std::thread lower(
                [&] { RVReductImageRows(p.picture, marker, dst, k, rows / 2, rows - rows / 2); });
            RVReductImageRows(p.picture, marker, dst, k, 0, rows / 2);
            lower.join();
        });
    rv::SetReductionBands(0);
    RVFreeImage(dst);
}
BENCHMARK(BM_ReductPool_vs_ThreadPerCall)
    ->ArgsProduct({{2, 3, 4, 8}, {0, 1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

#ifdef RUVEL_HAVE_OPENCV
void BM_Reduct_vs_OpenCVArea(benchmark::State& state) {
    cv::setNumThreads(1);
    const int k = static_cast<int>(state.range(0));
    Pages& p = pages();
    const RVImageHandle dst = RVCreateImage(kWidth / k, kHeight / k);
    cv::Mat src(kHeight, kWidth, CV_8UC1, rv::findImage(p.picture)->pixels.get()), out;
    sideBySide(
        state, state.range(1) != 0, [&] { RVReductImage(p.picture, dst, k); },
        [&] {
            cv::resize(src, out, cv::Size(kWidth / k, kHeight / k), 0, 0, cv::INTER_AREA);
            benchmark::DoNotOptimize(out.data[0]);
        });
    RVFreeImage(dst);
}
BENCHMARK(BM_Reduct_vs_OpenCVArea)
    ->ArgsProduct({{2, 3, 4, 8}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// OpenCV's thread count before any case set it: its default.
const int kOpenCVDefaultThreads = cv::getNumThreads();

// Both sides at their defaults: the engine's reduction over its bands,
// OpenCV over its own threads.
void BM_Reduct_vs_OpenCVAreaDefaultThreads(benchmark::State& state) {
    cv::setNumThreads(kOpenCVDefaultThreads);
    const int k = static_cast<int>(state.range(0));
    Pages& p = pages();
    const RVImageHandle dst = RVCreateImage(kWidth / k, kHeight / k);
    cv::Mat src(kHeight, kWidth, CV_8UC1, rv::findImage(p.picture)->pixels.get()), out;
    sideBySide(
        state, state.range(1) != 0, [&] { RVReductImage(p.picture, dst, k); },
        [&] {
            cv::resize(src, out, cv::Size(kWidth / k, kHeight / k), 0, 0, cv::INTER_AREA);
            benchmark::DoNotOptimize(out.data[0]);
        });
    state.counters["opencv_threads"] = kOpenCVDefaultThreads;
    RVFreeImage(dst);
}
BENCHMARK(BM_Reduct_vs_OpenCVAreaDefaultThreads)
    ->ArgsProduct({{2, 3, 4, 8}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The composed reduction against OpenCV doing the same: the darker of the
// two pages (cv::min), then INTER_AREA, both at OpenCV's default threads.
void BM_ComposeReduct_vs_OpenCVMinAreaDefaultThreads(benchmark::State& state) {
    cv::setNumThreads(kOpenCVDefaultThreads);
    const int k = static_cast<int>(state.range(0));
    Pages& p = pages();
    const RVImageHandle dst = RVCreateImage(kWidth / k, kHeight / k);
    cv::Mat src(kHeight, kWidth, CV_8UC1, rv::findImage(p.picture)->pixels.get());
    cv::Mat mark(kHeight, kWidth, CV_8UC1, rv::findImage(p.marker)->pixels.get());
    cv::Mat darker, out;
    sideBySide(
        state, state.range(1) != 0, [&] { RVComposeAndReductImage(p.picture, p.marker, dst, k); },
        [&] {
            cv::min(src, mark, darker);
            cv::resize(darker, out, cv::Size(kWidth / k, kHeight / k), 0, 0, cv::INTER_AREA);
            benchmark::DoNotOptimize(out.data[0]);
        });
    state.counters["opencv_threads"] = kOpenCVDefaultThreads;
    RVFreeImage(dst);
}
BENCHMARK(BM_ComposeReduct_vs_OpenCVMinAreaDefaultThreads)
    ->ArgsProduct({{2, 3, 4, 8}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
#endif

// ---- fills

using bench::Triangle;

#ifdef RUVEL_HAVE_OPENCV
std::vector<int32_t> flat(const std::vector<Triangle>& list) {
    std::vector<int32_t> corners;
    for (const Triangle& t : list)
        for (int i = 0; i < 3; ++i) corners.insert(corners.end(), {t.x[i], t.y[i]});
    return corners;
}

void fillOpenCV(cv::Mat& page, const std::vector<Triangle>& list) {
    for (const Triangle& t : list) {
        const cv::Point pts[3] = {{t.x[0], t.y[0]}, {t.x[1], t.y[1]}, {t.x[2], t.y[2]}};
        cv::fillConvexPoly(page, pts, 3, cv::Scalar(0), cv::LINE_8, 0);
    }
    benchmark::DoNotOptimize(page.data[0]);
}

// Argument: threads for RVDrawWedges (1: the RVDrawWedge loop).
void BM_WedgeCircle_vs_OpenCV(benchmark::State& state) {
    cv::setNumThreads(1);
    const int threads = static_cast<int>(state.range(0));
    const std::vector<Triangle> list = bench::WedgeCircle(kWidth, kHeight, 3600);
    const std::vector<int32_t> corners = flat(list);
    const RVImageHandle page = RVCreateImage(kWidth, kHeight);
    cv::Mat mat(kHeight, kWidth, CV_8UC1);
    sideBySide(
        state, false,
        [&] {
            RVClearImage(page);
            if (threads == 1) {
                for (const Triangle& t : list)
                    RVDrawWedge(page, t.x[0], t.y[0], t.x[1], t.y[1], t.x[2], t.y[2], 0);
            } else {
                RVDrawWedges(page, corners.data(), static_cast<int32_t>(list.size()), 0, threads);
            }
        },
        [&] {
            mat.setTo(255);
            fillOpenCV(mat, list);
        });
    RVFreeImage(page);
}
BENCHMARK(BM_WedgeCircle_vs_OpenCV)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

#endif

}  // namespace

int main(int argc, char** argv) {
    // The reduction takes the widest instruction set the processor offers:
    // name it beside the figures.
    const char* names[] = {"portable", "SSE2", "AVX2", "AVX-512"};
    benchmark::AddCustomContext("reduction instructions",
                                names[static_cast<int>(rv::BestReductionInstructions())]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
