/*
 * Maps between languages and their two-letter codes, and picks a language from the environment.
 * One table serves both directions; a locale is cut to its first two letters before the lookup,
 * and one that matches nothing gives English.
 */
#include "engine/platform/Language.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<std::string_view, Language>, 10> kCodes{{
    {"en", Language::English},
    {"zh", Language::Chinese},
    {"fr", Language::French},
    {"de", Language::German},
    {"es", Language::Spanish},
    {"it", Language::Italian},
    {"ja", Language::Japanese},
    {"ko", Language::Korean},
    {"ru", Language::Russian},
    {"pt", Language::Portuguese},
}};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower needs a value in the range of unsigned char, and a plain char above 127 may
        // be negative.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<Language> languageFromCode(std::string_view code) {
    for (const auto& [name, language] : kCodes) {
        // The whole code must match, so "FR" is found but "fr_FR" gives no value.
        if (equalsIgnoringCase(code, name))
            return language;
    }
    return std::nullopt;
}

std::string_view languageCode(Language language) {
    for (const auto& [name, known] : kCodes) {
        if (known == language)
            return name;
    }
    return "en";
}

Language languageFromLocale(std::string_view locale) {
    // "zh_CN.UTF-8", "zh.GBK", "zh": the first two letters name the language.
    return languageFromCode(locale.substr(0, 2)).value_or(Language::English);
}

Language languageFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and not empty decides, even with an unknown language:
        // LC_ALL=C gives English although LANG is fr_FR.
        if (value && *value)
            return languageFromLocale(value);
    }
    return Language::English;
}

}  // namespace engine
