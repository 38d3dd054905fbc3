// Saving and opening a 4964 x 7016 page (A4 at 600 dpi) as a BMP file, side
// by side with writing and reading the same number of bytes raw (fwrite /
// fread into a fresh buffer). Files go to /tmp.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "image_store.h"
#include "ruvel/engine.h"

namespace {

constexpr int32_t kWidth = 4964;
constexpr int32_t kHeight = 7016;
// File size the byte counters credit per call: header and colour table, then the pixel rows,
// unpadded because 4964 is a multiple of 4.
constexpr std::size_t kFileBytes = 1078 + std::size_t{4964} * 7016;  // stride 4964
const char* const kEnginePath = "/tmp/ruvel-bench-page.bmp";
const char* const kTablePath = "/tmp/ruvel-bench-page-table.bmp";
const char* const kRawPath = "/tmp/ruvel-bench-page.raw";

// Builds a page whose bytes vary, taking i % 4964 as column and i / 4964 as row and keeping the
// low 8 bits of their XOR; e.g. i = 4965 gives 1 ^ 1 = 0.
RVImageHandle pageImage() {
    const RVImageHandle image = RVCreateImage(kWidth, kHeight);
    rv::EngineImage* img = rv::findImage(image);
    for (std::size_t i = 0; i < img->byteCount(); ++i)
        img->pixels[i] = static_cast<uint8_t>((i % 4964) ^ (i / 4964));
    return image;
}

// Every case credits kFileBytes per iteration, so the bitmap and raw figures come out in
// comparable bytes per second.
void setBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void BM_WriteBitmap(benchmark::State& state) {
    const RVImageHandle image = pageImage();
    for (auto _ : state)
        if (RVWriteBitmap(kEnginePath, image) != 0) state.SkipWithError("write failed");
    setBytes(state);
    RVFreeImage(image);
}

void BM_RawWrite(benchmark::State& state) {
    // Zero-filled; only the byte count matters for the raw yardstick.
    const std::unique_ptr<uint8_t[]> bytes(new uint8_t[kFileBytes]());
    for (auto _ : state) {
        std::FILE* f = std::fopen(kRawPath, "wb");
        // A failed open, a short write or a failed close each mark the run as an error.
        if (f == nullptr || std::fwrite(bytes.get(), 1, kFileBytes, f) != kFileBytes ||
            std::fclose(f) != 0)
            state.SkipWithError("raw write failed");
    }
    setBytes(state);
}

void BM_ReadBitmap(benchmark::State& state) {
    const RVImageHandle page = pageImage();
    // The file is written once before timing, so each iteration times only the read and the free.
    RVWriteBitmap(kEnginePath, page);
    RVFreeImage(page);
    for (auto _ : state) {
        const RVImageHandle image = RVReadBitmap(kEnginePath);
        if (image == 0) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(rv::findImage(image)->pixels[0]);
        RVFreeImage(image);
    }
    setBytes(state);
}

// The same page with a colour table that is not the grey ramp: every pixel
// goes through the table.
void BM_ReadBitmapThroughTable(benchmark::State& state) {
    const RVImageHandle page = pageImage();
    rv::EngineImage* img = rv::findImage(page);
    // Rewrites the first byte of each of 256 four-byte entries from header byte 40 on to 255 - i,
    // so reading cannot treat the table as the plain ramp.
    for (int i = 0; i < 256; ++i) img->header[40 + 4 * i] = static_cast<uint8_t>(255 - i);
    RVWriteBitmap(kTablePath, page);
    RVFreeImage(page);
    for (auto _ : state) {
        const RVImageHandle image = RVReadBitmap(kTablePath);
        if (image == 0) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(rv::findImage(image)->pixels[0]);
        RVFreeImage(image);
    }
    setBytes(state);
}

void BM_RawRead(benchmark::State& state) {
    {
        // Creates the raw file before timing so every timed read finds kFileBytes to read.
        const std::unique_ptr<uint8_t[]> bytes(new uint8_t[kFileBytes]());
        std::FILE* f = std::fopen(kRawPath, "wb");
        if (f != nullptr) {
            std::fwrite(bytes.get(), 1, kFileBytes, f);
            std::fclose(f);
        }
    }
    for (auto _ : state) {
        // A fresh, uninitialised buffer each iteration, matching the fresh image a bitmap read
        // allocates.
        const std::unique_ptr<uint8_t[]> buffer(new uint8_t[kFileBytes]);
        std::FILE* f = std::fopen(kRawPath, "rb");
        if (f == nullptr || std::fread(buffer.get(), 1, kFileBytes, f) != kFileBytes)
            state.SkipWithError("raw read failed");
        if (f != nullptr) std::fclose(f);
        benchmark::DoNotOptimize(buffer[0]);
    }
    setBytes(state);
}

}  // namespace

// Wall-clock time, so waiting on the file system counts.
BENCHMARK(BM_WriteBitmap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBitmap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBitmapThroughTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
