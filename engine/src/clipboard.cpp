// Clipboard transfer through the process's QGuiApplication. The clipboard is
// only touched from the application's thread; without an application (or
// from another thread) every call fails cleanly.
//
// Pasting turns any picture into grey levels with the engine's own luma
// (ruvel/support/grey.h) after laying its alpha over white; copying offers the image's
// `width` x `height` pixels (not its stride) as a grey picture, top row first.
// Qt serves it to other programs (PNG, BMP, ...) from its event loop, so
// nothing here waits for another program.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QThread>
#include <cstring>

#include "image_store.h"
#include "ruvel/support/grey.h"

namespace rv {
namespace {

using ruvel::support::lumaGrey;
using ruvel::support::overWhite;

QClipboard* usableClipboard() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr || QThread::currentThread() != app->thread()) return nullptr;
    return QGuiApplication::clipboard();
}

// The clipboard's picture, or a null image. Both checks are needed: the mime
// data is null on an empty clipboard, and an advertised image can still fail
// to decode.
QImage clipboardImage(QClipboard& clipboard) {
    const QMimeData* data = clipboard.mimeData(QClipboard::Clipboard);
    if (data == nullptr || !data->hasImage()) return {};
    return qvariant_cast<QImage>(data->imageData());
}

// Grey image of `picture`: rows bottom-up, columns from the picture's width
// to the stride white.
RVImageHandle greyImageOf(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);  // not premultiplied
    if (argb.isNull()) return 0;
    auto image = allocImage(argb.width(), argb.height());
    if (!image) return 0;
    const int32_t width = argb.width();
    const int32_t height = argb.height();
    for (int32_t y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uint8_t* dst = image->row(height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            const QRgb c = src[x];
            const uint32_t a = static_cast<uint32_t>(qAlpha(c));
            const uint32_t r = static_cast<uint32_t>(qRed(c));
            const uint32_t g = static_cast<uint32_t>(qGreen(c));
            const uint32_t b = static_cast<uint32_t>(qBlue(c));
            dst[x] = a == 255 ? lumaGrey(r, g, b)
                              : lumaGrey(overWhite(r, a), overWhite(g, a), overWhite(b, a));
        }
        std::memset(dst + width, 255, static_cast<std::size_t>(image->stride - width));
    }
    return registerImage(std::move(image));
}

}  // namespace
}  // namespace rv

extern "C" {

// Answers from the formats on offer and never decodes: a large picture
// offered by another program would otherwise be fetched and decoded each
// time the Edit menu opens. A picture that is offered but cannot be decoded
// is found out by RVReadClipboard.
int32_t RVCheckClipboard(void) {
    try {
        QClipboard* clipboard = rv::usableClipboard();
        if (clipboard == nullptr) return 0;
        const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
        return data != nullptr && data->hasImage() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

RVImageHandle RVReadClipboard(void) {
    try {
        QClipboard* clipboard = rv::usableClipboard();
        if (clipboard == nullptr) return 0;
        const QImage picture = rv::clipboardImage(*clipboard);
        if (picture.isNull()) return 0;
        return rv::greyImageOf(picture);
    } catch (...) {
        return 0;
    }
}

// The surface is not needed: Qt makes the picture independent of any window.
// -2 (clipboard not emptied) does not occur: Qt replaces the contents at once.
int32_t RVWriteClipboard(const RVSurface* /*surface*/, RVImageHandle image) {
    try {
        const rv::EngineImage* img = rv::findImage(image);
        if (img == nullptr || !img->pixels || img->width <= 0 || img->height <= 0) return -3;
        QImage picture(img->width, img->height, QImage::Format_Grayscale8);
        if (picture.isNull()) return -3;
        for (int32_t y = 0; y < img->height; ++y)
            std::memcpy(picture.scanLine(y), img->row(img->height - 1 - y),
                        static_cast<std::size_t>(img->width));

        QClipboard* clipboard = rv::usableClipboard();
        if (clipboard == nullptr) return -1;
        clipboard->setImage(picture, QClipboard::Clipboard);
        return 0;
    } catch (...) {
        return -3;
    }
}

}  // extern "C"
