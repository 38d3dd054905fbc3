// Effect presets: the built-in ones as installed beside the programs, and
// the user's own, listed, loaded, saved, deleted, imported and exported.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "io/effect_json.h"
#include "io/presets.h"

namespace ruvel::io {
namespace {

// Writes the bytes as the whole file, creating or truncating it, and closes it when the QFile goes
// out of scope; a failed ASSERT here returns only from this helper, not from the calling test.
void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Reads only the shipped folder, with an empty user folder, so every entry must be built in, none
// damaged, and at least six present.
TEST(Presets, TheBuiltInOnesAreSoundAndLookDifferent) {
    const PresetLibrary library(BuiltInPresetFolder(), QString());
    const QList<PresetEntry> all = library.list();
    ASSERT_GE(all.size(), 6);
    QSet<QString> names;
    bool white = false, parallel = false, bundled = false;
    for (const PresetEntry& p : all) {
        EXPECT_TRUE(p.builtIn);
        EXPECT_FALSE(p.damaged) << p.name.toStdString() << ": " << p.error.toStdString();
        names.insert(p.name);
        white |= p.effect.colour == EffectColour::White;
        parallel |= p.effect.kind == EffectKind::Parallel;
        bundled |= p.effect.bundleSize > 1;
        EXPECT_FALSE(p.effect.hasCentre) << "a preset takes the page's centre";
        for (const PresetEntry& q : all)
            if (&p != &q) {
                // The seeds are zeroed before comparing, so two presets that differ by seed alone
                // still count as the same look and fail the test.
                Effect a = p.effect, b = q.effect;
                a.seed = b.seed = 0;
                EXPECT_FALSE(a == b) << p.name.toStdString() << " = " << q.name.toStdString();
            }
    }
    for (const char* n : {"soft-focus", "dense-burst", "bundled-burst", "white-flash",
                          "speed-lines", "sparse-dramatic"})
        EXPECT_TRUE(names.contains(n)) << n;
    // At least one preset each must use the white colour, the parallel kind and a bundle size
    // above 1.
    EXPECT_TRUE(white && parallel && bundled);
}

TEST(Presets, UserPresetsAreSavedListedLoadedAndDeleted) {
    QTemporaryDir builtIn, home;
    // The user folder lies below the temporary home and is not created here; the first save is
    // expected to create it.
    const QString user = home.filePath("ruvel/presets");
    Effect mine;
    mine.count = 77;
    mine.width = 3.5;
    Effect shipped;
    shipped.count = 11;
    writeText(QDir(builtIn.path()).filePath("burst.json"), EffectToJson(shipped));
    const PresetLibrary library(builtIn.path(), user);

    ASSERT_TRUE(library.save("mine", mine));
    ASSERT_EQ(library.load("mine").value_or(Effect{}), mine);
    // One built-in file and one user save give two entries, and the user's "mine" is the second.
    ASSERT_EQ(library.list().size(), 2);
    EXPECT_EQ(library.list()[1].name, "mine");
    EXPECT_FALSE(library.list()[1].builtIn);

    // A user preset of a built-in's name is the one loaded; deleting it
    // brings the built-in back. A built-in one cannot be deleted.
    ASSERT_TRUE(library.save("burst", mine));
    EXPECT_EQ(library.load("burst").value_or(Effect{}), mine);
    ASSERT_TRUE(library.remove("burst"));
    EXPECT_EQ(library.load("burst").value_or(Effect{}), shipped);
    QString error;
    // With the user copy gone, only the built-in "burst" is left; removing it fails with a reason,
    // and its file stays on disk.
    EXPECT_FALSE(library.remove("burst", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFile::exists(QDir(builtIn.path()).filePath("burst.json")));

    // An empty name, a leading dot, and either kind of slash are each refused as preset names.
    for (const QString& bad : {QString(), QString(".hidden"), QString("a/b"), QString("x\\y")})
        EXPECT_FALSE(library.save(bad, mine)) << bad.toStdString();
    Effect outOfRange = mine;
    outOfRange.count = 0;
    // A field outside its range is refused at save, and the error begins with the field's name.
    EXPECT_FALSE(library.save("broken", outOfRange, &error));
    EXPECT_TRUE(error.startsWith("count:")) << error.toStdString();
    // load gives an empty optional, tested as false, when no preset has the name.
    EXPECT_FALSE(library.load("nothing", &error));
}

TEST(Presets, ADamagedFileIsListedAsDamagedAndNeverLoaded) {
    QTemporaryDir home;
    const QString user = home.filePath("presets");
    QDir().mkpath(user);
    struct Case {
        const char* name;
        QByteArray text;
        const char* reason;
    };
    Effect sound;
    // The default effect's JSON holds "count": 180; setting it to 0 keeps the text parseable, so
    // only the range check can reject it.
    QByteArray outOfRange = EffectToJson(sound).replace("\"count\": 180", "\"count\": 0");
    const Case cases[] = {
        {"cut", "{\"kind\": \"radial\", \"coun", "(file)"},
        {"empty", "", "(file)"},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10), "(file)"},
        {"range", outOfRange, "count: a whole number from 1 to 20000"},
        {"kind", EffectToJson(sound).replace("radial", "spiral"), "kind:"},
    };
    // Five damaged files and one good one must list as six entries, so a damaged file is listed,
    // not skipped.
    for (const Case& c : cases) writeText(QDir(user).filePath(QString(c.name) + ".json"), c.text);
    writeText(QDir(user).filePath("good.json"), EffectToJson(sound));
    const PresetLibrary library(QString(), user);
    const QList<PresetEntry> all = library.list();
    ASSERT_EQ(all.size(), 6);
    for (const Case& c : cases) {
        const auto it = std::find_if(all.begin(), all.end(),
                                     [&](const PresetEntry& p) { return p.name == c.name; });
        ASSERT_NE(it, all.end()) << c.name;
        EXPECT_TRUE(it->damaged) << c.name;
        EXPECT_TRUE(it->error.contains(c.reason)) << c.name << ": " << it->error.toStdString();
        QString error;
        EXPECT_FALSE(library.load(c.name, &error)) << c.name;
        // A damaged preset's load error speaks of damage, whatever reason the list entry gave.
        EXPECT_TRUE(error.contains("damaged")) << error.toStdString();
    }
    EXPECT_EQ(library.load("good").value_or(Effect{}), sound);
}

TEST(Presets, ImportAndExportGoThroughTheStrictReader) {
    QTemporaryDir dir;
    // With an empty built-in folder, only imported presets exist.
    const PresetLibrary library(QString(), dir.filePath("user"));
    Effect e;
    e.kind = EffectKind::Parallel;
    e.count = 33;
    const QString file = dir.filePath("fast lines.json");
    writeText(file, EffectToJson(e));
    QString name;
    // The preset's name is the file's base name with its space kept: "fast lines.json" becomes
    // "fast lines".
    ASSERT_TRUE(library.importFile(file, &name));
    EXPECT_EQ(name, "fast lines");
    EXPECT_EQ(library.load("fast lines").value_or(Effect{}), e);

    const QString out = dir.filePath("out.json");
    ASSERT_TRUE(library.exportTo("fast lines", out));
    EXPECT_EQ(ReadEffectFile(out, nullptr).value_or(Effect{}), e);

    // A file that parses but lacks required fields is refused with a "missing" reason, and nothing
    // is stored under "bad".
    writeText(dir.filePath("bad.json"), "{\"kind\": \"parallel\"}");
    QString error;
    EXPECT_FALSE(library.importFile(dir.filePath("bad.json"), &name, &error));
    EXPECT_TRUE(error.contains("missing")) << error.toStdString();
    EXPECT_FALSE(library.load("bad"));
    EXPECT_FALSE(library.exportTo("nothing", out, &error));
}

// The list a user chooses from holds each name once: the user's preset
// where it replaces a built-in one (the one loaded by that name), damaged
// ones included so they can be seen and deleted.
TEST(Presets, TheChoosableListShowsTheUsersPresetOverABuiltInOne) {
    QTemporaryDir builtIn, home;
    const QString user = home.filePath("presets");
    ASSERT_TRUE(QDir().mkpath(user));
    Effect a, b, mine;
    a.count = 10;
    b.count = 20;
    mine.count = 30;
    writeText(QDir(builtIn.path()).filePath("a.json"), EffectToJson(a));
    writeText(QDir(builtIn.path()).filePath("b.json"), EffectToJson(b));
    writeText(QDir(user).filePath("b.json"), EffectToJson(mine));
    writeText(QDir(user).filePath("broken.json"), "{\"kind\": \"radial\"");
    const PresetLibrary library(builtIn.path(), user);
    const QList<PresetEntry> all = library.list();
    // The raw list keeps both copies of "b": a and b built in, then b and broken from the user.
    ASSERT_EQ(all.size(), 4);
    // ChoosablePresets drops the built-in "b" because the user's "b" replaces it, leaving three.
    const QList<PresetEntry> shown = ChoosablePresets(all);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].name, "a");
    EXPECT_TRUE(shown[0].builtIn);
    EXPECT_EQ(shown[0].effect.count, 10);
    // Sorted as listed: the user's own after the built-in ones.
    EXPECT_EQ(shown[1].name, "b");
    EXPECT_FALSE(shown[1].builtIn);
    // Ties the shown entry to the one load picks for that name: the user's count of 30.
    EXPECT_EQ(shown[1].effect.count, library.load("b")->count);
    EXPECT_EQ(shown[2].name, "broken");
    EXPECT_TRUE(shown[2].damaged);
    // Without a user preset of its name a built-in one stays.
    EXPECT_EQ(ChoosablePresets(PresetLibrary(builtIn.path(), QString()).list()).size(), 2);
}

TEST(Presets, TheUserFolderFollowsXdgDataHome) {
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    // UserPresetFolder reads the variable on each call and appends ruvel/presets to it.
    qputenv("XDG_DATA_HOME", "/tmp/ruvel-data-home");
    EXPECT_EQ(UserPresetFolder(), "/tmp/ruvel-data-home/ruvel/presets");
    qunsetenv("XDG_DATA_HOME");
    // With the variable unset, the folder falls back to .local/share below the home folder.
    EXPECT_EQ(UserPresetFolder(), QDir::home().filePath(".local/share/ruvel/presets"));
    // qgetenv gives a null array when the variable was unset, so it is set again only if it had a
    // value before.
    if (!before.isNull()) qputenv("XDG_DATA_HOME", before);
}

}  // namespace
}  // namespace ruvel::io
