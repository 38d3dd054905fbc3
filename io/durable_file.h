// Every file the program writes goes through here: the bytes are written to
// a new file beside the target, flushed to the disk, and renamed over the
// target, and the folder is flushed too. A reader sees the old file or the
// complete new one, never a part, also after a power cut.
#pragma once

#include <QByteArray>
#include <QString>

namespace ruvel::io {

// Writes `data` to `path`. A symbolic link at `path` is followed (the link
// stays, its target gets the contents); a replaced file keeps its permission
// bits. On failure the file at `path` is untouched, nothing is left beside
// it, and `error` (when given) says why. Returns true when written.
bool writeFileDurably(const QString& path, const QByteArray& data, QString* error = nullptr);

}  // namespace ruvel::io
