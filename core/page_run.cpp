/*
 * Loads a picture into the document, converts its grey marks and, once a centre is known, lays the
 * strokes automatically. Each early stop is reported as its own outcome.
 */
#include "core/page_run.h"

#include <utility>

#include "core/auto_draw.h"

namespace ruvel {

PageOutcome RunMarkedPage(Document& doc, RVImageHandle picture,
                          const std::optional<PagePoint>& fallbackCentre, int* strokes,
                          CentreMarkRegions* centreRegions) {
    // The picture is owned from here, so the TooLarge return frees it.
    OwnedImage owned(picture);
    // The outputs are reset first, so every outcome leaves them set.
    if (strokes) *strokes = 0;
    if (centreRegions) *centreRegions = {};
    int32_t width = 0, height = 0;
    RVGetImageSize(picture, &width, &height);
    // The sizes are summed in 64 bits so that two large sizes cannot overflow int32.
    if (int64_t{width} + height > kMaxWidthPlusHeight) return PageOutcome::TooLarge;
    doc.adoptPicture(std::move(owned));
    const MarkConversion converted = ConvStartEnd(doc);
    if (doc.markerImage.handle == 0) return PageOutcome::NoMemory;
    if (converted.centre == MarkConversion::Centre::Ambiguous) {
        if (centreRegions) *centreRegions = converted.regions;
        // The page's centre greys are judged only when they would be used.
        if (!fallbackCentre) return PageOutcome::AmbiguousCentre;
    }
    // With no usable centre mark, the fallback must lie inside the picture: x equal to the width
    // is refused.
    if (!converted) {
        if (!fallbackCentre) return PageOutcome::NoCentre;
        if (fallbackCentre->x < 0 || fallbackCentre->y < 0 ||
            fallbackCentre->x >= doc.baseImage.width || fallbackCentre->y >= doc.baseImage.height)
            return PageOutcome::CentreOutside;
        doc.ox = fallbackCentre->x;
        doc.oy = fallbackCentre->y;
        // The fallback replaces any ambiguous centre, so its record is cleared.
        doc.ambiguousCentre = {};
    }
    const int laid = AutoDraw(doc);
    if (strokes) *strokes = laid;
    return PageOutcome::Drawn;
}

}  // namespace ruvel
