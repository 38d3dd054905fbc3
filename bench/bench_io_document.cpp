// Saving and opening the document file for a 4964 x 7016 page (A4 at 600
// dpi) with 25,000 stroke triangles and painted marks, beside the yardstick
// of writing (reading) its three layer PNGs alone, with the same zlib level
// (QImageWriter's default) and the same durable write. Also the part of a
// recovery write that runs on the window's thread (capturing the document in
// steps), whose longest step must stay within a frame; the rest runs in a
// worker. And a save after a stroke, as it ran before (default zlib level,
// every layer encoded) beside how it runs now.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "bench_page.h"
#include "bench_timing.h"
#include "core/document.h"
#include "core/document_snapshot.h"
#include "core/durable_file.h"
#include "core/geometry.h"
#include "core/numeric.h"
#include "core/owned_image.h"
#include "io/document_file.h"
#include "io/layer_images.h"
#include "io/layer_png_cache.h"

namespace {

constexpr int32_t kWidth = 4964;
constexpr int32_t kHeight = 7016;
constexpr int32_t kTriangles = 25000;

struct Scene {
    bench::NoScreen host;
    ruvel::LineParams params = ruvel::initialLineParams();
    ruvel::AutoParams autoParams = ruvel::initialAutoParams();
    ruvel::Document doc{host, params, autoParams};
    ruvel::DocumentSnapshot snapshot;
    QTemporaryDir dir;

    Scene() {
        RVInit();
        // A scan-like picture: smooth shading with fine grain.
        std::vector<uint8_t> picture(static_cast<std::size_t>(kWidth) * kHeight);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                picture[static_cast<std::size_t>(y) * kWidth + x] = static_cast<uint8_t>(
                    160 + 60 * std::sin(x / 300.0) * std::cos(y / 410.0) + ((x * 7 + y * 13) % 9));
        // As the window opens a picture, so the document keeps its export
        // image between saves the way it does there.
        doc.adoptPicture(
            ruvel::OwnedImage(RVCreateImageFromPixels(kWidth, kHeight, picture.data(), kWidth)));
        doc.seedRandom(12345);
        bench::LayFocusLines(doc, kWidth, kHeight, kTriangles);
        const RVImageHandle marks = doc.ensureMarkerImage();
        for (int k = 0; k < 40; ++k)
            RVDrawLine(marks, 300 + k * 100, 500, 300 + k * 100, 6500, k % 2 ? 0 : 128, 8);
        ruvel::CaptureDocument(doc, snapshot);
    }
    QString file(const char* name) const { return dir.filePath(name); }
};

Scene& scene() {
    static Scene s;
    return s;
}

// The recovery capture as the window thread runs it: one step per turn of
// the event loop. Reports the longest step (what could hold a frame back),
// its CPU time as well, since the shared machine's wall clock wanders.
void BM_RecoveryCaptureSteps(benchmark::State& state) {
    Scene& s = scene();
    double longestWall = 0, longestCpu = 0;
    int steps = 0;
    for (auto _ : state) {
        ruvel::SteppedCapture capture(s.doc);
        for (bool done = false; !done;) {
            const auto w0 = std::chrono::steady_clock::now();
            const std::clock_t c0 = std::clock();
            done = capture.step(std::chrono::milliseconds(6));
            const double cpu = 1000.0 * double(std::clock() - c0) / CLOCKS_PER_SEC;
            const double wall =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0)
                    .count();
            longestWall = std::max(longestWall, wall);
            longestCpu = std::max(longestCpu, cpu);
            ++steps;
        }
        if (!capture.ok()) state.SkipWithError("capture failed");
    }
    state.counters["longest_step_ms"] = longestWall;
    state.counters["longest_step_cpu_ms"] = longestCpu;
    state.counters["steps"] = steps / static_cast<double>(state.iterations());
}

// The whole capture at once, as saving does (the save may take its time).
void BM_CaptureDocument(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        ruvel::DocumentSnapshot snap;
        benchmark::DoNotOptimize(ruvel::CaptureDocument(s.doc, snap));
    }
}

void BM_SaveDocument(benchmark::State& state) {
    Scene& s = scene();
    qint64 bytes = 0;
    for (auto _ : state) {
        if (!ruvel::io::WriteDocumentFile(s.file("page.ora"), s.snapshot, nullptr))
            state.SkipWithError("document not written");
        bytes = QFileInfo(s.file("page.ora")).size();
    }
    state.counters["MB"] = bytes / 1e6;
}

