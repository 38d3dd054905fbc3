// Opening the Edit menu while another program offers a large picture: the
// paste item's check (RVCheckClipboard) against the full fetch and decode
// of that picture (what a paste costs, and what the check must not do).
// Needs a real X server and xclip: run under xvfb-run (scripts/bench.sh
// does). The picture is a 2667 x 2000 PNG of noise, offered by xclip.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "ruvel/engine.h"

namespace {

constexpr int kWidth = 2667;
constexpr int kHeight = 2000;
const char* const kPicture = "/tmp/ruvel_bench_clipboard.png";

bool offeredByXclip(QProcess& xclip) {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < kWidth; ++x) row[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    if (!picture.save(kPicture, "PNG")) return false;
    xclip.start("xclip", {"-quiet", "-selection", "clipboard", "-t", "image/png", "-i", kPicture});
    if (!xclip.waitForStarted(5000)) return false;
    for (int i = 0; i < 100; ++i) {
        QThread::msleep(100);
        QApplication::processEvents();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        if (data != nullptr && data->formats().contains("image/png")) return true;
    }
    return false;
}

void BM_MenuOpenCheck(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(RVCheckClipboard());
}

// What the check did before it answered from the offered formats: fetch the
// picture from xclip and decode it.
void BM_FetchAndDecode(benchmark::State& state) {
    for (auto _ : state) {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        const QImage picture = qvariant_cast<QImage>(data->imageData());
        if (picture.width() != kWidth) state.SkipWithError("the picture did not arrive");
    }
}

void BM_Paste(benchmark::State& state) {
    for (auto _ : state) {
        const RVImageHandle image = RVReadClipboard();
        if (image == 0) state.SkipWithError("nothing pasted");
        RVFreeImage(image);
    }
}

BENCHMARK(BM_MenuOpenCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FetchAndDecode)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Paste)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::puts("bench_ui_clipboard: needs an X server (run it under xvfb-run)");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    RVInit();
    QProcess xclip;
    if (!offeredByXclip(xclip)) {
        std::puts("bench_ui_clipboard: xclip did not offer the picture");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    xclip.kill();
    xclip.waitForFinished(2000);
    RVSettle();
    return 0;
}
