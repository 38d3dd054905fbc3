// Pictures in and results out, one page at a time, and where a result goes.
// Every format goes through the io library, so the renderer opens and writes
// exactly what the program does.
#pragma once

#include <string>

#include "cli/render_options.h"
#include "core/document.h"
#include "io/picture_import.h"

namespace ruvel::render {

// OUTDIR/NAME_c.EXT: NAME is the picture's file name cut at its last ".".
std::string ResultPath(const std::string& picture, const std::string& outputDir,
                       OutputFormat format);

// A picture read into a new engine image (owned by the caller), with the
// resolution it states; image 0 with `error` set when it cannot be read or
// is too large to edit.
struct PagePicture {
    RVImageHandle image = 0;
    io::Resolution resolution;
};
PagePicture ReadPicture(const std::string& path, std::string& error);

// Writes the document's result in `format` to `path`, atomically (the file
// appears whole or not at all; what stood there stays on failure). False
// with `error` set when it was not written.
// `picture` is the page's own path (the document file remembers it).
bool WriteResult(Document& doc, const io::Resolution& resolution, bool frame, OutputFormat format,
                 const std::string& picture, const std::string& path, std::string& error);

}  // namespace ruvel::render
