// Opening a 4964 x 7016 16-bit grey scan (A4 at 600 dpi) as PNG and as TIFF,
// beside ImageMagick converting the same file to 8-bit grey by the same rule
// (timed in the same run); writing 25,000 triangles of strokes on that page
// as PNG, TIFF, SVG and PDF, beside Qt writing the same-size grey PNG alone.
// Files go to /tmp.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "bench_page.h"
#include "io/picture_import.h"
#include "io/stroke_export.h"

namespace {

constexpr int kWidth = 4964;
constexpr int kHeight = 7016;
constexpr int kTriangles = 25000;

// A scan-like page: smooth paper tone with noise and dark lettering blocks.
QImage scanPage() {
    QImage page(kWidth, kHeight, QImage::Format_Grayscale16);
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0, 300);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<quint16*>(page.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            double v = 60000 - 3000.0 * x / kWidth - 2000.0 * y / kHeight + noise(rng);
            if ((y / 40) % 3 == 0 && (x / 25) % 4 != 0 && x > 400 && x < 4500)
                v = 9000 + noise(rng);
            row[x] = static_cast<quint16>(std::clamp(v, 0.0, 65535.0));
        }
    }
    return page;
}

const std::string& scanFile(const char* format) {
    static std::map<std::string, std::string> files;
    auto it = files.find(format);
    if (it != files.end()) return it->second;
    static const QImage page = scanPage();
    const std::string path = std::string("/tmp/ruvel-bench-scan.") + format;
    QImageWriter writer(QString::fromStdString(path));
    if (std::string(format) == "tif") writer.setCompression(1);  // LZW, as scanners store
    writer.write(page);
    return files[format] = path;
}

void openScan(benchmark::State& state, const char* format) {
    const QString path = QString::fromStdString(scanFile(format));
    for (auto _ : state) {
        const ruvel::io::ImportedPicture got = ruvel::io::importPicture(path, 32767);
        if (got.image == 0) state.SkipWithError("not opened");
        RVFreeImage(got.image);
    }
}

void magickScan(benchmark::State& state, const char* format) {
    const std::string command = "convert " + scanFile(format) +
                                " -background white -alpha remove -grayscale Rec601Luma -depth 8 "
                                "gray:/dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_OpenPng16(benchmark::State& s) {
    openScan(s, "png");
}
void BM_MagickPng16(benchmark::State& s) {
    magickScan(s, "png");
}
void BM_OpenTiff16(benchmark::State& s) {
    openScan(s, "tif");
}
void BM_MagickTiff16(benchmark::State& s) {
    magickScan(s, "tif");
}

// Concentration lines: wedges of three triangles from near the centre to
// the page's edge, as the automatic mode lays them.
const ruvel::TriangleList& strokes() {
    static ruvel::TriangleList list;
    if (list.triangleCount > 0) return list;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> unit(0, 1);
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    while (list.triangleCount < kTriangles) {
        const double a = unit(rng) * 2 * M_PI, w = 0.002 + 0.004 * unit(rng);
        const double r0 = 800 + 1500 * unit(rng), r1 = 5000, rk = r0 + (r1 - r0) * 0.6;
        auto px = [&](double r, double da) {
            return static_cast<int16_t>(std::lround(cx + r * std::cos(a + da)));
        };
        auto py = [&](double r, double da) {
            return static_cast<int16_t>(std::lround(cy + r * std::sin(a + da)));
        };
        list.AddTriangle(px(r0, 0), py(r0, 0), px(rk, -w), py(rk, -w), px(rk, w), py(rk, w), 3, 1);
        list.AddTriangle(px(rk, -w), py(rk, -w), px(r1, -w * 1.2), py(r1, -w * 1.2), px(rk, w),
                         py(rk, w), 3, 1);
        list.AddTriangle(px(rk, w), py(rk, w), px(r1, -w * 1.2), py(r1, -w * 1.2), px(r1, w * 1.2),
                         py(r1, w * 1.2), 3, 1);
    }
    return list;
}

