/*
 * Tests the parameter file's text form. It checks single values from FormatInteger and
 * FormatFloat, and a whole ParameterSet from FormatParameterFile. It also checks fields read back
 * through ParameterFileReader, whose static converters turn one field into a number, integer or
 * flag.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/parameter_file.h"

namespace ruvel {
namespace {

// Sets only these fields; the remaining lines of the expected file read 0 or False.
ParameterSet initialSet() {
    ParameterSet p;
    p.angle = 1.0f;
    p.anglernd = 0.5f;
    p.haba = 10;
    p.habarnd = 10;
    p.kneePos = 50;
    p.kneeRate = 50;
    p.autoSliders = {50, 15, 10, 10};
    return p;
}

// Calls next() until it returns an empty optional, so each field arrives without its padding or
// separators.
std::vector<std::string> allFields(const std::string& text) {
    ParameterFileReader reader(text);
    std::vector<std::string> fields;
    while (const auto f = reader.next()) fields.push_back(*f);
    return fields;
}

// Each value gets a sign slot (a space or '-') and one trailing space; floats drop a leading zero
// (0.5 -> " .5 ") and small ones take exponent form.
TEST(ParameterFile, ValueForms) {
    EXPECT_EQ(FormatInteger(5), " 5 ");
    EXPECT_EQ(FormatInteger(-5), "-5 ");
    EXPECT_EQ(FormatInteger(0), " 0 ");
    const std::pair<float, const char*> floats[] = {
        {0.5f, " .5 "}, {12.5f, " 12.5 "}, {-0.25f, "-.25 "},  {1.23f, " 1.23 "},
        {1.0f, " 1 "},  {0.0f, " 0 "},     {1e-05f, " 1E-05 "}};
    for (const auto& [v, text] : floats) EXPECT_EQ(FormatFloat(v), text) << v;
}

TEST(ParameterFile, InitialParametersAsWritten) {
    EXPECT_EQ(FormatParameterFile(initialSet()),
              " 0 \r\n"
              " 1  .5  10  10 \r\n"
              " 0 \r\n"
              "False\r\n"
              " 0 \r\n"
              " 0 \r\n"
              " 0 \r\n"
              " 50  50 \r\n"
              " 50 \r\n"
              " 15 \r\n"
              " 10 \r\n"
              " 10 \r\n");
}

TEST(ParameterFile, ReadsWhatItWritesAndOtherSeparators) {
    // The 16 fields of the written file; commas and bare newlines must split the same values
    // identically.
    const std::vector<std::string> expected = {"0", "1", ".5", "10", "10", "0",  "False", "0",
                                               "0", "0", "50", "50", "50", "15", "10",    "10"};
    EXPECT_EQ(allFields(FormatParameterFile(initialSet())), expected);
    EXPECT_EQ(allFields("0,1,.5,10,10,0,False,0,0,0,50,50,50,15,10,10"), expected);
    EXPECT_EQ(allFields("0\n1\n.5\n10\n10\n0\nFalse\n0\n0\n0\n50\n50\n50\n15\n10\n10\n"), expected);
    // Print zones: the second value starts at column 15.
    EXPECT_EQ(allFields(" 1            .5 \r\n"), (std::vector<std::string>{"1", ".5"}));
    EXPECT_TRUE(allFields("").empty());
    EXPECT_TRUE(allFields(" \r\n \r\n").empty());
    EXPECT_EQ(allFields(" 1 \r\n"), std::vector<std::string>{"1"});
}

TEST(ParameterFile, FieldsAsNumbersAndFlags) {
    EXPECT_EQ(ParameterFileReader::asNumber("-.25"), -0.25);
    EXPECT_EQ(ParameterFileReader::asNumber("1E-05"), 1e-05);
    EXPECT_EQ(ParameterFileReader::asNumber("12"), 12.0);
    // Rejected: empty text, a lone sign or point, words, infinities, NaN, hex, a bare exponent,
    // two points and trailing letters.
    for (const char* bad : {"", "-", ".", "abc", "inf", "nan", "0x10", "1E", "1.2.3", "5a"})
        EXPECT_EQ(ParameterFileReader::asNumber(bad), std::nullopt) << bad;
    // Halves round to even (2.5 -> 2, 3.5 -> 4), and a result outside the given range, as 40000
    // here, gives nullopt.
    EXPECT_EQ(ParameterFileReader::asInteger("2.5", -32768, 32767), 2);
    EXPECT_EQ(ParameterFileReader::asInteger("3.5", -32768, 32767), 4);
    EXPECT_EQ(ParameterFileReader::asInteger("40000", -32768, 32767), std::nullopt);
    // Words match in any case; numbers read -1 as true and 0 as false.
    EXPECT_EQ(ParameterFileReader::asBool("TRUE"), true);
    EXPECT_EQ(ParameterFileReader::asBool("false"), false);
    EXPECT_EQ(ParameterFileReader::asBool("-1"), true);
    EXPECT_EQ(ParameterFileReader::asBool("0"), false);
    EXPECT_EQ(ParameterFileReader::asBool("maybe"), std::nullopt);
}

}  // namespace
}  // namespace ruvel
