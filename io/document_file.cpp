#include "io/document_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <future>

#include "core/durable_file.h"
#include "io/document_json.h"
#include "io/layer_images.h"
#include "io/layer_png_cache.h"
#include "io/picture_import.h"
#include "io/zip_archive.h"

namespace ruvel::io {

namespace {

constexpr char kMimeType[] = "image/openraster";
constexpr char kStrokesName[] = "線";
constexpr char kMarksName[] = "始点終点";
constexpr char kPictureName[] = "下絵";
constexpr char kStrokesEntry[] = "data/strokes.png";
constexpr char kMarksEntry[] = "data/marks.png";
constexpr char kPictureEntry[] = "data/picture.png";

// No entry a document holds comes near this; larger ones are refused before
// they are inflated.
constexpr qint64 kEntryLimit = qint64{1} << 30;
constexpr qint64 kFileLimit = qint64{1} << 31;

struct LayerEntry {
    const char* name;
    const char* src;
    bool visible;
};

QByteArray stackXml(int32_t width, int32_t height, bool withMarks) {
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement("image");
    w.writeAttribute("version", "0.0.5");
    w.writeAttribute("w", QString::number(width));
    w.writeAttribute("h", QString::number(height));
    w.writeStartElement("stack");
    const LayerEntry layers[] = {{kStrokesName, kStrokesEntry, true},
                                 {kMarksName, kMarksEntry, false},
                                 {kPictureName, kPictureEntry, true}};
    for (const LayerEntry& l : layers) {
        if (!withMarks && l.src == kMarksEntry) continue;
        w.writeEmptyElement("layer");
        w.writeAttribute("name", QString::fromUtf8(l.name));
        w.writeAttribute("src", l.src);
        w.writeAttribute("x", "0");
        w.writeAttribute("y", "0");
        w.writeAttribute("opacity", "1.0");
        w.writeAttribute("visibility", l.visible ? "visible" : "hidden");
        w.writeAttribute("composite-op", "svg:src-over");
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

struct Stack {
    int32_t width = 0, height = 0;
    QString pictureSrc, marksSrc;
};

std::optional<Stack> readStack(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    Stack s;
    bool sawImage = false;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = r.attributes();
        if (r.name() == u"image") {
            bool okW = false, okH = false;
            s.width = a.value("w").toInt(&okW);
            s.height = a.value("h").toInt(&okH);
            sawImage = okW && okH;
        } else if (r.name() == u"layer") {
            const QString name = a.value("name").toString();
            if (name == QString::fromUtf8(kPictureName)) s.pictureSrc = a.value("src").toString();
            if (name == QString::fromUtf8(kMarksName)) s.marksSrc = a.value("src").toString();
        }
    }
    if (r.hasError() || !sawImage) return std::nullopt;
    return s;
}

// With `raw`, the entry's bytes are handed out as well.
std::optional<QImage> decodePng(const ZipReader& zip, const QString& entry,
                                QByteArray* raw = nullptr) {
    const std::optional<QByteArray> bytes = zip.read(entry, kEntryLimit);
    if (!bytes) return std::nullopt;
    if (raw != nullptr) *raw = *bytes;
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    AllowLargePictures();  // the limit is the whole program's: never lowered here
    QImageReader reader(&buffer, "png");
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

// Every pixel a start mark, an end mark or clear, as MarksLayer makes them.
bool onlyMarkColours(const QImage& marks) {
    if (marks.format() != QImage::Format_ARGB32) return false;
    for (int y = 0; y < marks.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(marks.constScanLine(y));
        for (int x = 0; x < marks.width(); ++x)
            if (row[x] != 0 && row[x] != kStartMarkColour && row[x] != kEndMarkColour)
                return false;
    }
    return true;
}

DocumentReadResult failed(const QString& message) {
    DocumentReadResult r;
    r.error = message;
    return r;
}

}  // namespace

QByteArray EncodeDocument(const DocumentSnapshot& s, int pngQuality, LayerPngCache* cache) {
    const bool withMarks = s.hasMarks();
    // Every PNG on a thread of its own (the merged page is made here in the
    // meantime); a layer the cache holds is not encoded at all.
    const auto encode = [pngQuality](const QImage& image) { return EncodePng(image, pngQuality); };
    const auto layerPng = [&](LayerPngCache::Layer layer, const GreyPixels& pixels,
                              QImage (*makeImage)(const GreyPixels&)) -> std::future<QByteArray> {
        if (cache != nullptr)
            if (QByteArray kept = cache->find(layer, pixels); !kept.isEmpty()) {
                std::promise<QByteArray> ready;
                ready.set_value(std::move(kept));
                return ready.get_future();
            }
        return std::async(std::launch::async | std::launch::deferred,
                          [&encode, cache, layer, &pixels, makeImage] {
                              QByteArray png = encode(makeImage(pixels));
                              if (cache != nullptr && !png.isEmpty())
                                  cache->keep(layer, pixels, png);
                              return png;
                          });
    };
    std::future<QByteArray> strokesJob =
        std::async(std::launch::async | std::launch::deferred,
                   [&encode, &s] { return encode(StrokesLayer(s.strokes)); });
    std::future<QByteArray> marksJob =
        withMarks ? layerPng(LayerPngCache::Layer::Marks, s.marks, MarksLayer)
                  : std::future<QByteArray>();
    std::future<QByteArray> pictureJob =
        layerPng(LayerPngCache::Layer::Picture, s.picture, GreyImage);
    const QImage merged = MergedImage(s.picture, s.strokes);
    std::future<QByteArray> mergedJob =
        std::async(std::launch::async | std::launch::deferred,
                   [&encode, &merged] { return encode(merged); });
    const QByteArray thumbPng = encode(Thumbnail(merged));
    const QByteArray strokesPng = strokesJob.get();
    const QByteArray marksPng = withMarks ? marksJob.get() : QByteArray();
    const QByteArray picturePng = pictureJob.get();
    const QByteArray mergedPng = mergedJob.get();
    if (strokesPng.isEmpty() || (withMarks && marksPng.isEmpty()) || picturePng.isEmpty() ||
        mergedPng.isEmpty() || thumbPng.isEmpty())
        return {};

    ZipWriter zip;
    // The mimetype comes first and stored, so the type shows at a fixed
    // offset; pictures are stored too (PNG is compressed already).
    bool ok = zip.add("mimetype", kMimeType, false) &&
              zip.add("stack.xml", stackXml(s.picture.width, s.picture.height, withMarks), true) &&
              zip.add(kStrokesEntry, strokesPng, false) &&
              (!withMarks || zip.add(kMarksEntry, marksPng, false)) &&
              zip.add(kPictureEntry, picturePng, false) &&
              zip.add("mergedimage.png", mergedPng, false) &&
              zip.add("Thumbnails/thumbnail.png", thumbPng, false) &&
              zip.add(kDocumentDataEntry, DocumentToJson(s), true);
    if (!ok) return {};
    return zip.finish().value_or(QByteArray());
}

bool WriteDocumentFile(const QString& path, const DocumentSnapshot& s, QString* error,
                       LayerPngCache* cache) {
    const QByteArray bytes = EncodeDocument(s, kDocumentPngQuality, cache);
    if (bytes.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("DocumentFile",
                                                 "ドキュメントの画像を作れませんでした。");
        return false;
    }
    if (!WriteFileDurably(
            QFile::encodeName(path).toStdString(),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        if (error)
            *error = QCoreApplication::translate("DocumentFile",
                                                 "ドキュメントを保存できませんでした。\n%1")
                         .arg(path);
        return false;
    }
    return true;
}

DocumentReadResult ReadDocumentFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(
            QCoreApplication::translate("DocumentFile", "ファイルを開けませんでした。\n%1")
                .arg(path));
    if (file.size() > kFileLimit)
        return failed(QCoreApplication::translate("DocumentFile", "ファイルが大きすぎます。"));
    DocumentReadResult r = DecodeDocument(file.readAll());
    if (r.kind == DocumentReadResult::Kind::Failed) r.error += "\n" + path;
    return r;
}

DocumentReadResult DecodeDocument(const QByteArray& bytes) {
    const ZipReader zip(bytes);
    if (!zip.ok())
        return failed(QCoreApplication::translate(
            "DocumentFile", "ファイルが壊れているか、OpenRaster ファイルではありません。"));
    const QStringList names = zip.names();
    const std::optional<QByteArray> mime = zip.read("mimetype", 64);
    if (names.isEmpty() || names.first() != "mimetype" || !mime || mime->trimmed() != kMimeType)
        return failed(
            QCoreApplication::translate("DocumentFile", "OpenRaster ファイルではありません。"));

    DocumentReadResult r;
    if (!names.contains(kDocumentDataEntry)) {
        // Another program's layered picture: its merged image is the picture.
        const std::optional<QImage> merged = decodePng(zip, "mergedimage.png");
        if (!merged)
            return failed(QCoreApplication::translate(
                "DocumentFile", "統合画像（mergedimage.png）を読み込めませんでした。"));
        r.snapshot.picture = GreyFromPicture(*merged);
        r.kind = DocumentReadResult::Kind::Picture;
        return r;
    }

    const std::optional<QByteArray> json = zip.read(kDocumentDataEntry, kEntryLimit);
    if (!json)
        return failed(QCoreApplication::translate("DocumentFile",
                                                  "ドキュメントのデータを読み込めませんでした。"));
    DocumentSnapshot& s = r.snapshot;
    if (const auto e = DocumentFromJson(*json, s)) return failed(*e);

    const std::optional<QByteArray> stackBytes = zip.read("stack.xml", kEntryLimit);
    const std::optional<Stack> stack = stackBytes ? readStack(*stackBytes) : std::nullopt;
    if (!stack || stack->pictureSrc.isEmpty())
        return failed(QCoreApplication::translate("DocumentFile",
                                                  "レイヤーの一覧（stack.xml）が壊れています。"));
    if (stack->width != s.picture.width || stack->height != s.picture.height)
        return failed(QCoreApplication::translate(
            "DocumentFile", "レイヤーの一覧とドキュメントの大きさが一致しません。"));

    const std::optional<QImage> picture = decodePng(zip, stack->pictureSrc, &r.picturePng);
    if (!picture)
        return failed(
            QCoreApplication::translate("DocumentFile", "下絵のレイヤーを読み込めませんでした。"));
    const std::optional<GreyPixels> grey = GreyFromLayer(*picture);
    if (!grey || grey->width != s.picture.width || grey->height != s.picture.height)
        return failed(
            QCoreApplication::translate("DocumentFile", "下絵のレイヤーの大きさが一致しません。"));
    s.picture = *grey;
    // Bytes that a save would not write the same way (a grey with a
    // transparent value, other colours among the marks) are not handed on.
    if (picture->format() != QImage::Format_Grayscale8) r.picturePng.clear();
    if (!stack->marksSrc.isEmpty()) {
        const std::optional<QImage> marks = decodePng(zip, stack->marksSrc, &r.marksPng);
        if (!marks)
            return failed(QCoreApplication::translate(
                "DocumentFile", "始点終点のレイヤーを読み込めませんでした。"));
        s.marks = MarksFromLayer(*marks);
        if (!onlyMarkColours(*marks)) r.marksPng.clear();
    }
    if (const auto e = ValidateSnapshot(s)) return failed(QString::fromStdString(*e));
    r.kind = DocumentReadResult::Kind::Document;
    return r;
}

}  // namespace ruvel::io
