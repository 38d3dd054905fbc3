#include "cli/page_files.h"

#include <QFile>

namespace ruvel::render {

std::string ResultPath(const std::string& picture, const std::string& outputDir,
                       OutputFormat format) {
    const std::size_t slash = picture.rfind('/');
    std::string name = slash == std::string::npos ? picture : picture.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    std::string dir = outputDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + name + "_c." + extensionOf(format);
}

RVImageHandle ReadPicture(const std::string& path, std::string& error) {
    const RVImageHandle image = RVReadBitmap(path.c_str());
    if (image == 0) error = "cannot be read as a picture";
    return image;
}

bool WriteResult(Document& doc, bool frame, OutputFormat format, const std::string& path,
                 std::string& error) {
    if (format != OutputFormat::Bmp) {
        error = std::string("the ") + extensionOf(format) + " format is not available";
        return false;
    }
    const RVImageHandle image = doc.renderResult(frame);
    if (image == 0) {
        error = "not enough memory for the result";
        return false;
    }
    if (RVWriteBitmap(path.c_str(), image) != 0) {
        error = "cannot be written";
        return false;
    }
    return true;
}

}  // namespace ruvel::render
