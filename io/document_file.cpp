#include "io/document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cerrno>
#include <cmath>
#include <future>

#include "core/document.h"
#include "core/durable_file.h"
#include "io/document_json.h"
#include "io/effect_layers.h"
#include "io/layer_images.h"
#include "io/layer_png_cache.h"
#include "io/picture_import.h"
#include "io/png_bands.h"
#include "io/png_sieve.h"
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

// No document comes near these sizes; larger files and entries are refused
// before they are read or inflated. The program's data holds the strokes:
// 64 MiB is some two million triangles, eighty times a heavily worked page.
// A layer's PNG may hold no more than its pixels stored uncompressed, with
// room for the chunks other programs add.
constexpr qint64 kFileLimit = qint64{1} << 31;
constexpr qint64 kEntryLimit = qint64{1} << 30;
constexpr qint64 kDataLimit = qint64{64} << 20;
constexpr qint64 kStackLimit = qint64{4} << 20;
constexpr qint64 kPngSlack = qint64{16} << 20;

struct LayerEntry {
    const char* name;
    const char* src;
    bool visible;
};

// Effect i's layer entry.
QString effectEntry(std::size_t i) {
    return QString("data/effect-%1.png").arg(i + 1);
}

// A resolution other programs can read: positive and finite, else 600 dpi.
double soundResolution(double dpi) {
    return std::isfinite(dpi) && dpi > 0 && dpi < 1e6 ? dpi : 600;
}

}  // namespace

QSize LayerDotsPerMetre(const DocumentSnapshot& s) {
    return {qRound(soundResolution(s.resolutionX) / kMetresPerInch),
            qRound(soundResolution(s.resolutionY) / kMetresPerInch)};
}

namespace {

// Gives the layer the picture's resolution, for its pHYs chunk. On an image
// nothing else shares this costs nothing; a shared one would be copied whole
// (a page is tens of megabytes), so layers are given it as they are made.
void setResolution(QImage& image, QSize dotsPerMetre) {
    image.setDotsPerMeterX(dotsPerMetre.width());
    image.setDotsPerMeterY(dotsPerMetre.height());
}

// The layers top to bottom: the effects, the last made on top, then the
// strokes, the marks and the picture.
QByteArray stackXml(int32_t width, int32_t height, bool withMarks, double xres, double yres,
                    const std::vector<Effect>& effects) {
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement("image");
    w.writeAttribute("version", "0.0.5");
    w.writeAttribute("w", QString::number(width));
    w.writeAttribute("h", QString::number(height));
    // Dots per inch, as other painting programs read them: the shortest
    // form that reads back as the same number (609.6, not 609.60000000000002).
    w.writeAttribute("xres",
                     QString::number(soundResolution(xres), 'g', QLocale::FloatingPointShortest));
    w.writeAttribute("yres",
                     QString::number(soundResolution(yres), 'g', QLocale::FloatingPointShortest));
    w.writeStartElement("stack");
    for (std::size_t i = effects.size(); i-- > 0;) {
        w.writeEmptyElement("layer");
        w.writeAttribute("name", QString::fromStdString(EffectDisplayName(effects[i])));
        w.writeAttribute("src", effectEntry(i));
        w.writeAttribute("x", "0");
        w.writeAttribute("y", "0");
        w.writeAttribute("opacity", "1.0");
        w.writeAttribute("visibility", effects[i].hidden ? "hidden" : "visible");
        w.writeAttribute("composite-op", "svg:src-over");
    }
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
    double xres = 600, yres = 600;  // 600 when the file states none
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
            bool okX = false, okY = false;
            const double xres = a.value("xres").toDouble(&okX);
            const double yres = a.value("yres").toDouble(&okY);
            if (okX) s.xres = soundResolution(xres);
            if (okY) s.yres = soundResolution(yres);
        } else if (r.name() == u"layer") {
            const QString name = a.value("name").toString();
            if (name == QString::fromUtf8(kPictureName)) s.pictureSrc = a.value("src").toString();
            if (name == QString::fromUtf8(kMarksName)) s.marksSrc = a.value("src").toString();
        }
    }
    if (r.hasError() || !sawImage) return std::nullopt;
    return s;
}

