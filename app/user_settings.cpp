#include "app/user_settings.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace user_settings {

namespace {

constexpr char kOldFileReadKey[] = "settings/oldFileRead";

QString configFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// A missing file may be made; anything else must be a regular file (links
// followed) of at most kFileLimit bytes.
bool mayRead(const QString& path, bool missingIsFine) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return missingIsFine;
    return S_ISREG(st.st_mode) && st.st_size <= kFileLimit;
}

// Settings of the old file that the current one lacks are copied once.
void takeOverOldFile(QSettings& settings) {
    if (settings.contains(kOldFileReadKey)) return;
    const QString old = oldFilePath();
    if (!mayRead(old, false)) return;
    const QSettings from(old, QSettings::NativeFormat);
    for (const QString& key : from.allKeys())
        if (!settings.contains(key)) settings.setValue(key, from.value(key));
    settings.setValue(kOldFileReadKey, true);
}

}  // namespace

QString filePath() {
    return QDir(configFolder()).filePath("ruvel/ruvel.conf");
}

QString oldFilePath() {
    return QDir(configFolder()).filePath("Unknown Organization/ruvel.conf");
}

std::unique_ptr<QSettings> open() {
    const QString path = filePath();
    if (!mayRead(path, true)) return nullptr;
    auto settings = std::make_unique<QSettings>(path, QSettings::NativeFormat);
    takeOverOldFile(*settings);
    return settings;
}

}  // namespace user_settings
