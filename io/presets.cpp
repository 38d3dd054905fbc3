/*
 * Lists, loads, saves, deletes, imports and exports effect presets, each kept as one JSON file per
 * name in two folders: a built-in one and the user's. scan reads every readable *.json in a folder
 * in name order and parses each through ReadEffectFile, so a damaged file becomes a flagged entry
 * instead of stopping the list. A lookup by name first checks validName, then tries the user
 * folder before the built-in one, so a user preset shadows a built-in one of the same name;
 * ChoosablePresets applies the same shadowing to a list. Saves go only to the user folder, through
 * WriteFileDurably, after ValidateEffect accepts the effect.
 */
#include "io/presets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/durable_file.h"
#include "io/effect_json.h"

namespace ruvel::io {

namespace {

// An empty folder string yields an empty list without touching the disk, so a library built with
// an empty folder simply has no presets there.
QList<PresetEntry> scan(const QString& folder, bool builtIn) {
    QList<PresetEntry> out;
    if (folder.isEmpty()) return out;
    const QFileInfoList files =
        QDir(folder).entryInfoList({"*.json"}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& f : files) {
        PresetEntry e;
        // completeBaseName drops only the last suffix, so "dark.v2.json" is listed as "dark.v2",
        // which presetPath turns back into the same file.
        e.name = f.completeBaseName();
        e.path = f.filePath();
        e.builtIn = builtIn;
        QString error;
        if (const std::optional<Effect> effect = ReadEffectFile(e.path, &error))
            e.effect = *effect;
        else {
            // A damaged entry still carries its name and path but keeps a default-constructed
            // effect.
            e.damaged = true;
            e.error = error;
        }
        out.push_back(e);
    }
    return out;
}

// No checking happens here; each caller runs validName before the path is used, which keeps '/'
// and '\\' from leading out of the folder.
QString presetPath(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name + ".json");
}

bool fail(QString* error, const QString& message) {
    if (error) *error = message;
    return false;
}

}  // namespace

// The limit is used only for TooLarge, e.g. kPresetFileLimit (4 << 20) gives "is larger than
// 4194304 bytes"; Unreadable falls through to the final "cannot be read".
QString SmallFileProblemWords(SmallFileProblem problem, std::size_t limit) {
    switch (problem) {
        case SmallFileProblem::Missing:
            return "no such file";
        case SmallFileProblem::Denied:
            return "permission denied";
        case SmallFileProblem::Folder:
            return "is a folder";
        case SmallFileProblem::NotRegularFile:
            return "is not a regular file (a pipe, a device or a socket)";
        case SmallFileProblem::TooLarge:
            return QString("is larger than %1 bytes").arg(limit);
        case SmallFileProblem::Unreadable:
            break;
    }
    return "cannot be read";
}

namespace {

// The path is turned into local 8-bit bytes with QFile::encodeName because the durable writer
// takes a std::string.
bool writeEffect(const QString& path, const Effect& effect, QString* error) {
    const QByteArray bytes = EffectToJson(effect);
    if (!WriteFileDurably(
            QFile::encodeName(path).toStdString(),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return fail(error, QString("cannot write %1").arg(path));
    return true;
}

}  // namespace

std::optional<Effect> ReadEffectFile(const QString& path, QString* error) {
    SmallFileProblem problem{};
    // The size limit and the regular-file check come before any parsing, so a pipe or a huge file
    // is refused instead of read whole.
    const std::optional<std::string> text =
        ReadSmallRegularFile(QFile::encodeName(path).toStdString(), kPresetFileLimit, &problem);
    if (!text) {
        if (error) *error = SmallFileProblemWords(problem, kPresetFileLimit);
        return std::nullopt;
    }
    Effect e;
    // A non-empty result from EffectFromJson is the parse problem, and its message becomes the
    // error.
    if (const auto bad =
            EffectFromJson(QByteArray(text->data(), static_cast<qsizetype>(text->size())), e)) {
        if (error) *error = QString::fromStdString(bad->message());
        return std::nullopt;
    }
    return e;
}

QList<PresetEntry> ChoosablePresets(const QList<PresetEntry>& list) {
    QList<PresetEntry> out;
    for (const PresetEntry& e : list) {
        // Each user entry is kept; a built-in entry is dropped when any user entry has its name,
        // even a damaged one, so built-in "ink" plus user "ink" lists only the user's.
        const bool replaced =
            e.builtIn && std::any_of(list.begin(), list.end(), [&](const PresetEntry& u) {
                return !u.builtIn && u.name == e.name;
            });
        if (!replaced) out.push_back(e);
    }
    return out;
}

QString BuiltInPresetFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath("../share/ruvel/presets");
}

QString UserPresetFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored as well as an unset one.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::home().filePath(".local/share");
    return QDir(base).filePath("ruvel/presets");
}

