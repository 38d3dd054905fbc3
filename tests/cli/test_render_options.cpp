// The renderer's command line: values within the windows' ranges are taken,
// values outside are refused with the range in the message, and the options
// override the parameter file wherever they stand.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli/page_files.h"
#include "cli/render_options.h"
#include "core/param_fields.h"

namespace ruvel::render {
namespace {

// A function-local static, so the map is built on first use and keeps its entries for the rest of
// the test run; the parameter file stored by the override test is still present for any test that
// runs after it.
std::map<std::string, std::string>& files() {
    static std::map<std::string, std::string> stored;
    return stored;
}

// Reads the in-memory files in place of the disk. `why` is set before the lookup, so a miss
// reports "no such file", which the refused `--params missing.cfg` case expects to see after the
// colon.
std::optional<std::string> readStored(const std::string& path, std::string& why) {
    why = "no such file";
    const auto it = files().find(path);
    if (it == files().end()) return std::nullopt;
    return it->second;
}

// Appends a picture and `-o out` so each case lists only the options under test. The appended
// "page.bmp" is also the value that a trailing `--angle` consumes. The 2 is the job count used
// when no `-j` is given.
ParsedOptions parse(std::vector<std::string> args) {
    args.push_back("page.bmp");
    args.push_back("-o");
    args.push_back("out");
    return ParseRenderOptions(args, 2, readStored);
}

TEST(RenderOptions, ValuesOutsideTheirRangeAreRefusedWithTheRange) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Some messages are given whole and others only as their range tail, because the check below
    // is a substring search rather than equality.
    const Case cases[] = {
        {{"--angle", "10.5"}, "--angle 10.5: 0 to 10 degrees"},
        {{"--angle-spread=-0.1"}, "--angle-spread -0.1: 0 to 10 degrees"},
        {{"--width", "51"}, "--width 51: a whole number, 0 to 50 pixels"},
        {{"--width", "2.5"}, "--width 2.5: a whole number, 0 to 50 pixels"},
        {{"--width-spread", "101"}, "0 to 100 pixels"},
        {{"--offset", "-51"}, "--offset -51: a whole number, -50 to 50 pixels"},
        {{"--knee-pos", "101"}, "0 to 100 percent"},
        {{"--knee-rate", "-1"}, "0 to 100 percent"},
        {{"--auto-step", "0.05"}, "--auto-step 0.05: 0.1 to 10 degrees"},
        {{"--auto-step-spread", "5.1"}, "0 to 5 degrees"},
        {{"--start-spread", "301"}, "a whole number, 0 to 300 ray steps"},
        {{"--end-spread", "x"}, "0 to 300 ray steps"},
        {{"-j", "0"}, "1 to 256"},
        {{"--seed", "4294967296"}, "0 to 4294967295"},
        {{"--centre", "12"}, "X,Y in pixels"},
        {{"--format", "gif"}, "bmp, png, tiff, svg, pdf, ora"},
        {{"--shape", "round"}, "wedge or diamond"},
        {{"--frame", "yes"}, "off or on"},
        {{"--colour", "red"}, "unknown option --colour"},
        {{"--params", "missing.cfg"}, "cannot read the parameter file missing.cfg: no such file"},
        {{"--angle"}, "--angle page.bmp"},  // the value taken is checked like any other
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parse(c.args);
        // The first argument names the failing case, since the messages alone can repeat, as with
        // "0 to 100 percent".
        EXPECT_FALSE(parsed.options) << c.args[0];
        EXPECT_NE(parsed.error.find(c.message), std::string::npos)
            << c.args[0] << ": " << parsed.error;
    }
}

// Every word of every result format chooses it, and its pages are named with
// the extension the program writes; "ora" is the document. The help names
// each format.
TEST(RenderOptions, EveryResultFormatIsAWordOfFormat) {
    const std::string help = HelpText();
    // Cuts the help from "--format" up to "--params", so the check below only looks at the format
    // option's lines. This relies on `--params` following `--format` in the help.
    const std::string formatLines =
        help.substr(help.find("--format"), help.find("--params") - help.find("--format"));
    for (const io::ResultFormatInfo& f : io::resultFormats()) {
        for (const char* name : f.names) {
            const ParsedOptions parsed = parse({"--format", name});
            ASSERT_TRUE(parsed.options) << name << ": " << parsed.error;
            EXPECT_EQ(parsed.options->format.result, f.format) << name;
            // The picture's folder is dropped and its extension replaced: "in/p1.png" with output
            // "out" and a png result becomes "out/p1_c.png".
            EXPECT_EQ(ResultPath("in/p1.png", "out", parsed.options->format),
                      std::string("out/p1_c.") + f.extensions.front())
                << name;
        }
        // The leading space means the name must stand as its own word in the format lines, not
        // just appear inside another word.
        EXPECT_NE(formatLines.find(std::string(" ") + f.names.front()), std::string::npos)
            << f.names.front();
    }
    const ParsedOptions document = parse({"--format=ora"});
    ASSERT_TRUE(document.options) << document.error;
    EXPECT_EQ(document.options->format, OutputFormat::document());
    // The document format has no result format, which is how it is told apart from the picture
    // formats.
    EXPECT_FALSE(document.options->format.result);
    // A trailing slash on the output folder gives the same single separator as "out" without one.
    EXPECT_EQ(ResultPath("in/p1.png", "out/", document.options->format), "out/p1_c.ora");
}

TEST(RenderOptions, TheRangesEndsAreTaken) {
    // Every range is given at one of its ends, and the joined spellings `--offset=-50` and `-j4`
    // are mixed in with separate values.
    const ParsedOptions parsed = parse({"--angle",
                                        "10",
                                        "--angle-spread",
                                        "0",
                                        "--width",
                                        "50",
                                        "--offset=-50",
                                        "--auto-step",
                                        "0.1",
                                        "--auto-step-spread",
                                        "5",
                                        "--start-spread",
                                        "300",
                                        "--end-spread",
                                        "0",
                                        "--knee-pos",
                                        "100",
                                        "--width-mode",
                                        "pixels",
                                        "--shape",
                                        "diamond",
                                        "--knee",
                                        "on",
                                        "--frame",
                                        "on",
                                        "--centre",
                                        "12,34",
                                        "-j4",
                                        "--seed",
                                        "4294967295",
                                        "--format",
                                        "png"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const RenderOptions& o = *parsed.options;
    EXPECT_EQ(o.params.line.angle, 10.0f);
    EXPECT_EQ(o.params.line.anglernd, 0.0f);
    EXPECT_EQ(o.params.line.haba, 50);
    EXPECT_EQ(o.params.line.offset, -50);
    EXPECT_EQ(o.params.autoRun.autoAngle, 0.1f);
    EXPECT_EQ(o.params.autoRun.autoAngleRnd, 5.0f);
    EXPECT_EQ(o.params.autoRun.autoStartRnd, 300);
    EXPECT_EQ(o.params.autoRun.autoEndRnd, 0);
    EXPECT_EQ(o.params.line.kneePos, 100);
    // The words map to stored numbers: pixels gives -1 for the width mode, diamond gives 1, knee
    // on gives -1, and frame on gives 1 in border.
    EXPECT_EQ(o.params.line.modeWidth, -1);
    EXPECT_EQ(o.params.line.shapeWedge, 1);
    EXPECT_EQ(o.params.line.kneeMode, -1);
    EXPECT_EQ(o.params.border, 1);
    ASSERT_TRUE(o.centre);
    EXPECT_EQ(o.centre->x, 12);
    EXPECT_EQ(o.centre->y, 34);
    EXPECT_EQ(o.jobs, 4);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.format.result, io::ResultFormat::Png);
    // The value after `-o` is taken as the output folder, so only the one picture remains.
    EXPECT_EQ(o.pictures, std::vector<std::string>{"page.bmp"});
    EXPECT_EQ(o.outputDir, "out");
}

// Formats the way the expected messages print ranges: up to six significant digits with no
// trailing zeros, so 0.1 gives "0.1" and -50 gives "-50". The parser's own messages must print
// these ranges the same way for the exact comparison to pass.
std::string decimal(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// Every option the parameter tables give: both ends of its range are taken
// into its member, the next step beyond either end is refused with the
// range, a whole-number option refuses a fraction, and the help lists it.
template <typename Record>
void expectOptionRange(const ParamField<Record>& f, Record ParameterState::*record) {
    // Fields without a numeric option, such as pure word choices, have no range to check here.
    if (!f.number) return;
    const ParamNumberOption& o = *f.number;
    SCOPED_TRACE(o.name);
    const std::string option = std::string("--") + o.name;
    for (const double end : {o.range.minimum, o.range.maximum}) {
        const ParsedOptions parsed = parse({option, decimal(end)});
        ASSERT_TRUE(parsed.options) << parsed.error;
        const Record& r = parsed.options->params.*record;
        // A float member holds the end rounded to float, so 0.1 is compared as float(0.1) widened
        // back to double. Whole-number members must equal the end exactly.
        EXPECT_EQ(f.get(r), f.real != nullptr ? double{static_cast<float>(end)} : end);
    }
    // For a fractional option such as `--auto-step` (0.1 to 10), the refused values are 0.09 and
    // 10.01. For a whole option such as `--width` (0 to 50), they are -1 and 51.
    const double step = o.fractional ? 0.01 : 1;
    std::vector<std::string> refused = {decimal(o.range.minimum - step),
                                        decimal(o.range.maximum + step)};
    // A whole-number option also refuses a fraction inside its range, for example "0.5" for
    // `--width`.
    if (!o.fractional) refused.push_back(decimal(o.range.minimum + 0.5));
    for (const std::string& value : refused) {
        const ParsedOptions parsed = parse({option, value});
        EXPECT_FALSE(parsed.options) << value;
        const std::string range =
            decimal(o.range.minimum) + " to " + decimal(o.range.maximum) + " " + o.unit;
        // The whole message is compared, for example "--width 51: a whole number, 0 to 50 pixels".
        EXPECT_EQ(parsed.error,
                  option + " " + value + ": " + (o.fractional ? "" : "a whole number, ") + range);
    }
    // The help lists each numeric option on a line indented by two spaces, with " N " as its value
    // placeholder.
    EXPECT_NE(HelpText().find("  " + option + " N "), std::string::npos);
}

// Each word of a word option sets its value; the help lists the words.
void expectChoice(const ParamChoiceOption& o,
                  const std::function<int16_t(const ParameterState&)>& get) {
    SCOPED_TRACE(o.name);
    std::string words;
    for (const auto& [word, value] : o.words) {
        // Uses the `--name=word` spelling; the refused case below uses a separate value, so both
        // spellings are exercised.
        const ParsedOptions parsed = parse({std::string("--") + o.name + "=" + word});
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(get(parsed.options->params), value) << word;
        // Joins the words in table order with "|", for example "a|b", which is exactly how the
        // help must list them.
        words += (words.empty() ? "" : "|") + std::string(word);
    }
    EXPECT_NE(HelpText().find(std::string("  --") + o.name + " " + words + " "), std::string::npos);
    // Any word outside the table is refused.
    const ParsedOptions wrong = parse({std::string("--") + o.name, "maybe"});
    EXPECT_FALSE(wrong.options);
}

TEST(RenderOptions, EveryParameterOptionTakesItsRangeAndNoMore) {
    // Walks both parameter tables, so an option added to either table is covered without a new
    // test.
    for (const ParamField<LineParams>& f : LineParamFields()) {
        expectOptionRange(f, &ParameterState::line);
        if (f.choice)
            expectChoice(*f.choice, [&f](const ParameterState& s) { return s.line.*f.whole; });
    }
    for (const ParamField<AutoParams>& f : AutoParamFields()) {
        expectOptionRange(f, &ParameterState::autoRun);
        if (f.choice)
            expectChoice(*f.choice, [&f](const ParameterState& s) { return s.autoRun.*f.whole; });
    }
    // Window-box fields are only checked for their word choices, read through a member of
    // ParameterState itself.
    for (const WindowBoxField& f : WindowBoxFields())
        if (f.choice)
            expectChoice(*f.choice, [&f](const ParameterState& s) { return s.*f.inParameters; });
}

TEST(RenderOptions, OptionsOverrideTheParameterFileWhereverTheyStand) {
    // Angle 2.5, width 20, frame on, start spread 40.
    files()["p.cfg"] =
        " 0 \r\n 2.5  .5  20  10 \r\n 1 \r\nFalse\r\n 0 \r\n 0 \r\n 0 \r\n"
        " 50  50 \r\n 50 \r\n 15 \r\n 40 \r\n 10 \r\n";
    struct Case {
        std::vector<std::string> args;
        float angle;
        int16_t haba, startSpread, border;
    };
    // Each case lists options before or after `--params`. The expected values show that an option
    // wins over the file whichever side it stands on.
    const Case cases[] = {
        {{"--params", "p.cfg"}, 2.5f, 20, 40, 1},
        {{"--angle", "3", "--params", "p.cfg"}, 3.0f, 20, 40, 1},
        {{"--params=p.cfg", "--start-spread", "0", "--frame", "off"}, 2.5f, 20, 0, 0},
        {{}, 1.0f, 10, 10, 0},  // no file: the windows' initial values
    };
    for (const Case& c : cases) {
        // `parse` appends the picture and output, so only the options under test vary between
        // cases.
        const ParsedOptions parsed = parse(c.args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        const ParameterState& p = parsed.options->params;
        EXPECT_EQ(p.line.angle, c.angle);
        EXPECT_EQ(p.line.haba, c.haba);
        EXPECT_EQ(p.autoRun.autoStartRnd, c.startSpread);
        EXPECT_EQ(p.border, c.border);
    }
}

TEST(RenderOptions, PicturesAndOutputAreRequired) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"-o", "out"}, "no picture given"},
        {{"page.bmp"}, "no output folder given"},
        {{"page.bmp", "-o"}, "-o needs a value"},
    };
    for (const Case& c : cases) {
        // Calls the parser directly, without `parse`, so that the picture and `-o` can be left
        // out.
        const ParsedOptions parsed = ParseRenderOptions(c.args, 2, readStored);
        EXPECT_FALSE(parsed.options);
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << parsed.error;
    }
    // With no `-j`, the job count is the second argument (3 here). With no `--format`, the result
    // is a bmp.
    const ParsedOptions defaults = ParseRenderOptions({"a.bmp", "-o", "out"}, 3, readStored);
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->jobs, 3);  // the number of cores
    EXPECT_EQ(defaults.options->format.result, io::ResultFormat::Bmp);
    // `--` ends the options, so "-a.bmp" is taken as a picture. The `-o` given before it still
    // sets the output folder.
    const ParsedOptions dashes = ParseRenderOptions({"-o", "out", "--", "-a.bmp"}, 1, readStored);
    ASSERT_TRUE(dashes.options);
    EXPECT_EQ(dashes.options->pictures, std::vector<std::string>{"-a.bmp"});
}

}  // namespace
}  // namespace ruvel::render
