// The page list of a run: --from, --null and --shard on the command line,
// the list's text split into paths, and the shares of a sharded book (each
// page in exactly one shard, whatever order the list came in).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/page_list.h"
#include "cli/render_options.h"

namespace ruvel::render {
namespace {

// A function-local static map from path to list text. It starts empty and the last test fills it
// before resolving.
std::map<std::string, std::string>& lists() {
    static std::map<std::string, std::string> stored;
    return stored;
}

// why is set before the lookup, so every miss, including "-" for standard input, reports "no such
// file", as the expected errors in the last test do.
std::optional<std::string> readStored(const std::string& path, std::string& why) {
    why = "no such file";
    const auto it = lists().find(path);
    if (it == lists().end()) return std::nullopt;
    return it->second;
}

// A reader that never finds anything, handed to ParseRenderOptions by parse.
std::optional<std::string> noParams(const std::string&, std::string&) {
    return std::nullopt;
}

ParsedOptions parse(std::vector<std::string> args) {
    return ParseRenderOptions(args, 2, noParams);
}

// Each value is parsed in both the "--shard V" and "--shard=V" forms. A taken value yields index K
// and count N. A refused one yields this exact message: 0/4 fails K >= 1, 5/4 fails K <= N,
// 1/1000001 is over the limit, while 1000000/1000000 is the largest pair taken.
TEST(PageListOptions, ShardValuesAreTakenOrRefusedWithTheForm) {
    struct Case {
        std::string value;
        bool valid;
        int64_t index, count;
    };
    const Case cases[] = {
        {"1/1", true, 1, 1},        {"1/4", true, 1, 4},
        {"4/4", true, 4, 4},        {"3/10", true, 3, 10},
        {"0/4", false, 0, 0},       {"5/4", false, 0, 0},
        {"1/0", false, 0, 0},       {"-1/4", false, 0, 0},
        {"1.5/4", false, 0, 0},     {"a/4", false, 0, 0},
        {"2", false, 0, 0},         {"2/", false, 0, 0},
        {"/4", false, 0, 0},        {"1/4/2", false, 0, 0},
        {"1/1000001", false, 0, 0}, {"1000000/1000000", true, 1000000, 1000000},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--shard", c.value, "p.bmp", "-o", "out"},
              std::vector<std::string>{"--shard=" + c.value, "p.bmp", "-o", "out"}}) {
            const ParsedOptions parsed = parse(args);
            SCOPED_TRACE(args[0] + " " + c.value);
            if (c.valid) {
                ASSERT_TRUE(parsed.options) << parsed.error;
                ASSERT_TRUE(parsed.options->shard);
                EXPECT_EQ(parsed.options->shard->index, c.index);
                EXPECT_EQ(parsed.options->shard->count, c.count);
            } else {
                EXPECT_FALSE(parsed.options);
                EXPECT_EQ(parsed.error, "--shard " + c.value +
                                            ": K/N, whole numbers with 1 <= K <= N <= 1000000");
            }
        }
    }
}

// Errors are compared only up to the expected text's length, so a message may carry more after it.
// --null is taken before or after --from, but refused without it or with a value.
TEST(PageListOptions, FromAndNullAreTakenOrRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // "" when taken
        std::string listFile;
        bool nul;
    };
    const Case cases[] = {
        {{"--from", "book.txt", "-o", "out"}, "", "book.txt", false},
        {{"--from=-", "-o", "out"}, "", "-", false},
        {{"--from", "-", "--null", "-o", "out"}, "", "-", true},
        {{"--null", "--from", "book.txt", "p.bmp", "-o", "out"}, "", "book.txt", true},
        {{"--null", "p.bmp", "-o", "out"}, "--null needs --from", "", false},
        {{"--null=yes", "--from", "l", "-o", "out"}, "--null takes no value", "", false},
        {{"--from", "a", "--from", "b", "-o", "out"}, "--from is given twice", "", false},
        {{"--from", "a", "--shard", "1/2", "--shard", "2/2", "-o", "out"},
         "--shard is given twice",
         "",
         false},
        {{"--from=", "-o", "out"}, "--from needs a file, or - for standard input", "", false},
        {{"-o", "out", "--from"}, "--from needs a value", "", false},
        {{"-o", "out"}, "no picture given", "", false},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parse(c.args);
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        if (c.error.empty()) {
            ASSERT_TRUE(parsed.options) << parsed.error;
            ASSERT_TRUE(parsed.options->listFile);
            EXPECT_EQ(*parsed.options->listFile, c.listFile);
            EXPECT_EQ(parsed.options->nulSeparated, c.nul);
        } else {
            EXPECT_FALSE(parsed.options);
            EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << parsed.error;
        }
    }
}

