// One marked page drawn without any window: the picture becomes the
// document, its grey marks are converted as the automatic window's convert
// command converts them, and the automatic run lays the strokes. The window's
// two buttons and the batch renderer go through the same ConvStartEnd and
// AutoDraw, so both give the same strokes for the same picture, parameters
// and generator seeds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/document.h"

namespace ruvel {

// A host with no screen: the document's overlay, repaints, view rebuilds and
// pointer shapes go nowhere (no view images are made, so strokes are only
// stored until the result is rendered).
class QuietHost : public DocumentHost {
public:
    void xorScreenLine(int, int, int, int) override {}
    void paintImageOnly() override {}
    void setPointerShape(PointerShape) override {}
    void redrawView() override {}
    void autoZoom() override {}
    void showPointerPosition(const std::string&) override {}
    void enablePictureControls() override {}
};

struct PagePoint {
    int32_t x = 0, y = 0;  // picture coordinates, rows from the top
};

enum class PageOutcome {
    Drawn,            // the strokes are in the document
    NoCentre,         // neither a centre mark nor a fallback centre: nothing drawn
    CentreOutside,    // no centre mark, and the fallback lies outside the picture
    TooLarge,         // width plus height beyond kMaxWidthPlusHeight: not taken
    NoMemory,         // the marker image could not be made
    AmbiguousCentre,  // centre greys in several regions, none clearly the mark: nothing drawn
};

// Takes ownership of `picture` (a live engine image) as the document's
// picture, converts its grey marks and, when it held a centre mark or
// `fallbackCentre` is given, runs the automatic drawing from that centre.
// The document's generator (and the engine's, on this thread) are used as
// they are: seed them first for a repeatable page. `strokes` receives the
// number of strokes laid, `centreRegions` the regions of centre greys the
// conversion found when they were ambiguous. A page whose centre greys are
// ambiguous is drawn from `fallbackCentre` when one is given, and not at
// all otherwise.
PageOutcome RunMarkedPage(Document& doc, RVImageHandle picture,
                          const std::optional<PagePoint>& fallbackCentre, int* strokes = nullptr,
                          CentreMarkRegions* centreRegions = nullptr);

}  // namespace ruvel
