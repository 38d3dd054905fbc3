// A one-bit TIFF written straight through libtiff.
//
// The image library's own TIFF writer copies each band of rows before it
// encodes them, and that copy leaves the unused bits at the end of every row
// as they were in fresh memory: the same strokes then compress to different
// bytes from run to run. Here each row is handed over with those bits
// cleared, so equal pixels always give an equal file. Tags, strips and
// compression are the ones that writer chooses, so a file whose rows need
// no padding is byte for byte what it wrote.
#pragma once

#include <optional>

#include <QByteArray>
#include <QImage>

namespace ruvel::io {

// `mono` in QImage::Format_Mono: index 0 white when its colour table says so
// (written as min-is-white), else min-is-black; LZW-compressed; the
// resolution taken from its dots per metre. Nothing when libtiff refuses.
std::optional<QByteArray> EncodeBilevelTiff(const QImage& mono);

}  // namespace ruvel::io
