// The document's pixels as pictures other programs show: grey pictures,
// strokes black on transparent, marks in two colours on transparent, the
// merged page and its thumbnail; and the way back for the picture and marks.
#pragma once

#include <QImage>
#include <optional>

#include "core/document_snapshot.h"

namespace ruvel::io {

// Start marks red, end marks blue: visible over any grey picture.
inline constexpr QRgb kStartMarkColour = qRgba(255, 0, 0, 255);
inline constexpr QRgb kEndMarkColour = qRgba(0, 0, 255, 255);

// Grey pixels as an 8-bit grey image (shares nothing with `p`).
QImage GreyImage(const GreyPixels& p);
// Strokes rendered black (0) on white (255) as black with alpha 255 - grey,
// the same picture as the transparent PNG result, as an 8-bit image whose
// index is the grey.
QImage StrokesLayer(const GreyPixels& strokes);
// The same image over the strokes' own bytes, nothing copied: valid only
// while they live unchanged (a save encodes it at once).
QImage StrokesLayerOver(const GreyPixels& strokes);
// Mark codes (0 start, 128 end, 255 none) as colours on transparent, as an
// 8-bit image whose index is the code.
QImage MarksLayer(const GreyPixels& marks);
// Strokes over the picture as the layers composite (source over): picture
// grey times stroke grey / 255, so black strokes black and no stroke leaves
// the picture.
QImage MergedImage(const GreyPixels& picture, const GreyPixels& strokes);
// The merged image scaled to fit 256 x 256, aspect kept (never enlarged).
QImage Thumbnail(const QImage& merged);

// A picture layer back to grey pixels, `width` already a multiple of 4.
std::optional<GreyPixels> GreyFromLayer(const QImage& layer);
// The marks layer back to codes: the two mark colours, anything else none.
GreyPixels MarksFromLayer(const QImage& layer);
// Any picture as grey pixels by the rule every opened picture follows
// (picture_import.h); rows filled out to a multiple of 4 with white. Empty
// when memory runs out.
GreyPixels GreyFromPicture(const QImage& picture);

// PNG bytes of an image; `quality` as QImageWriter's (-1 the default).
QByteArray EncodePng(const QImage& image, int quality = -1);

}  // namespace ruvel::io
