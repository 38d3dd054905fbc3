// Opening pictures: every format gives the grey pixels ImageMagick gives by
// the same rule; sizes are refused from the header; resolutions are read.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>

#include "child_memory.h"
#include "client_tools.h"
#include "io/picture_import.h"

namespace {

// A refusal carries its reason: a code of ours, or the image library's words.
bool saysWhy(const ruvel::io::FileProblem& p) {
    return p.error != ruvel::io::FileError::LibraryReason || !p.args.value(0).isEmpty();
}

using ruvel::io::ImportedPicture;
using ruvel::io::importPicture;

constexpr int32_t kEditorLimit = 32767;

// A colour picture with every kind of pixel the rule meets: saturated and
// mixed colours, greys, and alpha from opaque to fully transparent.
QImage colourfulPicture() {
    QImage image(61, 40, QImage::Format_RGBA64);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const quint16 r = static_cast<quint16>(x * 65535 / 60);
            const quint16 g = static_cast<quint16>((y * 1663 + x * 977) % 65536);
            const quint16 b = static_cast<quint16>(65535 - r / 2);
            const quint16 a = y < 20 ? 65535 : static_cast<quint16>((39 - y) * 65535 / 19);
            image.setPixelColor(x, y, QColor::fromRgba64(r, g, b, a));
        }
    image.setPixelColor(0, 0, QColor(255, 0, 0));  // pure red: 76 by this rule
    return image;
}

struct Variant {
    const char* name;
    QStringList convertArgs;  // from the 16-bit PNG source to this file
    int tolerance;            // largest difference allowed to ImageMagick's grey
};

TEST(PictureImport, EachFormatGreysAsImageMagickDoes) {
    REQUIRE_TOOLS("convert");
    QTemporaryDir dir;
    const QString source = dir.filePath("source16.png");
    ASSERT_TRUE(colourfulPicture().save(source));

    // Colour pixels may differ by 1 where ImageMagick's weights (0.298839,
    // 0.586811, 0.114350) and the program's (0.299, 0.587, 0.114) fall on
    // two sides of a half; grey pixels may not. BMP palettes read by their
    // blue bytes, so the palette BMPs are made grey.
    const QStringList grey8{"-alpha", "off", "-colorspace", "Gray", "-depth", "8"};
    const Variant variants[] = {
        {"rgba16.png", {}, 1},
        {"rgba8.png", {"-depth", "8"}, 1},
        {"grey16.png", {"-alpha", "off", "-colorspace", "Gray", "-depth", "16"}, 1},
        {"grey8.png", grey8, 0},
        {"grey-alpha8.png", {"-colorspace", "Gray", "-depth", "8"}, 1},
        {"photo.jpg", {"-quality", "90"}, 1},
        {"rgba8.tif", {"-depth", "8", "-compress", "lzw"}, 1},
        {"rgb16.tif", {"-alpha", "off", "-depth", "16"}, 1},
        {"grey16.tif", {"-alpha", "off", "-colorspace", "Gray", "-depth", "16"}, 1},
        {"grey8.tif", grey8, 0},
        {"lossless.webp", {"-define", "webp:lossless=true"}, 1},
        {"palette.gif", {"-colors", "64"}, 1},
        {"rgb24.bmp", {"-alpha", "off", "-depth", "8", "BMP3:"}, 1},
        {"grey8.bmp", grey8 + QStringList{"-type", "Palette", "-compress", "None", "BMP3:"}, 0},
        {"grey-rle8.bmp", grey8 + QStringList{"-type", "Palette", "-compress", "RLE", "BMP3:"}, 0},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const QString file = dir.filePath(v.name);
        QStringList args{source};
        QStringList options = v.convertArgs;
        QString target = file;
        if (!options.isEmpty() && options.last().endsWith(':')) target = options.takeLast() + file;
        runTool("convert", args + options + QStringList{target});

        const ImportedPicture got = importPicture(file, kEditorLimit);
        ASSERT_NE(got.image, 0) << static_cast<int>(got.problem.error);
        EXPECT_EQ(got.width, 61);
        EXPECT_EQ(got.height, 40);
        const QByteArray ours = engineGrey(got.image, 61);
        const QByteArray theirs = magickGrey(file);
        ASSERT_EQ(ours.size(), theirs.size());
        int worst = 0, differing = 0;
        for (qsizetype i = 0; i < ours.size(); ++i) {
            const int d = std::abs(uint8_t(ours[i]) - uint8_t(theirs[i]));
            worst = std::max(worst, d);
            differing += d != 0;
        }
        EXPECT_LE(worst, v.tolerance) << differing << " pixels differ";
        RVFreeImage(got.image);
    }
}

