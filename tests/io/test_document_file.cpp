// The document file: every field through encode and decode, the archive's
// structure as other readers expect it, other programs' layered pictures,
// and damaged files refused whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "child_memory.h"
#include "core/geometry.h"
#include "core/param_fields.h"
#include "io/document_file.h"
#include "io/document_json.h"
#include "io/layer_images.h"
#include "io/layer_png_cache.h"
#include "io/zip_archive.h"

namespace ruvel::io {
namespace {

GreyPixels pixels(int32_t w, int32_t h, uint8_t fill) {
    return {w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h, fill)};
}

// Every field away from its default, so a field lost on the way shows.
DocumentSnapshot fullSnapshot() {
    DocumentSnapshot s;
    s.picture = pixels(300, 260, 0);
    for (std::size_t i = 0; i < s.picture.bytes.size(); ++i)
        s.picture.bytes[i] = static_cast<uint8_t>(i * 7 % 251);
    s.marks = pixels(300, 260, 255);
    s.marks.bytes[5] = 0;
    s.marks.bytes[301] = 128;
    s.strokes = pixels(300, 260, 255);
    s.strokes.bytes[10] = 0;
    s.strokes.bytes[11] = 90;
    const int16_t sizes[] = {1, 6, 3, 2};
    const int16_t shapes[] = {1, 2, 1, 2};
    int16_t v = -20;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < sizes[k]; ++i, v += 37)
            s.triangles.push_back({v, static_cast<int16_t>(v + 1), static_cast<int16_t>(v * 2), -3,
                                   32767, -32768, sizes[k], shapes[k]});
    s.triangleCount = 7;
    s.redoLimit = 12;
    s.ox = -5;
    s.oy = 250;
    s.clickState = 99;
    s.dirX = 17;
    s.dirY = -9;
    s.parallelAngle = 2.3561945f;
    s.autoMode = -1;
    s.zoom = 3;
    s.sourcePath = "/home/a/ページ 01.bmp";
    s.savePath = "/home/a/ページ 01_c.bmp";
    s.documentPath = "/home/a/ページ 01.ora";
    s.resolutionX = 350;
    s.resolutionY = 720;
    s.line = {-1, 25.0f, 0.3f, 40, 7, -12, 2, -1, 0, 0, 1, -1, 80, 20};
    s.eraserReturnMode = 1;
    s.border = 1;
    s.autoParams = {20.0f, 0.7f, 250, 3, 2};
    return s;
}

// The document a file gives back is the one written, but for the rendered
// strokes: a layer for other programs, never read back.
void expectSameDocument(const DocumentSnapshot& a, const DocumentSnapshot& b) {
    DocumentSnapshot written = a, read = b;
    written.strokes = {};
    read.strokes = {};
    EXPECT_EQ(written, read);
}

TEST(DocumentFile, EveryFieldComesBack) {
    const DocumentSnapshot s = fullSnapshot();
    ASSERT_EQ(ValidateSnapshot(s), std::nullopt);
    const QByteArray bytes = EncodeDocument(s);
    ASSERT_FALSE(bytes.isEmpty());
    const DocumentReadResult r = DecodeDocument(bytes);
    ASSERT_EQ(r.kind, DocumentReadResult::Kind::Document) << static_cast<int>(r.problem.error);
    expectSameDocument(s, r.snapshot);

    // And through the file on disk, without marks this time.
    DocumentSnapshot noMarks = s;
    noMarks.marks = {};
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.ora");
    FileProblem problem;
    ASSERT_TRUE(WriteDocumentFile(path, noMarks, &problem)) << static_cast<int>(problem.error);
    const DocumentReadResult fromDisk = ReadDocumentFile(path);
    ASSERT_EQ(fromDisk.kind, DocumentReadResult::Kind::Document);
    expectSameDocument(noMarks, fromDisk.snapshot);
}

