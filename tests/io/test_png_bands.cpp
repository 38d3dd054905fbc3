// The banded PNG writer: whatever the split into bands, Qt's reader and
// ImageMagick read back exactly the pixels, colour table and resolution
// written.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "io/png_bands.h"

namespace ruvel::io {
namespace {

QImage greyNoise(int width, int height, std::mt19937& rng, bool runs) {
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x)
            row[x] = runs ? static_cast<uchar>((x / 7 + y / 5) % 3 == 0 ? 0 : 255)
                          : static_cast<uchar>(rng());
    }
    return image;
}

QImage decoded(const QByteArray& png) {
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

TEST(PngInBands, EverySplitReadsBackAsWritten) {
    struct Case {
        int width, height, bands;
        bool indexed, runs, resolution;
    };
    // Odd widths, one row, more bands than rows, bands of uneven rows, the
    // default split; grey and indexed with translucent entries; noise and
    // long runs (so the compressor's matches meet the band edges).
    const Case cases[] = {{1, 1, 0, false, false, false},    {3, 2, 5, false, true, true},
                          {37, 29, 3, true, false, true},    {101, 77, 7, false, true, false},
                          {640, 480, 2, true, true, true},   {640, 480, 0, false, false, true},
                          {1000, 700, 4, false, true, true}, {257, 300, 1, true, false, false}};
    std::mt19937 rng(91);
    QList<QRgb> ink;
    for (int g = 0; g < 256; ++g) ink.append(qRgba(0, 0, 0, 255 - g));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " bands " << c.bands
                                        << (c.indexed ? " indexed" : " grey"));
        QImage image = greyNoise(c.width, c.height, rng, c.runs);
        if (c.indexed) {
            image.reinterpretAsFormat(QImage::Format_Indexed8);
            image.setColorTable(ink);
        }
        if (c.resolution) {
            image.setDotsPerMeterX(23622);
            image.setDotsPerMeterY(11811);
        }
        const QByteArray png = EncodePngInBands(image, c.bands);
        ASSERT_FALSE(png.isEmpty());
        const QImage back = decoded(png);
        ASSERT_FALSE(back.isNull());
        ASSERT_EQ(back.size(), image.size());
        if (c.indexed) {
            // Read as the colours the table gives each pixel.
            EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32),
                      image.convertToFormat(QImage::Format_ARGB32));
        } else {
            EXPECT_EQ(back.format(), QImage::Format_Grayscale8);
            EXPECT_EQ(back, image);
        }
        if (c.resolution) {
            EXPECT_EQ(back.dotsPerMeterX(), 23622);
            EXPECT_EQ(back.dotsPerMeterY(), 11811);
        }
    }
}

