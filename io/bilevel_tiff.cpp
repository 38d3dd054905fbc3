/*
 * Encodes a Format_Mono QImage as a one-bit LZW TIFF in memory. The callbacks let libtiff read,
 * write and seek on a QBuffer that wraps the output byte array. EncodeBilevelTiff sets the tags
 * and writes each row with its padding bits cleared. When the block ends, TiffCloser closes the
 * TIFF, which completes the file before the bytes are returned.
 */
#include "io/bilevel_tiff.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QBuffer>

extern "C" {
#include <tiffio.h>
}

namespace ruvel::io {
namespace {

// The handle is the QBuffer given to TIFFClientOpen.
QIODevice* deviceOf(thandle_t handle) {
    return static_cast<QIODevice*>(handle);
}

tsize_t readProc(thandle_t handle, tdata_t data, tsize_t size) {
    return deviceOf(handle)->read(static_cast<char*>(data), size);
}
tsize_t writeProc(thandle_t handle, tdata_t data, tsize_t size) {
    return deviceOf(handle)->write(static_cast<const char*>(data), size);
}
// A failed seek is not reported as such; the position returned is wherever the device stayed.
toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    QIODevice* device = deviceOf(handle);
    const qint64 off = static_cast<qint64>(offset);
    switch (whence) {
        case SEEK_SET:
            device->seek(off);
            break;
        case SEEK_CUR:
            device->seek(device->pos() + off);
            break;
        case SEEK_END:
            device->seek(device->size() + off);
            break;
        default:
            break;
    }
    return static_cast<toff_t>(device->pos());
}
// Does nothing: the buffer belongs to EncodeBilevelTiff and is closed by it.
int closeProc(thandle_t) {
    return 0;
}
toff_t sizeProc(thandle_t handle) {
    return static_cast<toff_t>(deviceOf(handle)->size());
}
// Returning 0 refuses mapping, so libtiff goes through readProc.
int mapProc(thandle_t, tdata_t*, toff_t*) {
    return 0;
}
void unmapProc(thandle_t, tdata_t, toff_t) {}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// Rows in one strip: about 4 MiB of them, as libtiff rounds it.
uint32_t stripRows(TIFF* tiff) {
    // At least 1, so the division never divides by zero. A 2480-pixel row is 310 bytes, giving
    // 4194304 / 310 = 13530 rows before libtiff's rounding.
    const int64_t line = std::max<int64_t>(1, TIFFScanlineSize64(tiff));
    const int64_t rows = std::clamp<int64_t>((4 << 20) / line, 1, UINT32_MAX);
    return TIFFDefaultStripSize(tiff, static_cast<uint32_t>(rows));
}

bool setTags(TIFF* tiff, const QImage& mono) {
    const int dpmX = mono.dotsPerMeterX();
    const int dpmY = mono.dotsPerMeterY();
    // Whole dots per centimetre are stated in centimetres, anything else in
    // inches at the image's whole-number dpi.
    const bool centimetres = dpmX % 100 == 0 && dpmY % 100 == 0;
    const uint16_t unit = centimetres ? RESUNIT_CENTIMETER : RESUNIT_INCH;
    const float resX = centimetres ? float(dpmX / 100.0) : float(mono.logicalDpiX());
    const float resY = centimetres ? float(dpmY / 100.0) : float(mono.logicalDpiY());
    const QList<QRgb> colours = mono.colorTable();
    // Opaque white at index 0 means set bits are black.
    const uint16_t photometric = !colours.isEmpty() && colours.at(0) == 0xffffffff
                                     ? PHOTOMETRIC_MINISWHITE
                                     : PHOTOMETRIC_MINISBLACK;
    return TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(mono.width())) &&
           TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(mono.height())) &&
           TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
           TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, unit) &&
           TIFFSetField(tiff, TIFFTAG_XRESOLUTION, resX) &&
           TIFFSetField(tiff, TIFFTAG_YRESOLUTION, resY) &&
           TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
           TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric) &&
           TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
           TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1) &&
           TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, stripRows(tiff));
}

}  // namespace

std::optional<QByteArray> EncodeBilevelTiff(const QImage& mono) {
    if (mono.isNull() || mono.format() != QImage::Format_Mono) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadWrite)) return std::nullopt;
    {
        std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpen("result", "wB", &buffer, readProc,
                                                              writeProc, seekProc, closeProc,
                                                              sizeProc, mapProc, unmapProc));
        if (!tiff || !setTags(tiff.get(), mono)) return std::nullopt;
        const int width = mono.width();
        const auto rowBytes = static_cast<std::size_t>((width + 7) / 8);
        // The bits past the last pixel of a row, cleared in its last byte.
        const auto lastByteMask =
            static_cast<uchar>(width % 8 == 0 ? 0xff : 0xff << (8 - width % 8));
        std::vector<uchar> row(rowBytes);
        for (int y = 0; y < mono.height(); ++y) {
            const uchar* line = mono.constScanLine(y);
            // Only rowBytes are copied; QImage rows may be padded further.
            std::copy_n(line, rowBytes, row.begin());
            row.back() &= lastByteMask;
            // TIFFWriteScanline gives 1 on success. An early return still closes the TIFF through
            // unique_ptr.
            if (TIFFWriteScanline(tiff.get(), row.data(), uint32_t(y), 0) != 1) return std::nullopt;
        }
    }  // closing writes the directory
    return bytes;
}

}  // namespace ruvel::io
