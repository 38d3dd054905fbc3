/*
 * Turns effects into full-page grey sheets and sheets into pictures. EffectSheet renders one
 * effect alone onto a page pre-filled with kNoLine and copies out its bytes. EffectLayer maps a
 * sheet to an ARGB layer. MergeEffectSheets lays sheets over a greyscale page in list order, so a
 * later effect's lines overwrite an earlier one's where both draw.
 */
#include "io/effect_layers.h"

#include <new>

#include "core/effect_render.h"
#include "core/owned_image.h"

namespace ruvel::io {

GreyPixels EffectSheet(const DocumentSnapshot& s, const Effect& effect) {
    GreyPixels sheet;
    const int32_t w = s.picture.width, h = s.picture.height;
    const OwnedImage owned(RVCreateImage(w, h));
    if (!owned) return sheet;
    const RVImageHandle image = owned.get();
    RVFillRectangle(image, 0, 0, w - 1, h - 1, kNoLine);
    // The picture's bytes go along for a panel clip; an empty picture passes null.
    const EffectPage page{w, h, std::nullopt, s.picture.empty() ? nullptr : s.picture.bytes.data()};
    RenderEffect(image, effect, page, 1, 0);  // one it cannot draw leaves the sheet empty
    try {
        // A failed allocation gives an empty sheet rather than an exception.
        sheet.bytes.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    } catch (const std::bad_alloc&) {
        return {};
    }
    sheet.width = w;
    sheet.height = h;
    // A failed copy also gives an empty sheet, never one with stale sizes.
    if (RVGetImagePixels(image, sheet.bytes.data(), w) != 0) sheet = {};
    return sheet;
}

QImage EffectLayer(const GreyPixels& sheet) {
    QImage image(sheet.width, sheet.height, QImage::Format_ARGB32);
    if (image.isNull()) return image;
    for (int32_t y = 0; y < sheet.height; ++y) {
        const uint8_t* in = sheet.bytes.data() + static_cast<std::size_t>(y) * sheet.width;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int32_t x = 0; x < sheet.width; ++x)
            out[x] = in[x] == 0     ? qRgba(0, 0, 0, 255)
                     : in[x] == 255 ? qRgba(255, 255, 255, 255)
                                    : qRgba(0, 0, 0, 0);
    }
    return image;
}

void MergeEffectSheets(QImage& merged, const std::vector<GreyPixels>& sheets,
                       const std::vector<Effect>& effects) {
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const GreyPixels& sheet = sheets[i];
        // Sheets beyond the end of `effects` count as shown. Sheets of another size than the page
        // are skipped.
        if (i < effects.size() && effects[i].hidden) continue;
        if (sheet.width != merged.width() || sheet.height != merged.height()) continue;
        for (int32_t y = 0; y < sheet.height; ++y) {
            const uint8_t* in = sheet.bytes.data() + static_cast<std::size_t>(y) * sheet.width;
            uint8_t* out = merged.scanLine(y);
            for (int32_t x = 0; x < sheet.width; ++x)
                if (in[x] != kNoLine) out[x] = in[x];
        }
    }
}

}  // namespace ruvel::io
