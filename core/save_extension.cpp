/*
 * Appends ".bmp" to a save path unless the path's last component already ends in ".bmp", in any
 * letter case.
 */
#include "core/save_extension.h"

#include <cctype>
#include <string_view>

namespace ruvel {

std::string WithBmpExtension(const std::string& path) {
    constexpr std::string_view kExtension = ".bmp";
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t nameLength = path.size() - nameStart;
    // Only '/' splits components. For "a/.bmp" the name is ".bmp", whose length 4 is not above 4,
    // so the result is "a/.bmp.bmp".
    if (nameLength > kExtension.size()) {
        bool matches = true;
        const std::size_t at = path.size() - kExtension.size();
        for (std::size_t i = 0; i < kExtension.size(); ++i)
            matches = matches && std::tolower(static_cast<unsigned char>(path[at + i])) == kExtension[i];
        if (matches) return path;
    }
    return path + std::string(kExtension);
}

}  // namespace ruvel