TEST(DocumentFile, ThePanelCutOfStrokesComesBackAndIsWrittenOnlyWhenOn) {
    const StrokeClip settings[] = {
        {}, {true, false, 0, 0}, {true, true, 0, 0}, {true, true, 299, 259}, {true, true, 17, 203}};
    for (const StrokeClip& clip : settings) {
        SCOPED_TRACE(clip.on + 2 * clip.hasPoint + 4 * clip.x);
        DocumentSnapshot s = fullSnapshot();
        s.strokeClip = clip;
        ASSERT_EQ(ValidateSnapshot(s), std::nullopt);
        const QByteArray json = DocumentToJson(s);
        // Off writes the document as it always was; on adds one key and
        // keeps the format number, so readers that skip the key still open it.
        EXPECT_EQ(json.contains("strokeClip"), clip.on);
        EXPECT_TRUE(json.contains("\"format\":1"));
        const DocumentReadResult r = DecodeDocument(EncodeDocument(s));
        ASSERT_EQ(r.kind, DocumentReadResult::Kind::Document);
        expectSameDocument(s, r.snapshot);
    }
    // Refused: a key of the wrong kind, a point that is not two whole
    // numbers, an unknown key inside, a point outside the picture.
    DocumentSnapshot s = fullSnapshot();
    s.strokeClip = {true, true, 5, 6};
    const QByteArray good = DocumentToJson(s);
    const char* const bad[] = {
        R"("strokeClip":1)",
        R"("strokeClip":{"panel":[5]})",
        R"("strokeClip":{"panel":[5.5,6]})",
        R"("strokeClip":{"panel":"5,6"})",
        R"("strokeClip":{"panel":[5,6],"x":1})",
        R"("strokeClip":{"x":1})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        QByteArray json = good;
        json.replace(R"("strokeClip":{"panel":[5,6]})", text);
        ASSERT_NE(json, good);
        DocumentSnapshot read;
        const std::optional<FileProblem> error = DocumentFromJson(json, read);
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->args.join(' ').contains("strokeClip"))
            << error->args.join(' ').toStdString();
    }
    for (const StrokeClip& outside : {StrokeClip{true, true, 300, 5}, StrokeClip{true, true, 5, -1},
                                      StrokeClip{false, true, 5, 5}}) {
        DocumentSnapshot o = fullSnapshot();
        o.strokeClip = outside;
        EXPECT_NE(ValidateSnapshot(o), std::nullopt);
    }
}

// Whatever the program can hold, its document holds and reads back: every
// stored field at the ends of what the windows and the stroke store accept.
TEST(DocumentFile, ExtremeValuesOfEveryFieldComeBack) {
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    const struct Case {
        const char* name;
        std::function<void(DocumentSnapshot&)> set;
    } cases[] = {
        {"largest angle", [](DocumentSnapshot& s) { s.line.angle = kFloatMax; }},
        {"typed 3e38", [](DocumentSnapshot& s) { s.line.angle = 3e38f; }},
        {"smallest angle", [](DocumentSnapshot& s) { s.line.angle = 0.01f; }},
        {"tiniest angle",
         [](DocumentSnapshot& s) { s.line.angle = std::numeric_limits<float>::denorm_min(); }},
        {"largest spread", [](DocumentSnapshot& s) { s.line.anglernd = kFloatMax; }},
        {"no spread", [](DocumentSnapshot& s) { s.line.anglernd = 0; }},
        {"parallel angle", [](DocumentSnapshot& s) { s.parallelAngle = -kFloatMax; }},
        {"parallel angle up", [](DocumentSnapshot& s) { s.parallelAngle = kFloatMax; }},
        {"widths",
         [](DocumentSnapshot& s) {
             s.line.haba = 32767;
             s.line.habarnd = 32767;
         }},
        {"offset low", [](DocumentSnapshot& s) { s.line.offset = -32768; }},
        {"offset high", [](DocumentSnapshot& s) { s.line.offset = 32767; }},
        {"knee ends",
         [](DocumentSnapshot& s) {
             s.line.kneePos = 100;
             s.line.kneeRate = 0;
         }},
        {"centre and direction low",
         [](DocumentSnapshot& s) {
             s.ox = s.oy = -32768;
             s.dirX = s.dirY = -32768;
         }},
        {"centre and direction high",
         [](DocumentSnapshot& s) {
             s.ox = s.oy = 32767;
             s.dirX = s.dirY = 32767;
         }},
        {"largest zoom", [](DocumentSnapshot& s) { s.zoom = s.picture.width + s.picture.height; }},
        {"automatic step", [](DocumentSnapshot& s) { s.autoParams.autoAngle = kFloatMax; }},
        {"smallest automatic step",
         [](DocumentSnapshot& s) { s.autoParams.autoAngle = kMinAutoAngle; }},
        {"automatic spreads",
         [](DocumentSnapshot& s) {
             s.autoParams.autoAngleRnd = kFloatMax;
             s.autoParams.autoStartRnd = 32767;
             s.autoParams.autoEndRnd = 32767;
         }},
        {"vertices at their limits",
         [](DocumentSnapshot& s) {
             for (TriangleRecord& t : s.triangles) {
                 t.x0 = t.y1 = kVertexLimit;
                 t.y0 = t.x2 = -kVertexLimit;
             }
         }},
        {"no strokes",
         [](DocumentSnapshot& s) {
             s.triangles.clear();
             s.triangleCount = s.redoLimit = 0;
         }},
        {"all strokes live", [](DocumentSnapshot& s) { s.triangleCount = s.redoLimit; }},
        {"paths",
         [](DocumentSnapshot& s) {
             s.sourcePath = "";
             s.savePath = std::string(4000, 'a') + "\t\"\\\n𠀋.bmp";
             s.documentPath = "/\x7f/ü";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentSnapshot s = fullSnapshot();
        c.set(s);
        ASSERT_EQ(ValidateSnapshot(s), std::nullopt);
        const DocumentReadResult r = DecodeDocument(EncodeDocument(s));
        ASSERT_EQ(r.kind, DocumentReadResult::Kind::Document) << static_cast<int>(r.problem.error);
        expectSameDocument(s, r.snapshot);
    }
}

// The JSON of `s` with one parameter replaced (`group` empty: a top-level
// key); an undefined value removes the key.
QByteArray withParameter(const DocumentSnapshot& s, const char* group, const char* key,
                         const QJsonValue& value) {
    QJsonObject root = QJsonDocument::fromJson(DocumentToJson(s)).object();
    QJsonObject o = *group != 0 ? root.value(group).toObject() : root;
    if (value.isUndefined())
        o.remove(key);
    else
        o.insert(key, value);
    if (*group != 0)
        root.insert(group, o);
    else
        root = o;
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Every parameter the tables list, at both ends of what its member holds,
// comes back through the file; a value its member cannot hold, a fraction
// for a whole number, a text or a missing key is refused naming the key.
template <typename Record>
void expectTypeEndsComeBack(const ParamField<Record>& f, Record DocumentSnapshot::*record,
                            const char* group) {
    SCOPED_TRACE(f.key);
    const bool real = f.real != nullptr;
    for (const double end : {f.typeRange().minimum, f.typeRange().maximum}) {
        DocumentSnapshot s = fullSnapshot();
        if (real)
            (s.*record).*f.real = static_cast<float>(end);
        else
            (s.*record).*f.whole = static_cast<int16_t>(end);
        DocumentSnapshot read;
        ASSERT_EQ(DocumentFromJson(DocumentToJson(s), read), std::nullopt) << end;
        EXPECT_EQ(f.get(read.*record), end);
        EXPECT_TRUE(read.*record == s.*record);
    }
    const double low = f.typeRange().minimum, high = f.typeRange().maximum;
    std::vector<QJsonValue> refused = {QJsonValue(QString("1")), QJsonValue(),
                                       QJsonValue(QJsonValue::Undefined)};
    if (real) {
        refused.insert(refused.end(), {QJsonValue(high * 2), QJsonValue(low * 2)});
    } else {
        refused.insert(refused.end(), {QJsonValue(high + 1), QJsonValue(low - 1), QJsonValue(0.5)});
    }
    for (const QJsonValue& v : refused) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString());
        DocumentSnapshot read;
        const std::optional<FileProblem> error =
            DocumentFromJson(withParameter(fullSnapshot(), group, f.key, v), read);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->error, FileError::DataDamaged);
        EXPECT_EQ(error->args, QStringList{f.key});
    }
}

