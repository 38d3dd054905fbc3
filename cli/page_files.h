// Pictures in and results out, one page at a time, and where a result goes.
#pragma once

#include <string>

#include "cli/render_options.h"
#include "core/document.h"

namespace ruvel::render {

// OUTDIR/NAME_c.EXT: NAME is the picture's file name cut at its last ".".
std::string ResultPath(const std::string& picture, const std::string& outputDir,
                       OutputFormat format);

// Reads a picture into a new engine image; 0 with `error` set when it
// cannot be read.
RVImageHandle ReadPicture(const std::string& path, std::string& error);

// Writes the document's result in `format` to `path`, atomically (the file
// appears whole or not at all; what stood there stays on failure). False
// with `error` set when it was not written.
bool WriteResult(Document& doc, bool frame, OutputFormat format, const std::string& path,
                 std::string& error);

}  // namespace ruvel::render
