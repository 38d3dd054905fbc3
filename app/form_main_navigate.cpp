// Looking closer and moving around: the magnified views, the wheel (scroll,
// Shift for sideways, Ctrl to zoom about the pointer) and Space+drag. Every
// move goes through the scroll bars, so the view and picture origins stay
// in step exactly as when the user drags a bar.
#include <QAction>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <cstdint>

#include "app/form_main.h"
#include "app/pict_disp.h"

ruvel::ViewScale FormMain::viewScale() const {
    return {document_->zoom, PictDisp_->magnification()};
}

void FormMain::magnify(int m) {
    if (!document_->hasPicture()) return;
    PictDisp_->setMagnification(m);
    zoomCommand(1);
}

void FormMain::zoomAbout(int steps, QPointF pointer) {
    ruvel::Document& doc = *document_;
    if (!doc.hasPicture()) return;
    const ruvel::ViewScale from = viewScale();
    const ruvel::ViewScale to = ruvel::StepViewScale(from, steps);
    if (to == from) return;
    // The zoom command takes the view origin from the picture origin (held
    // within int32; the scroll range limits it far below that anyway).
    const auto pictureOrigin = [&to](int32_t viewOrigin) {
        return static_cast<int32_t>(std::min<int64_t>(int64_t{viewOrigin} * to.zoom, INT32_MAX));
    };
    doc.setPictureOrigin(
        pictureOrigin(ruvel::AnchoredViewOrigin(pointer.x(), doc.viewImage.originX, from, to)),
        pictureOrigin(ruvel::AnchoredViewOrigin(pointer.y(), doc.viewImage.originY, from, to)));
    PictDisp_->setMagnification(to.magnify);
    zoomCommand(to.zoom);
}

void FormMain::wheelTurned(QPoint angle, QPoint pixel, Qt::KeyboardModifiers modifiers,
                           QPointF position) {
    if (!document_->hasPicture()) return;
    if (modifiers & Qt::ControlModifier) {
        const int turn = angle.y() != 0 ? angle.y() : angle.x();
        const int steps = wheelZoom_.add(turn / 120.0);
        if (steps != 0) zoomAbout(steps, position);
        return;
    }
    // Shift turns a vertical wheel sideways (some platforms already deliver
    // it as a horizontal turn).
    if ((modifiers & Qt::ShiftModifier) && angle.x() == 0 && pixel.x() == 0) {
        angle = QPoint(angle.y(), 0);
        pixel = QPoint(pixel.y(), 0);
    }
    // Turning the wheel away from the user shows what lies above.
    const double m = PictDisp_->magnification();
    scrollViewBy(-ruvel::WheelScrollPixels(angle.x(), pixel.x()) / m,
                 -ruvel::WheelScrollPixels(angle.y(), pixel.y()) / m, wheelX_, wheelY_);
}

// Space+drag: the picture follows the hand.
void FormMain::panned(double dx, double dy) {
    if (!document_->hasPicture()) return;
    const double m = PictDisp_->magnification();
    scrollViewBy(-dx / m, -dy / m, panX_, panY_);
}

void FormMain::scrollViewBy(double viewDx, double viewDy, ruvel::StepAccumulator& pendingX,
                            ruvel::StepAccumulator& pendingY) {
    const int dx = viewDx != 0 ? pendingX.add(viewDx) : 0;
    const int dy = viewDy != 0 ? pendingY.add(viewDy) : 0;
    const int oldX = HScrlDisp->value(), oldY = VscrlDisp->value();
    // The bars move together; their change handling follows once, below.
    adjusting_ = true;
    if (dx != 0 && HScrlDisp->isEnabled()) HScrlDisp->setValue(oldX + dx);
    if (dy != 0 && VscrlDisp->isEnabled()) VscrlDisp->setValue(oldY + dy);
    adjusting_ = false;
    ruvel::Document& doc = *document_;
    const bool movedX = HScrlDisp->value() != oldX, movedY = VscrlDisp->value() != oldY;
    if (movedX) {
        doc.setViewOriginX(HScrlDisp->value());
    }
    if (movedY) {
        doc.setViewOriginY(VscrlDisp->value());
    }
    if (movedX || movedY) repaintScrolled();
}

namespace {
// A release and a press this close together are one key held down: no hand
// lifts and presses a key again within it.
constexpr quint64 kRepeatGapMs = 10;
}  // namespace

void FormMain::keyPressEvent(QKeyEvent* event) {
    const bool afterRelease = panKeyJustReleased_;
    panKeyJustReleased_ = false;
    if (event->key() == Qt::Key_Space) {
        const bool repeat =
            event->isAutoRepeat() || (afterRelease && event->timestamp() >= panKeyReleasedAt_ &&
                                      event->timestamp() - panKeyReleasedAt_ <= kRepeatGapMs);
        if (!repeat) {
            panX_.reset();
            panY_.reset();
        }
        PictDisp_->setPanKeyHeld(true);
        if (repeat) PictDisp_->resumePan();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && effectTool_ && effectTool_->cancel()) {
        UpdateStatusText();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && effectTool_ &&
        effectTool_->finishPolygon()) {
        UpdateStatusText();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void FormMain::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        if (!event->isAutoRepeat()) {
            PictDisp_->setPanKeyHeld(false);
            panKeyJustReleased_ = true;
            panKeyReleasedAt_ = event->timestamp();
        }
        event->accept();
        return;
    }
    panKeyJustReleased_ = false;
    QMainWindow::keyReleaseEvent(event);
}
