/*
 * Checks how the interface language comes from locale variables and from an explicit option.
 * LC_ALL, then LC_MESSAGES, then LANG gives the locale, and an empty value counts as unset. A C or
 * POSIX locale means Japanese whatever LANGUAGE says. Otherwise the first entry in LANGUAGE's
 * colon list that names a known language wins, and English is chosen only for an English code.
 */
#include <gtest/gtest.h>

#include "core/ui_language.h"

namespace ruvel {
namespace {

TEST(UiLanguage, EnvironmentChoosesEnglishOnlyForEnglishDesktops) {
    using L = UiLanguage;
    // The fields follow the argument order of LanguageFromEnvironment.
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang;
        UiLanguage expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, L::Japanese},  // nothing set
        {nullptr, nullptr, nullptr, "C", L::Japanese},
        {nullptr, nullptr, nullptr, "POSIX", L::Japanese},
        {nullptr, nullptr, nullptr, "C.UTF-8", L::Japanese},
        {"en_US", nullptr, nullptr, "C.UTF-8", L::Japanese},  // C ignores LANGUAGE
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", L::Japanese},
        {nullptr, nullptr, nullptr, "en_GB.UTF-8", L::English},
        {nullptr, nullptr, nullptr, "en", L::English},
        {nullptr, nullptr, nullptr, "eo.UTF-8", L::Japanese},  // Esperanto is not English
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", L::Japanese},
        {"", "", "", "en_US.UTF-8", L::English},                        // empty means unset
        {nullptr, "ja_JP.UTF-8", nullptr, "en_US.UTF-8", L::Japanese},  // LC_ALL first
        {nullptr, nullptr, "en_US.UTF-8", "ja_JP.UTF-8", L::English},   // then LC_MESSAGES
        {"en_US:ja", nullptr, nullptr, "ja_JP.UTF-8", L::English},      // LANGUAGE's list
        {"fr:ja:en", nullptr, nullptr, "en_US.UTF-8", L::Japanese},     // first it knows
        {"fr:de", nullptr, nullptr, "en_US.UTF-8", L::English},         // none: the locale
    };
    // A null variable prints as "-", so a failure message shows which of the four were set.
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFromEnvironment(c.language, c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
            << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(UiLanguage, OptionKnowsBothLanguagesAndNothingElse) {
    EXPECT_EQ(LanguageFromOption("ja"), UiLanguage::Japanese);
    EXPECT_EQ(LanguageFromOption("en"), UiLanguage::English);
    // The option must match the lowercase code exactly: no uppercase and no region suffix.
    EXPECT_EQ(LanguageFromOption("EN"), std::nullopt);
    EXPECT_EQ(LanguageFromOption("en_US"), std::nullopt);
    EXPECT_EQ(LanguageFromOption(""), std::nullopt);
}

}  // namespace
}  // namespace ruvel
