#include "app/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace recent_files {

namespace {
constexpr char kKey[] = "recentFiles";
}

QStringList withFile(QStringList list, const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    list.removeAll(absolute);
    list.prepend(absolute);
    while (list.size() > kLimit) list.removeLast();
    return list;
}

QStringList load() {
    QStringList list = QSettings().value(kKey).toStringList();
    while (list.size() > kLimit) list.removeLast();
    return list;
}

void remember(const QString& path) {
    QSettings settings;
    settings.setValue(kKey, withFile(load(), path));
}

}  // namespace recent_files
