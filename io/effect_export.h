// A document's effects in the vector formats: one group per effect (its own
// clip, the page or its clip outline), one filled path per line, black or
// white, drawn from the same rounded triangles the raster formats fill. Qt's
// SVG writer drops clipping, so the SVG groups are written here as text;
// PDF goes through the painter.
#pragma once

#include <QImage>

#include "core/document.h"

class QPainter;

namespace ruvel::io {

// Paints every effect that can be drawn, in list order, with the painter's
// transform mapping picture pixels (pixel (x, y) is the unit square from
// (x, y), so a corner sits at its pixel's centre).
void PaintEffects(QPainter& painter, const Document& doc);

// The effects as SVG elements to close the drawing with (above everything
// painted before): per effect a group `effect-N` with its title, its fill,
// its clip as a clipPath (when it has one) and one path per line, in
// picture coordinates (a corner at its pixel's centre).
QByteArray EffectsSvg(const Document& doc);

// True when an effect draws white lines (a transparent layer must then keep
// white as opaque white, not as no line).
bool HasWhiteEffect(const Document& doc);

// The result as a transparent layer that keeps white lines: strokes and
// effects drawn over "no line", then black opaque, white opaque, the rest
// transparent (Format_Indexed8). `frame` as for the other results.
QImage TransparentResultWithWhite(Document& doc, bool frame);

}  // namespace ruvel::io