TEST(DocumentFile, EveryParameterAtTheEndsOfItsTypeComesBack) {
    for (const ParamField<LineParams>& f : LineParamFields())
        expectTypeEndsComeBack(f, &DocumentSnapshot::line, "lineParams");
    for (const ParamField<AutoParams>& f : AutoParamFields())
        expectTypeEndsComeBack(f, &DocumentSnapshot::autoParams, "autoParams");
    for (const WindowBoxField& f : WindowBoxFields()) {
        SCOPED_TRACE(f.key);
        for (const int16_t end : {int16_t{INT16_MIN}, int16_t{INT16_MAX}}) {
            DocumentSnapshot s = fullSnapshot();
            s.*f.inDocument = end;
            DocumentSnapshot read;
            ASSERT_EQ(DocumentFromJson(DocumentToJson(s), read), std::nullopt);
            EXPECT_EQ(read.*f.inDocument, end);
        }
        for (const QJsonValue& v : {QJsonValue(INT16_MAX + 1), QJsonValue(0.5), QJsonValue()}) {
            DocumentSnapshot read;
            const std::optional<FileProblem> error =
                DocumentFromJson(withParameter(fullSnapshot(), "", f.key, v), read);
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->args, QStringList{f.key});
        }
    }
}

// The reader on its own output, spoilt at random: it never crashes, and
// whatever it accepts is a valid document that comes back the same again.
TEST(DocumentFile, ReaderOnItsOwnOutputSpoiltAtRandom) {
    const DocumentSnapshot s = fullSnapshot();
    const QByteArray json = DocumentToJson(s);
    std::mt19937 random(20);
    const char pieces[] = "0123456789-.eE+,:{}[]\"\\ ";
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = json;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const auto at = static_cast<qsizetype>(random() % static_cast<uint32_t>(bytes.size()));
            const char piece = pieces[random() % (sizeof pieces - 1)];
            switch (random() % 4) {
                case 0:
                    bytes[at] = piece;
                    break;
                case 1:
                    bytes.insert(at, piece);
                    break;
                case 2:
                    bytes.remove(at, 1 + static_cast<qsizetype>(random() % 8));
                    break;
                default:
                    bytes.truncate(at);
                    break;
            }
            if (bytes.isEmpty()) bytes = "{";
        }
        DocumentSnapshot read;
        read.picture = s.picture;
        read.marks = s.marks;
        read.strokes = s.strokes;
        if (DocumentFromJson(bytes, read)) continue;
        // The stated size must still fit the pixels for the document to stand.
        if (read.picture.width != s.picture.width || read.picture.height != s.picture.height)
            continue;
        if (ValidateSnapshot(read)) continue;
        ++accepted;
        DocumentSnapshot again;
        again.picture = s.picture;
        again.marks = s.marks;
        again.strokes = s.strokes;
        const std::optional<FileProblem> problem = DocumentFromJson(DocumentToJson(read), again);
        ASSERT_FALSE(problem) << bytes.toStdString();
        expectSameDocument(read, again);
    }
    EXPECT_GT(accepted, 0);  // some changes (a digit) leave a valid document
}

