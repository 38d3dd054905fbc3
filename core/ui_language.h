// Which language the program speaks: Japanese, as its captions are written,
// or English for English desktops. Chosen once at start-up from the
// command line or the environment; no widget involved.
#pragma once

#include <optional>
#include <string_view>

namespace ruvel {

enum class UiLanguage { Japanese, English };

// The --lang option's value: "ja" or "en"; anything else is not a language
// the program has (nullopt).
std::optional<UiLanguage> LanguageFromOption(std::string_view value);

// The desktop's language from the POSIX variables (null or empty when
// unset). The locale is the first set of LC_ALL, LC_MESSAGES and LANG; under
// no locale or the C/POSIX locale the program stays Japanese and LANGUAGE is
// not consulted (as gettext does). Otherwise the first entry of LANGUAGE's
// list that is English or Japanese decides, then the locale itself: English
// for en_*, Japanese for everything else.
UiLanguage LanguageFromEnvironment(const char* language, const char* lcAll, const char* lcMessages,
                                   const char* lang);

}  // namespace ruvel
