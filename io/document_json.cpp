#include "io/document_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>
#include <type_traits>

#include "core/geometry.h"
#include "io/effect_json.h"

namespace ruvel::io {

namespace {

QJsonObject lineToJson(const LineParams& p) {
    return {{"modeWidth", p.modeWidth},       {"angle", double{p.angle}},
            {"anglernd", double{p.anglernd}}, {"haba", p.haba},
            {"habarnd", p.habarnd},           {"offset", p.offset},
            {"concentMode", p.concentMode},   {"useAutoStartEnd", p.useAutoStartEnd},
            {"withEndPoint", p.withEndPoint}, {"reverseDraw", p.reverseDraw},
            {"shapeWedge", p.shapeWedge},     {"kneeMode", p.kneeMode},
            {"kneePos", p.kneePos},           {"kneeRate", p.kneeRate}};
}

QJsonObject autoToJson(const AutoParams& a) {
    return {{"autoAngle", double{a.autoAngle}},
            {"autoAngleRnd", double{a.autoAngleRnd}},
            {"autoStartRnd", a.autoStartRnd},
            {"autoEndRnd", a.autoEndRnd},
            {"autoDrawMode", a.autoDrawMode}};
}

// Reads typed fields; the first failure is kept as the message.
class Fields {
public:
    std::optional<FileProblem> error;

    template <typename Int>
    void integer(const QJsonObject& o, const char* key, Int& out) {
        if (error) return;
        const QJsonValue v = o.value(QLatin1String(key));
        const double d = v.toDouble(NAN);
        if (!v.isDouble() || !std::isfinite(d) || d != std::floor(d) ||
            d < static_cast<double>(std::numeric_limits<Int>::min()) ||
            d > static_cast<double>(std::numeric_limits<Int>::max())) {
            fail(key);
            return;
        }
        out = static_cast<Int>(d);
    }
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
    void text(const QJsonObject& o, const char* key, std::string& out) {
        if (error) return;
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isString()) {
            fail(key);
            return;
        }
        out = v.toString().toStdString();
    }
    QJsonObject object(const QJsonObject& o, const char* key) {
        if (!error && !o.value(QLatin1String(key)).isObject()) fail(key);
        return o.value(QLatin1String(key)).toObject();
    }
    void fail(const char* key) {
        error = FileProblem(FileError::DataDamaged, {QString::fromUtf8(key)});
    }
};

}  // namespace

QByteArray DocumentToJson(const DocumentSnapshot& s) {
    QJsonArray triangles;
    for (const TriangleRecord& t : s.triangles)
        for (const int32_t v :
             {t.x0, t.y0, t.x1, t.y1, t.x2, t.y2, int32_t{t.strokeSize}, int32_t{t.shape}})
            triangles.append(v);
    QJsonObject root{
        {"format", s.effects.empty() ? 1 : 2},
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
        {"lineParams", lineToJson(s.line)},
        {"eraserReturnMode", s.eraserReturnMode},
        {"border", s.border},
        {"autoParams", autoToJson(s.autoParams)},
    };
    // Written only when on, so files without it stay as they were; a reader
    // that does not know the key draws the strokes whole.
    if (s.strokeClip.on) {
        QJsonObject clip;
        if (s.strokeClip.hasPoint) clip.insert("panel", QJsonArray{s.strokeClip.x, s.strokeClip.y});
        root.insert("strokeClip", clip);
    }
    if (!s.effects.empty()) {
        QJsonArray effects;
        for (const Effect& e : s.effects) effects.append(EffectToJsonObject(e));
        root.insert("effects", effects);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<FileProblem> DocumentFromJson(const QByteArray& json, DocumentSnapshot& s) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return FileProblem(FileError::DataNotJson, {parseError.errorString()});
    const QJsonObject root = doc.object();
    Fields f;
    int32_t format = 0;
    f.integer(root, "format", format);
    if (f.error) return f.error;
    if (format > kDocumentFormatVersion)
        return FileProblem(FileError::NewerFormat,
                           {QString::number(format), QString::number(kDocumentFormatVersion)});
    if (format < 1) return FileProblem(FileError::WrongFormatNumber, {QString::number(format)});

    f.integer(root, "width", s.picture.width);
    f.integer(root, "height", s.picture.height);

    const QJsonObject strokes = f.object(root, "strokes");
    f.integer(strokes, "triangleCount", s.triangleCount);
    f.integer(strokes, "redoLimit", s.redoLimit);
    if (f.error) return f.error;
    const QJsonValue list = strokes.value("triangles");
    if (!list.isArray()) f.fail("triangles");
    const QJsonArray array = list.toArray();
    if (!f.error && array.size() % 8 != 0) return FileProblem(FileError::TriangleCountMismatch);
    s.triangles.assign(static_cast<std::size_t>(array.size() / 8), {});
    for (qsizetype i = 0; i < array.size() && !f.error; ++i) {
        // Six vertex coordinates (kept within +-kVertexLimit), then the 16-bit
        // stroke size and shape.
        const bool vertex = i % 8 < 6;
        const double d = array[i].toDouble(NAN);
        const double low = vertex ? -kVertexLimit : INT16_MIN;
        const double high = vertex ? kVertexLimit : INT16_MAX;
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
    LineParams& p = s.line;
    f.integer(line, "modeWidth", p.modeWidth);
    f.real(line, "angle", p.angle);
    f.real(line, "anglernd", p.anglernd);
    f.integer(line, "haba", p.haba);
    f.integer(line, "habarnd", p.habarnd);
    f.integer(line, "offset", p.offset);
    f.integer(line, "concentMode", p.concentMode);
    f.integer(line, "useAutoStartEnd", p.useAutoStartEnd);
    f.integer(line, "withEndPoint", p.withEndPoint);
    f.integer(line, "reverseDraw", p.reverseDraw);
    f.integer(line, "shapeWedge", p.shapeWedge);
    f.integer(line, "kneeMode", p.kneeMode);
    f.integer(line, "kneePos", p.kneePos);
    f.integer(line, "kneeRate", p.kneeRate);
    f.integer(root, "eraserReturnMode", s.eraserReturnMode);
    f.integer(root, "border", s.border);

    const QJsonObject autoParams = f.object(root, "autoParams");
    AutoParams& a = s.autoParams;
    f.real(autoParams, "autoAngle", a.autoAngle);
    f.real(autoParams, "autoAngleRnd", a.autoAngleRnd);
    f.integer(autoParams, "autoStartRnd", a.autoStartRnd);
    f.integer(autoParams, "autoEndRnd", a.autoEndRnd);
    f.integer(autoParams, "autoDrawMode", a.autoDrawMode);
    if (f.error) return f.error;

    // The cut of clicked strokes at a panel: absent (off) in older files;
    // {} while the first click is awaited, {"panel": [x, y]} once chosen.
    s.strokeClip = {};
    const QJsonValue clip = root.value("strokeClip");
    if (!clip.isUndefined()) {
        const QJsonObject o = clip.toObject();
        const QJsonValue panel = o.value("panel");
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
    if (effects.isUndefined()) return std::nullopt;
    if (!effects.isArray()) {
        f.fail("effects");
        return f.error;
    }
    const QJsonArray effectList = effects.toArray();
    for (qsizetype i = 0; i < effectList.size(); ++i) {
        Effect e;
        const std::optional<EffectError> bad =
            effectList[i].isObject() ? EffectFromJsonObject(effectList[i].toObject(), e)
                                     : std::optional<EffectError>(EffectError{"", "an object"});
        if (bad) {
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
