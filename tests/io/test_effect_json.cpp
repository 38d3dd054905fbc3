// An effect's JSON object: written and read back whole, and every kind of
// bad value refused by its key with its range.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "io/effect_json.h"

namespace ruvel::io {
namespace {

// Every radial parameter gets a value that a lossy round trip would spoil: fractional coordinates,
// ry at the 0 end of its range, count at its 20000 top, the largest 32-bit seed, a name outside
// ASCII and a three-point polygon clip. The rect fields are filled too, though a radial effect has
// no use for them, so the file must keep those as well.
Effect fullRadial() {
    Effect e;
    e.name = "朝の光";
    e.kind = EffectKind::Radial;
    e.hasCentre = true;
    e.centre = {1234.5, 987.25};
    e.ellipseRx = 310.125;
    e.ellipseRy = 0;
    e.ellipseRotation = -33.3;
    e.rectWidth = 77;
    e.rectHeight = 55.5;
    e.direction = 12.75;
    e.count = 20000;
    e.hasArc = true;
    e.arcFrom = -10.5;
    e.arcTo = 200.25;
    e.spacingJitter = 0.123456789;
    e.width = 0.5;
    e.widthJitter = 1;
    e.startJitter = 0.75;
    e.bundleSize = 50;
    e.bundleTightness = 0.05;
    e.outerTaper = 0.3;
    e.colour = EffectColour::White;
    e.clip = EffectClip::Polygon;
    e.clipPolygon = {{-5.5, 3}, {900, 10.25}, {450, 1000}};
    e.seed = 4294967295u;
    return e;
}

// The parallel effect sits at the edges of its ranges: rect width 100000 and height 1, direction
// 360, a single line of width 500, a clip rectangle starting at -100000 and 100000 tall, and seed
// 0.
Effect fullParallel() {
    Effect e;
    e.kind = EffectKind::Parallel;
    e.hasCentre = true;
    e.centre = {10, 20};
    e.rectWidth = 100000;
    e.rectHeight = 1;
    e.direction = 360;
    e.count = 1;
    e.width = 500;
    e.clip = EffectClip::Rect;
    e.clipX = -100000;
    e.clipY = 4.5;
    e.clipWidth = 1;
    e.clipHeight = 100000;
    e.seed = 0;
    return e;
}

// Each effect goes through EffectToJson and back through EffectFromJson and must equal the
// original. The failure message prints both JSON texts so the lost field can be found by comparing
// them.
TEST(EffectJson, EveryParameterComesBackAsWritten) {
    Effect panel = fullParallel();
    panel.clip = EffectClip::Panel;
    panel.hasCentre = false;
    panel.hidden = true;
    Effect locked = fullRadial();
    locked.locked = true;
    // The five cases add three things to the two full effects: a panel clip with no centre that is
    // also hidden, a locked radial effect, and a default Effect, which must survive the trip as
    // well.
    for (const Effect& e : {fullRadial(), fullParallel(), panel, locked, Effect{}}) {
        Effect back;
        const auto error = EffectFromJson(EffectToJson(e), back);
        ASSERT_FALSE(error) << error->message();
        EXPECT_EQ(back, e) << EffectToJson(e).toStdString() << EffectToJson(back).toStdString();
    }
}

// The minimal radial effect of the schema page.
QJsonObject minimal() {
    // A parse failure would give an empty object, so the first block of the next test checks that
    // this object is accepted before any case relies on it.
    return QJsonDocument::fromJson(R"({
        "kind": "radial", "ellipse": {"rx": 100, "ry": 80, "rotation": 0},
        "count": 120, "spacingJitter": 0, "width": 6, "widthJitter": 0, "startJitter": 0,
        "bundle": {"size": 1, "tightness": 0}, "outerTaper": 0, "colour": "black",
        "seed": 5})")
        .object();
}

// Each case starts from minimal(), spoils one value, and expects a refusal that names the exact
// key, using dots for groups and brackets for array items, and quotes part of that key's range
// text.
TEST(EffectJson, BadValuesAreRefusedByKeyAndRange) {
    struct Case {
        const char* what;
        std::function<void(QJsonObject&)> spoil;
        const char* key;
        const char* range;  // a part of the range text
    };
    // The value and key are captured by copy, so each case keeps its own spoiling step after the
    // helper returns.
    auto set = [](const char* key, QJsonValue v) {
        return [key, v](QJsonObject& o) { o.insert(key, v); };
    };
    // QJsonObject::value returns a copy, so the group is read out, changed, and inserted again. If
    // the group is absent, toObject gives an empty object, and the group then holds only the new
    // key.
    auto setIn = [](const char* group, const char* key, QJsonValue v) {
        return [group, key, v](QJsonObject& o) {
            QJsonObject g = o.value(group).toObject();
            g.insert(key, v);
            o.insert(group, g);
        };
    };
    // Removing the key outright produces the "missing" messages, which differ from the messages
    // for a wrong value.
    auto drop = [](const char* key) { return [key](QJsonObject& o) { o.remove(key); }; };
    const Case cases[] = {
        {"unknown kind", set("kind", "spiral"), "kind", "radial or parallel"},
        {"kind not a word", set("kind", 1), "kind", "radial or parallel"},
        {"no kind", drop("kind"), "kind", "missing"},
        {"no count", drop("count"), "count", "missing, a whole number from 1 to 20000"},
        {"no guide", drop("ellipse"), "ellipse.rx", "missing, 0 to 100000"},
        {"guide key missing",
         [](QJsonObject& o) {
             // The ellipse keeps rx and ry but loses rotation, so a guide group must be complete
             // and its missing member is the key named.
             o.insert("ellipse", QJsonObject{{"rx", 5}, {"ry", 5}});
         },
         "ellipse.rotation", "missing"},
        {"parallel without its guide", set("kind", "parallel"), "rect.width",
         "missing, 1 to 100000"},
        {"count too large", set("count", 20001), "count", "1 to 20000"},
        {"count not whole", set("count", 12.5), "count", "a whole number"},
        {"count as text", set("count", "12"), "count", "not a number"},
        {"width too thin", set("width", 0.25), "width", "0.5 to 500"},
        {"jitter above 1", set("spacingJitter", 1.5), "spacingJitter", "0 to 1"},
        {"negative taper", set("outerTaper", -0.1), "outerTaper", "0 to 1"},
        {"bundle too large", setIn("bundle", "size", 51), "bundle.size", "1 to 50"},
        {"tightness as null", setIn("bundle", "tightness", QJsonValue()), "bundle.tightness",
         "not a number"},
        {"rx too large", setIn("ellipse", "rx", 100001), "ellipse.rx", "0 to 100000"},
        {"seed negative", set("seed", -1), "seed", "0 to 4294967295"},
        {"seed too large", set("seed", 4294967296.0), "seed", "0 to 4294967295"},
        {"unknown key", set("colour2", "black"), "colour2", "not a key"},
        {"unknown guide key", setIn("ellipse", "radius", 4), "ellipse.radius", "not a key"},
        {"guide not an object", set("ellipse", 5), "ellipse", "an object"},
        {"colour unknown", set("colour", "red"), "colour", "black or white"},
        {"hidden as a number", set("hidden", 1), "hidden", "true or false"},
        {"locked as text", set("locked", "yes"), "locked", "true or false"},
        {"no colour", drop("colour"), "colour", "missing"},
        {"centre of one number", set("centre", QJsonArray{5}), "centre", "2 numbers"},
        {"centre negative", set("centre", QJsonArray{-1, 5}), "centre[0]", "0 to 32767"},
        {"centre as text", set("centre", QJsonArray{1, "5"}), "centre[1]", "not a number"},
        {"arc beyond a turn", set("arc", QJsonArray{0, 361}), "arc[1]", "-360 to 360"},
        {"clip word", set("clip", "circle"), "clip", "\"panel\""},
        {"clip rect short", set("clip", QJsonObject{{"rect", QJsonArray{1, 2, 3}}}), "clip.rect",
         "four numbers"},
        {"clip rect empty", set("clip", QJsonObject{{"rect", QJsonArray{1, 2, 0, 3}}}),
         "clip.rect[2]", "1 to 100000"},
        {"clip polygon of two",
         set("clip", QJsonObject{{"polygon", QJsonArray{QJsonArray{0, 0}, QJsonArray{1, 1}}}}),
         "clip.polygon", "3 to"},
        {"clip polygon point far",
         set("clip", QJsonObject{{"polygon", QJsonArray{QJsonArray{0, 0}, QJsonArray{1, 1},
                                                        QJsonArray{2, 1e6}}}}),
         "clip.polygon[2][1]", "-100000 to 100000"},
        {"clip with two forms",
         set("clip", QJsonObject{{"rect", QJsonArray{1, 2, 3, 4}}, {"polygon", QJsonArray{}}}),
         "clip", "\"none\""},
        {"name not text", set("name", 5), "name", "a text"},
    };
    {
        // This guard keeps every case below from failing only because the base object was already
        // refused.
        Effect e;
        const auto error = EffectFromJsonObject(minimal(), e);
        ASSERT_FALSE(error) << error->message();
        EXPECT_EQ(e.count, 120);
    }
    // count is set to 77 as a marker: minimal() carries 120, so any other value after a refusal
    // shows the reader wrote into the effect before failing.
    for (const Case& c : cases) {
        QJsonObject o = minimal();
        c.spoil(o);
        Effect e;
        e.count = 77;
        const auto error = EffectFromJsonObject(o, e);
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->key, c.key) << c.what;
        EXPECT_NE(error->message().find(c.range), std::string::npos)
            << c.what << ": " << error->message();
        EXPECT_EQ(e.count, 77) << c.what << ": a refused object changes nothing";
    }
    Effect e;
    // Both JSON that cannot be parsed and a top-level array that is not an object are reported
    // under the key "(file)" rather than under any field.
    const auto notJson = EffectFromJson("{\"kind\": ", e);
    ASSERT_TRUE(notJson);
    EXPECT_EQ(notJson->key, "(file)");
    const auto array = EffectFromJson("[1, 2]", e);
    ASSERT_TRUE(array);
    EXPECT_EQ(array->key, "(file)");
}