ruvel::io::StrokeSheet pageSheet() {
    ruvel::io::StrokeSheet sheet;
    sheet.strokes = &strokes();
    sheet.triangleCount = strokes().triangleCount;
    sheet.width = kWidth;
    sheet.height = kHeight;
    return sheet;
}

void writeFormat(benchmark::State& state, ruvel::io::ResultFormat format, const char* path) {
    const ruvel::io::StrokeSheet sheet = pageSheet();
    for (auto _ : state)
        if (!ruvel::io::writeStrokes(sheet, format, path)) state.SkipWithError("write failed");
}

void BM_WritePng(benchmark::State& s) {
    writeFormat(s, ruvel::io::ResultFormat::Png, "/tmp/ruvel-bench-out.png");
}
void BM_WriteTiff(benchmark::State& s) {
    writeFormat(s, ruvel::io::ResultFormat::Tiff, "/tmp/ruvel-bench-out.tif");
}
void BM_WriteSvg(benchmark::State& s) {
    writeFormat(s, ruvel::io::ResultFormat::Svg, "/tmp/ruvel-bench-out.svg");
}
void BM_WritePdf(benchmark::State& s) {
    writeFormat(s, ruvel::io::ResultFormat::Pdf, "/tmp/ruvel-bench-out.pdf");
}
void BM_WriteBmp(benchmark::State& s) {
    writeFormat(s, ruvel::io::ResultFormat::Bmp, "/tmp/ruvel-bench-out.bmp");
}

// The yardstick: the same strokes already rendered, written by Qt as a grey
// PNG of the same size to a file.
void BM_QtGreyPng(benchmark::State& state) {
    const QImage grey = ruvel::io::renderStrokes(pageSheet());
    for (auto _ : state)
        if (!grey.save("/tmp/ruvel-bench-qt-grey.png")) state.SkipWithError("write failed");
}

// The parts of a PNG write: rendering the strokes, and encoding without the file.
void BM_RenderStrokes(benchmark::State& state) {
    const ruvel::io::StrokeSheet sheet = pageSheet();
    for (auto _ : state) benchmark::DoNotOptimize(ruvel::io::renderStrokes(sheet));
}
// A document's 25,000 focus-line triangles rendered as saving renders them
// (argument 1: the document's own result, filled across the processors, its
// checkpoints dropped before each round by an untimed view rebuild) and,
// for comparison, filled one by one into an image of the writer's own
// (argument 0: the sheet without its document).
void BM_RenderDocumentStrokes(benchmark::State& state) {
    bench::NoScreen host;
    ruvel::LineParams params = ruvel::initialLineParams();
    ruvel::AutoParams autoParams = ruvel::initialAutoParams();
    ruvel::Document doc{host, params, autoParams};
    doc.seedRandom(12345);
    doc.baseImage.handle = RVCreateImage(kWidth, kHeight);
    RVGetImageSize(doc.baseImage.handle, &doc.baseImage.width, &doc.baseImage.height);
    doc.canEdit = true;
    doc.buildView(1);
    bench::LayFocusLines(doc, kWidth, kHeight, kTriangles);
    ruvel::io::StrokeSheet sheet = ruvel::io::SheetOf(doc, {}, false);
    if (state.range(0) == 0) sheet.document = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        doc.buildView(1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ruvel::io::renderStrokes(sheet));
    }
}
void BM_EncodePng(benchmark::State& state) {
    const ruvel::io::StrokeSheet sheet = pageSheet();
    for (auto _ : state)
        benchmark::DoNotOptimize(ruvel::io::encodeStrokes(sheet, ruvel::io::ResultFormat::Png));
}

}  // namespace

BENCHMARK(BM_OpenPng16)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MagickPng16)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_OpenTiff16)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MagickTiff16)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_QtGreyPng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderStrokes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderDocumentStrokes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WritePng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteTiff)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteSvg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WritePdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteBmp)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RVInit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RVSettle();
    return 0;
}