// The most bytes a sound PNG of this header holds: its rows unfiltered and
// stored uncompressed (Adam7's passes add a filter byte per pass row), the
// deflate stream's block headers, and room for ancillary chunks.
qint64 pngBound(const PngHeader& h) {
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const int perPixel = h.colourType < 7 ? channels[h.colourType] : 0;
    const qint64 rowBytes = (qint64{h.width} * perPixel * h.bitDepth + 7) / 8;
    const qint64 raw = qint64{h.height} * (rowBytes + (h.interlaced ? 7 : 1));
    return std::min(kEntryLimit, raw + raw / 1024 + kPngSlack);
}

enum class PngRead { Decoded, Unreadable, WrongSize };

// A PNG entry decoded through the sieve, after its header chunk has been
// read alone and its size judged by `sizeIsRight`: a picture of the wrong
// size is refused before its pixels are inflated.
// With `raw`, the entry's bytes are handed out as well.
template <typename SizeCheck>
PngRead decodePng(const ZipReader& zip, const QString& entry, SizeCheck sizeIsRight, QImage& image,
                  QByteArray* raw = nullptr) {
    const std::optional<QByteArray> start = zip.head(entry, 33);
    const std::optional<PngHeader> header = start ? readPngHeader(*start) : std::nullopt;
    if (!header) return PngRead::Unreadable;
    if (!sizeIsRight(*header)) return PngRead::WrongSize;
    const std::optional<QByteArray> bytes = zip.read(entry, pngBound(*header));
    if (!bytes) return PngRead::Unreadable;
    if (raw != nullptr) *raw = *bytes;
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    PngSieve sieve(&buffer);
    if (!sieve.openView()) return PngRead::Unreadable;
    AllowLargePictures();  // the limit is the whole program's: never lowered here
    QImageReader reader(&sieve, "png");
    image = reader.read();
    if (image.isNull()) return PngRead::Unreadable;
    // The header was judged; the decoded picture must be the one it stated.
    if (uint32_t(image.width()) != header->width || uint32_t(image.height()) != header->height)
        return PngRead::Unreadable;
    return PngRead::Decoded;
}

// A page the program can hold: width plus height within its limit.
bool pageFits(int64_t stride, int64_t height) {
    return stride > 0 && height > 0 && stride + height <= kMaxWidthPlusHeight;
}

bool addEach(ZipWriter& zip, const std::vector<QByteArray>& effectPngs) {
    for (std::size_t i = 0; i < effectPngs.size(); ++i)
        if (!zip.add(effectEntry(i), effectPngs[i], false)) return false;
    return true;
}

// Every pixel a start mark, an end mark or clear, as MarksLayer makes them
// (or, as 32-bit colour, as older saves wrote them).
bool onlyMarkColours(const QImage& marks) {
    const auto isMark = [](QRgb c) {
        return c == 0 || c == kStartMarkColour || c == kEndMarkColour;
    };
    if (marks.format() == QImage::Format_Indexed8) {
        const QList<QRgb> table = marks.colorTable();
        for (int y = 0; y < marks.height(); ++y) {
            const uint8_t* row = marks.constScanLine(y);
            for (int x = 0; x < marks.width(); ++x)
                if (row[x] >= table.size() || !isMark(table[row[x]])) return false;
        }
        return true;
    }
    if (marks.format() != QImage::Format_ARGB32) return false;
    for (int y = 0; y < marks.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(marks.constScanLine(y));
        for (int x = 0; x < marks.width(); ++x)
            if (!isMark(row[x])) return false;
    }
    return true;
}

DocumentReadResult failed(FileProblem problem) {
    DocumentReadResult r;
    r.problem = std::move(problem);
    return r;
}

}  // namespace

