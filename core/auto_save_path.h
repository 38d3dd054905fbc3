// The name under which a result is saved by default.
#pragma once

#include <string>

namespace ruvel {

// The opened file's path cut at the last "." of its file name (the part after
// the last '/'), followed by "_c.bmp"; a file name without "." keeps its whole
// path. A "." in a folder's name never counts:
// "/scans/page01.bmp" -> "/scans/page01_c.bmp", "/a.b/pic" -> "/a.b/pic_c.bmp".
std::string AutoSavePath(const std::string& path);

}  // namespace ruvel
