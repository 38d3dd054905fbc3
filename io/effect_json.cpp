/*
 * Converts an Effect to and from JSON, driven by the field table EffectNumberFields. Each table
 * entry sits either at the top level (no group), under a key of an object group (group and key),
 * or at an index of an array group (group, no key). Writing walks the table, collects group
 * objects and arrays, then adds colour, the flags and the clip. Reading first refuses any key
 * outside the table and the fixed set. It reads kind first, because which numbers are required
 * depends on it, then every number, colour, the flags and the clip, and runs ValidateEffect last.
 * Only then is `out` assigned, so a refused object leaves the caller's effect unchanged.
 */
#include "io/effect_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <cmath>

namespace ruvel::io {

namespace {

// Optional fields are never required. The final return covers a `need` value outside the listed
// cases.
bool requiredFor(const EffectNumberField& f, EffectKind kind) {
    switch (f.need) {
        case EffectNeed::Always:
            return true;
        case EffectNeed::Radial:
            return kind == EffectKind::Radial;
        case EffectNeed::Parallel:
            return kind == EffectKind::Parallel;
        case EffectNeed::Optional:
            return false;
    }
    return false;
}

// How many numbers an array group holds (centre, arc), from the table.
int arrayLength(const char* group) {
    // The largest index + 1 among the array entries of this group: entries at indices 0 and 1 give
    // 2. Reading then demands exactly that many elements.
    int n = 0;
    for (const EffectNumberField& f : EffectNumberFields())
        if (f.group != nullptr && f.key == nullptr &&
            QLatin1String(f.group) == QLatin1String(group))
            n = std::max(n, f.index + 1);
    return n;
}

QJsonValue numberValue(const EffectNumberField& f, double v) {
    // Whole fields are written as integers. Reading refuses fractions for them, so the cast only
    // drops a zero fraction.
    if (f.whole) return QJsonValue(static_cast<qint64>(v));
    return QJsonValue(v);
}

std::optional<EffectError> readNumber(const QJsonValue& v, const EffectNumberField& f,
                                      double& out) {
    // Undefined means the key is absent. Any non-number, including a string like "3", gets the
    // not-a-number error. A number must be finite, lie within minimum..maximum inclusive, and for
    // a whole field equal its floor; 2.5 for a whole field fails with the range text.
    if (v.isUndefined()) return EffectError{f.name, "missing, " + EffectRangeText(f)};
    const double d = v.toDouble(NAN);
    if (!v.isDouble()) return EffectError{f.name, "not a number, " + EffectRangeText(f)};
    if (!std::isfinite(d) || d < f.minimum || d > f.maximum || (f.whole && d != std::floor(d)))
        return EffectError{f.name, EffectRangeText(f)};
    out = d;
    return std::nullopt;
}

std::string coordinateRange() {
    return QString("%1 to %2")
        .arg(-kEffectCoordinateLimit)
        .arg(kEffectCoordinateLimit)
        .toStdString();
}

// The upper bound is always kEffectCoordinateLimit, and `lo` sets the lower one. Rect sizes pass
// 1, so a width or height below 1 is refused.
std::optional<double> coordinate(const QJsonValue& v, double lo) {
    const double d = v.toDouble(NAN);
    if (!v.isDouble() || !std::isfinite(d) || d < lo || d > kEffectCoordinateLimit)
        return std::nullopt;
    return d;
}

// An absent clip means the same as "none". An object form must have exactly one key, so an object
// holding both "rect" and "polygon" is refused.
std::optional<EffectError> readClip(const QJsonValue& v, Effect& e) {
    const std::string forms =
        "\"none\", \"panel\", {\"rect\": [x, y, w, h]} or {\"polygon\": [[x, y], ...]}";
    if (v.isUndefined()) {
        e.clip = EffectClip::None;
        return std::nullopt;
    }
    if (v.isString()) {
        if (v.toString() == "none") {
            e.clip = EffectClip::None;
            return std::nullopt;
        }
        if (v.toString() == "panel") {
            e.clip = EffectClip::Panel;
            return std::nullopt;
        }
        return EffectError{"clip", forms};
    }
    const QJsonObject o = v.toObject();
    if (!v.isObject() || o.size() != 1) return EffectError{"clip", forms};
    if (o.contains("rect")) {
        const QJsonArray a = o.value("rect").toArray();
        if (!o.value("rect").isArray() || a.size() != 4)
            return EffectError{"clip.rect", "[x, y, w, h], four numbers"};
        // In x, y, w, h order, the first two are positions allowed down to
        // −kEffectCoordinateLimit, and the last two are sizes from 1. The error key names the
        // index, as in "clip.rect[2]".
        double* out[] = {&e.clipX, &e.clipY, &e.clipWidth, &e.clipHeight};
        for (int i = 0; i < 4; ++i) {
            const std::optional<double> d = coordinate(a[i], i < 2 ? -kEffectCoordinateLimit : 1);
            if (!d)
                return EffectError{
                    "clip.rect[" + std::to_string(i) + "]",
                    i < 2 ? coordinateRange()
                          : QString("1 to %1").arg(kEffectCoordinateLimit).toStdString()};
            *out[i] = *d;
        }
        e.clip = EffectClip::Rect;
        return std::nullopt;
    }
    if (o.contains("polygon")) {
        const QJsonArray a = o.value("polygon").toArray();
        // A polygon needs 3 to kEffectPolygonLimit points, each a two-number array.
        if (!o.value("polygon").isArray() || a.size() < 3 ||
            static_cast<std::size_t>(a.size()) > kEffectPolygonLimit)
            return EffectError{"clip.polygon",
                               "3 to " + std::to_string(kEffectPolygonLimit) + " points [x, y]"};
        // Emptied first so that only the points read here make up the polygon.
        e.clipPolygon.clear();
        for (qsizetype i = 0; i < a.size(); ++i) {
            const QJsonArray p = a[i].toArray();
            const std::string key = "clip.polygon[" + std::to_string(i) + "]";
            if (!a[i].isArray() || p.size() != 2) return EffectError{key, "[x, y], two numbers"};
            const std::optional<double> x = coordinate(p[0], -kEffectCoordinateLimit);
            const std::optional<double> y = coordinate(p[1], -kEffectCoordinateLimit);
            if (!x) return EffectError{key + "[0]", coordinateRange()};
            if (!y) return EffectError{key + "[1]", coordinateRange()};
            e.clipPolygon.push_back({*x, *y});
        }
        e.clip = EffectClip::Polygon;
        return std::nullopt;
    }
    return EffectError{"clip", forms};
}

}  // namespace

QJsonObject EffectToJsonObject(const Effect& e) {
    QJsonObject root;
    root.insert("kind", EffectKindWord(e.kind));
    if (!e.name.empty()) root.insert("name", QString::fromStdString(e.name));
    QJsonObject groups;  // group name -> object, for the keyed groups
    QHash<QString, QJsonArray> arrays;
    for (const EffectNumberField& f : EffectNumberFields()) {
        // An optional field whose `present` flag is false is left out of the object.
        if (f.present != nullptr && !(e.*f.present)) continue;
        const QJsonValue v = numberValue(f, f.get(e));
        if (f.group == nullptr) {
            root.insert(f.key, v);
        } else if (f.key == nullptr) {
            // The array is padded with zeros up to the index, so table entries may come in any
            // order: index 1 first gives [0, v], and index 0 then fills slot 0.
            QJsonArray& a = arrays[f.group];
            while (a.size() <= f.index) a.append(0);
            a[f.index] = v;
        } else {
            // The group object is a value, so it is taken out, extended and stored back.
            QJsonObject g = groups.value(f.group).toObject();
            g.insert(f.key, v);
            groups.insert(f.group, g);
        }
    }
    for (auto it = groups.begin(); it != groups.end(); ++it) root.insert(it.key(), it.value());
    for (auto it = arrays.begin(); it != arrays.end(); ++it) root.insert(it.key(), it.value());
    root.insert("colour", EffectColourWord(e.colour));
    // Written only when set, so files of effects shown and free stay as
    // they were.
    if (e.hidden) root.insert("hidden", true);
    if (e.locked) root.insert("locked", true);
    switch (e.clip) {
        case EffectClip::None:
            break;
        case EffectClip::Panel:
            root.insert("clip", "panel");
            break;
        case EffectClip::Rect:
            root.insert(
                "clip",
                QJsonObject{{"rect", QJsonArray{e.clipX, e.clipY, e.clipWidth, e.clipHeight}}});
            break;
        case EffectClip::Polygon: {
            QJsonArray points;
            for (const EffectPoint& p : e.clipPolygon) points.append(QJsonArray{p.x, p.y});
            root.insert("clip", QJsonObject{{"polygon", points}});
            break;
        }
    }
    return root;
}

QByteArray EffectToJson(const Effect& e) {
    return QJsonDocument(EffectToJsonObject(e)).toJson(QJsonDocument::Indented);
}

std::optional<EffectError> EffectFromJsonObject(const QJsonObject& root, Effect& out) {
    // The read goes into a fresh local Effect, so a refusal part way through never reaches `out`.
    Effect e;
    // Every key must be one an effect has.
    QSet<QString> known{"kind", "name", "colour", "clip", "hidden", "locked"};
    QHash<QString, QSet<QString>> groupKeys;
    for (const EffectNumberField& f : EffectNumberFields()) {
        known.insert(f.group != nullptr ? f.group : f.key);
        // Only keyed groups get a key set. An array group's contents are checked by its length
        // further on.
        if (f.group != nullptr && f.key != nullptr) groupKeys[f.group].insert(f.key);
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (!known.contains(it.key()))
            return EffectError{it.key().toStdString(), "not a key of an effect"};
    // An unknown key inside a group is reported by its path, such as "ellipse.zz".
    for (auto g = groupKeys.begin(); g != groupKeys.end(); ++g) {
        const QJsonValue v = root.value(g.key());
        if (v.isUndefined()) continue;
        if (!v.isObject()) return EffectError{g.key().toStdString(), "an object"};
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!g.value().contains(it.key()))
                return EffectError{(g.key() + "." + it.key()).toStdString(),
                                   "not a key of an effect"};
    }

    const QJsonValue kind = root.value("kind");
    if (kind.isUndefined()) return EffectError{"kind", "missing, radial or parallel"};
    // A non-string kind converts to an empty string, and the isString check refuses it.
    const std::optional<EffectKind> k = EffectKindOf(kind.toString().toStdString());
    if (!kind.isString() || !k) return EffectError{"kind", "radial or parallel"};
    e.kind = *k;

    const QJsonValue name = root.value("name");
    if (!name.isUndefined()) {
        if (!name.isString()) return EffectError{"name", "a text"};
        e.name = name.toString().toStdString();
        if (e.name.size() > kEffectNameLimit)
            return EffectError{"name", "up to " + std::to_string(kEffectNameLimit) + " bytes"};
    }

    for (const EffectNumberField& f : EffectNumberFields()) {
        // Required depends on the kind just read. An absent optional top-level number is skipped,
        // and an absent required one reaches readNumber, which reports it missing.
        const bool required = requiredFor(f, e.kind);
        QJsonValue v;
        if (f.group == nullptr) {
            v = root.value(f.key);
            if (v.isUndefined() && !required) continue;
        } else {
            const QJsonValue g = root.value(f.group);
            // A missing group is an error only when this field is required. Otherwise all its
            // fields are skipped one by one.
            if (g.isUndefined()) {
                if (required) return EffectError{f.name, "missing, " + EffectRangeText(f)};
                continue;
            }
            if (f.key == nullptr) {
                const int n = arrayLength(f.group);
                // This is checked again for each index of the same group. The first failing entry
                // reports the group with the expected count, such as "[2 numbers]".
                if (!g.isArray() || g.toArray().size() != n)
                    return EffectError{f.group, "[" + std::to_string(n) + " numbers]"};
                v = g.toArray()[f.index];
            } else {
                v = g.toObject().value(f.key);
            }
        }
        double d = 0;
        if (auto error = readNumber(v, f, d)) return error;
        f.set(e, d);
        // Marking an optional field present makes EffectToJsonObject write it out again.
        if (f.present != nullptr) e.*f.present = true;
    }

    const QJsonValue colour = root.value("colour");
    // Unlike the numbers, colour has no default and must be given.
    if (colour.isUndefined()) return EffectError{"colour", "missing, black or white"};
    const std::optional<EffectColour> c = EffectColourOf(colour.toString().toStdString());
    if (!colour.isString() || !c) return EffectError{"colour", "black or white"};
    e.colour = *c;

    // hidden and locked are optional. When absent, the Effect's own defaults stay.
    for (const auto& [key, flag] :
         {std::pair{"hidden", &Effect::hidden}, {"locked", &Effect::locked}}) {
        const QJsonValue v = root.value(key);
        if (v.isUndefined()) continue;
        if (!v.isBool()) return EffectError{key, "true or false"};
        e.*flag = v.toBool();
    }

    // The clip is read last. ValidateEffect then checks the complete effect, and its error is
    // returned as it is.
    if (auto error = readClip(root.value("clip"), e)) return error;
    if (auto error = ValidateEffect(e)) return error;
    out = std::move(e);
    return std::nullopt;
}

std::optional<EffectError> EffectFromJson(const QByteArray& json, Effect& out) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // The message carries Qt's parse text and the byte offset where parsing stopped.
    if (parseError.error != QJsonParseError::NoError)
        return EffectError{"(file)", "one JSON object (" + parseError.errorString().toStdString() +
                                         " at byte " + std::to_string(parseError.offset) + ")"};
    // Valid JSON that is not an object, such as an array, is refused.
    if (!doc.isObject()) return EffectError{"(file)", "one JSON object"};
    return EffectFromJsonObject(doc.object(), out);
}

}  // namespace ruvel::io
