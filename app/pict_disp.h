// The picture box: a widget whose backing image is the device context that
// the engine paints the view into and the overlay lines are XOR-drawn on.
// It keeps no copy of what is drawn: after a resize it asks its owner to run
// the paint handling again.
//
// Magnified views: at magnification m the backing image holds the box's size
// divided by m (rounded up) and is shown with each of its pixels as an m x m
// block, so the view, the XOR overlay and every conversion stay in view
// pixels; pointer positions are handed out as the view pixel under the
// pointer's centre.
//
// Space+drag: while the owner says the pan key is held, a press starts
// moving the view (open hand, then closed hand) instead of reaching the
// pointer handlers.
#pragma once

#include <QImage>
#include <QWidget>

#include "core/preview_shapes.h"
#include "ruvel/engine.h"

class PictDisp : public QWidget {
    Q_OBJECT
public:
    explicit PictDisp(QWidget* parent = nullptr);

    // The engine's view of the backing image (valid until the next resize).
    RVSurface surface();
    // Inner size in view pixels (box pixels divided by the magnification).
    int innerWidth() const { return backing_.width(); }
    int innerHeight() const { return backing_.height(); }

    // Fills the whole box with its background colour.
    void clearToBackground();
    // Fills the box with its background colour except its top-left
    // width x height pixels (view pixels; negative counts as 0).
    void clearOutside(int width, int height);
    // One-pixel white line in XOR mode, both ends inclusive; drawing the same
    // line twice restores the pixels under it.
    void xorLine(int x0, int y0, int x1, int y1);
    // Schedules the copy of the backing image to the screen.
    void present() { update(); }

    const QImage& backing() const { return backing_; }

    // Shapes painted over the backing image on the screen, never into it
    // (so the view and the XOR lines stay exactly as they are), in view
    // pixels; shown from the next paint.
    void setPreviewShapes(ruvel::PreviewShapes shapes);
    const ruvel::PreviewShapes& previewShapes() const { return shapes_; }
    static QRgb guideColour() { return qRgb(0x00, 0x90, 0xFF); }
    static QRgb selectedColour() { return qRgb(0xFF, 0x60, 0x00); }
    // A handle's square, in screen pixels.
    static constexpr int kHandleSize = 7;

    // 1, 2 or 4. Reallocates the backing image without a repaint: the
    // caller rebuilds the view and runs the paint handling.
    void setMagnification(int m);
    int magnification() const { return magnify_; }

    void setPanKeyHeld(bool held);
    // The pan key's release turned out to be a key repeat: a drag that it
    // interrupted goes on while its button is still down.
    void resumePan();
    bool panKeyHeld() const { return panKey_; }
    bool panning() const { return panning_; }
    static QRgb backgroundColour() { return qRgb(0x80, 0x80, 0x80); }

signals:
    // Buttons: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt.
    void mouseDown(int button, int shift, float x, float y);
    void mouseMove(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);
    // The backing image was reallocated: run the paint handling.
    void needsPaint();
    // A wheel event over the box, with its position in box pixels.
    void wheelTurned(QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers modifiers,
                     QPointF position);
    // A Space-drag step: the pointer moved by (dx, dy) box pixels.
    void panned(double dx, double dy);
    // Space went down or up, or a pan began or ended.
    void panStateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The second press of a double click: not a mouse down (the release
    // that follows is reported as usual).
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void allocateBacking();
    QPointF viewPosition(const QPointF& boxPosition) const;
    void showPanCursor();

    void paintShapes(QPainter& painter) const;

    QImage backing_;
    ruvel::PreviewShapes shapes_;
    int magnify_ = 1;
    bool panKey_ = false;
    bool panning_ = false;
    bool panButtonDown_ = false;  // the left button that started a pan is still down
    QPointF panFrom_;
};
