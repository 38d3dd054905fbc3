// A small client of the engine's clipboard calls, driven by
// clipboard_xclip.sh against another X11 program (xclip), and on its own
// for the calls made without an application.
//
//   clipboard_peer serve WIDTH HEIGHT EXPECTED
//       copies a WIDTH x HEIGHT image to the clipboard, writes the grey bytes
//       another program should receive (top row first, WIDTH per row) to the
//       file EXPECTED, prints "ready" and keeps serving until it is ended
//       (at most 60 s).
//   clipboard_peer offer WIDTH HEIGHT
//       offers a WIDTH x HEIGHT picture (as another program would), prints
//       "ready", then "fetch" each time a client takes the picture's data
//       (a decode on its side), and keeps offering until it is ended (at
//       most 60 s).
//   clipboard_peer decode
//       takes the clipboard's picture once, as a plain Qt program would, and
//       prints its size: the yardstick for what one decode costs the owner.
//   clipboard_peer paste
//       pastes the clipboard; prints "width height stride" of the image, then
//       its rows top first, WIDTH grey values each. Exit 1 when nothing came.
//   clipboard_peer noapp
//       the three calls without a QGuiApplication (and with only a
//       QCoreApplication) fail cleanly. Exit 0 when they do.
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "image_store.h"
#include "ruvel/engine.h"

namespace {

// Grey of the pixel at (x, y) counted from the top of the served picture.
int servedGrey(int x, int y) {
    return (37 * x + 11 * y) % 256;
}

int serve(int argc, char** argv, int width, int height, const char* expectedPath) {
    QGuiApplication app(argc, argv);
    RVInit();
    const RVImageHandle image = RVCreateImage(width, height);
    if (image == 0) return 1;
    // Engine rows count upward: the row y from the top is height - 1 - y.
    rv::EngineImage* img = rv::findImage(image);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < img->stride; ++x)
            img->row(height - 1 - y)[x] = static_cast<uint8_t>(servedGrey(x, y));
    std::FILE* expected = std::fopen(expectedPath, "wb");
    if (expected == nullptr) return 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) std::fputc(servedGrey(x, y), expected);
    if (std::fclose(expected) != 0) return 1;

    const int32_t result = RVWriteClipboard(nullptr, image);
    if (result != 0) {
        std::fprintf(stderr, "RVWriteClipboard returned %d\n", result);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    const int code = app.exec();
    RVFreeImage(image);
    RVSettle();
    return code;
}

// A picture on offer that reports every take of its data.
class ReportingPicture : public QMimeData {
protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override {
        if (format == QStringLiteral("application/x-qt-image")) {
            std::printf("fetch\n");
            std::fflush(stdout);
        }
        return QMimeData::retrieveData(format, type);
    }
};

int offer(int argc, char** argv, int width, int height) {
    QGuiApplication app(argc, argv);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    auto* data = new ReportingPicture;
    data->setImageData(picture);
    QGuiApplication::clipboard()->setMimeData(data);
    std::printf("ready\n");
    std::fflush(stdout);
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}

int decodeOnce(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr) return 1;
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    std::printf("%d %d\n", picture.width(), picture.height());
    return picture.isNull() ? 1 : 0;
}

int paste(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    RVInit();
    const int32_t check = RVCheckClipboard();
    const RVImageHandle image = RVReadClipboard();
    if (check != 1 || image == 0) {
        std::fprintf(stderr, "RVCheckClipboard %d, RVReadClipboard %d\n", check, image);
        return 1;
    }
    const rv::EngineImage* img = rv::findImage(image);
    std::printf("%d %d %d\n", img->width, img->height, img->stride);
    for (int y = 0; y < img->height; ++y) {
        const uint8_t* row = img->row(img->height - 1 - y);
        for (int x = 0; x < img->width; ++x) std::printf(x == 0 ? "%d" : " %d", row[x]);
        std::printf("\n");
    }
    RVFreeImage(image);
    RVSettle();
    return 0;
}

// The three calls fail cleanly; returns the number of wrong answers.
int callsWithoutClipboard(const char* setting) {
    int wrong = 0;
    const RVImageHandle image = RVCreateImage(4, 4);
    if (RVCheckClipboard() != 0) ++wrong, std::fprintf(stderr, "%s: check\n", setting);
    if (RVReadClipboard() != 0) ++wrong, std::fprintf(stderr, "%s: read\n", setting);
    if (RVWriteClipboard(nullptr, image) != -1)
        ++wrong, std::fprintf(stderr, "%s: write\n", setting);
    RVFreeImage(image);
    return wrong;
}

int noApplication(int argc, char** argv) {
    RVInit();
    int wrong = callsWithoutClipboard("no application");
    {
        QCoreApplication core(argc, argv);
        wrong += callsWithoutClipboard("core application only");
    }
    RVSettle();
    return wrong == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "serve") == 0)
        return serve(argc, argv, std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    if (argc == 4 && std::strcmp(argv[1], "offer") == 0)
        return offer(argc, argv, std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 2 && std::strcmp(argv[1], "decode") == 0) return decodeOnce(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "paste") == 0) return paste(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "noapp") == 0) return noApplication(argc, argv);
    std::fprintf(stderr,
                 "usage: clipboard_peer serve W H EXPECTED | offer W H | decode | paste | noapp\n");
    return 2;
}
