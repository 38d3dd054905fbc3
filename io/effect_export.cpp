/*
 * Draws a document's effects in two vector forms, through a QPainter or as SVG text, and builds a
 * transparent raster layer that keeps white lines. Each effect's lines are triangles whose integer
 * corners are shifted by 0.5 to pixel centres. Both vector forms first set the effect's clip,
 * either the page rectangle or the closed polygon through its clip points. Each line is then
 * filled as one path whose triangles are all made to turn the same way, so the nonzero rule fills
 * their union. Effects for which effectLines gives null are skipped.
 */
#include "io/effect_export.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "core/owned_image.h"
#include "io/effect_layers.h"

namespace ruvel::io {

void PaintEffects(QPainter& painter, const Document& doc) {
    const auto& effects = doc.effects();
    for (int32_t i = 0; i < static_cast<int32_t>(effects.size()); ++i) {
        const EffectLines* lines = doc.effectLines(i);
        if (lines == nullptr) continue;
        // save and restore keep each effect's clip and brush from reaching the next one.
        painter.save();
        // Every effect sets a clip, so each becomes a group of its own.
        if (lines->clip.empty()) {
            painter.setClipRect(QRectF(0, 0, doc.baseImage.width, doc.baseImage.height));
        } else {
            QPainterPath clip;
            clip.moveTo(lines->clip[0].x + 0.5, lines->clip[0].y + 0.5);
            for (std::size_t k = 1; k < lines->clip.size(); ++k)
                clip.lineTo(lines->clip[k].x + 0.5, lines->clip[k].y + 0.5);
            clip.closeSubpath();
            painter.setClipPath(clip);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(effects[static_cast<std::size_t>(i)].colour == EffectColour::White
                             ? Qt::white
                             : Qt::black);
        // lineEnds holds, per line, the index one past its last triangle, and triangle t's corners
        // are corners[6t..6t+5] as x, y pairs. With lineEnds {2, 5}, line one is triangles 0 and
        // 1, and line two is triangles 2 to 4.
        int32_t first = 0;
        for (const int32_t end : lines->lineEnds) {
            QPainterPath path;
            path.setFillRule(Qt::WindingFill);
            for (int32_t t = first; t < end; ++t) {
                const int32_t* c = &lines->corners[static_cast<std::size_t>(t) * 6];
                QPointF a(c[0] + 0.5, c[1] + 0.5), b(c[2] + 0.5, c[3] + 0.5),
                    d(c[4] + 0.5, c[5] + 0.5);
                // This is the cross product of b − a and d − a. Zero means the corners lie on one
                // line, so the triangle has no area and is skipped. A negative triangle gets b and
                // d swapped so all triangles wind one way; under WindingFill, overlapping
                // triangles of opposite winding would cancel and leave holes.
                const double turn =
                    (b.x() - a.x()) * (d.y() - a.y()) - (b.y() - a.y()) * (d.x() - a.x());
                if (turn == 0) continue;
                if (turn < 0) std::swap(b, d);
                path.moveTo(a);
                path.lineTo(b);
                path.lineTo(d);
                path.closeSubpath();
            }
            first = end;
            // A line whose triangles were all skipped, or that has none, draws nothing.
            if (!path.isEmpty()) painter.drawPath(path);
        }
        painter.restore();
    }
}

namespace {

QString point(double x, double y) {
    return QString::number(x + 0.5) + "," + QString::number(y + 0.5);
}

}  // namespace

QByteArray EffectsSvg(const Document& doc) {
    QString out;
    const auto& effects = doc.effects();
    for (int32_t i = 0; i < static_cast<int32_t>(effects.size()); ++i) {
        const EffectLines* lines = doc.effectLines(i);
        if (lines == nullptr) continue;
        const Effect& e = effects[static_cast<std::size_t>(i)];
        // The number is the effect's position counted from 1, so effects skipped for having no
        // lines leave gaps in the ids.
        const QString id = QString("effect-%1").arg(i + 1);
        out += "<g id=\"" + id + "\" fill=\"" +
               (e.colour == EffectColour::White ? "#ffffff" : "#000000") +
               "\" stroke=\"none\" fill-rule=\"nonzero\"";
        if (!lines->clip.empty()) out += " clip-path=\"url(#" + id + "-clip)\"";
        // The name is user text, so it is escaped before going into the markup.
        out += ">\n<title>" + QString::fromStdString(EffectDisplayName(e)).toHtmlEscaped() +
               "</title>\n";
        if (!lines->clip.empty()) {
            out += "<clipPath id=\"" + id + "-clip\"><path d=\"M";
            for (const EffectPoint& p : lines->clip) out += " " + point(p.x, p.y);
            out += " Z\"/></clipPath>\n";
        }
        int32_t first = 0;
        for (const int32_t end : lines->lineEnds) {
            // A line with no triangles (end equal to first) writes no path element.
            if (end > first) {
                out += "<path d=\"";
                for (int32_t t = first; t < end; ++t) {
                    const int32_t* c = &lines->corners[static_cast<std::size_t>(t) * 6];
                    // Every triangle turning the same way: the union under
                    // the nonzero rule.
                    const int64_t turn =
                        int64_t{c[2] - c[0]} * (c[5] - c[1]) - int64_t{c[3] - c[1]} * (c[4] - c[0]);
                    const int b = turn < 0 ? 4 : 2, d = turn < 0 ? 2 : 4;
                    out += "M" + point(c[0], c[1]) + " L" + point(c[b], c[b + 1]) + " L" +
                           point(c[d], c[d + 1]) + " Z ";
                }
                // This drops the space after the last " Z".
                out.chop(1);
                out += "\"/>\n";
            }
            first = end;
        }
        out += "</g>\n";
    }
    return out.toUtf8();
}

bool HasWhiteEffect(const Document& doc) {
    return std::any_of(doc.effects().begin(), doc.effects().end(),
                       [](const Effect& e) { return e.colour == EffectColour::White; });
}

// The page is first filled with kNoLine so that pixels no stroke or effect touches stay apart from
// black (0) and white (255). The grey bytes are copied into an indexed image whose table makes 0
// opaque black, 255 opaque white and every other index transparent. A null image means an
// allocation or copy failed.
QImage TransparentResultWithWhite(Document& doc, bool frame) {
    const int32_t w = doc.baseImage.width, h = doc.baseImage.height;
    const OwnedImage owned(RVCreateImage(w, h));
    if (!owned) return {};
    const RVImageHandle image = owned.get();
    RVFillRectangle(image, 0, 0, w - 1, h - 1, kNoLine);
    doc.DrawAllStrokes(image, h, 1);
    doc.drawEffects(image, 1);
    if (frame) RVDrawRectangle(image, 0, 0, w - 1, h - 1, 0);
    QImage layer(w, h, QImage::Format_Indexed8);
    if (!layer.isNull() &&
        RVGetImagePixels(image, layer.bits(), static_cast<int32_t>(layer.bytesPerLine())) != 0)
        layer = QImage();
    if (layer.isNull()) return layer;
    QList<QRgb> colours(256, qRgba(0, 0, 0, 0));
    colours[0] = qRgba(0, 0, 0, 255);
    colours[255] = qRgba(255, 255, 255, 255);
    layer.setColorTable(colours);
    return layer;
}

}  // namespace ruvel::io
