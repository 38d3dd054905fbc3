// Effects as pictures other programs show: each effect alone on a sheet (its
// own layer in the document file), and the merged page with the effects
// above the strokes.
#pragma once

#include <QImage>
#include <vector>

#include "core/document_snapshot.h"

namespace ruvel::io {

// On an effect's sheet: 0 a black line, 255 a white line, this: no line.
inline constexpr uint8_t kNoLine = 128;

// The effect drawn alone at the picture's size (a panel clip found in the
// snapshot's picture). Empty when the memory cannot be obtained; a sheet
// without lines when the effect cannot be drawn on this page.
GreyPixels EffectSheet(const DocumentSnapshot& s, const Effect& effect);
// A sheet as a layer: black and white lines opaque, the rest transparent.
QImage EffectLayer(const GreyPixels& sheet);
// Sheets laid over a merged page (Format_Grayscale8) in order: a line's
// pixels take its grey, the rest stays. The sheet of a hidden effect (of
// `effects`, in the same order) is left out.
void MergeEffectSheets(QImage& merged, const std::vector<GreyPixels>& sheets,
                       const std::vector<Effect>& effects);

}  // namespace ruvel::io