// 16-bit channels become 8 bits by rounding once, at the end, never by
// truncating: 25829 / 257 = 100.5 gives 101, and 129 gives 1.
TEST(PictureImport, SixteenBitChannelsRoundOnce) {
    QTemporaryDir dir;
    struct Case {
        quint16 r, g, b, a;
        int grey;
    };
    const Case cases[] = {
        {128, 128, 128, 65535, 0},
        {129, 129, 129, 65535, 1},
        {25829, 25829, 25829, 65535, 101},
        {65535, 0, 0, 65535, 76},
        {0, 0, 0, 32768, 127},
        {0, 0, 0, 0, 255},
        {65535, 65535, 65535, 65535, 255},
        {0, 65535, 0, 65535, 150},
    };
    QImage colour(std::size(cases), 1, QImage::Format_RGBA64);
    QImage grey(std::size(cases), 1, QImage::Format_Grayscale16);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        colour.setPixelColor(i, 0, QColor::fromRgba64(c.r, c.g, c.b, c.a));
        reinterpret_cast<quint16*>(grey.scanLine(0))[i] = c.r;
    }
    for (const auto& [name, picture] :
         {std::pair{"colour.png", colour}, std::pair{"grey.png", grey}}) {
        SCOPED_TRACE(name);
        const QString file = dir.filePath(name);
        ASSERT_TRUE(picture.save(file));
        const ImportedPicture got = importPicture(file, kEditorLimit);
        ASSERT_NE(got.image, 0);
        const QByteArray pixels = engineGrey(got.image, int(std::size(cases)));
        for (int i = 0; i < int(std::size(cases)); ++i) {
            const bool greyCase =
                cases[i].r == cases[i].g && cases[i].g == cases[i].b && cases[i].a == 65535;
            if (picture.format() == QImage::Format_Grayscale16 && !greyCase) continue;
            EXPECT_EQ(uint8_t(pixels[i]), cases[i].grey) << "case " << i;
        }
        RVFreeImage(got.image);
    }
}

// The size comes from the header: a file cut right after it is refused as
// too large, which it could not be if its pixels had been decoded.
TEST(PictureImport, TooLargeIsRefusedFromTheHeaderAlone) {
    QTemporaryDir dir;
    const QString png = dir.filePath("wide.png");
    ASSERT_TRUE(QImage(32765, 1, QImage::Format_Grayscale8).save(png));
    const QString tif = dir.filePath("tall.tif");
    ASSERT_TRUE(QImage(8, 32760, QImage::Format_Grayscale8).save(tif));
    const QString bmp = dir.filePath("wide.bmp");
    const RVImageHandle wide = RVCreateImage(32766, 2);
    ASSERT_EQ(RVWriteBitmap(QFile::encodeName(bmp).constData(), wide), 0);
    RVFreeImage(wide);

    // The PNG up to its first pixel chunk's name, the BMP up to its pixels.
    QFile pngFile(png);
    ASSERT_TRUE(pngFile.open(QIODevice::ReadOnly));
    const qint64 pixelChunk = pngFile.readAll().indexOf("IDAT");
    ASSERT_GT(pixelChunk, 0);
    pngFile.close();

    struct Case {
        QString file;
        qint64 keepBytes;  // 0: the whole file
        int32_t width, height;
    };
    const Case cases[] = {
        {png, pixelChunk + 4, 32765, 1}, {tif, 0, 8, 32760}, {bmp, 1078, 32766, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        if (c.keepBytes > 0) {
            ASSERT_TRUE(QFile::resize(c.file, c.keepBytes));
        }
        const ImportedPicture got = importPicture(c.file, kEditorLimit);
        EXPECT_EQ(got.image, 0);
        EXPECT_EQ(got.failure, ImportedPicture::Failure::TooLarge);
        EXPECT_EQ(got.width, c.width);
        EXPECT_EQ(got.height, c.height);
    }
    // Just inside the limit opens: stride 32764 + height 3.
    const QString fits = dir.filePath("fits.png");
    ASSERT_TRUE(QImage(32761, 3, QImage::Format_Grayscale8).save(fits));
    const ImportedPicture got = importPicture(fits, kEditorLimit);
    EXPECT_NE(got.image, 0);
    RVFreeImage(got.image);
}

// Run-length BMPs as ImageMagick writes them read exactly as the same
// pictures stored uncompressed, colour palettes included. ImageMagick codes
// every palette as RLE8, 16 colours too; RLE4 is covered by the engine's
// corpus.
TEST(PictureImport, RunLengthBmpsReadAsTheUncompressedOnes) {
    REQUIRE_TOOLS("convert");
    QTemporaryDir dir;
    const QString source = dir.filePath("source.png");
    ASSERT_TRUE(colourfulPicture().save(source));
    for (const char* colours : {"200", "16"}) {
        SCOPED_TRACE(colours);
        const QString plain = dir.filePath("plain.bmp");
        const QString rle = dir.filePath("rle.bmp");
        const QStringList common{source, "-alpha", "off", "-colors", colours, "-type", "Palette"};
        runTool("convert", common + QStringList{"-compress", "None", "BMP3:" + plain});
        runTool("convert", common + QStringList{"-compress", "RLE", "BMP3:" + rle});
        QFile f(rle);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(34);
        ASSERT_EQ(head.size(), 34);
        ASSERT_NE(head[30], 0);  // biCompression: really run-length coded

        const ImportedPicture a = importPicture(plain, kEditorLimit);
        const ImportedPicture b = importPicture(rle, kEditorLimit);
        ASSERT_NE(a.image, 0);
        ASSERT_NE(b.image, 0);
        EXPECT_EQ(engineGrey(a.image, 61), engineGrey(b.image, 61));
        RVFreeImage(a.image);
        RVFreeImage(b.image);
    }
}

// How often the file is opened by an import, counted by the kernel.
int opensDuring(const QString& file, const std::function<void()>& work) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, QFile::encodeName(file).constData(), IN_OPEN) < 0)
        return -1;
    work();
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* p = buffer; p < buffer + got;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            if (e->mask & IN_OPEN) ++opens;
            p += sizeof(inotify_event) + e->len;
        }
    ::close(watch);
    return opens;
}

