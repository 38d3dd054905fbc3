/*
 * Implements the picture box. The backing image is kept in view pixels (the box size divided by
 * the magnification, rounded up), and the engine and the XOR overlay draw into it. paintEvent
 * copies the exposed part to the screen, repeating each pixel as a block, and then draws the
 * preview shapes on top. Pointer events either drive a Space-drag pan, tracked by panKey_,
 * panning_ and panButtonDown_, or are converted to view pixels and sent on as mouse signals with
 * button and modifier bit codes. A resize that changes the backing size emits needsPaint, because
 * the old content is gone.
 */
#include "app/pict_disp.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Combines the buttons into one bit code, so left plus middle gives 5. Any other button (back,
// forward) adds nothing, so pressing one alone reports 0.
int buttonCode(Qt::MouseButtons buttons) {
    int code = 0;
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    if (buttons & Qt::MiddleButton) code |= 4;
    return code;
}

// Uses the same scheme for modifiers. Meta is not reported, so Meta+Shift gives 1 and Shift+Ctrl
// gives 3.
int shiftCode(Qt::KeyboardModifiers modifiers) {
    int code = 0;
    if (modifiers & Qt::ShiftModifier) code |= 1;
    if (modifiers & Qt::ControlModifier) code |= 2;
    if (modifiers & Qt::AltModifier) code |= 4;
    return code;
}

}  // namespace

PictDisp::PictDisp(QWidget* parent) : QWidget(parent) {
    // paintEvent draws over every exposed pixel, so Qt need not erase the widget before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With tracking on, moves arrive with no button held too, so the handlers also see hover
    // motion.
    setMouseTracking(true);
    // Keys are not handled here; taking the focus keeps Space away from
    // other controls so it reaches the window as the pan key.
    setFocusPolicy(Qt::StrongFocus);
    // This 1x1 placeholder stands until allocateBacking sizes the image to the box, so surface()
    // never hands out a null image.
    backing_ = QImage(1, 1, QImage::Format_RGB32);
    backing_.fill(backgroundColour());
}

// The stride comes from the image rather than from width times four. The pointer goes stale as
// soon as allocateBacking replaces backing_, on a resize or a magnification change.
RVSurface PictDisp::surface() {
    return RVSurface{reinterpret_cast<uint32_t*>(backing_.bits()), backing_.width(),
                     backing_.height(), static_cast<int32_t>(backing_.bytesPerLine())};
}

void PictDisp::clearToBackground() {
    backing_.fill(backgroundColour());
    update();
}

// Two strips are filled: the right one at full height from x = w, and the bottom one only w wide,
// so the corner is not painted twice. For example, a 100x80 backing with 60x50 kept fills
// (60,0,40,80) and (0,50,60,30). Because of the clamps, negative sizes clear everything and
// oversized ones change nothing.
void PictDisp::clearOutside(int width, int height) {
    const int w = std::clamp(width, 0, backing_.width());
    const int h = std::clamp(height, 0, backing_.height());
    // With nothing outside the kept area, the painter and the repaint are skipped.
    if (w == backing_.width() && h == backing_.height()) return;
    QPainter painter(&backing_);
    const QColor background(backgroundColour());
    painter.fillRect(QRect(w, 0, backing_.width() - w, backing_.height()), background);
    painter.fillRect(QRect(0, h, w, backing_.height() - h), background);
    update();
}