// The picture's resolution goes into stack.xml (dots per inch) and into the
// pHYs of every layer and the merged page, and comes back; a resolution no
// program could use is written as 600 dpi.
TEST(DocumentFile, TheResolutionIsInTheStackAndEveryLayer) {
    const struct Case {
        double x, y;          // held by the program
        double wantX, wantY;  // in the file and read back
        const char* xText;    // as the file spells it
    } cases[] = {{600, 600, 600, 600, "600"},
                 {350, 720, 350, 720, "350"},
                 {72.5, 1200, 72.5, 1200, "72.5"},
                 {609.6, 300.3, 609.6, 300.3, "609.6"},
                 {0, std::nan(""), 600, 600, "600"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        DocumentSnapshot s = fullSnapshot();
        s.resolutionX = c.x;
        s.resolutionY = c.y;
        const QByteArray bytes = EncodeDocument(s);
        const ZipReader zip(bytes);
        QXmlStreamReader xml(*zip.read("stack.xml", 1 << 20));
        while (!xml.atEnd() &&
               !(xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"image")) {
        }
        EXPECT_EQ(xml.attributes().value("xres").toString().toStdString(), c.xText);
        EXPECT_EQ(xml.attributes().value("xres").toDouble(), c.wantX);
        EXPECT_EQ(xml.attributes().value("yres").toDouble(), c.wantY);
        for (const QString& entry : zip.names()) {
            if (!entry.endsWith(".png") || entry.startsWith("Thumbnails/")) continue;
            SCOPED_TRACE(entry.toStdString());
            const QImage layer = QImage::fromData(*zip.read(entry, 1 << 26), "png");
            EXPECT_EQ(layer.dotsPerMeterX(), qRound(c.wantX / 0.0254));
            EXPECT_EQ(layer.dotsPerMeterY(), qRound(c.wantY / 0.0254));
        }
        const DocumentReadResult r = DecodeDocument(bytes);
        ASSERT_EQ(r.kind, DocumentReadResult::Kind::Document) << static_cast<int>(r.problem.error);
        EXPECT_EQ(r.snapshot.resolutionX, c.wantX);
        EXPECT_EQ(r.snapshot.resolutionY, c.wantY);
    }
}

// The first local header of a zip: the fields a reader finds the type by.
struct LocalHeader {
    uint32_t signature;
    uint16_t method;
    uint32_t compressedSize, size;
    QByteArray name, data;
};

LocalHeader firstEntry(const QByteArray& zip) {
    const auto u16 = [&](int at) {
        return static_cast<uint16_t>(uint8_t(zip[at]) | uint8_t(zip[at + 1]) << 8);
    };
    const auto u32 = [&](int at) { return uint32_t{u16(at)} | uint32_t{u16(at + 2)} << 16; };
    LocalHeader h{u32(0), u16(8), u32(18), u32(22), {}, {}};
    const int nameLength = u16(26), extraLength = u16(28);
    h.name = zip.mid(30, nameLength);
    h.data = zip.mid(30 + nameLength + extraLength, static_cast<int>(h.size));
    return h;
}

QString identify(const QString& file) {
    QProcess p;
    p.start("identify", {"-format", "%w %h", file});
    p.waitForFinished(60000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return "failed";
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST(DocumentFile, ArchiveIsAnOpenRasterPictureOtherReadersAccept) {
    const QByteArray bytes = EncodeDocument(fullSnapshot());
    const LocalHeader first = firstEntry(bytes);
    EXPECT_EQ(first.signature, 0x04034b50u);
    EXPECT_EQ(first.name, "mimetype");
    EXPECT_EQ(first.method, 0);  // stored
    EXPECT_EQ(first.compressedSize, first.size);
    EXPECT_EQ(first.data, "image/openraster");
    EXPECT_EQ(bytes.mid(38, 16), "image/openraster");  // the fixed offset readers sniff

    const ZipReader zip(bytes);
    ASSERT_TRUE(zip.ok());
    EXPECT_EQ(zip.names(), QStringList({"mimetype", "stack.xml", "data/strokes.png",
                                        "data/marks.png", "data/picture.png", "mergedimage.png",
                                        "Thumbnails/thumbnail.png", "ruvel/document.json"}));

    // stack.xml: the image with version and size, layers top to bottom.
    QXmlStreamReader xml(*zip.read("stack.xml", 1 << 20));
    struct Layer {
        QString name, src, visibility;
    };
    std::vector<Layer> layers;
    QString version, w, h;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = xml.attributes();
        if (xml.name() == u"image") {
            version = a.value("version").toString();
            w = a.value("w").toString();
            h = a.value("h").toString();
        }
        if (xml.name() == u"layer")
            layers.push_back({a.value("name").toString(), a.value("src").toString(),
                              a.value("visibility").toString()});
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(version, "0.0.5");
    EXPECT_EQ(w + " " + h, "300 260");
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].name, "線");
    EXPECT_EQ(layers[0].visibility, "visible");
    EXPECT_EQ(layers[1].name, "始点終点");
    EXPECT_EQ(layers[1].visibility, "hidden");
    EXPECT_EQ(layers[2].name, "下絵");

    // Every picture decodes in ImageMagick at its stated size.
    QTemporaryDir dir;
    struct Picture {
        QString entry, size;
    };
    const Picture pictures[] = {{layers[0].src, "300 260"},
                                {layers[1].src, "300 260"},
                                {layers[2].src, "300 260"},
                                {"mergedimage.png", "300 260"},
                                {"Thumbnails/thumbnail.png", "256 221"}};
    for (const Picture& p : pictures) {
        const QString file = dir.filePath(QString(p.entry).replace('/', '_'));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(*zip.read(p.entry, 1 << 26));
        out.close();
        EXPECT_EQ(identify(file), p.size) << p.entry.toStdString();
    }
}

TEST(DocumentFile, LayersShowStrokesMarksAndTheMergedPage) {
    const DocumentSnapshot s = fullSnapshot();
    const ZipReader zip(EncodeDocument(s));
    const auto png = [&](const char* entry) {
        return QImage::fromData(*zip.read(entry, 1 << 26), "png");
    };
    const QImage strokes = png("data/strokes.png");
    EXPECT_EQ(strokes.pixel(10, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(strokes.pixel(11, 0), qRgba(0, 0, 0, 255 - 90));
    EXPECT_EQ(qAlpha(strokes.pixel(12, 0)), 0);
    const QImage marks = png("data/marks.png");
    EXPECT_EQ(marks.pixel(5, 0), kStartMarkColour);
    EXPECT_EQ(marks.pixel(1, 1), kEndMarkColour);
    EXPECT_EQ(qAlpha(marks.pixel(6, 0)), 0);
    const QImage merged = png("mergedimage.png");
    EXPECT_EQ(qGray(merged.pixel(10, 0)), 0);  // stroke
    EXPECT_EQ(qGray(merged.pixel(11, 0)), (s.picture.bytes[11] * 90 + 127) / 255);
    EXPECT_EQ(qGray(merged.pixel(20, 3)), s.picture.bytes[3 * 300 + 20]);  // picture
}

// A save takes the picture and marks layers from the cache exactly while
// their pixels are the ones the cached bytes hold, and keeps what it
// encodes. The cache is primed with bytes a save would not make (zlib
// level 0), so taking them shows.
TEST(DocumentFile, UnchangedLayersComeFromTheCache) {
    const DocumentSnapshot base = fullSnapshot();
    struct Case {
        const char* name;
        void (*change)(DocumentSnapshot&);
        bool pictureKept, marksKept;
    };
    const Case cases[] = {
        {"nothing changed", [](DocumentSnapshot&) {}, true, true},
        {"a stroke", [](DocumentSnapshot& s) { s.strokes.bytes[99] = 0; }, true, true},
        {"a picture pixel", [](DocumentSnapshot& s) { s.picture.bytes[4321] ^= 1; }, false, true},
        {"a mark", [](DocumentSnapshot& s) { s.marks.bytes[777] = 0; }, true, false},
        {"another resolution", [](DocumentSnapshot& s) { s.resolutionX = 300; }, false, false},
        {"another size",
         [](DocumentSnapshot& s) {
             s.picture.width = 260;
             s.picture.height = 300;
             s.marks.width = s.strokes.width = 260;
             s.marks.height = s.strokes.height = 300;
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerPngCache cache;
        const QSize dpm = LayerDotsPerMetre(base);
        const auto stated = [&](QImage image) {
            image.setDotsPerMeterX(dpm.width());
            image.setDotsPerMeterY(dpm.height());
            return image;
        };
        const QByteArray primedPicture = EncodePng(stated(GreyImage(base.picture)), 100);
        const QByteArray primedMarks = EncodePng(stated(MarksLayer(base.marks)), 100);
        cache.keep(LayerPngCache::Layer::Picture, base.picture, dpm, primedPicture);
        cache.keep(LayerPngCache::Layer::Marks, base.marks, dpm, primedMarks);
        DocumentSnapshot s = base;
        c.change(s);
        const QByteArray file = EncodeDocument(s, kDocumentPngQuality, &cache);
        const ZipReader zip(file);
        const QByteArray picture = zip.read("data/picture.png", 1 << 26).value_or(QByteArray());
        const QByteArray marks = zip.read("data/marks.png", 1 << 26).value_or(QByteArray());
        EXPECT_EQ(picture == primedPicture, c.pictureKept);
        EXPECT_EQ(marks == primedMarks, c.marksKept);
        // Whatever was taken, the file reads back as the snapshot, and the
        // cache now holds the bytes written.
        const DocumentReadResult r = DecodeDocument(file);
        ASSERT_EQ(r.kind, DocumentReadResult::Kind::Document) << static_cast<int>(r.problem.error);
        expectSameDocument(s, r.snapshot);
        EXPECT_EQ(cache.find(LayerPngCache::Layer::Picture, s.picture, LayerDotsPerMetre(s)),
                  picture);
        EXPECT_EQ(cache.find(LayerPngCache::Layer::Marks, s.marks, LayerDotsPerMetre(s)), marks);
        EXPECT_EQ(r.picturePng, picture);
        EXPECT_EQ(r.marksPng, marks);
    }
}

// The layers' bytes are handed on from an open only where a save would
// write the same picture: a grey picture layer, marks of the two colours in
// the indexed form. Marks as older saves wrote them (32-bit colour) open as
// the same marks.
TEST(DocumentFile, OnlyLayersASaveWouldWriteAreHandedOn) {
    const DocumentSnapshot s = fullSnapshot();
    const ZipReader source(EncodeDocument(s));
    const QSize dpm = LayerDotsPerMetre(s);
    const auto stated = [&](QImage image) {
        image.setDotsPerMeterX(dpm.width());
        image.setDotsPerMeterY(dpm.height());
        return image;
    };
    QImage foreignMarks = MarksLayer(s.marks);
    foreignMarks.setColor(5, qRgba(0, 255, 0, 255));  // read as no mark
    foreignMarks.setPixel(7, 7, 5);
    QImage greyAsColour = GreyImage(s.picture).convertToFormat(QImage::Format_RGB32);
    struct Case {
        const char* name;
        QByteArray picture, marks;
        bool pictureHandedOn, marksHandedOn;
    };
    const QByteArray picture = *source.read("data/picture.png", 1 << 26);
    const QByteArray marks = *source.read("data/marks.png", 1 << 26);
    const QByteArray olderMarks =
        EncodePng(stated(MarksLayer(s.marks).convertToFormat(QImage::Format_ARGB32)));
    ASSERT_TRUE(IsIndexed8Png(marks));
    const Case cases[] = {
        {"as saved", picture, marks, true, true},
        {"other colours among the marks", picture, EncodePng(stated(foreignMarks)), true, false},
        {"marks as older saves wrote them", picture, olderMarks, true, false},
        {"the picture in colour", EncodePng(stated(greyAsColour)), marks, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZipWriter zip;
        for (const QString& name : source.names()) {
            const QByteArray bytes = name == "data/picture.png" ? c.picture
                                     : name == "data/marks.png" ? c.marks
                                                                : *source.read(name, 1 << 26);
            ASSERT_TRUE(zip.add(name, bytes, false));
        }
        const DocumentReadResult r = DecodeDocument(*zip.finish());
        ASSERT_EQ(r.kind, DocumentReadResult::Kind::Document) << static_cast<int>(r.problem.error);
        EXPECT_EQ(r.picturePng.isEmpty(), !c.pictureHandedOn);
        EXPECT_EQ(r.marksPng.isEmpty(), !c.marksHandedOn);
        EXPECT_EQ(r.snapshot.marks, s.marks);
    }
}

TEST(DocumentFile, AnotherProgramsLayeredPictureOpensAsItsMergedImage) {
    QImage colour(5, 2, QImage::Format_ARGB32);
    colour.fill(qRgba(255, 0, 0, 255));        // red: grey 76 by the engine's rule
    colour.setPixel(1, 0, qRgba(0, 0, 0, 0));  // transparent: white
    ZipWriter zip;
    ASSERT_TRUE(zip.add("mimetype", "image/openraster", false));
    ASSERT_TRUE(zip.add("stack.xml", "<image version='0.0.5' w='5' h='2'><stack/></image>", true));
    ASSERT_TRUE(zip.add("mergedimage.png", EncodePng(colour), false));
    const DocumentReadResult r = DecodeDocument(*zip.finish());
    ASSERT_EQ(r.kind, DocumentReadResult::Kind::Picture) << static_cast<int>(r.problem.error);
    EXPECT_EQ(r.snapshot.picture.width, 8);  // rows out to a multiple of 4
    EXPECT_EQ(r.snapshot.picture.height, 2);
    EXPECT_EQ(r.snapshot.picture.bytes[0], 76);
    EXPECT_EQ(r.snapshot.picture.bytes[1], 255);
    EXPECT_EQ(r.snapshot.picture.bytes[6], 255);  // filled-out column
}

TEST(DocumentFile, DamagedFilesAreRefusedWithTheirReason) {
    // Each damaged file of the corpus and the reason it must be refused for,
    // with the values its message shows (when given).
    struct Case {
        const char* file;
        FileError error;
        QStringList args = {};
        std::optional<SnapshotProblem> snapshot = std::nullopt;
    } cases[] = {
        {"truncated.ora", FileError::DamagedOrNotOpenRaster},
        {"not_a_zip.ora", FileError::DamagedOrNotOpenRaster},
        {"bad_json.ora", FileError::DataNotJson},
        {"newer_format.ora", FileError::NewerFormat},
        {"absurd_coordinates.ora", FileError::TriangleOutOfRange, {"1"}},
        {"fractional_coordinate.ora", FileError::TriangleOutOfRange, {"1"}},
        {"counts_disagree.ora", FileError::InvalidDocument, {}, SnapshotProblem::StrokeCount},
        {"triangles_not_whole.ora", FileError::TriangleCountMismatch},
        {"stroke_cut_short.ora", FileError::InvalidDocument, {}, SnapshotProblem::StrokeTriangles},
        {"missing_field.ora", FileError::DataDamaged, {"oy"}},
        {"picture_size_differs.ora", FileError::PictureLayerSizeMismatch},
        {"picture_not_png.ora", FileError::PictureLayerUnreadable},
        {"stack_not_xml.ora", FileError::LayerListDamaged},
        {"stack_size_differs.ora", FileError::LayerListSizeMismatch},
        {"mimetype_wrong.ora", FileError::NotOpenRaster},
        {"mimetype_not_first.ora", FileError::NotOpenRaster},
        {"data_inflates_100mib.ora", FileError::DataTooLarge},
        {"data_inflates_past_stated_size.ora", FileError::DataNotRead},
        {"merged_image_22000_wide.ora", FileError::MergedImageTooLarge, {"22000", "16000"}},
        {"picture_layer_22000_wide.ora", FileError::PictureLayerSizeMismatch},
        {"effect_out_of_range.ora", FileError::DataDamaged, {"effects[0].width: 0.5 to 500"}},
    };
    const QDir corpus(RUVEL_ORA_CORPUS);
    QStringList damaged = corpus.entryList({"*.ora"});
    damaged.removeIf([](const QString& name) { return name.startsWith("sound"); });
    ASSERT_EQ(damaged.size(), static_cast<qsizetype>(std::size(cases)));  // no file untested
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = corpus.filePath(c.file);
        ASSERT_TRUE(damaged.contains(c.file));
        const DocumentReadResult r = ReadDocumentFile(path);
        EXPECT_EQ(r.kind, DocumentReadResult::Kind::Failed);
        EXPECT_EQ(r.problem.error, c.error);
        if (!c.args.isEmpty()) {
            EXPECT_EQ(r.problem.args, c.args);
        }
        if (c.snapshot) {
            EXPECT_EQ(r.problem.snapshot, *c.snapshot);
        }
        EXPECT_EQ(r.problem.path, path);
        // A refused file hands out nothing of itself.
        EXPECT_TRUE(r.snapshot.triangles.empty());
        EXPECT_TRUE(r.snapshot.picture.bytes.empty());
        EXPECT_TRUE(r.snapshot.strokes.bytes.empty());
        EXPECT_TRUE(r.snapshot.marks.bytes.empty());
    }
    for (const QString& name : corpus.entryList({"sound*.ora"})) {
        const DocumentReadResult sound = ReadDocumentFile(corpus.filePath(name));
        EXPECT_EQ(sound.kind, DocumentReadResult::Kind::Document)
            << name.toStdString() << ": " << static_cast<int>(sound.problem.error);
    }
}

}  // namespace
}  // namespace ruvel::io

namespace ruvel::io {
namespace {

// A painting program no one here wrote opens the document: Krita's command
// line export of it equals the merged image (grey within 2 everywhere).
TEST(DocumentFile, KritaExportsTheMergedPage) {
    if (QStandardPaths::findExecutable("krita").isEmpty() ||
        QStandardPaths::findExecutable("xvfb-run").isEmpty())
        GTEST_SKIP() << "krita or xvfb-run is not installed";
    DocumentSnapshot s = fullSnapshot();
    // Strokes of every grey, as a thin diagonal band of partial coverage.
    for (int32_t y = 0; y < s.strokes.height; ++y)
        for (int32_t x = 0; x < s.strokes.width; ++x)
            if (std::abs(x - y) < 12)
                s.strokes.bytes[static_cast<std::size_t>(y) * 300 + x] =
                    static_cast<uint8_t>(20 * std::abs(x - y));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ora = dir.filePath("page.ora"), out = dir.filePath("out.png");
    ASSERT_TRUE(WriteDocumentFile(ora, s, nullptr));
    QDir(dir.path()).mkpath("home");
    QDir(dir.path()).mkpath("runtime");
    QFile::setPermissions(dir.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcess krita;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir.filePath("home"));
    env.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
    env.remove("QT_QPA_PLATFORM");
    krita.setProcessEnvironment(env);
    krita.setProcessChannelMode(QProcess::MergedChannels);
    krita.start("xvfb-run", {"-a", "krita", "--export", "--export-filename", out, ora});
    ASSERT_TRUE(krita.waitForFinished(240000)) << "krita did not finish";
    const QImage exported(out);
    ASSERT_FALSE(exported.isNull()) << krita.readAll().right(2000).toStdString();

    const ZipReader zip(EncodeDocument(s));
    const QImage merged = QImage::fromData(*zip.read("mergedimage.png", 1 << 26), "png");
    ASSERT_EQ(exported.size(), merged.size());
    int worst = 0;
    for (int y = 0; y < merged.height(); ++y)
        for (int x = 0; x < merged.width(); ++x) {
            const QRgb e = exported.pixel(x, y);
            const int want = qGray(merged.pixel(x, y));
            for (const int channel : {qRed(e), qGreen(e), qBlue(e)})
                worst = std::max(worst, std::abs(channel - want));
        }
    EXPECT_LE(worst, 2);
    // Krita takes the document's resolution (350 x 720 dpi) and states it
    // in its export.
    EXPECT_NEAR(exported.dotsPerMeterX() * 0.0254, s.resolutionX, 0.5);
    EXPECT_NEAR(exported.dotsPerMeterY() * 0.0254, s.resolutionY, 0.5);
}

// Files built to stall or exhaust the reader: a named pipe, a link to a
// device without end, data that inflates far past its size or past what the
// archive states, layers whose headers state a huge picture, and text that
// inflates to 96 MiB inside a layer. Each is refused with its reason (the
// last opens), never taking 64 MiB more than reading a sound document.
// Each runs in a child process, so a reader that stalls or runs away fails
// the test instead of ending it.
TEST(DocumentFile, HostileFilesAreRefusedWithoutLargeMemory) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.ora");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath("zero.ora");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QDir corpus(RUVEL_ORA_CORPUS);

    // Why a file is refused; empty: it opens as a document.
    auto read = [](const QString& file, std::optional<FileProblem> reason) {
        return [file, reason] {
            const DocumentReadResult r = ReadDocumentFile(file);
            if (!reason) return r.kind == DocumentReadResult::Kind::Document ? 0 : 1;
            return r.kind == DocumentReadResult::Kind::Failed && r.problem.error == reason->error &&
                           r.problem.args == reason->args && r.problem.path == file &&
                           r.snapshot.triangles.empty()
                       ? 0
                       : 1;
        };
    };
    const ChildRun baseline =
        runInChild(read(corpus.filePath("sound.ora"), std::nullopt), 60, 1536);
    ASSERT_EQ(baseline.exitCode, 0);

    const std::pair<QString, std::optional<FileProblem>> cases[] = {
        {fifo, FileProblem(FileError::NotRegularFile)},
        {zero, FileProblem(FileError::NotRegularFile)},
        {corpus.filePath("data_inflates_100mib.ora"), FileProblem(FileError::DataTooLarge)},
        {corpus.filePath("data_inflates_past_stated_size.ora"),
         FileProblem(FileError::DataNotRead)},
        {corpus.filePath("picture_layer_22000_wide.ora"),
         FileProblem(FileError::PictureLayerSizeMismatch)},
        {corpus.filePath("merged_image_22000_wide.ora"),
         FileProblem(FileError::MergedImageTooLarge, {"22000", "16000"})},
        {corpus.filePath("sound_picture_layer_text_bomb.ora"), std::nullopt},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file.toStdString());
        const ChildRun run = runInChild(read(file, reason), 60, 1536);
        EXPECT_EQ(run.exitCode, 0)
            << "expected: " << (reason ? static_cast<int>(reason->error) : -1);
        EXPECT_LT(run.peakKiB - baseline.peakKiB, 64 * 1024)
            << run.peakKiB << " KiB against " << baseline.peakKiB << " KiB";
    }
}

}  // namespace
}  // namespace ruvel::io
