/*
 * Turns the renderer's argument words into RenderOptions or a usage-error message, and builds the
 * --help text from the same tables. The parameter options are built once, by numberOptions and
 * choiceOptions, from the line, automatic-run and window-box field tables; each entry carries a
 * setter into ParameterState. Parser::run makes two passes: first every --params file is applied,
 * then each word is parsed in order, so later options override the file and earlier options.
 * Parsing stops at the first bad word, and its message is returned with no options.
 */
#include "cli/render_options.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include "core/numeric.h"
#include "core/param_fields.h"
#include "core/param_values.h"

namespace ruvel::render {
namespace {

// A numeric parameter as its window gives it: unit, range (the slider's,
// in the member's unit) and whether it takes fractions.
struct NumberOption {
    const char* name;
    const char* what;
    const char* unit;
    // Both bounds are inclusive: setNumber refuses only values below minimum or above maximum.
    double minimum, maximum;
    // When false, setNumber refuses any value written with a '.', even 3.0.
    bool fractional;
    // Writes the checked value into the matching member of the ParameterState it is given.
    std::function<void(ParameterState&, double)> set;
};

// A parameter chosen among words (an option group or a check box).
struct ChoiceOption {
    const char* name;
    const char* what;
    // Kept in step with the values by position: setChoice hands `set` a word's index, not the word
    // itself.
    std::vector<const char*> words;
    std::function<void(ParameterState&, int)> set;
};

// The number options the parameter tables offer: the line parameters',
// then the automatic run's, each in its table's order.
const std::vector<NumberOption>& numberOptions() {
    // Built on the first call from the field tables and kept for the program's life; every later
    // call returns the same list.
    static const std::vector<NumberOption> options = [] {
        std::vector<NumberOption> list;
        // Copies the table's name, help text, unit, range and fraction flag; `setMember` is the
        // lambda made by `setter` below.
        const auto add = [&list](const ParamNumberOption& o, auto setMember) {
            list.push_back({o.name, o.what, o.unit, o.range.minimum, o.range.maximum, o.fractional,
                            setMember});
        };
        // Into the member of the record `record` of the state.
        const auto setter = [](const auto& f, auto record) {
            // A field writes its float member `real` when it has one, else its int16 member
            // `whole`; a whole value is cast, so any fraction is cut toward zero, though setNumber
            // has already refused a '.' for whole options.
            return [real = f.real, whole = f.whole, record](ParameterState& s, double v) {
                if (real != nullptr)
                    (s.*record).*real = CSng(v);
                else
                    (s.*record).*whole = static_cast<int16_t>(v);
            };
        };
        // Line fields come before automatic-run fields, so on a shared name parseWord's scan finds
        // the line option first.
        for (const ParamField<LineParams>& f : LineParamFields())
            if (f.number) add(*f.number, setter(f, &ParameterState::line));
        for (const ParamField<AutoParams>& f : AutoParamFields())
            if (f.number) add(*f.number, setter(f, &ParameterState::autoRun));
        return list;
    }();
    return options;
}

// The word options, in the same order, then the windows' boxes'.
const std::vector<ChoiceOption>& choiceOptions() {
    static const std::vector<ChoiceOption> options = [] {
        std::vector<ChoiceOption> list;
        // The words, and for each the value it sets through `member`.
        const auto add = [&list](const ParamChoiceOption& o, auto member) {
            // Split so that `words` and `values` match by position; the help text and error
            // messages use only the words.
            std::vector<const char*> words;
            std::vector<int16_t> values;
            for (const auto& [word, value] : o.words) {
                words.push_back(word);
                values.push_back(value);
            }
            // The setter keeps its own copy of the values and indexes them unchecked; setChoice
            // only passes positions within `words`.
            list.push_back({o.name, o.what, words, [member, values](ParameterState& s, int i) {
                                member(s) = values[static_cast<std::size_t>(i)];
                            }});
        };
        for (const ParamField<LineParams>& f : LineParamFields())
            if (f.choice) {
                // Choice fields are read through their int16 member; wrapping it in an accessor
                // that returns a reference lets one `add` serve line, automatic-run and state
                // members alike.
                int16_t LineParams::*m = f.whole;
                add(*f.choice, [m](ParameterState& s) -> int16_t& { return s.line.*m; });
            }
        for (const ParamField<AutoParams>& f : AutoParamFields())
            if (f.choice) {
                int16_t AutoParams::*m = f.whole;
                add(*f.choice, [m](ParameterState& s) -> int16_t& { return s.autoRun.*m; });
            }
        for (const WindowBoxField& f : WindowBoxFields())
            if (f.choice && f.inParameters != nullptr) {
                int16_t ParameterState::*m = f.inParameters;
                add(*f.choice, [m](ParameterState& s) -> int16_t& { return s.*m; });
            }
        return list;
    }();
    return options;
}

// The document file: the renderer's one output beside the result formats.
constexpr const char* kDocumentName = "ora";
constexpr const char* kDocumentHelp = "ora (the document: strokes, marks and picture as layers)";

// The words --format takes, as its error lists them: each result format's
// first name, then the document's.
std::string formatWords() {
    // Only each format's first name is listed; setFormat also accepts its other names.
    std::string words;
    for (const io::ResultFormatInfo& f : io::resultFormats())
        words += std::string(f.names.front()) + ", ";
    return words + kDocumentName;
}

// What --format's help says of each format: the default first, and where a
// format's file takes another extension than its name.
std::string formatHelp() {
    std::string text;
    for (const io::ResultFormatInfo& f : io::resultFormats()) {
        text += f.names.front();
        // The first entry of resultFormats is labelled the default by its position alone.
        if (&f == &io::resultFormats().front()) text += " (default)";
        // A format whose first extension differs from its first name gets " (written .EXT)" with
        // that extension.
        if (std::string(f.names.front()) != f.extensions.front())
            text += std::string(" (written .") + f.extensions.front() + ")";
        text += ", ";
    }
    return text + "or " + kDocumentHelp;
}

// `left`, then `text` filled into lines of at most 80 columns, each
// continuation indented to the width of `left`.
std::string wrapped(const std::string& left, const std::string& text) {
    constexpr std::size_t kColumns = 80;
    // `out` gathers the whole text; `line` holds the current line only to measure its width.
    std::string out = left, line = left;
    std::istringstream words(text);
    std::string word;
    bool first = true;
    while (words >> word) {
        // The first word on a line is placed even when it alone passes 80 columns, so the loop
        // always advances. Example: a line at 75 columns and a 5-letter word need 75+1+5=81 > 80,
        // so the word starts a new line indented to the width of `left`.
        if (!first && line.size() + 1 + word.size() > kColumns) {
            out += "\n";
            line = std::string(left.size(), ' ');
            out += line;
            first = true;
        }
        const std::string piece = first ? word : " " + word;
        out += piece;
        line += piece;
        first = false;
    }
    return out + "\n";
}

std::string formatNumber(double v) {
    char text[32];
    // %g keeps at most six significant digits and drops trailing zeros: 0.5 prints as 0.5, 1000000
    // as 1e+06.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string rangeText(const NumberOption& o) {
    // A range 0 to 100 with unit "px" reads "0 to 100 px".
    return formatNumber(o.minimum) + " to " + formatNumber(o.maximum) + " " + o.unit;
}

// More shards than this is a typing slip, not a cluster.
constexpr int64_t kMaxShards = 1000000;

// Any text with a '.' is refused, even "4.0", and so are magnitudes above 9e15, so the int64 cast
// stays exact; whatever else ParseNumber accepts is cast, cutting any fraction.
std::optional<int64_t> wholeNumber(const std::string& text) {
    const std::optional<double> v = ParseNumber(text);
    if (!v || text.find('.') != std::string::npos || std::fabs(*v) > 9.0e15) return std::nullopt;
    return static_cast<int64_t>(*v);
}

// The command line as one pass over its words; an option's value follows
// it as the next word or after "=".
class Parser {
public:
    // `args` is held by reference, so the vector must outlive the Parser; ParseRenderOptions keeps
    // it alive for the whole run. A core count below 1 still gives one job.
    Parser(const std::vector<std::string>& args, int cores, ReadText readFile)
        : args_(args), readFile_(readFile) {
        options_.jobs = cores < 1 ? 1 : cores;
    }

