/*
 * Turns a DocumentSnapshot into the compact JSON stored in the document file and reads it back.
 * DocumentToJson writes the format number, the size, the strokes with their triangles as one flat
 * integer list, the view state, the paths, the parameter records and window boxes through their
 * field tables, and the stroke cut and effects only when present. DocumentFromJson checks the
 * format number first, then reads each group through Fields, which keeps only the first bad key as
 * a DataDamaged problem; the triangles, the stroke cut and the effects have checks of their own.
 * On failure, whatever was read before it stays written in the snapshot.
 */
#include "io/document_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>
#include <span>
#include <type_traits>

#include "core/geometry.h"
#include "core/param_fields.h"
#include "io/effect_json.h"

namespace ruvel::io {

namespace {

// A record's numbers under their keys, as its field table lists them.
template <typename Record>
QJsonObject recordToJson(std::span<const ParamField<Record>> fields, const Record& r) {
    QJsonObject o;
    for (const ParamField<Record>& f : fields) {
        // Each field has either a float member or an integer member; a null `real` means the
        // integer one is used.
        if (f.real != nullptr)
            o.insert(QLatin1String(f.key), double{r.*f.real});
        else
            o.insert(QLatin1String(f.key), int{r.*f.whole});
    }
    return o;
}

// Reads typed fields; the first failure is kept as the message.
class Fields {
public:
    // Empty until the first failure; after that every read method returns at once and leaves its
    // output alone.
    std::optional<FileProblem> error;

    template <typename Int>
    void integer(const QJsonObject& o, const char* key, Int& out) {
        if (error) return;
        const QJsonValue v = o.value(QLatin1String(key));
        // A non-number gives NaN here, but `isDouble` is what rejects it; the rest turns away
        // fractions and values the target type cannot hold, e.g. 3.5 always, or 70000 for an
        // int16_t.
        const double d = v.toDouble(NAN);
        if (!v.isDouble() || !std::isfinite(d) || d != std::floor(d) ||
            d < static_cast<double>(std::numeric_limits<Int>::min()) ||
            d > static_cast<double>(std::numeric_limits<Int>::max())) {
            fail(key);
            return;
        }
        out = static_cast<Int>(d);
    }
    // Values within float range but finer than float precision are rounded by the cast.
    void real(const QJsonObject& o, const char* key, float& out) {
        if (error) return;
        const QJsonValue v = o.value(QLatin1String(key));
        const double d = v.toDouble(NAN);
        // Every finite float32 the program can hold, and nothing beyond.
        if (!v.isDouble() || !std::isfinite(d) ||
            std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
            fail(key);
            return;
        }
        out = static_cast<float>(d);
    }
    // The string is stored as UTF-8 bytes.
    void text(const QJsonObject& o, const char* key, std::string& out) {
        if (error) return;
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isString()) {
            fail(key);
            return;
        }
        out = v.toString().toStdString();
    }
    // Walks the same table as recordToJson, so each key written is read back into the member it
    // came from.
    template <typename Record>
    void record(const QJsonObject& o, std::span<const ParamField<Record>> fields, Record& r) {
        for (const ParamField<Record>& f : fields) {
            if (f.real != nullptr)
                real(o, f.key, r.*f.real);
            else
                integer(o, f.key, r.*f.whole);
        }
    }
    // Always returns an object, empty when the key is missing or not an object. Callers can then
    // read from it without checking, because the error is already set and those reads do nothing.
    QJsonObject object(const QJsonObject& o, const char* key) {
        if (!error && !o.value(QLatin1String(key)).isObject()) fail(key);
        return o.value(QLatin1String(key)).toObject();
    }
    // Replaces any earlier problem, so it is called directly only while no error is set.
    void fail(const char* key) {
        error = FileProblem(FileError::DataDamaged, {QString::fromUtf8(key)});
    }
};

}  // namespace

