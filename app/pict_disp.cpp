#include "app/pict_disp.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

int buttonCode(Qt::MouseButtons buttons) {
    int code = 0;
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    if (buttons & Qt::MiddleButton) code |= 4;
    return code;
}

int shiftCode(Qt::KeyboardModifiers modifiers) {
    int code = 0;
    if (modifiers & Qt::ShiftModifier) code |= 1;
    if (modifiers & Qt::ControlModifier) code |= 2;
    if (modifiers & Qt::AltModifier) code |= 4;
    return code;
}

}  // namespace

PictDisp::PictDisp(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    backing_ = QImage(1, 1, QImage::Format_RGB32);
    backing_.fill(backgroundColour());
}

RVSurface PictDisp::surface() {
    return RVSurface{reinterpret_cast<uint32_t*>(backing_.bits()), backing_.width(),
                     backing_.height(), static_cast<int32_t>(backing_.bytesPerLine())};
}

void PictDisp::clearToBackground() {
    backing_.fill(backgroundColour());
    update();
}

void PictDisp::xorLine(int x0, int y0, int x1, int y1) {
    QPainter painter(&backing_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 0));  // cosmetic one-pixel pen
    if (x0 == x1 && y0 == y1)
        painter.drawPoint(x0, y0);
    else
        painter.drawLine(x0, y0, x1, y1);
    update();
}

void PictDisp::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), backing_, event->rect());
}

void PictDisp::resizeEvent(QResizeEvent*) {
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (size == backing_.size()) return;
    backing_ = QImage(size, QImage::Format_RGB32);
    backing_.fill(backgroundColour());
    emit needsPaint();
}

void PictDisp::mousePressEvent(QMouseEvent* event) {
    const int button = buttonCode(event->button());
    const QPointF p = event->position();
    emit mouseDown(button, shiftCode(event->modifiers()), float(p.x()), float(p.y()));
}

void PictDisp::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    emit mouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), float(p.x()),
                   float(p.y()));
}

void PictDisp::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    emit mouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), float(p.x()),
                 float(p.y()));
}

void PictDisp::mouseDoubleClickEvent(QMouseEvent* event) {
    // An artist double-clicking by habit gets one stroke, not two.
    event->accept();
}