    ParsedOptions run() {
        // The parameter file comes first, whatever its place: options override it.
        for (std::size_t i = 0; i < args_.size(); ++i) {
            std::string name, value;
            if (!splitLong(args_[i], name, value) || name != "params") continue;
            if (value.empty() && !takeNext(i, value)) return fail("--params needs a file");
            std::string why;
            const std::optional<std::string> text = readFile_(value, why);
            if (!text) return fail("cannot read the parameter file " + value + ": " + why);
            ApplyParameterFile(*text, options_.params);
        }
        // The second pass handles every word, --params included, whose value is then skipped.
        for (std::size_t i = 0; i < args_.size(); ++i) {
            const std::string& a = args_[i];
            // parseWord may move `i` onto a value word; on failure error_ holds the message.
            if (!parseWord(i, a)) return {std::nullopt, error_};
        }
        // --help skips the checks for pictures and output, so it works on its own.
        if (options_.help) return {options_, ""};
        if (options_.nulSeparated && !options_.listFile)
            return fail("--null needs --from (it tells how the list is separated)");
        // With --from the list may bring every picture; it is checked once read.
        if (options_.pictures.empty() && !options_.listFile) return fail("no picture given");
        // Checked last, so "no picture given" is reported before a missing -o.
        if (options_.outputDir.empty()) return fail("no output folder given (-o OUTDIR)");
        return {options_, ""};
    }

private:
    ParsedOptions fail(const std::string& message) { return {std::nullopt, message}; }
    bool error(const std::string& message) {
        error_ = message;
        return false;
    }

