#include "core/auto_draw.h"

#include <cmath>

#include "core/document.h"
#include "core/numeric.h"
#include "ruvel/engine.h"
#include "core/editor_commands.h"

namespace ruvel {

void GetAnglePoint(int16_t orgx, int16_t orgy, float angle, int16_t length, int16_t& ox,
                   int16_t& oy) {
    const double a = static_cast<double>(angle) / 180 * kPi;
    ox = CInt(orgx + std::cos(a) * length);
    oy = CInt(orgy + std::sin(a) * length);
}

int AutoDraw(Document& doc) {
    if (doc.baseImage.handle == 0) return 0;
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
            if (doc.DrawWedge(sx, h - sy - 1, ex, h - ey - 1, 0) > 0) ++laid;
        }
        acc = CSng(static_cast<double>(acc) + step);
    } while (acc < 360);
    doc.repaint();
    return laid;
}

void ClearStartEnd(EditorCommands& editor) {
    Document& doc = editor.document();
    if (doc.markerImage.handle == 0) return;
    RVClearImage(doc.markerImage.handle);
    editor.CmdRedraw_Click();
}

void ConvStartEnd(EditorCommands& editor) {
    Document& doc = editor.document();
    if (doc.baseImage.handle == 0) return;
    const RVImageHandle marker = doc.ensureMarkerImage();
    if (marker == 0) return;
    int32_t cx = 0, cy = 0;
    RVConvStartEnd(doc.baseImage.handle, marker, &cx, &cy);
    cy = doc.baseImage.height - cy - 1;  // picture rows, from the top
    doc.ox = cx;
    doc.oy = cy;
    doc.DeleteAllRubber();
    doc.AddRubberAsterisk(cx, cy);
    doc.AddRubberLine(cx, cy, cx, cy);
    doc.XorRubberBand();
    editor.CmdRedraw_Click();  // the picture lost its grey marks
}

}  // namespace ruvel
