// Small helpers shared by the window tests: pictures made with the engine,
// and the pixels of an engine image read back through its display call.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include "ruvel/engine.h"

// Writes a grey BMP of the given size filled with `grey`, with a black
// square at the picture's top-left corner (rows counted from the top).
inline bool writePicture(const QString& path, int width, int height, int grey) {
    const RVImageHandle image = RVCreateImage(width, height);
    if (image == 0) return false;
    RVFillRectangle(image, 0, 0, width, height, grey);
    RVFillRectangle(image, 0, height - 10, 9, height - 1, 0);
    const int32_t result = RVWriteBitmap(QFile::encodeName(path).constData(), image);
    RVFreeImage(image);
    return result == 0;
}

// The image's pixels as grey values, top row first, stride wide.
inline QImage engineImagePixels(RVImageHandle image) {
    int32_t stride = 0, height = 0;
    RVGetImageSize(image, &stride, &height);
    QImage out(stride, height, QImage::Format_RGB32);
    out.fill(Qt::magenta);
    RVSurface surface{reinterpret_cast<uint32_t*>(out.bits()), stride, height,
                      static_cast<int32_t>(out.bytesPerLine())};
    RVDispImage(&surface, 0, 0, stride, height, image, 0, 0);
    return out;
}

inline int greyAt(const QImage& image, int x, int y) {
    return qBlue(image.pixel(x, y));
}

// Pixel (x, y), y counted from the top, of an 8-bit BMP file's pixel block.
inline int bmpPixel(const QByteArray& file, int stride, int height, int x, int y) {
    return static_cast<uint8_t>(file.at(1078 + (height - 1 - y) * stride + x));
}