// Every number in the table is refused out of range and with the wrong
// type, naming itself, whatever group it sits in.
TEST(EffectJson, EveryTableNumberIsCheckedOnReading) {
    // Each field in EffectNumberFields is spoiled twice: once with maximum + 1, just past its top,
    // and once with the string "1", the wrong type.
    for (const EffectNumberField& f : EffectNumberFields()) {
        Effect base = fullRadial();
        // The kind follows the field's need, so a parallel-only field is tested in a parallel
        // effect and every other field in a radial one.
        base.kind = f.need == EffectNeed::Parallel ? EffectKind::Parallel : EffectKind::Radial;
        for (const QJsonValue& bad : {QJsonValue(f.maximum + 1), QJsonValue("1")}) {
            QJsonObject o = EffectToJsonObject(base);
            // A field lives in one of three places: a top-level key when group is null, an array
            // item group[index] when key is null, or a key inside a group object.
            if (f.group == nullptr) {
                o.insert(f.key, bad);
            } else if (f.key == nullptr) {
                // The array is copied, changed at f.index, and written back, because o.value gives
                // a copy.
                QJsonArray a = o.value(f.group).toArray();
                a[f.index] = bad;
                o.insert(f.group, a);
            } else {
                QJsonObject g = o.value(f.group).toObject();
                g.insert(f.key, bad);
                o.insert(f.group, g);
            }
            Effect e;
            const auto error = EffectFromJsonObject(o, e);
            ASSERT_TRUE(error) << f.name;
            // The key reported must be the field's table name, so array items come out as names
            // like centre[0].
            EXPECT_EQ(error->key, f.name);
            // error->range must contain the text EffectRangeText makes for this field, so the
            // table and the reader's messages cannot drift apart.
            EXPECT_NE(error->range.find(EffectRangeText(f)), std::string::npos) << error->range;
        }
    }
}

