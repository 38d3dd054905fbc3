// The batch renderer on A4 pages at 600 dpi (4964 x 7016), each a circle of
// 3,600 rays (0.1 degree steps) between a ring of start marks and a ring of
// end marks: pages per second for one and two workers over a batch of 40
// pages, next to the cost of one page's stages measured alone (read, convert
// the grey marks, the automatic run, rendering the result, writing it).
// Pass --pages=N before the benchmark flags for a smaller batch.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/page_files.h"
#include "core/auto_draw.h"
#include "core/page_run.h"
#include "ruvel/engine.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kWidth = 4964;
constexpr int32_t kHeight = 7016;
int pageCount = 40;

fs::path workDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("ruvel-bench-" + std::to_string(::getpid()));
        fs::create_directories(d / "pages");
        return d;
    }();
    return dir;
}

// A ring of `grey` between radii r0 and r1 around (cx, cy), engine rows.
void ring(RVImageHandle image, int cx, int cy, int r0, int r1, int grey) {
    const int width = r1 - r0;
    const int r = r0 + width / 2;
    constexpr int kSegments = 720;
    for (int i = 0; i < kSegments; ++i) {
        const double a0 = 2 * M_PI * i / kSegments, a1 = 2 * M_PI * (i + 1) / kSegments;
        RVDrawLine(image, cx + int(r * std::cos(a0)), cy + int(r * std::sin(a0)),
                   cx + int(r * std::cos(a1)), cy + int(r * std::sin(a1)), grey, width);
    }
}

// One marked page on disk, linked under pageCount names.
const std::vector<std::string>& pages() {
    static const std::vector<std::string> names = [] {
        const RVImageHandle page = RVCreateImage(kWidth, kHeight);
        const int cx = kWidth / 2, cy = kHeight / 2;
        ring(page, cx, cy, 400, 440, 200);                   // start marks
        ring(page, cx, cy, 2300, 2340, 230);                 // end marks
        RVFillRectangle(page, cx - 1, cy - 1, cx, cy, 100);  // the centre mark, 2 x 2
        const fs::path first = workDir() / "pages" / "page00.bmp";
        if (RVWriteBitmap(first.c_str(), page) != 0) std::abort();
        RVFreeImage(page);
        std::vector<std::string> out{first.string()};
        for (int i = 1; i < pageCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "page%02d.bmp", i);
            const fs::path p = workDir() / "pages" / name;
            fs::create_hard_link(first, p);
            out.push_back(p.string());
        }
        return out;
    }();
    return names;
}

ruvel::render::RenderOptions batchOptions(int jobs) {
    ruvel::render::RenderOptions o;
    o.pictures = pages();
    o.outputDir = (workDir() / "out").string();
    o.params.autoRun.autoAngle = 0.1f;  // 3,600 rays
    o.seed = 1;
    o.jobs = jobs;
    o.quiet = true;
    return o;
}

double pagesPerSecond[3] = {0, 0, 0};

void BM_Batch(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    const ruvel::render::RenderOptions options = batchOptions(jobs);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (ruvel::render::RunBatch(options, false) != 0) state.SkipWithError("a page failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        fs::remove_all(options.outputDir);
        state.ResumeTiming();
    }
    const double rate = pageCount * static_cast<double>(state.iterations()) / seconds;
    state.counters["pages/s"] = rate;
    if (jobs <= 2) pagesPerSecond[jobs] = rate;
}
BENCHMARK(BM_Batch)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One page, read, drawn and written whole by the renderer, in each result
// format side by side: 0 BMP, 1 PNG, 2 the document (.ora, every layer and
// the merged page), which should stay within twice PNG's time.
void BM_PageFormat(benchmark::State& state) {
    ruvel::render::RenderOptions options = batchOptions(1);
    options.pictures = {pages()[0]};
    const int which = static_cast<int>(state.range(0));
    options.format = which == 0   ? ruvel::render::OutputFormat{ruvel::io::ResultFormat::Bmp}
                     : which == 1 ? ruvel::render::OutputFormat{ruvel::io::ResultFormat::Png}
                                  : ruvel::render::OutputFormat::document();
    for (auto _ : state) {
        if (ruvel::render::RunBatch(options, false) != 0) state.SkipWithError("not written");
        state.PauseTiming();
        fs::remove_all(options.outputDir);
        state.ResumeTiming();
    }
    state.SetLabel(which == 0 ? "bmp" : which == 1 ? "png" : "ora");
}
BENCHMARK(BM_PageFormat)
    ->DenseRange(0, 2)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One page's stages, each timed alone on a page brought to the state
// before it.
enum Stage { Read, Convert, Run, Result, Write };

void BM_PageStage(benchmark::State& state) {
    const auto stage = static_cast<Stage>(state.range(0));
    const ruvel::render::RenderOptions options = batchOptions(1);
    const std::string out = (workDir() / "stage_c.bmp").string();
    for (auto _ : state) {
        state.PauseTiming();
        ruvel::QuietHost host;
        ruvel::Document doc(host, options.params.line, options.params.autoRun);
        doc.seedRandom(1);
        RVSeedRandom(1);
        std::string error;
        if (stage == Read) state.ResumeTiming();
        const RVImageHandle picture = ruvel::render::ReadPicture(pages()[0], error).image;
        if (stage == Read) state.PauseTiming();
        doc.baseImage.handle = picture;
        doc.SetUpDocument();
        if (stage == Convert) state.ResumeTiming();
        ruvel::ConvStartEnd(doc);
        if (stage == Convert) state.PauseTiming();
        if (stage == Run) state.ResumeTiming();
        const int strokes = ruvel::AutoDraw(doc);
        if (stage == Run) state.PauseTiming();
        if (stage == Result) state.ResumeTiming();
        benchmark::DoNotOptimize(doc.renderResult(false));
        if (stage == Result) state.PauseTiming();
        if (stage == Write) state.ResumeTiming();
        if (RVWriteBitmap(out.c_str(), doc.exportImage.handle) != 0)
            state.SkipWithError("not written");
        if (stage != Write) state.ResumeTiming();
        state.counters["strokes"] = strokes;
    }
}
BENCHMARK(BM_PageStage)
    ->ArgName("read0_conv1_run2_result3_write4")
    ->DenseRange(Read, Write)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--pages=", 8) == 0) {
            pageCount = std::max(1, std::atoi(argv[i] + 8));
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    RVInit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (pagesPerSecond[1] > 0 && pagesPerSecond[2] > 0)
        std::printf("pages per second: -j1 %.2f, -j2 %.2f, speed-up %.2fx (%d pages)\n",
                    pagesPerSecond[1], pagesPerSecond[2], pagesPerSecond[2] / pagesPerSecond[1],
                    pageCount);
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(workDir(), ec);
    RVSettle();
    return 0;
}
