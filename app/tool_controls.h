// Building blocks shared by the tool windows: geometry in twips and the
// horizontal sliders with tick marks.
#pragma once

#include <QRect>
#include <QSlider>

// Geometry is given in twips (1/1440 inch); 15 twips make one pixel.
inline constexpr int kTwipsPerPixel = 15;

inline QRect twips(int left, int top, int width, int height) {
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                 height / kTwipsPerPixel);
}

// A horizontal slider with tick marks below it, at its initial value.
inline QSlider* newSlider(QWidget* parent, QRect geometry, int minimum, int maximum, int smallStep,
                          int largeStep, int tickEvery, int value) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setGeometry(geometry);
    slider->setRange(minimum, maximum);
    slider->setSingleStep(smallStep);
    slider->setPageStep(largeStep);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(tickEvery);
    slider->setValue(value);
    return slider;
}
