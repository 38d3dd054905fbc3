#include "app/knee_diagram.h"

#include <QPainter>

namespace {

constexpr double kTwipsPerPixel = 15.0;

}  // namespace

KneeDiagram::KneeDiagram(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The base of the wedge and its tip as the window lays them out; the
    // knee points start halfway along the straight edges.
    lines_.LineBase = QLineF(840, 3360, 840, 3960);
    lines_.LineL1 = QLineF(840, 3360, 1140, 3510);
    lines_.LineL2 = QLineF(1140, 3510, 1440, 3660);
    lines_.LineR1 = QLineF(840, 3960, 1140, 3810);
    lines_.LineR2 = QLineF(1140, 3810, 1440, 3660);
}

void KneeDiagram::setTipY(double y) {
    lines_.LineL2.setP2(QPointF(lines_.LineL2.x2(), y));
    lines_.LineR2.setP2(QPointF(lines_.LineR2.x2(), y));
    update();
}

void KneeDiagram::placeKnee(double p, double r) {
    const QPointF t = tip();
    const QPointF top = lines_.LineBase.p1();
    const QPointF bottom = lines_.LineBase.p2();
    const QPointF upper(top.x() + (t.x() - top.x()) * p, t.y() - (t.y() - top.y()) * r);
    const QPointF lower(bottom.x() + (t.x() - bottom.x()) * p, t.y() - (t.y() - bottom.y()) * r);
    lines_.LineL1.setP2(upper);
    lines_.LineL2.setP1(upper);
    lines_.LineR1.setP2(lower);
    lines_.LineR2.setP1(lower);
    update();
}

void KneeDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 0));  // cosmetic one-pixel pen, no antialiasing
    // Window twips to this widget's pixels.
    painter.translate(-QPointF(pos()));
    painter.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    for (const QLineF& line :
         {lines_.LineBase, lines_.LineL1, lines_.LineL2, lines_.LineR1, lines_.LineR2})
        painter.drawLine(line);
}