    // Splits at the first '=': "--seed=7" gives name "seed" and value "7", "--seed" an empty
    // value. Words shorter than 3 characters, "--" among them, are not long options.
    static bool splitLong(const std::string& a, std::string& name, std::string& value) {
        if (a.size() < 3 || a.compare(0, 2, "--") != 0) return false;
        const std::size_t eq = a.find('=');
        name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        value = eq == std::string::npos ? "" : a.substr(eq + 1);
        return true;
    }

    // Moves `i` onto the value so the main loop does not read it as a picture; false when no word
    // follows.
    bool takeNext(std::size_t& i, std::string& value) {
        if (i + 1 >= args_.size()) return false;
        value = args_[++i];
        return true;
    }

    bool parseWord(std::size_t& i, const std::string& a) {
        // Pictures: every word after "--", a word not starting with '-', an empty word, or "-"
        // alone.
        if (afterDashes_ || a.empty() || a[0] != '-' || a == "-") {
            options_.pictures.push_back(a);
            return true;
        }
        if (a == "--") {
            afterDashes_ = true;
            return true;
        }
        if (a == "-o" || a == "-j") {
            std::string value;
            if (!takeNext(i, value)) return error(a + " needs a value");
            return a == "-o" ? setOutput(value) : setJobs(value);
        }
        // Values joined to the letter: "-oOUT" sets the output folder, "-j4" the jobs.
        if (a.size() > 2 && (a.compare(0, 2, "-o") == 0 || a.compare(0, 2, "-j") == 0) &&
            a[1] != '-')
            return a[1] == 'o' ? setOutput(a.substr(2)) : setJobs(a.substr(2));
        if (a == "-h") {
            options_.help = true;
            return true;
        }
        std::string name, value;
        if (!splitLong(a, name, value)) return error("unknown option " + a);
        // Tells "--name=" (an explicit empty value) from "--name", which takes the next word.
        const bool hasValue = a.find('=') != std::string::npos;
        // The conditional chooses which bool member is set, by reference.
        if (name == "help" || name == "quiet" || name == "null") {
            if (hasValue) return error("--" + name + " takes no value");
            (name == "help"    ? options_.help
             : name == "quiet" ? options_.quiet
                               : options_.nulSeparated) = true;
            return true;
        }
        // Any other long name takes a value, even an unknown one, so "--bogus x" consumes x before
        // it is reported.
        if (!hasValue && !takeNext(i, value)) return error("--" + name + " needs a value");
        // The file was applied in the first pass; its name is consumed here so it is not taken as
        // a picture.
        if (name == "params") return true;  // applied first
        if (name == "output") return setOutput(value);
        if (name == "jobs") return setJobs(value);
        if (name == "format") return setFormat(value);
        if (name == "seed") return setSeed(value);
        if (name == "from") return setListFile(value);
        if (name == "shard") return setShard(value);
        if (name == "centre" || name == "center") return setCentre(value);
        // One source per option, with a flag telling preset from file; an empty value such as
        // "--effect=" is refused.
        if (name == "effect" || name == "preset") {
            if (value.empty())
                return error("--" + name + " needs a " + (name == "effect" ? "file" : "name"));
            options_.effectSources.push_back({name == "preset", value});
            return true;
        }
        // Number options are searched before choice options, so on a shared name the number option
        // wins.
        for (const NumberOption& o : numberOptions())
            if (name == o.name) return setNumber(o, value);
        for (const ChoiceOption& o : choiceOptions())
            if (name == o.name) return setChoice(o, value);
        return error("unknown option --" + name);
    }

