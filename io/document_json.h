// The program's own data inside a document file: a JSON object with the
// format number, the page size, the whole stroke store, the state, the
// paths and both tool windows' parameters (no pixels: those are layers).
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "core/document_snapshot.h"
#include "io/file_problem.h"

namespace ruvel::io {

QByteArray DocumentToJson(const DocumentSnapshot& s);

// Fills everything but the pixels of `s` (picture.width and height are set
// to the stated page size, for the layers to be checked against). Returns
// the problem when the text is not JSON, comes from a newer format, or a
// field is missing, of the wrong kind or out of its type's range; `s` may
// then be partly filled and must be dropped.
std::optional<FileProblem> DocumentFromJson(const QByteArray& json, DocumentSnapshot& s);

}  // namespace ruvel::io
