// The last pictures and documents opened, newest first, kept in the user's
// settings (app/user_settings.h).
#pragma once

#include <QString>
#include <QStringList>

namespace recent_files {

inline constexpr int kLimit = 8;

// `list` with `path` moved (or put) in front, each path once, at most kLimit.
QStringList withFile(QStringList list, const QString& path);

QStringList load();
void remember(const QString& path);

}  // namespace recent_files