// A BMP is opened once however its import ends: read, refused from its
// headers as too large, or refused by the engine as damaged.
TEST(PictureImport, ABmpIsOpenedOnce) {
    QTemporaryDir dir;
    const QString good = dir.filePath("good.bmp");
    const RVImageHandle page = RVCreateImage(40, 30);
    ASSERT_EQ(RVWriteBitmap(QFile::encodeName(good).constData(), page), 0);
    RVFreeImage(page);
    const QString wide = dir.filePath("wide.bmp");
    const RVImageHandle wideImage = RVCreateImage(32766, 2);
    ASSERT_EQ(RVWriteBitmap(QFile::encodeName(wide).constData(), wideImage), 0);
    RVFreeImage(wideImage);
    const QString cut = dir.filePath("cut.bmp");
    ASSERT_TRUE(QFile::copy(good, cut));
    ASSERT_TRUE(QFile::resize(cut, 60));  // headers, but no palette or pixels

    struct Case {
        QString file;
        bool opens;
        ImportedPicture::Failure failure;
    };
    const Case cases[] = {{good, true, ImportedPicture::Failure::None},
                          {wide, false, ImportedPicture::Failure::TooLarge},
                          {cut, false, ImportedPicture::Failure::Unreadable}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ImportedPicture got;
        EXPECT_EQ(opensDuring(c.file, [&] { got = importPicture(c.file, kEditorLimit); }), 1);
        EXPECT_EQ(got.image != 0, c.opens);
        EXPECT_EQ(got.failure, c.failure);
        RVFreeImage(got.image);
    }
}

TEST(PictureImport, UnreadableFilesSaySo) {
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.png");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all");
    f.close();
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    using ruvel::io::FileError;
    const std::pair<QString, FileError> cases[] = {
        {text, FileError::LibraryReason},  // the image library says why
        {dir.filePath("missing.png"), FileError::NotFound},
        {dir.path(), FileError::NotRegularFile},
        {fifo, FileError::NotRegularFile},
    };
    for (const auto& [path, why] : cases) {
        const ImportedPicture got = importPicture(path, kEditorLimit);
        EXPECT_EQ(got.image, 0) << path.toStdString();
        EXPECT_EQ(got.failure, ImportedPicture::Failure::Unreadable);
        EXPECT_EQ(got.problem.error, why) << path.toStdString();
        if (why == FileError::LibraryReason) {
            EXPECT_FALSE(got.problem.args.value(0).isEmpty());
        }
    }
}

