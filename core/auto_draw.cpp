#include "core/auto_draw.h"

#include <cmath>

#include "core/centre_mark.h"
#include "core/coordinates.h"
#include "core/document.h"
#include "core/numeric.h"
#include "ruvel/engine.h"

namespace ruvel {

void GetAnglePoint(int16_t orgx, int16_t orgy, float angle, int16_t length, int16_t& ox,
                   int16_t& oy) {
    const double a = static_cast<double>(angle) / 180 * kPi;
    ox = CInt(orgx + std::cos(a) * length);
    oy = CInt(orgy + std::sin(a) * length);
}

int AutoDraw(Document& doc) {
    if (doc.baseImage.handle == 0) return 0;
    if (doc.ambiguousCentre.count != 0) {
        doc.warnAmbiguousCentre();
        return 0;
    }
    const AutoParams& p = doc.autoParams();
    const int16_t offset = doc.lineParams().offset;
    const int32_t h = doc.baseImage.height;
    // A marker image that does not exist yet holds no marks.
    const RVImageHandle marker = doc.markerImage.handle;
    // The window never sets a smaller step; this keeps any caller's run finite.
    const float step = p.autoAngle >= kMinAutoAngle ? p.autoAngle : kMinAutoAngle;

    // The centre in engine coordinates (rows from the bottom).
    const int16_t cx = CInt(doc.ox);
    const int16_t cy = CInt(static_cast<double>(h) - doc.oy - 1);
    int16_t x = cx, y = cy;
    int laid = 0;
    float acc = 0;  // degrees, float32 sums as the rays are counted
    do {
        const double u = doc.nextRandom();
        const float angle =
            CSng(static_cast<double>(acc) + (u - 0.5) * static_cast<double>(p.autoAngleRnd) * 2);
        // Started beside the centre, to the left seen along the ray; a
        // negative offset (mirrored by manual strokes) is not applied here.
        if (offset > 0) GetAnglePoint(cx, cy, CSng(static_cast<double>(angle) + 90), offset, x, y);
        int32_t sx = 0, sy = 0, ex = 0, ey = 0;
        if (marker != 0 && RVSearchAngleLine(marker, x, y, angle, &sx, &sy, &ex, &ey,
                                             p.autoStartRnd, p.autoEndRnd) == 1) {
            // Back to picture rows; DrawWedge brings points beyond int16 in.
            if (doc.DrawWedge(sx, EngineRow(h, sy), ex, EngineRow(h, ey), 0) > 0) ++laid;
        }
        acc = CSng(static_cast<double>(acc) + step);
    } while (acc < 360);
    doc.repaint();
    return laid;
}

namespace {

// The picture's grey at engine point (x, y), read through a one-pixel
// surface; -1 outside the picture.
int greyAt(RVImageHandle image, int32_t x, int32_t y, int32_t height) {
    uint32_t pixel = 0;
    RVSurface surface{&pixel, 1, 1, 4};
    if (x < 0 || y < 0 || y >= height) return -1;
    RVDispImage(&surface, 0, 0, 1, 1, image, x, EngineRow(height, y));  // counted from the top
    if (pixel == 0) return -1;  // nothing copied: outside the row
    return static_cast<int>(pixel & 0xFF);
}

}  // namespace

void ClearStartEnd(Document& doc) {
    if (doc.markerImage.handle == 0) return;
    RVClearImage(doc.markerImage.handle);
    doc.noteChange();
    doc.rebuildView();
}

MarkConversion ConvStartEnd(Document& doc) {
    if (doc.baseImage.handle == 0) return {};
    const RVImageHandle marker = doc.ensureMarkerImage();
    if (marker == 0) return {};
    int32_t cx = 0, cy = 0;
    RVConvStartEnd(doc.baseImage.handle, marker, &cx, &cy);
    doc.noteChange();  // the picture lost its grey marks to the marker image
    // Centre greys stay in the picture and the engine takes the last one it
    // meets, so the picture held one exactly when the centre pixel is one.
    const int centreGrey = greyAt(doc.baseImage.handle, cx, cy, doc.baseImage.height);
    MarkConversion result;
    if (centreGrey >= 1 && centreGrey <= 189) {
        const CentreMarkJudgement judged = JudgeCentreMark(doc.baseImage.handle, cx, cy);
        result.regions = judged.regions;
        result.centre =
            judged.sound ? MarkConversion::Centre::Marked : MarkConversion::Centre::Ambiguous;
    }
    if (result.centre == MarkConversion::Centre::Ambiguous) {
        // The centre found is any one of several greys: none is taken.
        doc.ambiguousCentre = result.regions;
        doc.rebuildView();  // the picture lost its grey marks
        doc.warnAmbiguousCentre();
        return result;
    }
    doc.ambiguousCentre = {};
    cy = doc.baseImage.height - cy - 1;  // picture rows, from the top
    doc.ox = cx;
    doc.oy = cy;
    doc.DeleteAllRubber();
    doc.AddRubberAsterisk(cx, cy);
    doc.AddRubberLine(cx, cy, cx, cy);
    doc.XorRubberBand();
    doc.rebuildView();  // the picture lost its grey marks
    return result;
}

}  // namespace ruvel
