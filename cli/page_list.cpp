#include "cli/page_list.h"

#include <algorithm>

namespace ruvel::render {

std::vector<std::string> SplitPageList(const std::string& text, bool nul) {
    std::vector<std::string> pages;
    const char end = nul ? '\0' : '\n';
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = text.find(end, start);
        if (stop == std::string::npos) stop = text.size();
        std::string page = text.substr(start, stop - start);
        if (!nul && !page.empty() && page.back() == '\r') page.pop_back();
        if (!page.empty()) pages.push_back(std::move(page));
        start = stop + 1;
    }
    return pages;
}

std::vector<std::string> ShardPages(std::vector<std::string> pages, const Shard& shard) {
    std::sort(pages.begin(), pages.end());
    std::vector<std::string> share;
    for (std::size_t i = static_cast<std::size_t>(shard.index - 1); i < pages.size();
         i += static_cast<std::size_t>(shard.count))
        share.push_back(std::move(pages[i]));
    return share;
}

std::string ResolvePageList(RenderOptions& options,
                            std::optional<std::string> (*readList)(const std::string&)) {
    if (options.listFile) {
        const std::string& file = *options.listFile;
        const std::string name = file == "-" ? "standard input" : file;
        const std::optional<std::string> text = readList(file);
        if (!text) return "cannot read the page list " + name;
        for (std::string& page : SplitPageList(*text, options.nulSeparated))
            options.pictures.push_back(std::move(page));
        if (options.pictures.empty())
            return "no picture given (the page list " + name + " is empty)";
    }
    if (options.shard) options.pictures = ShardPages(std::move(options.pictures), *options.shard);
    return "";
}

}  // namespace ruvel::render
