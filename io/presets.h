// Effect presets: one effect's JSON object per file, NAME.json. The
// built-in ones are installed with the program (share/ruvel/presets beside
// its bin folder); the user's own live in $XDG_DATA_HOME/ruvel/presets
// (~/.local/share/ruvel/presets when unset). A user preset of a built-in's
// name is the one loaded. A damaged file is listed as damaged, with the
// reason, and never stops the list.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/durable_file.h"
#include "core/effect.h"

namespace ruvel::io {

struct PresetEntry {
    QString name;  // the file name without ".json"
    QString path;
    bool builtIn = false;
    bool damaged = false;
    QString error;  // why it is damaged ("KEY: RANGE", or the file's failure)
    Effect effect;  // when not damaged
};

// share/ruvel/presets beside the program's bin folder.
QString BuiltInPresetFolder();
// $XDG_DATA_HOME/ruvel/presets, or ~/.local/share/ruvel/presets.
QString UserPresetFolder();

// Presets are at most this large (a clip polygon of 10000 points fits).
inline constexpr qint64 kPresetFileLimit = 4 << 20;

class PresetLibrary {
public:
    PresetLibrary(QString builtInFolder, QString userFolder);
    // The program's own folders.
    PresetLibrary();

    // Built-in presets, then the user's, each sorted by name.
    QList<PresetEntry> list() const;
    // The user's preset of that name, else the built-in one. nullopt with
    // `error` when there is none or it is damaged.
    std::optional<Effect> load(const QString& name, QString* error = nullptr) const;
    // Writes the effect as the user's preset `name` (replacing one of that
    // name). A name is 1 to 100 characters without '/', '\\' or a leading '.'.
    bool save(const QString& name, const Effect& effect, QString* error = nullptr) const;
    // Deletes the user's preset; built-in ones cannot be deleted.
    bool remove(const QString& name, QString* error = nullptr) const;
    // Reads an effect file and saves it as the user's preset named after the
    // file (without its extension); refuses a damaged file. `name` receives
    // the preset's name.
    bool importFile(const QString& path, QString* name = nullptr, QString* error = nullptr) const;
    // Writes the preset `name` (user's or built-in) to `path`.
    bool exportTo(const QString& name, const QString& path, QString* error = nullptr) const;

    static bool validName(const QString& name);

private:
    QString builtIn_, user_;
};

// The presets a user chooses from, as a list shows them: `list` less each
// built-in one that a user preset of the same name replaces.
QList<PresetEntry> ChoosablePresets(const QList<PresetEntry>& list);

// Reads one effect file (a preset, or the renderer's --effect FILE).
// nullopt with `error` ("KEY: RANGE", or why the file cannot be read).
std::optional<Effect> ReadEffectFile(const QString& path, QString* error);

// Why a small file (an effect, a parameter file, a page list) was not read,
// as a clause: "no such file", "is a folder", "is larger than N bytes" ...
QString SmallFileProblemWords(SmallFileProblem problem, std::size_t limit);

}  // namespace ruvel::io
