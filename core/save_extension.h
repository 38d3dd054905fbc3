// The file name a save writes: every result is a BMP file, so a name the
// user typed without ".bmp" at its end gets it appended.
#pragma once

#include <string>

namespace ruvel {

// path unchanged when its last component ends in ".bmp" (any letter case)
// after at least one other character; otherwise path + ".bmp"
// ("page.png" -> "page.png.bmp", "page" -> "page.bmp").
std::string WithBmpExtension(const std::string& path);

}  // namespace ruvel
