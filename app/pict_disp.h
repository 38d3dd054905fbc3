// The picture box: a widget whose backing image is the device context that
// the engine paints the view into and the overlay lines are XOR-drawn on.
// It keeps no copy of what is drawn: after a resize it asks its owner to run
// the paint handling again.
#pragma once

#include <QImage>
#include <QWidget>

#include "ruvel/engine.h"

class PictDisp : public QWidget {
    Q_OBJECT
public:
    explicit PictDisp(QWidget* parent = nullptr);

    // The engine's view of the backing image (valid until the next resize).
    RVSurface surface();
    // Inner size in pixels.
    int innerWidth() const { return backing_.width(); }
    int innerHeight() const { return backing_.height(); }

    // Fills the whole box with its background colour.
    void clearToBackground();
    // One-pixel white line in XOR mode, both ends inclusive; drawing the same
    // line twice restores the pixels under it.
    void xorLine(int x0, int y0, int x1, int y1);
    // Schedules the copy of the backing image to the screen.
    void present() { update(); }

    const QImage& backing() const { return backing_; }
    static QRgb backgroundColour() { return qRgb(0x80, 0x80, 0x80); }

signals:
    // Buttons: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt.
    void mouseDown(int button, int shift, float x, float y);
    void mouseMove(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);
    // The backing image was reallocated: run the paint handling.
    void needsPaint();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The second press of a double click: not a mouse down (the release
    // that follows is reported as usual).
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage backing_;
};