// The effect's table itself: names that cannot collide and sane ranges; and
// every number at both ends of its range comes back through the file as it
// was, in a radial and a parallel effect alike.
TEST(EffectJson, EveryTableNumberComesBackAtBothEnds) {
    std::set<std::string> names;
    for (const EffectNumberField& f : EffectNumberFields()) {
        SCOPED_TRACE(f.name);
        // insert().second is false for a name already seen, so two fields with the same name fail
        // here.
        EXPECT_TRUE(names.insert(f.name).second);
        EXPECT_LT(f.minimum, f.maximum);
        // A whole-number field must have whole bounds, otherwise its own minimum or maximum could
        // not be written as a valid value.
        if (f.whole) {
            EXPECT_EQ(f.minimum, std::floor(f.minimum));
            EXPECT_EQ(f.maximum, std::floor(f.maximum));
        }
        // Each field is tried at its minimum and maximum in both bases, including fields the kind
        // does not use.
        for (const Effect& base : {fullRadial(), fullParallel()}) {
            for (const double end : {f.minimum, f.maximum}) {
                Effect e = base;
                f.set(e, end);
                // present is a pointer to the effect's flag for an optional group, such as
                // hasCentre or hasArc; setting it makes sure the changed value is written to the
                // file at all.
                if (f.present != nullptr) e.*f.present = true;
                Effect back;
                const auto error = EffectFromJson(EffectToJson(e), back);
                ASSERT_FALSE(error) << error->message();
                // This is an exact comparison of doubles, so any rounding while writing or reading
                // fails it.
                EXPECT_EQ(f.get(back), end);
                EXPECT_EQ(back, e);
            }
        }
    }
}

// The schema page's examples are effects this reader takes.
TEST(EffectJson, TheSchemaPageExamplesAreRead) {
    // RUVEL_DOCS is a path macro set for the build, and the docs page is read from there.
    QFile page(RUVEL_DOCS "/effects.md");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    // The lazy .*? together with DotMatchesEverythingOption captures each fenced json block on its
    // own, across line breaks, instead of one match running from the first fence to the last.
    static const QRegularExpression block("```json\\n(.*?)```",
                                          QRegularExpression::DotMatchesEverythingOption);
    int examples = 0;
    bool radial = false, parallel = false;
    for (auto it = block.globalMatch(text); it.hasNext();) {
        Effect e;
        const auto error = EffectFromJson(it.next().captured(1).toUtf8(), e);
        ASSERT_FALSE(error) << error->message();
        ++examples;
        (e.kind == EffectKind::Radial ? radial : parallel) = true;
    }
    // The page must hold at least two examples, and between them both kinds.
    EXPECT_GE(examples, 2);
    EXPECT_TRUE(radial && parallel);
}

}  // namespace
}  // namespace ruvel::io
