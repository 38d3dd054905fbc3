// The renderer's command line: the pictures, the output folder and format,
// the parameters (a parameter file, then one long option per value), the
// fallback centre, the seed and the number of workers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/effect.h"
#include "core/page_run.h"
#include "core/parameter_apply.h"
#include "io/result_formats.h"

namespace ruvel::render {

// What the renderer writes for each page: one of the result formats
// (io/result_formats.h), or the whole document file (--format ora).
struct OutputFormat {
    std::optional<io::ResultFormat> result = io::ResultFormat::Bmp;  // nullopt: the document

    static OutputFormat document() { return {std::nullopt}; }
    bool operator==(const OutputFormat&) const = default;
};

// --shard K/N: the pages at places K, K+N, K+2N ... (counted from 1) of the
// sorted page list.
struct Shard {
    int64_t index = 1;
    int64_t count = 1;
};

struct RenderOptions {
    std::vector<std::string> pictures;
    // With --shard, every page of the book (`pictures` holds this shard's
    // share): results are planned over the whole book, so each page is
    // refused or written exactly as a run over the whole book would.
    std::vector<std::string> book;
    // --from: a file (or "-", standard input) listing more pictures, one a
    // line or, with --null, each ended by a NUL byte.
    std::optional<std::string> listFile;
    bool nulSeparated = false;
    std::optional<Shard> shard;
    std::string outputDir;
    OutputFormat format;
    ParameterState params;
    std::optional<PagePoint> centre;
    std::optional<uint32_t> seed;
    int jobs = 1;
    // --effect FILE and --preset NAME in command-line order; read into
    // `effects` (the same order) once the program runs (LoadEffects).
    struct EffectSource {
        bool preset = false;
        std::string name;
    };
    std::vector<EffectSource> effectSources;
    std::vector<Effect> effects;
    bool quiet = false;
    bool help = false;
};

// The extension a format's files take, without the dot.
std::string extensionOf(OutputFormat format);

// Reads a whole file's text for the options: nullopt when it cannot be
// read, with `why` in words ("is a folder").
using ReadText = std::optional<std::string> (*)(const std::string& path, std::string& why);

// The result of reading the command line: the options, or the message for a
// usage error (exit status 2). `readFile` loads the parameter file's text;
// `cores` is the default for -j.
struct ParsedOptions {
    std::optional<RenderOptions> options;
    std::string error;
};
ParsedOptions ParseRenderOptions(const std::vector<std::string>& args, int cores,
                                 ReadText readFile);

// --help: every option with its unit and range.
std::string HelpText();

}  // namespace ruvel::render