void PictDisp::xorLine(int x0, int y0, int x1, int y1) {
    QPainter painter(&backing_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // XOR with white inverts every channel of each pixel it touches, which is why a second
    // identical call restores the pixels.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 0));  // cosmetic one-pixel pen
    // A zero-length line is drawn explicitly as its single pixel.
    if (x0 == x1 && y0 == y1)
        painter.drawPoint(x0, y0);
    else
        painter.drawLine(x0, y0, x1, y1);
    update();
}

void PictDisp::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // At magnification 1, box and backing pixels coincide, so the exposed rectangle is copied one
    // to one.
    if (magnify_ == 1) {
        painter.drawImage(event->rect(), backing_, event->rect());
        paintShapes(painter);
        return;
    }
    // Only the backing pixels under the exposed area, each as a block;
    // without smoothing the scaling repeats pixels exactly.
    const QRect r = event->rect();
    const int m = magnify_;
    // For example, at m = 2 an exposed rectangle (5,3)-(10,9) gives source (2,1)-(5,4) and target
    // (4,2,8,8). That covers box x 4..11, a little more than is exposed; Qt clips painting to the
    // paint region.
    const QRect source =
        QRect(QPoint(r.left() / m, r.top() / m), QPoint(r.right() / m, r.bottom() / m))
            .intersected(backing_.rect());
    const QRect target(source.x() * m, source.y() * m, source.width() * m, source.height() * m);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, backing_, source);
    paintShapes(painter);
}

// The comparison skips the repaint when the same list arrives again, as it may on every pointer
// move.
void PictDisp::setPreviewShapes(ruvel::PreviewShapes shapes) {
    if (shapes == shapes_) return;
    shapes_ = std::move(shapes);
    update();
}

// A view pixel's centre lies at (x + 0.5) * m on the screen.
void PictDisp::paintShapes(QPainter& painter) const {
    if (shapes_.empty()) return;
    const double m = magnify_;
    const auto onScreen = [m](const ruvel::PointD& p) {
        return QPointF((p.x + 0.5) * m, (p.y + 0.5) * m);
    };
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const ruvel::PreviewShape& s : shapes_) {
        // Empty shapes are skipped; this also guards the points[0] read below.
        if (s.points.empty()) continue;
        const QColor colour(s.selected ? selectedColour() : guideColour());
        // A handle is a square of kHandleSize screen pixels at every magnification, always
        // outlined in the guide colour and filled with the selected colour or white.
        if (s.kind == ruvel::PreviewShape::Kind::Handle) {
            const QPointF c = onScreen(s.points[0]);
            // For example, a centre at (10.5, 10.5) with size 7 gives the square from (7, 7), 7 by
            // 7.
            const QRectF square(c.x() - kHandleSize / 2.0, c.y() - kHandleSize / 2.0, kHandleSize,
                                kHandleSize);
            painter.setPen(QPen(QColor(guideColour()), 1));
            painter.setBrush(s.selected ? colour : QColor(Qt::white));
            painter.drawRect(square);
            continue;
        }
        QPolygonF line;
        for (const ruvel::PointD& p : s.points) line << onScreen(p);
        painter.setPen(QPen(colour, s.selected ? 2 : 1));
        painter.setBrush(Qt::NoBrush);
        // An outline closes back to its first point; every other kind stays an open polyline.
        if (s.kind == ruvel::PreviewShape::Kind::Outline)
            painter.drawPolygon(line);
        else
            painter.drawPolyline(line);
    }
}

void PictDisp::allocateBacking() {
    const int m = magnify_;
    // The size is rounded up: a 401x300 box at m = 4 gives 101x75. It is at least 1x1, so an empty
    // box still has an image. When the size is unchanged, the content is kept.
    const QSize size = QSize((width() + m - 1) / m, (height() + m - 1) / m).expandedTo(QSize(1, 1));
    if (size == backing_.size()) return;
    backing_ = QImage(size, QImage::Format_RGB32);
    backing_.fill(backgroundColour());
}

void PictDisp::resizeEvent(QResizeEvent*) {
    const QSize before = backing_.size();
    // Only a reallocation loses the picture, so needsPaint is emitted only then. At m > 1, a
    // resize within the same view-pixel size keeps what is drawn.
    allocateBacking();
    if (backing_.size() != before) emit needsPaint();
}

