/*
 * Builds the default save path from an opened file's path.
 */
#include "core/auto_save_path.h"

namespace ruvel {

std::string AutoSavePath(const std::string& path) {
    const std::size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const std::size_t dot = path.rfind('.');
    // A dot left of nameStart belongs to a folder name, so it is ignored.
    const bool cut = dot != std::string::npos && dot >= nameStart;
    return (cut ? path.substr(0, dot) : path) + "_c.bmp";
}

}  // namespace ruvel
