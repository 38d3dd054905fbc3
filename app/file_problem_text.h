// The window's words for why a file could not be read or written, in the
// window's language (io gives only the code and its values).
#pragma once

#include <QString>

#include "io/file_problem.h"

// The message for the user: the words with their values, then the file on a
// line of its own when the problem names it.
QString FileProblemText(const ruvel::io::FileProblem& problem);

// The words for why the data of a document make no document.
QString SnapshotProblemText(ruvel::SnapshotProblem problem);