QByteArray EncodeDocument(const DocumentSnapshot& s, int pngQuality, LayerPngCache* cache,
                          LayerEncoder encoder) {
    const bool withMarks = s.hasMarks();
    // Every PNG on a thread of its own (the merged page is made here in the
    // meantime); a layer the cache holds, with this resolution, is not
    // encoded at all.
    const QSize dpm = LayerDotsPerMetre(s);
    const auto encode = [pngQuality, dpm, encoder](QImage image,
                                                   PngBandCache* bandCache = nullptr) {
        setResolution(image, dpm);
        const bool bands =
            encoder == LayerEncoder::Banded && (image.format() == QImage::Format_Grayscale8 ||
                                                image.format() == QImage::Format_Indexed8);
        return bands ? EncodePngInBands(image, 0, bandCache) : EncodePng(image, pngQuality);
    };
    const auto layerPng = [&](LayerPngCache::Layer layer, const GreyPixels& pixels,
                              QImage (*makeImage)(const GreyPixels&)) -> std::future<QByteArray> {
        if (cache != nullptr)
            if (QByteArray kept = cache->find(layer, pixels, dpm); !kept.isEmpty()) {
                std::promise<QByteArray> ready;
                ready.set_value(std::move(kept));
                return ready.get_future();
            }
        return std::async(std::launch::async | std::launch::deferred,
                          [&encode, cache, layer, &pixels, makeImage, dpm] {
                              QByteArray png = encode(makeImage(pixels));
                              if (cache != nullptr && !png.isEmpty())
                                  cache->keep(layer, pixels, dpm, png);
                              return png;
                          });
    };
    std::future<QByteArray> strokesJob =
        std::async(std::launch::async | std::launch::deferred, [&encode, &s, cache] {
            return encode(StrokesLayerOver(s.strokes),
                          cache != nullptr ? &cache->strokesBands() : nullptr);
        });
    std::future<QByteArray> marksJob =
        withMarks ? layerPng(LayerPngCache::Layer::Marks, s.marks, MarksLayer)
                  : std::future<QByteArray>();
    std::future<QByteArray> pictureJob =
        layerPng(LayerPngCache::Layer::Picture, s.picture, GreyImage);
    // Effect layers are few and small beside the page; they are encoded
    // while the page's layers are on their threads.
    std::vector<GreyPixels> sheets;
    std::vector<QByteArray> effectPngs;
    for (const Effect& e : s.effects) {
        sheets.push_back(EffectSheet(s, e));
        if (sheets.back().empty()) return {};
    }
    QImage merged = MergedImage(s.picture, s.strokes);
    MergeEffectSheets(merged, sheets, s.effects);
    // Before the encoder and the thumbnail share it.
    setResolution(merged, dpm);
    std::future<QByteArray> mergedJob =
        std::async(std::launch::async | std::launch::deferred, [&encode, &merged, cache] {
            return encode(merged, cache != nullptr ? &cache->mergedBands() : nullptr);
        });
    for (const GreyPixels& sheet : sheets) {
        effectPngs.push_back(encode(EffectLayer(sheet)));
        if (effectPngs.back().isEmpty()) return {};
    }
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
              zip.add("stack.xml",
                      stackXml(s.picture.width, s.picture.height, withMarks, s.resolutionX,
                               s.resolutionY, s.effects),
                      true) &&
              addEach(zip, effectPngs) && zip.add(kStrokesEntry, strokesPng, false) &&
              (!withMarks || zip.add(kMarksEntry, marksPng, false)) &&
              zip.add(kPictureEntry, picturePng, false) &&
              zip.add("mergedimage.png", mergedPng, false) &&
              zip.add("Thumbnails/thumbnail.png", thumbPng, false) &&
              zip.add(kDocumentDataEntry, DocumentToJson(s), true);
    if (!ok) return {};
    return zip.finish().value_or(QByteArray());
}

