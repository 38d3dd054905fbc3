// The program's overhead over the engine on a 600-dpi A4 page (4964 x 7016):
// opening and showing it fitted, and a zoom change from 1/4 to 1/1 with
// 25,000 triangles in the store. Each program figure is printed beside the
// engine's own figure for the same work.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <array>
#include <cmath>
#include <vector>

#include "app/form_main.h"
#include "app/pict_disp.h"
#include "scripted_dialogs.h"

namespace {

constexpr int kWidth = 4964;
constexpr int kHeight = 7016;
constexpr int kTriangles = 25000;
const char* const kPage = "/tmp/ruvel_bench_page.bmp";

void makePage() {
    static bool made = false;
    if (made) return;
    const RVImageHandle page = RVCreateImage(kWidth, kHeight);
    for (int y = 0; y < kHeight; y += 97) RVFillRectangle(page, 0, y, kWidth, y + 20, 90);
    RVWriteBitmap(kPage, page);
    RVFreeImage(page);
    made = true;
}

// 25,000 one-triangle strokes aimed at the page centre from points spread
// over the page, as a few automatic circles would lay them.
void layStrokes(ruvel::Document& doc) {
    const int cx = kWidth / 2, cy = kHeight / 2;
    for (int i = 0; doc.strokes.triangleCount < kTriangles; ++i) {
        const double a = i * 0.0137;
        const double r = 300 + (i * 7919) % 3000;
        const int sx = cx + int(r * std::cos(a)), sy = cy + int(r * std::sin(a));
        const int ex = cx + int((r + 2500) * std::cos(a)), ey = cy + int((r + 2500) * std::sin(a));
        doc.DrawWedge(sx, sy, ex, ey, 0);
    }
}

void BM_EngineReadAndReduce(benchmark::State& state) {
    makePage();
    const int factor = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const RVImageHandle base = RVReadBitmap(kPage);
        const RVImageHandle view = RVCreateImage(kWidth / factor, kHeight / factor);
        RVReductImage(base, view, factor);
        RVFreeImage(view);
        RVFreeImage(base);
    }
}

void BM_ProgramOpenFitted(benchmark::State& state) {
    makePage();
    ScriptedDialogs dialogs;
    FormMain window(dialogs);
    window.move(0, 0);
    window.show();
    for (auto _ : state) {
        window.openPicture(kPage);
        QCoreApplication::processEvents();  // the first paint of the fitted box
    }
    state.counters["zoom"] = window.document().zoom;
}

void BM_EngineZoomTo1(benchmark::State& state) {
    makePage();
    ScriptedDialogs dialogs;
    FormMain window(dialogs);
    window.openPicture(kPage);
    layStrokes(window.document());
    ruvel::Document& doc = window.document();
    // The same work without the program: the view images, the copy, the
    // triangles already mapped to engine rows.
    std::vector<std::array<int32_t, 6>> mapped;
    for (int i = 0; i < doc.strokes.triangleCount; ++i) {
        const ruvel::TriangleRecord& t = doc.strokes[i];
        mapped.push_back(
            {t.x0, kHeight - 1 - t.y0, t.x1, kHeight - 1 - t.y1, t.x2, kHeight - 1 - t.y2});
    }
    for (auto _ : state) {
        const RVImageHandle view = RVCreateImage(doc.baseImage.width, doc.baseImage.height);
        const RVImageHandle background = RVCreateImage(doc.baseImage.width, doc.baseImage.height);
        RVReductImage(doc.baseImage.handle, view, 1);
        RVCopyImage(view, background);
        for (const auto& t : mapped) RVDrawWedge(view, t[0], t[1], t[2], t[3], t[4], t[5], 0);
        RVFreeImage(background);
        RVFreeImage(view);
    }
}

void BM_ProgramZoom4To1(benchmark::State& state) {
    makePage();
    ScriptedDialogs dialogs;
    FormMain window(dialogs);
    window.show();
    window.openPicture(kPage);
    layStrokes(window.document());
    for (auto _ : state) {
        state.PauseTiming();
        window.CmdZoom_Click(4);
        state.ResumeTiming();
        window.CmdZoom_Click(1);
    }
}

}  // namespace

// The factor the fit chooses for this page on the offscreen 800 x 800 screen.
BENCHMARK(BM_EngineReadAndReduce)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramOpenFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineZoomTo1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramZoom4To1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RVInit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
