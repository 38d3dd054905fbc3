// Writing a file so that it is either the old one or the whole new one, and
// stays so after a power cut: the bytes go to a temporary file beside the
// target, are flushed to the disk, and the temporary is renamed over the
// target; the folder is flushed too, so the rename itself is kept.
#pragma once

#include <QByteArray>
#include <QString>

namespace ruvel::io {

// False (with the target untouched and no temporary left) when any step
// fails; `error`, when given, then holds the system's reason.
bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

}  // namespace ruvel::io
