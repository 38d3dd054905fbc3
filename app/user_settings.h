// The one file that keeps every setting of the program between runs (the
// recent files, the tool windows' places): <configuration folder>/ruvel/
// ruvel.conf, the folder that also holds the parameter file's fallback.
//
// The file is read only when it is a regular file of a sane size: a named
// pipe, a device, a folder or a huge file in its place is left alone (the
// settings are then neither read nor written), so start-up never waits on
// it. Earlier versions kept the recent files in
// <configuration folder>/Unknown Organization/ruvel.conf; that file's
// settings are taken over once.
#pragma once

#include <QString>
#include <memory>

class QSettings;

namespace user_settings {

inline constexpr qint64 kFileLimit = 1 << 20;  // far above any real settings

QString filePath();
QString oldFilePath();
// The settings, or nullptr when the file in their place may not be read.
std::unique_ptr<QSettings> open();

}  // namespace user_settings