TEST(PageListOptions, HelpNamesTheNewOptions) {
    const std::string help = HelpText();
    for (const char* option : {"--from FILE", "--null", "--shard K/N"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

// Newline lists drop a trailing "\r", empty lines and a missing final newline, and keep spaces.
// NUL lists split only at NUL bytes and drop empty fields. The "s" literals keep the embedded NULs
// in the std::string.
TEST(PageList, TextSplitsIntoPaths) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        bool nul;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {"a.png\nb.png\n", false, {"a.png", "b.png"}},
        {"a.png\nb.png", false, {"a.png", "b.png"}},            // last line without its end
        {"a.png\r\nb c.png\r\n", false, {"a.png", "b c.png"}},  // CRLF, a space kept
        {"\n\na.png\n\n", false, {"a.png"}},
        {"", false, {}},
        {"a\nb.png\0c.png\0"s, true, {"a\nb.png", "c.png"}},  // a line end inside a name
        {"a.png\0\0b.png"s, true, {"a.png", "b.png"}},
        {"a.png\r\0"s, true, {"a.png\r"}},  // NUL lists keep every other byte
        {""s, true, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitPageList(c.text, c.nul), c.pages) << c.text;
}

// For every N from 1 to 13 over 11 pages, share k holds sorted places k-1, k-1+N, and so on, which
// makes (11-k)/N+1 pages when k <= 11 and none otherwise. For example, 3/4 gives places 2, 6 and
// 10. The union of all N shares must be the sorted book with nothing repeated.
TEST(PageList, ShardsCoverTheSortedListOnceInTheirPlaces) {
    const std::vector<std::string> book = {"p07.png", "p01.png", "p10.png", "p03.png",
                                           "p02.png", "p09.png", "p05.png", "p04.png",
                                           "p08.png", "p06.png", "p11.png"};
    std::vector<std::string> sorted = book;
    std::sort(sorted.begin(), sorted.end());
    for (int64_t n = 1; n <= 13; ++n) {
        std::multiset<std::string> seen;
        for (int64_t k = 1; k <= n; ++k) {
            const std::vector<std::string> share = ShardPages(book, Shard{k, n});
            // Place k, k+n, ... of the sorted list, in that order.
            for (std::size_t j = 0; j < share.size(); ++j)
                EXPECT_EQ(share[j], sorted[static_cast<std::size_t>(k - 1) + j * n])
                    << k << "/" << n;
            const std::size_t expected =
                static_cast<std::size_t>(k) <= sorted.size() ? (sorted.size() - k) / n + 1 : 0;
            EXPECT_EQ(share.size(), expected) << k << "/" << n;
            seen.insert(share.begin(), share.end());
        }
        EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.end()), sorted) << "N=" << n;
    }
    // The list's order does not move a page to another shard.
    std::vector<std::string> reversed(book.rbegin(), book.rend());
    EXPECT_EQ(ShardPages(reversed, Shard{2, 3}), ShardPages(book, Shard{2, 3}));
    // Sorted to a, b, c, d, e, shard 2/2 takes places 1 and 3: b and d.
    EXPECT_EQ(ShardPages({"b", "a", "c", "e", "d"}, Shard{2, 2}),
              (std::vector<std::string>{"b", "d"}));
}

// A page listed twice is one place: both copies land in one share (whose
// run refuses the repeat), and the places after it do not shift.
TEST(PageList, APageListedTwiceStaysInOneShard) {
    // Sorted, the book is a, a, a, b, b, c, d, and its distinct places are a 0, b 1, c 2, d 3. So
    // 1/2 takes places 0 and 2, 2/2 takes places 1 and 3, 3/3 takes only place 2, and 5/5 has no
    // place 4.
    const std::vector<std::string> book = {"c", "a", "b", "a", "d", "b", "a"};
    EXPECT_EQ(ShardPages(book, Shard{1, 2}), (std::vector<std::string>{"a", "a", "a", "c"}));
    EXPECT_EQ(ShardPages(book, Shard{2, 2}), (std::vector<std::string>{"b", "b", "d"}));
    EXPECT_EQ(ShardPages(book, Shard{3, 3}), (std::vector<std::string>{"c"}));
    EXPECT_EQ(ShardPages(book, Shard{5, 5}), (std::vector<std::string>{}));
}