    bool setOutput(const std::string& value) {
        if (value.empty()) return error("-o needs a folder");
        options_.outputDir = value;
        return true;
    }

    bool setJobs(const std::string& value) {
        const std::optional<int64_t> n = wholeNumber(value);
        // "-j 0", "-j 300" and "-j 2.5" all fail with the same message.
        if (!n || *n < 1 || *n > 256)
            return error("-j " + value + ": the number of pictures rendered at once is 1 to 256");
        options_.jobs = static_cast<int>(*n);
        return true;
    }

    bool setFormat(const std::string& value) {
        // Any of a format's names selects it; the first match in table order wins.
        for (const io::ResultFormatInfo& f : io::resultFormats())
            for (const char* name : f.names)
                if (value == name) {
                    options_.format = {f.format};
                    return true;
                }
        // Checked after the result formats, so a result format with the document's name would be
        // chosen first.
        if (value == kDocumentName) {
            options_.format = OutputFormat::document();
            return true;
        }
        return error("--format " + value + ": one of " + formatWords());
    }

    bool setSeed(const std::string& value) {
        const std::optional<int64_t> n = wholeNumber(value);
        // The full uint32 range, 0 to 2^32-1, so the cast below cannot wrap.
        if (!n || *n < 0 || *n > 4294967295LL)
            return error("--seed " + value + ": a whole number from 0 to 4294967295");
        options_.seed = static_cast<uint32_t>(*n);
        return true;
    }

    bool setListFile(const std::string& value) {
        if (value.empty()) return error("--from needs a file, or - for standard input");
        // A second --from is refused rather than overriding the first.
        if (options_.listFile) return error("--from is given twice");
        options_.listFile = value;
        return true;
    }

    bool setShard(const std::string& value) {
        if (options_.shard) return error("--shard is given twice");
        // Splits at the first '/': "3/8" gives K=3 and N=8; "3", "0/8", "9/8" and "1/2000000"
        // fail.
        const std::size_t slash = value.find('/');
        const std::optional<int64_t> k =
            slash == std::string::npos ? std::nullopt : wholeNumber(value.substr(0, slash));
        const std::optional<int64_t> n =
            slash == std::string::npos ? std::nullopt : wholeNumber(value.substr(slash + 1));
        if (!k || !n || *n < 1 || *k < 1 || *k > *n || *n > kMaxShards)
            return error("--shard " + value +
                         ": K/N, whole numbers with 1 <= K <= N <= " + std::to_string(kMaxShards));
        options_.shard = Shard{*k, *n};
        return true;
    }

    bool setCentre(const std::string& value) {
        // Splits at the first ',': "120,80" gives x=120 and y=80; a missing comma or a negative
        // part fails.
        const std::size_t comma = value.find(',');
        const std::optional<int64_t> x =
            comma == std::string::npos ? std::nullopt : wholeNumber(value.substr(0, comma));
        const std::optional<int64_t> y =
            comma == std::string::npos ? std::nullopt : wholeNumber(value.substr(comma + 1));
        if (!x || !y || *x < 0 || *y < 0 || *x > kMaxWidthPlusHeight || *y > kMaxWidthPlusHeight)
            return error("--centre " + value +
                         ": X,Y in pixels from the top-left corner, each 0 to " +
                         std::to_string(kMaxWidthPlusHeight));
        options_.centre = PagePoint{static_cast<int32_t>(*x), static_cast<int32_t>(*y)};
        return true;
    }

    bool setNumber(const NumberOption& o, const std::string& value) {
        const std::optional<double> v = ParseNumber(value);
        // Fractional options take any number; whole ones refuse text with a '.'. Example: for a
        // whole option ranged 0 to 10, "5" passes, while "5.0" and "11" fail.
        const bool whole = o.fractional || value.find('.') == std::string::npos;
        if (!v || !whole || *v < o.minimum || *v > o.maximum)
            return error(std::string("--") + o.name + " " + value + ": " +
                         (o.fractional ? "" : "a whole number, ") + rangeText(o));
        // Later options with the same name overwrite this value.
        o.set(options_.params, *v);
        return true;
    }

