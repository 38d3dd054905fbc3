// Clipboard transfer inside the process (offscreen platform): what counts as
// a picture, pasting with the engine's own grey conversion, and copying the
// image's width x height top row first.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "image_store.h"
#include "ruvel/engine.h"

namespace {

QClipboard& clipboard() {
    return *QGuiApplication::clipboard();
}

// Grey picture whose pixel (x, y), counted from the top, is (x + 3 y) mod 256,
// stored as colour so only the engine's conversion can bring it back.
QImage numberedPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int v = (x + 3 * y) % 256;
            picture.setPixel(x, y, qRgb(v, v, v));
        }
    return picture;
}

// Offers a picture and counts how often its data is taken (each take is a
// decode for a picture offered by another program).
class CountingPicture : public QMimeData {
public:
    explicit CountingPicture(int* takes) : takes_(takes) {}
    QStringList formats() const override { return {QStringLiteral("application/x-qt-image")}; }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override {
        if (format == QStringLiteral("application/x-qt-image")) ++*takes_;
        return QMimeData::retrieveData(format, type);
    }

private:
    int* takes_;
};

TEST(Clipboard, OfferedPictureIsAnsweredFromItsFormatsAndDecodedOnlyToPaste) {
    int takes = 0;
    auto* offer = new CountingPicture(&takes);
    offer->setImageData(numberedPicture(30, 20));
    clipboard().setMimeData(offer);
    takes = 0;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RVCheckClipboard(), 1);  // a menu opened three times
    EXPECT_EQ(takes, 0);
    const RVImageHandle image = RVReadClipboard();
    EXPECT_NE(image, 0);
    EXPECT_EQ(takes, 1);
    RVFreeImage(image);
}

TEST(Clipboard, OnlyAnOfferedPictureCounts) {
    clipboard().clear();
    EXPECT_EQ(RVCheckClipboard(), 0) << "empty";
    EXPECT_EQ(RVReadClipboard(), 0);

    clipboard().setText(QStringLiteral("text only"));
    EXPECT_EQ(RVCheckClipboard(), 0) << "text";
    EXPECT_EQ(RVReadClipboard(), 0);

    // Announces an image but holds no decodable one: offered, so the paste
    // item is enabled, and the paste itself fails cleanly.
    auto* broken = new QMimeData;
    broken->setData(QStringLiteral("application/x-qt-image"), QByteArray("not a picture"));
    clipboard().setMimeData(broken);
    ASSERT_TRUE(clipboard().mimeData()->hasImage());
    EXPECT_EQ(RVCheckClipboard(), 1) << "undecodable";
    EXPECT_EQ(RVReadClipboard(), 0);

    clipboard().setImage(numberedPicture(3, 2));
    EXPECT_EQ(RVCheckClipboard(), 1) << "picture";
}

TEST(Clipboard, PastesEveryRowBottomUp) {
    struct Case {
        int width, height, stride;
    };
    for (const Case& c : {Case{300, 500, 300}, Case{301, 20, 304}, Case{1, 1, 4}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        clipboard().setImage(numberedPicture(c.width, c.height));
        const RVImageHandle image = RVReadClipboard();
        ASSERT_NE(image, 0);
        int32_t stride = 0, height = 0;
        RVGetImageSize(image, &stride, &height);
        EXPECT_EQ(stride, c.stride);
        EXPECT_EQ(height, c.height);

        const rv::EngineImage* img = rv::findImage(image);
        EXPECT_EQ(img->width, c.width);
        EXPECT_EQ(img->header[4] | img->header[5] << 8, c.width);  // biWidth
        EXPECT_EQ(img->header[40 + 4 * 77 + 2], 77);               // grey table kept
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            const uint8_t* row = img->row(c.height - 1 - y);
            for (int x = 0; x < c.width; ++x) wrong += row[x] != (x + 3 * y) % 256;
            for (int x = c.width; x < c.stride; ++x) wrong += row[x] != 255;
        }
        EXPECT_EQ(wrong, 0);
        RVFreeImage(image);
    }
}