PresetLibrary::PresetLibrary(QString builtInFolder, QString userFolder)
    : builtIn_(std::move(builtInFolder)), user_(std::move(userFolder)) {}

PresetLibrary::PresetLibrary() : PresetLibrary(BuiltInPresetFolder(), UserPresetFolder()) {}

bool PresetLibrary::validName(const QString& name) {
    // The length counts UTF-16 units, and the leading-dot rule also refuses ".." and hidden names.
    return !name.isEmpty() && name.size() <= 100 && !name.startsWith('.') && !name.contains('/') &&
           !name.contains('\\') &&
           std::none_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 32; });
}

QList<PresetEntry> PresetLibrary::list() const {
    return scan(builtIn_, true) + scan(user_, false);
}

std::optional<Effect> PresetLibrary::load(const QString& name, QString* error) const {
    if (!validName(name)) {
        if (error) *error = QString("no preset named %1").arg(name);
        return std::nullopt;
    }
    // The first folder holding the file decides: a damaged user preset is reported and the
    // built-in one of that name is not tried.
    for (const QString& folder : {user_, builtIn_}) {
        const QString path = presetPath(folder, name);
        if (folder.isEmpty() || !QFileInfo::exists(path)) continue;
        QString why;
        if (std::optional<Effect> e = ReadEffectFile(path, &why)) return e;
        if (error) *error = QString("preset %1 is damaged: %2").arg(name, why);
        return std::nullopt;
    }
    if (error) *error = QString("no preset named %1").arg(name);
    return std::nullopt;
}

bool PresetLibrary::save(const QString& name, const Effect& effect, QString* error) const {
    // The name and the effect are checked before mkpath, so a refused save creates nothing on
    // disk.
    if (!validName(name)) return fail(error, QString("not a preset name: %1").arg(name));
    if (const auto bad = ValidateEffect(effect))
        return fail(error, QString::fromStdString(bad->message()));
    if (!QDir().mkpath(user_)) return fail(error, QString("cannot make %1").arg(user_));
    return writeEffect(presetPath(user_, name), effect, error);
}

bool PresetLibrary::remove(const QString& name, QString* error) const {
    const QString path = presetPath(user_, name);
    // Only the user folder is looked at, so a name that exists only as a built-in preset is
    // reported as missing.
    if (!validName(name) || !QFileInfo::exists(path))
        return fail(error, QString("no preset of yours named %1").arg(name));
    if (!QFile::remove(path)) return fail(error, QString("cannot delete %1").arg(path));
    return true;
}

bool PresetLibrary::importFile(const QString& path, QString* name, QString* error) const {
    QString why;
    const std::optional<Effect> e = ReadEffectFile(path, &why);
    if (!e) return fail(error, QString("%1: %2").arg(path, why));
    // The preset takes the file's name, so ".hidden.json" becomes ".hidden", which save then
    // refuses; an existing user preset of that name is replaced.
    const QString presetName = QFileInfo(path).completeBaseName();
    if (!save(presetName, *e, error)) return false;
    if (name) *name = presetName;
    return true;
}

bool PresetLibrary::exportTo(const QString& name, const QString& path, QString* error) const {
    // load picks the user's preset before the built-in one and has already filled `error` when it
    // fails.
    const std::optional<Effect> e = load(name, error);
    if (!e) return false;
    return writeEffect(path, *e, error);
}

}  // namespace ruvel::io