bool WriteDocumentFile(const QString& path, const DocumentSnapshot& s, FileProblem* problem,
                       LayerPngCache* cache) {
    const QByteArray bytes = EncodeDocument(s, kDocumentPngQuality, cache);
    if (bytes.isEmpty()) {
        if (problem) *problem = FileProblem(FileError::DocumentPicturesNotMade);
        return false;
    }
    if (!WriteFileDurably(
            QFile::encodeName(path).toStdString(),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        if (problem) *problem = FileProblem(FileError::DocumentNotSaved, {path});
        return false;
    }
    return true;
}

DocumentReadResult ReadDocumentFile(const QString& path) {
    auto withPath = [&](FileError why) {
        FileProblem problem(why);
        problem.path = path;
        return failed(problem);
    };
    // Only a regular file is read: opening never waits (a named pipe), and
    // what is read is the size it has (never a device that has no end).
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed(FileProblem(FileError::FileNotOpened, {path}));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return withPath(FileError::NotRegularFile);
    }
    if (st.st_size > kFileLimit) {
        ::close(fd);
        return withPath(FileError::FileTooLarge);
    }
    QByteArray bytes;
    try {
        bytes.resize(static_cast<qsizetype>(st.st_size));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return withPath(FileError::NoMemory);
    }
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t r =
            ::read(fd, bytes.data() + got, static_cast<std::size_t>(bytes.size() - got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += r;
    }
    ::close(fd);
    bytes.resize(got);  // a file cut short while read is judged as it is
    DocumentReadResult r = DecodeDocument(bytes);
    if (r.kind == DocumentReadResult::Kind::Failed) r.problem.path = path;
    return r;
}

DocumentReadResult DecodeDocument(const QByteArray& bytes) {
    const ZipReader zip(bytes);
    if (!zip.ok()) return failed(FileError::DamagedOrNotOpenRaster);
    const QStringList names = zip.names();
    const std::optional<QByteArray> mime = zip.read("mimetype", 64);
    if (names.isEmpty() || names.first() != "mimetype" || !mime || mime->trimmed() != kMimeType)
        return failed(FileError::NotOpenRaster);

    DocumentReadResult r;
    if (!names.contains(kDocumentDataEntry)) {
        // Another program's layered picture: its merged image is the picture,
        // opened as any picture is, within the same size limit.
        QImage merged;
        PngHeader size;
        const PngRead read = decodePng(
            zip, "mergedimage.png",
            [&](const PngHeader& h) {
                size = h;
                return pageFits((int64_t{h.width} + 3) / 4 * 4, h.height);
            },
            merged);
        if (read == PngRead::WrongSize)
            return failed(FileProblem(FileError::MergedImageTooLarge,
                                      {QString::number(size.width), QString::number(size.height)}));
        if (read != PngRead::Decoded) return failed(FileError::MergedImageUnreadable);
        r.snapshot.picture = GreyFromPicture(merged);
        if (r.snapshot.picture.empty()) return failed(FileError::NoMemory);
        r.kind = DocumentReadResult::Kind::Picture;
        return r;
    }

    bool tooLarge = false;
    const std::optional<QByteArray> json = zip.read(kDocumentDataEntry, kDataLimit, &tooLarge);
    if (!json) return failed(tooLarge ? FileError::DataTooLarge : FileError::DataNotRead);
    DocumentSnapshot& s = r.snapshot;
    if (const auto e = DocumentFromJson(*json, s)) return failed(*e);
    // The page the data states, judged before any layer is inflated.
    if (s.picture.width % 4 != 0 || !pageFits(s.picture.width, s.picture.height))
        return failed(
            FileProblem(FileError::DocumentSizeWrong,
                        {QString::number(s.picture.width), QString::number(s.picture.height)}));
    auto pageSized = [&](const PngHeader& h) {
        return h.width == uint32_t(s.picture.width) && h.height == uint32_t(s.picture.height);
    };

    const std::optional<QByteArray> stackBytes = zip.read("stack.xml", kStackLimit);
    const std::optional<Stack> stack = stackBytes ? readStack(*stackBytes) : std::nullopt;
    if (!stack || stack->pictureSrc.isEmpty()) return failed(FileError::LayerListDamaged);
    if (stack->width != s.picture.width || stack->height != s.picture.height)
        return failed(FileError::LayerListSizeMismatch);

    QImage picture;
    const PngRead pictureRead =
        decodePng(zip, stack->pictureSrc, pageSized, picture, &r.picturePng);
    if (pictureRead == PngRead::Unreadable) return failed(FileError::PictureLayerUnreadable);
    const std::optional<GreyPixels> grey =
        pictureRead == PngRead::Decoded ? GreyFromLayer(picture) : std::nullopt;
    if (!grey || grey->width != s.picture.width || grey->height != s.picture.height)
        return failed(FileError::PictureLayerSizeMismatch);
    s.picture = *grey;
    s.resolutionX = stack->xres;
    s.resolutionY = stack->yres;
    // Bytes that a save would not write the same way (a grey with a
    // transparent value, marks in 32-bit colour as older saves wrote them or
    // with other colours among them, another or no resolution) are not
    // handed on.
    if (picture.format() != QImage::Format_Grayscale8 ||
        !CarriesDotsPerMetre(r.picturePng, LayerDotsPerMetre(s)))
        r.picturePng.clear();
    picture = QImage();
    if (!stack->marksSrc.isEmpty()) {
        QImage marks;
        if (decodePng(zip, stack->marksSrc, pageSized, marks, &r.marksPng) != PngRead::Decoded)
            return failed(FileError::MarksLayerUnreadable);
        s.marks = MarksFromLayer(marks);
        if (!IsIndexed8Png(r.marksPng) || !onlyMarkColours(marks) ||
            !CarriesDotsPerMetre(r.marksPng, LayerDotsPerMetre(s)))
            r.marksPng.clear();
    }
    if (const auto e = ValidateSnapshot(s)) {
        FileProblem problem(FileError::InvalidDocument);
        problem.snapshot = *e;
        return failed(problem);
    }
    r.kind = DocumentReadResult::Kind::Document;
    return r;
}

}  // namespace ruvel::io