// Eight integers per triangle, e.g. (0,0),(10,0),(0,10) with stroke size 3 and shape 1 gives
// [0,0,10,0,0,10,3,1].
QByteArray DocumentToJson(const DocumentSnapshot& s) {
    QJsonArray triangles;
    for (const TriangleRecord& t : s.triangles)
        for (const int32_t v :
             {t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, int32_t{t.strokeSize}, int32_t{t.shape}})
            triangles.append(v);
    QJsonObject root{
        {"format", DocumentFormatOf(s)},
        {"width", s.picture.width},
        {"height", s.picture.height},
        {"strokes", QJsonObject{{"triangleCount", s.triangleCount},
                                {"redoLimit", s.redoLimit},
                                {"triangles", triangles}}},
        {"state", QJsonObject{{"ox", s.ox},
                              {"oy", s.oy},
                              {"clickState", s.clickState},
                              {"dirX", s.dirX},
                              {"dirY", s.dirY},
                              {"parallelAngle", double{s.parallelAngle}},
                              {"autoMode", s.autoMode},
                              {"zoom", s.zoom}}},
        {"paths", QJsonObject{{"source", QString::fromStdString(s.sourcePath)},
                              {"save", QString::fromStdString(s.savePath)},
                              {"document", QString::fromStdString(s.documentPath)}}},
        {"lineParams", recordToJson(LineParamFields(), s.line)},
        {"autoParams", recordToJson(AutoParamFields(), s.autoParams)},
    };
    // Window boxes sit at the top level under their own keys.
    for (const WindowBoxField& f : WindowBoxFields())
        root.insert(QLatin1String(f.key), int{s.*f.inDocument});
    // Written only when on, so files without it stay as they were; a reader
    // that does not know the key draws the strokes whole.
    if (s.strokeClip.on) {
        QJsonObject clip;
        if (s.strokeClip.hasPoint) clip.insert("panel", QJsonArray{s.strokeClip.x, s.strokeClip.y});
        root.insert("strokeClip", clip);
    }
    // Written only when there are effects, so a missing key reads back as none.
    if (!s.effects.empty()) {
        QJsonArray effects;
        for (const Effect& e : s.effects) effects.append(EffectToJsonObject(e));
        root.insert("effects", effects);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Returns nothing on success, otherwise the first problem found.
std::optional<FileProblem> DocumentFromJson(const QByteArray& json, DocumentSnapshot& s) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return FileProblem(FileError::DataNotJson, {parseError.errorString()});
    const QJsonObject root = doc.object();
    Fields f;
    int32_t format = 0;
    f.integer(root, "format", format);
    // The format number is read before anything else, so a newer file is reported as newer rather
    // than as damaged at some key it happens to lack.
    if (f.error) return f.error;
    if (format > kDocumentFormatVersion)
        return FileProblem(FileError::NewerFormat,
                           {QString::number(format), QString::number(kDocumentFormatVersion)});
    // Zero or a negative number is never valid.
    if (format < 1) return FileProblem(FileError::WrongFormatNumber, {QString::number(format)});

    f.integer(root, "width", s.picture.width);
    f.integer(root, "height", s.picture.height);

    const QJsonObject strokes = f.object(root, "strokes");
    f.integer(strokes, "triangleCount", s.triangleCount);
    f.integer(strokes, "redoLimit", s.redoLimit);
    // Returns here so that a broken strokes group is not reported as a problem with the triangles.
    if (f.error) return f.error;
    const QJsonValue list = strokes.value("triangles");
    if (!list.isArray()) f.fail("triangles");
    const QJsonArray array = list.toArray();
    // For example, 17 entries give this mismatch; triangleCount is not compared with the list
    // here.
    if (!f.error && array.size() % 8 != 0) return FileProblem(FileError::TriangleCountMismatch);
    // All records are made up front, value-initialised, and then filled slot by slot.
    s.triangles.assign(static_cast<std::size_t>(array.size() / 8), {});
    for (qsizetype i = 0; i < array.size() && !f.error; ++i) {
        // Six vertex coordinates (kept within +-kVertexLimit), then the 16-bit
        // stroke size and shape.
        const bool vertex = i % 8 < 6;
        const double d = array[i].toDouble(NAN);
        const double low = vertex ? -kVertexLimit : INT16_MIN;
        const double high = vertex ? kVertexLimit : INT16_MAX;
        // The problem names the 1-based triangle, e.g. a bad entry at index 13 (slot 5, y2)
        // reports triangle 2; slots 6 and 7 must lie within -32768..32767.
        if (!array[i].isDouble() || d != std::floor(d) || d < low || d > high) {
            return FileProblem(FileError::TriangleOutOfRange, {QString::number(i / 8 + 1)});
        }
        TriangleRecord& t = s.triangles[static_cast<std::size_t>(i / 8)];
        int32_t* vertices[] = {&t.x0, &t.y0, &t.x1, &t.y1, &t.x2, &t.y2};
        if (vertex)
            *vertices[i % 8] = static_cast<int32_t>(d);
        else
            (i % 8 == 6 ? t.strokeSize : t.shape) = static_cast<int16_t>(d);
    }

    // No return between the remaining groups: after the first failure, later reads do nothing and
    // the check after autoParams reports it.
    const QJsonObject state = f.object(root, "state");
    f.integer(state, "ox", s.ox);
    f.integer(state, "oy", s.oy);
    f.integer(state, "clickState", s.clickState);
    f.integer(state, "dirX", s.dirX);
    f.integer(state, "dirY", s.dirY);
    f.real(state, "parallelAngle", s.parallelAngle);
    f.integer(state, "autoMode", s.autoMode);
    f.integer(state, "zoom", s.zoom);

    const QJsonObject paths = f.object(root, "paths");
    f.text(paths, "source", s.sourcePath);
    f.text(paths, "save", s.savePath);
    f.text(paths, "document", s.documentPath);

    const QJsonObject line = f.object(root, "lineParams");
    f.record(line, LineParamFields(), s.line);
    for (const WindowBoxField& box : WindowBoxFields()) f.integer(root, box.key, s.*box.inDocument);
    const QJsonObject autoParams = f.object(root, "autoParams");
    f.record(autoParams, AutoParamFields(), s.autoParams);
    if (f.error) return f.error;

    // The cut of clicked strokes at a panel: absent (off) in older files;
    // {} while the first click is awaited, {"panel": [x, y]} once chosen.
    s.strokeClip = {};
    const QJsonValue clip = root.value("strokeClip");
    if (!clip.isUndefined()) {
        const QJsonObject o = clip.toObject();
        const QJsonValue panel = o.value("panel");
        // A non-object also converts to an empty object, which is why `clip.isObject()` is tested
        // as well. Any key besides "panel" fails, e.g. {"panel":[1,2],"x":0}.
        const bool onlyPanel = o.isEmpty() || (o.size() == 1 && !panel.isUndefined());
        if (!clip.isObject() || !onlyPanel) {
            f.fail("strokeClip");
            return f.error;
        }
        s.strokeClip.on = true;
        if (!panel.isUndefined()) {
            const QJsonArray xy = panel.toArray();
            const auto whole = [](const QJsonValue& v) {
                const double d = v.toDouble(NAN);
                // |d| <= INT32_MAX also turns away -2147483648, whose magnitude is one more than
                // that.
                return v.isDouble() && d == std::floor(d) && std::fabs(d) <= INT32_MAX;
            };
            if (!panel.isArray() || xy.size() != 2 || !whole(xy[0]) || !whole(xy[1])) {
                f.fail("strokeClip.panel");
                return f.error;
            }
            s.strokeClip.hasPoint = true;
            s.strokeClip.x = static_cast<int32_t>(xy[0].toDouble());
            s.strokeClip.y = static_cast<int32_t>(xy[1].toDouble());
        }
    }

    // Effects, read as strictly as an effect file; absent in older files.
    s.effects.clear();
    const QJsonValue effects = root.value("effects");
    // An older file without effects is complete at this point.
    if (effects.isUndefined()) return std::nullopt;
    if (!effects.isArray()) {
        f.fail("effects");
        return f.error;
    }
    const QJsonArray effectList = effects.toArray();
    for (qsizetype i = 0; i < effectList.size(); ++i) {
        Effect e;
        // A non-object entry is reported as an effect error with an empty key and "an object" as
        // what was expected.
        const std::optional<EffectError> bad =
            effectList[i].isObject() ? EffectFromJsonObject(effectList[i].toObject(), e)
                                     : std::optional<EffectError>(EffectError{"", "an object"});
        if (bad) {
            // For entry 2 with key k and range r the message key is "effects[2].k: r"; with an
            // empty key it is "effects[2]: r".
            const std::string key = "effects[" + std::to_string(i) + "]" +
                                    (bad->key.empty() ? "" : "." + bad->key) + ": " + bad->range;
            f.fail(key.c_str());
            return f.error;
        }
        s.effects.push_back(std::move(e));
    }
    return std::nullopt;
}

}  // namespace ruvel::io
