// A PNG writer for the document's page-sized layers: the rows are filtered
// and compressed in bands on every processor, and the bands joined into one
// zlib stream at flush points, so a page takes a fraction of the time one
// thread needs. Every PNG reader sees one ordinary image.
#pragma once

#include <QByteArray>
#include <QImage>

namespace ruvel::io {

// PNG bytes of an 8-bit grey or 8-bit indexed image at zlib level 1, with
// the image's dots per metre (pHYs) when it has them and, for an indexed
// image, its colour table (PLTE, and tRNS for the alpha). `bands` splits the
// rows (0: one band per processor, fewer on a small image). Empty for any
// other format, an empty image, or when memory runs out.
QByteArray EncodePngInBands(const QImage& image, int bands = 0);

}  // namespace ruvel::io