TEST(PictureImport, ResolutionIsTheFilesOr600) {
    REQUIRE_TOOLS("convert");
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QStringList density;
        double dpi;
        bool fromFile;
    };
    const Case cases[] = {
        {"a.png", {"-units", "PixelsPerInch", "-density", "300"}, 300, true},
        {"b.tif", {"-units", "PixelsPerInch", "-density", "1200"}, 1200, true},
        {"c.bmp", {"-units", "PixelsPerCentimeter", "-density", "40"}, 40 * 2.54, true},
        {"d.png", {"+set", "density"}, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(c.name);
        runTool("convert", QStringList{"-size", "8x4", "xc:gray"} + c.density + QStringList{file});
        const ImportedPicture got = importPicture(file, kEditorLimit);
        ASSERT_NE(got.image, 0);
        EXPECT_NEAR(got.resolution.x, c.dpi, 0.05);
        EXPECT_NEAR(got.resolution.y, c.dpi, 0.05);
        EXPECT_EQ(got.resolution.fromFile, c.fromFile);
        RVFreeImage(got.image);
    }
}

// Chunks a picture does not need cost nothing: text that inflates to
// gigabytes, chunks that claim gigabytes, colour profiles that claim more,
// before or after the pixels. The picture beside them opens as it is, or the
// file is refused with a reason; never more than 64 MiB beyond what opening
// a sound picture of the same size takes. Each runs in a child process, so a
// reader that does take gigabytes fails the test instead of ending it.
TEST(PictureImport, ChunkBombsCostNoMoreThanThePicture) {
    QTemporaryDir dir;
    const QString sound = dir.filePath("sound.png");
    ASSERT_TRUE(QImage(8, 4, QImage::Format_Grayscale8).save(sound));

    // A file of 70,000 empty pixel chunks, each after a text chunk: a view
    // that left the text out would be 70,000 pieces.
    const QString pieces = dir.filePath("pieces.png");
    {
        QFile sample(RUVEL_PNG_CORPUS "/ztxt_bomb.png");
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        const QByteArray head = sample.read(33);  // signature and header chunk
        QByteArray body = head;
        const QByteArray text("\0\0\0\0tEXt\0\0\0\0", 12);  // checksums are not read
        const QByteArray empty("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12);
        for (int i = 0; i < 70000; ++i) body += text + empty;
        QFile out(pieces);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(body);
    }

    enum Outcome { Opens = 0, Refused = 1, Other = 2 };
    auto import = [](const QString& file) {
        return [file] {
            const ImportedPicture got = importPicture(file, kEditorLimit);
            if (got.image == 0)
                return got.failure == ImportedPicture::Failure::Unreadable && saysWhy(got.problem)
                           ? Refused
                           : Other;
            const QByteArray grey = engineGrey(got.image, 8);
            RVFreeImage(got.image);
            return got.width == 8 && got.height == 4 && grey == QByteArray(32, char(128)) ? Opens
                                                                                          : Other;
        };
    };
    const ChildRun baseline = runInChild([&] {
        QImage image(8, 4, QImage::Format_Grayscale8);
        image.fill(128);
        return image.save(sound) ? import(sound)() : Other;
    });
    ASSERT_EQ(baseline.exitCode, Opens);

    const std::pair<QString, Outcome> cases[] = {
        {RUVEL_PNG_CORPUS "/text_length_2gib.png", Refused},
        {RUVEL_PNG_CORPUS "/exif_length_2gib.png", Refused},
        {RUVEL_PNG_CORPUS "/ztxt_bomb.png", Opens},
        {RUVEL_PNG_CORPUS "/ztxt_bomb_after_pixels.png", Opens},
        {RUVEL_PNG_CORPUS "/itxt_bomb.png", Opens},
        {RUVEL_PNG_CORPUS "/iccp_bomb.png", Opens},
        {pieces, Refused},
    };
    for (const auto& [file, outcome] : cases) {
        SCOPED_TRACE(file.toStdString());
        const ChildRun run = runInChild(import(file));
        EXPECT_EQ(run.exitCode, outcome);
        EXPECT_LT(run.peakKiB - baseline.peakKiB, 64 * 1024)
            << run.peakKiB << " KiB against " << baseline.peakKiB << " KiB";
    }
}

}  // namespace
