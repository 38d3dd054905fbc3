/*
 * Keeps the recent-file list under one settings key, newest first and at most kLimit long. Each
 * call opens the settings anew and does nothing when they cannot be opened.
 */
#include "app/recent_files.h"

#include <QFileInfo>
#include <QSettings>

#include "app/user_settings.h"

namespace recent_files {

namespace {
constexpr char kKey[] = "recentFiles";
}

QStringList withFile(QStringList list, const QString& path) {
    // Paths are made absolute before duplicates are removed, so a relative path and its full form
    // count as one entry.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    list.removeAll(absolute);
    list.prepend(absolute);
    while (list.size() > kLimit) list.removeLast();
    return list;
}

QStringList load() {
    const auto settings = user_settings::open();
    if (!settings) return {};
    QStringList list = settings->value(kKey).toStringList();
    while (list.size() > kLimit) list.removeLast();
    return list;
}

void remember(const QString& path) {
    const auto settings = user_settings::open();
    if (!settings) return;
    settings->setValue(kKey, withFile(settings->value(kKey).toStringList(), path));
}

}  // namespace recent_files
