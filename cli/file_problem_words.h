// The renderer's English words for why a file could not be read or written
// (io gives only the code and its values).
#pragma once

#include <string>

#include "io/file_problem.h"

namespace ruvel::render {

// The words with their values filled in, as a clause for a message line
// ("the file was not found"); the file, when the problem names it, is left
// out: the renderer's line names it already.
std::string FileProblemWords(const io::FileProblem& problem);

}  // namespace ruvel::render
