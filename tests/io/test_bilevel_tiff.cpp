// The one-bit TIFF: the same pixels always give the same bytes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <cstring>
#include <memory>
#include <vector>

#include "io/bilevel_tiff.h"

extern "C" {
#include <tiffio.h>
}

namespace {

using ruvel::io::EncodeBilevelTiff;

// Strokes-like content: diagonal bands of black, index 0 white. `padding`
// fills the bits past the last pixel of each row, as stale memory would.
QImage bilevel(int width, int height, uchar padding) {
    QImage mono(width, height, QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.setDotsPerMeterX(11811);  // 300 dpi
    mono.setDotsPerMeterY(11811);
    for (int y = 0; y < height; ++y) {
        uchar* line = mono.scanLine(y);
        std::memset(line, padding, mono.bytesPerLine());
        for (int x = 0; x < width; ++x) {
            const uchar bit = static_cast<uchar>(0x80 >> (x & 7));
            if ((x + y) / 7 % 3 == 0)
                line[x >> 3] |= bit;
            else
                line[x >> 3] &= static_cast<uchar>(~bit);
        }
    }
    return mono;
}

QByteArray imageLibraryTiff(const QImage& mono) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(1);
    EXPECT_TRUE(writer.write(mono));
    return bytes;
}

struct Decoded {
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, photometric = 0, compression = 0;
    std::vector<std::vector<uchar>> rows;  // raw, with the unused bits
};

Decoded decode(const QByteArray& file) {
    Decoded d;
    char name[] = "/tmp/ruvel-bilevel-XXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, file.constData(), size_t(file.size())), file.size());
    close(fd);
    TIFF* tiff = TIFFOpen(name, "r");
    EXPECT_NE(tiff, nullptr);
    if (tiff != nullptr) {
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &d.width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &d.height);
        TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &d.bits);
        TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &d.photometric);
        TIFFGetField(tiff, TIFFTAG_COMPRESSION, &d.compression);
        const auto line = static_cast<std::size_t>(TIFFScanlineSize64(tiff));
        for (uint32_t y = 0; y < d.height; ++y) {
            std::vector<uchar> row(line);
            EXPECT_EQ(TIFFReadScanline(tiff, row.data(), y, 0), 1);
            d.rows.push_back(std::move(row));
        }
        TIFFClose(tiff);
    }
    unlink(name);
    return d;
}

// Where no row needs padding, the file is exactly the image library's own.
TEST(BilevelTiff, MatchesTheImageLibraryWhereRowsNeedNoPadding) {
    for (const int width : {8, 64, 2560}) {
        SCOPED_TRACE(width);
        const QImage mono = bilevel(width, 97, 0);
        const auto ours = EncodeBilevelTiff(mono);
        ASSERT_TRUE(ours.has_value());
        EXPECT_EQ(*ours, imageLibraryTiff(mono));
    }
}

// Stale bits past the last pixel never reach the file: the pixels read back
// as drawn, every unused bit is 0, and the bytes do not depend on them.
TEST(BilevelTiff, UnusedBitsAreClearedAndTheBytesRepeat) {
    for (const int width : {1, 203, 2555, 4963}) {
        SCOPED_TRACE(width);
        const QImage clean = bilevel(width, 61, 0x00);
        const QImage stale = bilevel(width, 61, 0xff);
        const auto a = EncodeBilevelTiff(clean);
        const auto b = EncodeBilevelTiff(stale);
        ASSERT_TRUE(a.has_value() && b.has_value());
        EXPECT_EQ(*a, *b);

        const Decoded d = decode(*b);
        EXPECT_EQ(d.width, uint32_t(width));
        EXPECT_EQ(d.height, 61u);
        EXPECT_EQ(d.bits, 1);
        EXPECT_EQ(d.photometric, PHOTOMETRIC_MINISWHITE);
        EXPECT_EQ(d.compression, COMPRESSION_LZW);
        const std::size_t used = std::size_t(width + 7) / 8;
        for (uint32_t y = 0; y < d.height; ++y) {
            ASSERT_EQ(d.rows[y].size(), used);
            const uchar* want = clean.constScanLine(int(y));
            ASSERT_EQ(std::memcmp(d.rows[y].data(), want, used), 0) << "row " << y;
        }
    }
}

TEST(BilevelTiff, RefusesWhatIsNotOneBit) {
    EXPECT_FALSE(EncodeBilevelTiff(QImage()).has_value());
    EXPECT_FALSE(EncodeBilevelTiff(QImage(8, 8, QImage::Format_Grayscale8)).has_value());
}

}  // namespace
