/*
 * Builds the run's page list. SplitPageList cuts the --from text into paths, and ResolvePageList
 * appends them to the pictures named on the command line. Under --shard, the full list is kept in
 * options.book and options.pictures is narrowed to ShardPages's share. Shares are handed out after
 * sorting and by distinct result path, so they depend only on which pages there are.
 */
#include "cli/page_list.h"

#include <algorithm>
#include <map>

#include "cli/page_files.h"

namespace ruvel::render {

std::vector<std::string> SplitPageList(const std::string& text, bool nul) {
    std::vector<std::string> pages;
    const char end = nul ? '\0' : '\n';
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = text.find(end, start);
        if (stop == std::string::npos) stop = text.size();
        std::string page = text.substr(start, stop - start);
        // Only in line mode is a CR dropped; in NUL mode a CR stays part of the path.
        if (!nul && !page.empty() && page.back() == '\r') page.pop_back();
        if (!page.empty()) pages.push_back(std::move(page));
        // A last entry without its terminator still counts, and the step past the end stops the
        // loop.
        start = stop + 1;
    }
    return pages;
}

std::vector<std::string> ShardPages(
    std::vector<std::string> pages, const Shard& shard,
    const std::function<std::string(const std::string&)>& resultOf) {
    std::sort(pages.begin(), pages.end());
    // Places count distinct results: every copy of a page, and every page
    // whose result another page also names, goes to the same shard, so one
    // process sees them all and refuses the repeats, instead of two
    // machines writing the same result.
    std::vector<std::string> share;
    // shard.index counts from 1. With count 3 and index 2, this share takes places 1, 4, 7 and so
    // on.
    const auto index = static_cast<std::size_t>(shard.index - 1);
    const auto count = static_cast<std::size_t>(shard.count);
    std::map<std::string, std::size_t> placeOf;  // result -> place
    std::size_t places = 0;
    for (std::string& page : pages) {
        // Without resultOf, the page itself is the key, so only exact copies share a place.
        const std::string result = resultOf ? resultOf(page) : page;
        // A repeated result keeps its first place. Sorted {a/p.png, b.png, c/p.png} have results
        // p, b, p and so take places 0, 1, 0; with two shards, shard 1 gets a/p.png and c/p.png.
        const auto [it, fresh] = placeOf.emplace(result, places);
        if (fresh) ++places;
        if (it->second % count == index) share.push_back(std::move(page));
    }
    return share;
}

std::string ResolvePageList(RenderOptions& options, ReadText readList) {
    if (options.listFile) {
        const std::string& file = *options.listFile;
        const std::string name = file == "-" ? "standard input" : file;
        std::string why;
        const std::optional<std::string> text = readList(file, why);
        if (!text) return "cannot read the page list " + name + ": " + why;
        for (std::string& page : SplitPageList(*text, options.nulSeparated))
            options.pictures.push_back(std::move(page));
        // This counts the command-line pictures as well, so an empty list beside named pictures is
        // no error.
        if (options.pictures.empty())
            return "no picture given (the page list " + name + " is empty)";
    }
    if (options.shard) {
        // book holds every page, in the order given, before the share is taken.
        options.book = options.pictures;
        options.pictures =
            ShardPages(std::move(options.pictures), *options.shard, [&](const std::string& page) {
                return ResultPath(page, options.outputDir, options.format);
            });
    }
    return "";
}

}  // namespace ruvel::render
