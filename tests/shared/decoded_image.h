// A file's bytes decoded by Qt's image readers, for the tests that check
// what a writer wrote as another program would read it.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace ruvel::testing {

// A null image when the bytes are no picture Qt can read.
inline QImage decodedImage(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).read();
}

}  // namespace ruvel::testing