// Ctrl+Shift+S after a stroke, as the window runs it: capture the document,
// encode and write it durably. Argument: 0 the default zlib level and no
// kept layers (how saving first ran), 1 the document's level alone, 2 the
// document's level with the layers kept from the previous save, each layer
// on one thread through QImageWriter; 3 as 2 with the page-sized layers
// compressed in bands on every processor (how the window saves now). Every
// timed save follows a new stroke. Counters: capture_ms, encode_ms and
// write_ms (medians, wall) and the process's processor time per save.
void BM_SaveAfterStroke(benchmark::State& state) {
    Scene& s = scene();
    const int mode = static_cast<int>(state.range(0));
    ruvel::io::LayerPngCache cache;
    ruvel::io::LayerPngCache* kept = mode >= 2 ? &cache : nullptr;
    const int quality = mode == 0 ? -1 : ruvel::io::kDocumentPngQuality;
    const ruvel::io::LayerEncoder encoder =
        mode == 3 ? ruvel::io::LayerEncoder::Banded : ruvel::io::LayerEncoder::OneThread;
    std::vector<double> capture, encode, write, cpu;
    const QString path = s.file("after_stroke.ora");
    if (kept) {
        ruvel::DocumentSnapshot first;
        ruvel::CaptureDocument(s.doc, first);
        ruvel::WriteFileDurably(
            QFile::encodeName(path).toStdString(),
            ruvel::io::EncodeDocument(first, quality, kept, encoder).toStdString());
    }
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int32_t x = 500 + 37 * (i++ % 100);
        s.doc.DrawWedge(x, 900, kWidth / 2, kHeight / 2, 0);
        state.ResumeTiming();
        const double cpu0 = bench::CpuMilliseconds();
        ruvel::DocumentSnapshot snap;
        QByteArray bytes;
        bool written = false;
        capture.push_back(bench::TimesOf([&] {
                              if (!ruvel::CaptureDocument(s.doc, snap))
                                  state.SkipWithError("capture failed");
                          }).wall);
        encode.push_back(bench::TimesOf([&] {
                             bytes = ruvel::io::EncodeDocument(snap, quality, kept, encoder);
                         }).wall);
        write.push_back(bench::TimesOf([&] {
                            written = !bytes.isEmpty() &&
                                      ruvel::WriteFileDurably(
                                          QFile::encodeName(path).toStdString(),
                                          std::string_view(bytes.constData(), bytes.size()));
                        }).wall);
        cpu.push_back(bench::CpuMilliseconds() - cpu0);
        if (!written) state.SkipWithError("document not written");
        state.counters["MB"] = bytes.size() / 1e6;
    }
    state.counters["capture_ms"] = bench::Median(capture);
    state.counters["encode_ms"] = bench::Median(encode);
    state.counters["write_ms"] = bench::Median(write);
    state.counters["cpu_ms"] = bench::Median(cpu);
}

void BM_WriteThreeLayerPngs(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        const QImage layers[] = {ruvel::io::StrokesLayer(s.snapshot.strokes),
                                 ruvel::io::MarksLayer(s.snapshot.marks),
                                 ruvel::io::GreyImage(s.snapshot.picture)};
        for (int i = 0; i < 3; ++i)
            ruvel::WriteFileDurably(
                QFile::encodeName(s.file("layer") + QString::number(i) + ".png").toStdString(),
                ruvel::io::EncodePng(layers[i]).toStdString());
    }
}

void BM_OpenDocument(benchmark::State& state) {
    Scene& s = scene();
    if (!QFileInfo::exists(s.file("page.ora")))
        ruvel::io::WriteDocumentFile(s.file("page.ora"), s.snapshot, nullptr);
    for (auto _ : state) {
        const ruvel::io::DocumentReadResult r = ruvel::io::ReadDocumentFile(s.file("page.ora"));
        if (r.kind != ruvel::io::DocumentReadResult::Kind::Document)
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(r.snapshot.picture.bytes.data());
    }
}

void BM_ReadThreeLayerPngs(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const QImage image(s.file("layer") + QString::number(i) + ".png");
            if (image.isNull()) state.SkipWithError("layer not read");
            benchmark::DoNotOptimize(image.constBits());
        }
    }
}

}  // namespace

BENCHMARK(BM_RecoveryCaptureSteps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CaptureDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveAfterStroke)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_WriteThreeLayerPngs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadThreeLayerPngs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
