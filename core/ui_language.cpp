/*
 * Turns the --lang option or the POSIX locale variables into a UiLanguage. LanguageFromEnvironment
 * takes the first set of LC_ALL, LC_MESSAGES and LANG as the locale, then walks LANGUAGE's
 * colon-separated list through languageOf, and falls back to the locale's own language part.
 */
#include "core/ui_language.h"

namespace ruvel {
namespace {

// "en", "en_GB.UTF-8", "en@quot": the language part is exactly "en".
bool isLanguage(std::string_view entry, std::string_view code) {
    // An entry shorter than the code is returned whole by substr and compares unequal, so
    // entry[code.size()] is read only when the entry is longer than the code.
    if (entry.substr(0, code.size()) != code) return false;
    if (entry.size() == code.size()) return true;
    const char next = entry[code.size()];
    return next == '_' || next == '.' || next == '@';
}

std::optional<UiLanguage> languageOf(std::string_view entry) {
    if (isLanguage(entry, "en")) return UiLanguage::English;
    if (isLanguage(entry, "ja")) return UiLanguage::Japanese;
    return std::nullopt;
}

bool isSet(const char* v) {
    return v != nullptr && *v != '\0';
}

}  // namespace

std::optional<UiLanguage> LanguageFromOption(std::string_view value) {
    if (value == "ja") return UiLanguage::Japanese;
    if (value == "en") return UiLanguage::English;
    return std::nullopt;
}

UiLanguage LanguageFromEnvironment(const char* language, const char* lcAll, const char* lcMessages,
                                   const char* lang) {
    const char* locale = isSet(lcAll) ? lcAll : isSet(lcMessages) ? lcMessages : lang;
    if (!isSet(locale)) return UiLanguage::Japanese;
    const std::string_view name(locale);
    // The prefix check makes "C.UTF-8" count as the C locale too.
    if (name == "C" || name == "POSIX" || name.substr(0, 2) == "C.") return UiLanguage::Japanese;
    if (isSet(language)) {
        std::string_view list(language);
        while (!list.empty()) {
            const size_t colon = list.find(':');
            if (const auto found = languageOf(list.substr(0, colon))) return *found;
            // Without a colon the list ends after its one entry. An empty entry, as in ":ja",
            // matches nothing and is skipped.
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    // A locale such as "de_DE" matches neither code and gives Japanese.
    return languageOf(name).value_or(UiLanguage::Japanese);
}

}  // namespace ruvel