// Pages whose results share a name are one place too, at the place of the
// first of them: the run that gets them refuses the second as a whole run
// over the book would.
TEST(PageList, PagesWithOneResultNameStayInOneShard) {
    const std::vector<std::string> book = {"ch02/p001.png", "ch01/p002.png", "ch01/p001.png",
                                           "x.bmp",         "x.png",         "a.png"};
    // Maps a path to its last component without the last extension, plus "_c.bmp": both p001 pages
    // give p001_c.bmp, and x.bmp and x.png both give x_c.bmp.
    const auto resultOf = [](const std::string& page) {
        const std::size_t slash = page.rfind('/');
        const std::string name = slash == std::string::npos ? page : page.substr(slash + 1);
        return name.substr(0, name.rfind('.')) + "_c.bmp";
    };
    // Sorted: a.png, ch01/p001.png, ch01/p002.png, ch02/p001.png, x.bmp,
    // x.png; the places: a 0, p001 1, p002 2, x 3.
    EXPECT_EQ(ShardPages(book, Shard{1, 2}, resultOf),
              (std::vector<std::string>{"a.png", "ch01/p002.png"}));
    // Places 1 and 3 each bring both pages of their name, in sorted order.
    EXPECT_EQ(ShardPages(book, Shard{2, 2}, resultOf),
              (std::vector<std::string>{"ch01/p001.png", "ch02/p001.png", "x.bmp", "x.png"}));
}

// Pages from the list are appended after the command-line pictures. A shard is then taken over all
// of them in sorted order: b, c, a sorts to a, b, c, so 1/2 keeps a and c. A shard with no place
// left, as in 3/3 over two pages or 2/4 over one, gives an empty list and no error. An empty list
// is an error only when no picture was given.
TEST(PageList, ResolveAppendsTheListAndKeepsTheShard) {
    lists()["book.txt"] = "c.png\na.png\n";
    lists()["empty.txt"] = "\n\n";
    struct Case {
        std::vector<std::string> pictures;
        std::optional<std::string> listFile;
        std::optional<Shard> shard;
        std::vector<std::string> result;
        std::string error;
    };
    const Case cases[] = {
        {{"b.png"}, "book.txt", std::nullopt, {"b.png", "c.png", "a.png"}, ""},
        {{"b.png"}, "book.txt", Shard{1, 2}, {"a.png", "c.png"}, ""},
        {{"b.png"}, "book.txt", Shard{2, 2}, {"b.png"}, ""},
        {{}, "book.txt", Shard{2, 3}, {"c.png"}, ""},
        {{}, "book.txt", Shard{3, 3}, {}, ""},
        {{"b.png"}, std::nullopt, Shard{2, 4}, {}, ""},  // more shards than pages
        {{"d.png", "b.png"}, std::nullopt, std::nullopt, {"d.png", "b.png"}, ""},
        {{},
         "missing.txt",
         std::nullopt,
         {},
         "cannot read the page list missing.txt: no such file"},
        {{}, "-", std::nullopt, {}, "cannot read the page list standard input: no such file"},
        {{}, "empty.txt", std::nullopt, {}, "no picture given (the page list empty.txt is empty)"},
        {{"b.png"}, "empty.txt", std::nullopt, {"b.png"}, ""},
    };
    for (const Case& c : cases) {
        RenderOptions options;
        options.pictures = c.pictures;
        options.listFile = c.listFile;
        options.shard = c.shard;
        const std::string error = ResolvePageList(options, readStored);
        EXPECT_EQ(error, c.error);
        // The pictures are checked only in cases expected to succeed.
        if (c.error.empty()) {
            EXPECT_EQ(options.pictures, c.result);
        }
    }
}

}  // namespace
}  // namespace ruvel::render
