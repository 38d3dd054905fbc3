// The line parameter window's miniature of one stroke with its knee: the
// wide end on the left, the apex (tip) on the right, drawn as five one-pixel
// lines. Coordinates are the window's client coordinates in twips (15 per
// pixel); the widget draws whatever part of them falls on its own area.
#pragma once

#include <QLineF>
#include <QWidget>

class KneeDiagram : public QWidget {
    Q_OBJECT
public:
    struct Lines {
        QLineF LineBase;  // the wide end, top end first
        QLineF LineL1;    // top of the base -> upper knee point
        QLineF LineL2;    // upper knee point -> tip
        QLineF LineR1;    // bottom of the base -> lower knee point
        QLineF LineR2;    // lower knee point -> tip
    };

    explicit KneeDiagram(QWidget* parent = nullptr);

    const Lines& lines() const { return lines_; }
    QPointF tip() const { return lines_.LineL2.p2(); }

    // Moves the tip (the second end of LineL2 and LineR2) to height y, twips.
    void setTipY(double y);
    // Places the knee points: p runs along the axis from the wide end (0) to
    // the tip (1); r is the points' distance from the axis (the tip's height)
    // as a share of the base's half-height: 1 levels them with the base's
    // ends, 0 puts them on the axis. p = r = 0.5 gives straight edges, a
    // plain wedge.
    void placeKnee(double p, double r);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Lines lines_;
};