    bool setChoice(const ChoiceOption& o, const std::string& value) {
        for (std::size_t k = 0; k < o.words.size(); ++k)
            if (value == o.words[k]) {
                o.set(options_.params, static_cast<int>(k));
                return true;
            }
        std::string words;
        // The accepted words in table order, joined as "a or b or c".
        for (const char* w : o.words) words += std::string(words.empty() ? "" : " or ") + w;
        return error(std::string("--") + o.name + " " + value + ": " + words);
    }

    const std::vector<std::string>& args_;
    ReadText readFile_;
    RenderOptions options_;
    std::string error_;
    // Set by "--": every later word is a picture, even one starting with '-'.
    bool afterDashes_ = false;
};

}  // namespace

// Document output takes the document's name as its extension; a result format takes its first
// extension.
std::string extensionOf(OutputFormat format) {
    if (!format.result) return kDocumentName;
    return io::formatInfo(*format.result).extensions.front();  // as the program saves it
}

ParsedOptions ParseRenderOptions(const std::vector<std::string>& args, int cores,
                                 ReadText readFile) {
    // A new Parser for each call, so no state carries over between calls.
    return Parser(args, cores, readFile).run();
}

std::string HelpText() {
    std::ostringstream out;
    out << "Usage: ruvel-render [options] PICTURE... -o OUTDIR\n"
           "\n"
           "For every picture: its grey marks become start marks (grey 190 to 215), end\n"
           "marks (216 to 241) and the centre (1 to 189); the automatic drawing lays\n"
           "concentration lines between them, and the strokes alone are written to\n"
           "OUTDIR as NAME_c.EXT. A picture is never written over.\n"
           "\n"
           "  -o, --output OUTDIR   folder for the results (made when missing)\n"
        << wrapped("  --format FORMAT       ", formatHelp())
        << "  --params FILE         read the parameters from a parameter file first;\n"
           "                        the options below override it\n"
           "  --from FILE           the pictures listed in FILE as well, one path a line\n"
           "                        (- reads the list from standard input)\n"
           "  --null                the list's paths end in NUL bytes instead of line\n"
           "                        ends (as find -print0 writes them)\n"
           "  --shard K/N           only the pages at places K, K+N, K+2N ... of the sorted\n"
           "                        list of all pictures (1 <= K <= N), so that N runs,\n"
           "                        on one machine or many, share a book between them\n"
           "  --centre X,Y          centre for pages without a centre mark, in pixels\n"
           "                        from the top-left corner (without it such a page\n"
           "                        is reported and skipped)\n"
           "  --seed N              repeatable output, 0 to 4294967295 (the same for\n"
           "                        any -j); without it the clock seeds the run; it is\n"
           "                        also mixed into each effect's seed per page\n"
           "  --effect FILE         draw the effect in FILE (one JSON object, see\n"
           "                        docs/effects.md) above the strokes of every page;\n"
           "                        repeatable, drawn in order\n"
           "  --preset NAME         the same with a preset (share/ruvel/presets, or\n"
           "                        $XDG_DATA_HOME/ruvel/presets); an effect without a\n"
           "                        centre takes the page's centre mark or --centre\n"
           "  -j, --jobs N          pictures rendered at once, 1 to 256 (default: the\n"
           "                        number of cores)\n"
           "  --quiet               no progress line or summary, only errors\n"
           "  -h, --help            this text\n"
           "\n"
           "Parameters (the ranges the parameter windows give):\n";
    // Choice options come first, listing their words joined by '|'; number options follow with
    // their range.
    for (const ChoiceOption& o : choiceOptions()) {
        std::string words;
        for (const char* w : o.words) words += std::string(words.empty() ? "" : "|") + w;
        std::string left = std::string("  --") + o.name + " " + words;
        // The left part is padded to 30 columns with at least one space: a left part of 9 columns
        // is padded to 30, one of 35 gets one space, to 36.
        left.resize(std::max<std::size_t>(left.size() + 1, 30), ' ');
        out << left << o.what << "\n";
    }
    for (const NumberOption& o : numberOptions()) {
        std::string left = std::string("  --") + o.name + " N";
        left.resize(std::max<std::size_t>(left.size() + 1, 30), ' ');
        out << left << o.what << ", " << rangeText(o) << "\n";
    }
    // Describes the exit statuses the program's caller is expected to return; this parser only
    // supplies the usage-error message.
    out << "\nExit status: 0 every page rendered, 1 a page failed (each named on standard\n"
           "error), 2 bad usage.\n";
    return out.str();
}

}  // namespace ruvel::render