// Golden greys: round(0.299 R + 0.587 G + 0.114 B) after laying alpha over
// white, (c a + 255 (255 - a) + 127) / 255 per component.
TEST(Clipboard, ColoursBecomeLumaOverWhite) {
    struct Case {
        QRgb colour;
        uint8_t grey;
    };
    const Case cases[] = {
        {qRgba(255, 0, 0, 255), 76},  {qRgba(0, 255, 0, 255), 150},
        {qRgba(0, 0, 255, 255), 29},  {qRgba(0, 0, 250, 255), 29},  // 28.5 rounds up
        {qRgba(0, 12, 4, 255), 8},    {qRgba(0, 0, 0, 0), 255},     // transparent: white
        {qRgba(255, 0, 0, 0), 255},   {qRgba(0, 0, 0, 128), 127},   // half-covered black
        {qRgba(255, 0, 0, 128), 165},                               // red (255, 127, 127) -> 165.3
    };
    QImage picture(static_cast<int>(std::size(cases)), 1, QImage::Format_ARGB32);
    for (int i = 0; i < picture.width(); ++i) picture.setPixel(i, 0, cases[i].colour);
    clipboard().setImage(picture);
    const RVImageHandle image = RVReadClipboard();
    ASSERT_NE(image, 0);
    const uint8_t* row = rv::findImage(image)->row(0);
    for (int i = 0; i < picture.width(); ++i)
        EXPECT_EQ(row[i], cases[i].grey) << "colour " << std::hex << cases[i].colour;
    RVFreeImage(image);
}

TEST(Clipboard, CopiesWidthByHeightTopRowFirst) {
    // All white: a white picture of width x height, not stride x height.
    const RVImageHandle white = RVCreateImage(301, 20);
    ASSERT_EQ(RVWriteClipboard(nullptr, white), 0);
    const QImage got = clipboard().image();
    ASSERT_FALSE(got.isNull());
    EXPECT_EQ(got.width(), 301);
    EXPECT_EQ(got.height(), 20);
    int notWhite = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) notWhite += got.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(notWhite, 0);
    EXPECT_EQ(RVCheckClipboard(), 1);

    // Engine row height - 1 is the picture's top row.
    const RVImageHandle image = RVCreateImage(5, 3);
    rv::EngineImage* img = rv::findImage(image);
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 8; ++x) img->row(row)[x] = static_cast<uint8_t>(100 * row + x);
    ASSERT_EQ(RVWriteClipboard(nullptr, image), 0);
    const QImage picture = clipboard().image();
    ASSERT_EQ(picture.size(), QSize(5, 3));
    EXPECT_EQ(qGray(picture.pixel(0, 0)), 200);
    EXPECT_EQ(qGray(picture.pixel(4, 0)), 204);
    EXPECT_EQ(qGray(picture.pixel(1, 2)), 1);

    // Copy and paste give the same pixels back.
    const RVImageHandle pasted = RVReadClipboard();
    ASSERT_NE(pasted, 0);
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(rv::findImage(pasted)->row(row)[x], 100 * row + x);
    RVFreeImage(pasted);
    RVFreeImage(image);
    RVFreeImage(white);
}

TEST(Clipboard, CopyWithoutAnImageChangesNothing) {
    clipboard().setText(QStringLiteral("keep me"));
    const RVImageHandle empty = RVCreateImage(0, 4);
    const RVImageHandle freed = RVCreateImage(4, 4);
    RVFreeImage(freed);
    EXPECT_EQ(RVWriteClipboard(nullptr, 0), -3);
    EXPECT_EQ(RVWriteClipboard(nullptr, 777777), -3);
    EXPECT_EQ(RVWriteClipboard(nullptr, freed), -3);
    EXPECT_EQ(RVWriteClipboard(nullptr, empty), -3);
    EXPECT_EQ(clipboard().text(), QStringLiteral("keep me"));
    RVFreeImage(empty);
}

}  // namespace