TEST(PngInBands, ImageMagickReadsTheSamePixels) {
    const QString magick = QStandardPaths::findExecutable("convert");
    if (magick.isEmpty()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::mt19937 rng(5);
    const QImage image = greyNoise(300, 260, rng, false);
    QFile file(dir.filePath("bands.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(EncodePngInBands(image, 3));
    file.close();
    QProcess p;
    p.start(magick, {dir.filePath("bands.png"), "-depth", "8", "gray:-"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QByteArray grey = p.readAllStandardOutput();
    ASSERT_EQ(grey.size(), 300 * 260);
    for (int y = 0; y < 260; ++y)
        ASSERT_EQ(0, std::memcmp(grey.constData() + y * 300, image.constScanLine(y), 300))
            << "row " << y;
}

// A cache gives the bytes of writing the image afresh, taking from itself
// exactly the bands whose rows and the row above them did not change.
TEST(PngInBands, CachedBandsGiveTheBytesOfAFreshWrite) {
    struct Change {
        int firstRow, rows;  // rows changed in the second image
    };
    // Inside one band, across a band edge, the last row of a band (its
    // successor's filter reads it), the first row, everything, nothing.
    const int edge = kCachedBandRows;
    const Change changes[] = {{10, 3},           {edge - 2, 5}, {edge - 1, 1}, {0, 1},
                              {0, 3 * edge + 7}, {0, 0},        {3 * edge, 7}};
    std::mt19937 rng(7);
    for (const bool indexed : {false, true}) {
        for (const Change& c : changes) {
            SCOPED_TRACE(testing::Message() << "rows " << c.firstRow << "+" << c.rows
                                            << (indexed ? " indexed" : " grey"));
            QImage a = greyNoise(300, 3 * edge + 7, rng, true);
            if (indexed) {
                a.reinterpretAsFormat(QImage::Format_Indexed8);
                QList<QRgb> table;
                for (int g = 0; g < 256; ++g) table.append(qRgba(0, 0, 0, 255 - g));
                a.setColorTable(table);
            }
            QImage b = a.copy();
            for (int y = c.firstRow; y < c.firstRow + c.rows; ++y)
                b.scanLine(y)[static_cast<int>(rng() % 300)] ^= 0x5A;
            PngBandCache warm, cold;
            ASSERT_FALSE(EncodePngInBands(a, 0, &warm).isEmpty());
            const QByteArray fromWarm = EncodePngInBands(b, 0, &warm);
            const QByteArray fromCold = EncodePngInBands(b, 0, &cold);
            ASSERT_FALSE(fromWarm.isEmpty());
            EXPECT_EQ(fromWarm, fromCold);
            EXPECT_EQ(cold.reused(), 0);
            int unchanged = 0;
            for (int first = 0; first < b.height(); first += edge) {
                const int last = std::min(first + edge, b.height());
                const int above = std::max(first - 1, 0);
                if (c.rows == 0 || c.firstRow + c.rows <= above || c.firstRow >= last) ++unchanged;
            }
            EXPECT_EQ(warm.reused(), unchanged);
            const QImage back = decoded(fromWarm);
            EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32),
                      b.convertToFormat(QImage::Format_ARGB32));
        }
    }
    // Another size is written afresh.
    std::mt19937 other(3);
    PngBandCache cache;
    EncodePngInBands(greyNoise(300, 400, other, true), 0, &cache);
    const QImage taller = greyNoise(300, 500, other, true);
    const QByteArray png = EncodePngInBands(taller, 0, &cache);
    EXPECT_EQ(cache.reused(), 0);
    EXPECT_EQ(decoded(png), taller);
}

// A save writes an image lying over memory that changes afterwards (the
// captured strokes, freed and reused): the cache must compare the next
// image with the pixels it was given, not with what that memory holds by
// then.
TEST(PngInBands, TheCacheKeepsThePixelsItWasGiven) {
    const int edge = kCachedBandRows;
    const int width = 200, height = 4 * edge + 9;
    std::mt19937 rng(11);
    const QImage start = greyNoise(width, height, rng, true);
    std::vector<uchar> memory(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(memory.data() + static_cast<std::size_t>(y) * width, start.constScanLine(y),
                    static_cast<std::size_t>(width));
    const auto over = [&] {
        return QImage(static_cast<const uchar*>(memory.data()), width, height, width,
                      QImage::Format_Grayscale8);
    };
    // Rows changed before each later write: inside a band, on a band's
    // last row, the last band; the same row again.
    const std::vector<std::vector<int>> steps = {
        {}, {5, 6}, {edge - 1}, {3 * edge + 20, height - 1}, {5}};
    PngBandCache warm;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "write " << i);
        for (const int y : steps[i]) memory[static_cast<std::size_t>(y) * width + 7] ^= 0x33;
        const QByteArray fromWarm = EncodePngInBands(over(), 0, &warm);
        PngBandCache cold;
        ASSERT_FALSE(fromWarm.isEmpty());
        EXPECT_EQ(fromWarm, EncodePngInBands(over(), 0, &cold));
        if (i == 0) continue;
        int touched = 0;
        for (int first = 0; first < height; first += edge) {
            const int last = std::min(first + edge, height);
            const bool hit = std::any_of(steps[i].begin(), steps[i].end(), [&](int y) {
                return y >= std::max(first - 1, 0) && y < last;
            });
            touched += hit ? 1 : 0;
        }
        EXPECT_EQ(warm.reused(), (height + edge - 1) / edge - touched);
    }
}

TEST(PngInBands, OtherFormatsAreRefused) {
    EXPECT_TRUE(EncodePngInBands(QImage(10, 10, QImage::Format_ARGB32)).isEmpty());
    EXPECT_TRUE(EncodePngInBands(QImage()).isEmpty());
}

}  // namespace
}  // namespace ruvel::io