void PictDisp::setMagnification(int m) {
    // Values below 1 are ignored. update() shows the new background-filled backing until the
    // caller repaints.
    if (m < 1 || m == magnify_) return;
    magnify_ = m;
    allocateBacking();
    update();
}

// The view pixel under the pointer's centre at a magnification; at 1 the
// position as it is (the pointer handlers round it).
QPointF PictDisp::viewPosition(const QPointF& p) const {
    if (magnify_ == 1) return p;
    // For example, at m = 4 a pointer x of 9.7 becomes floor(2.425) = 2.
    return QPointF(std::floor(p.x() / magnify_), std::floor(p.y() / magnify_));
}

void PictDisp::setPanKeyHeld(bool held) {
    if (held == panKey_) return;
    panKey_ = held;
    // Releasing the key ends a pan at once but leaves panButtonDown_ set, so resumePan can pick
    // the drag up again if the release was a key repeat.
    if (!held) panning_ = false;
    showPanCursor();
    emit panStateChanged();
}

void PictDisp::resumePan() {
    // A pan resumes only while the key is held, the left button that started it is still down, and
    // no pan is already running.
    if (!panKey_ || !panButtonDown_ || panning_) return;
    panning_ = true;
    showPanCursor();
    emit panStateChanged();
}

// Over the box the hand replaces the window's pointer; without the pan key
// the window's pointer shows again.
void PictDisp::showPanCursor() {
    // The closed hand shows while dragging and the open hand while the key is merely held.
    // Otherwise the cursor is unset, so the parent's cursor shows.
    if (panning_)
        setCursor(Qt::ClosedHandCursor);
    else if (panKey_)
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
}

void PictDisp::mousePressEvent(QMouseEvent* event) {
    // While the key is held, every press is swallowed. Only the left button starts a pan; right
    // and middle presses do nothing at all.
    if (panKey_) {
        if (event->button() == Qt::LeftButton) {
            panning_ = true;
            panButtonDown_ = true;
            panFrom_ = event->position();
            showPanCursor();
            emit panStateChanged();
        }
        return;
    }
    // event->button() is the one button that changed, not every button held.
    const int button = buttonCode(event->button());
    const QPointF p = viewPosition(event->position());
    emit mouseDown(button, shiftCode(event->modifiers()), float(p.x()), float(p.y()));
}

void PictDisp::mouseMoveEvent(QMouseEvent* event) {
    if (panning_) {
        // Deltas are in box pixels, not view pixels. panFrom_ moves with each step, so the deltas
        // add up to the whole drag.
        const QPointF delta = event->position() - panFrom_;
        panFrom_ = event->position();
        emit panned(delta.x(), delta.y());
        return;
    }
    if (panKey_) return;  // the hand hovers; the overlay stays where it was
    const QPointF p = viewPosition(event->position());
    // Unlike press and release, a move reports every button currently held.
    emit mouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), float(p.x()),
                   float(p.y()));
}

void PictDisp::mouseReleaseEvent(QMouseEvent* event) {
    // This flag is cleared before the pan check, so any left release marks the button as up and
    // resumePan cannot restart afterwards.
    if (event->button() == Qt::LeftButton) panButtonDown_ = false;
    if (panning_) {
        // A release during a pan never reaches the handlers; only the left button's release ends
        // the pan.
        if (event->button() == Qt::LeftButton) {
            panning_ = false;
            showPanCursor();
            emit panStateChanged();
        }
        return;
    }
    const QPointF p = viewPosition(event->position());
    emit mouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), float(p.x()),
                 float(p.y()));
}

void PictDisp::mouseDoubleClickEvent(QMouseEvent* event) {
    // An artist double-clicking by habit gets one stroke, not two.
    event->accept();
}

void PictDisp::wheelEvent(QWheelEvent* event) {
    emit wheelTurned(event->angleDelta(), event->pixelDelta(), event->modifiers(),
                     event->position());
    // Accepting stops the event from propagating to the parent widget.
    event->accept();
}
