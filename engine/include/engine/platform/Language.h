// The language the player's device speaks, as the game's texts need it.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// The engine's language list; the codes are fixed (1 is Chinese) and compare as integers.
enum Language : int {
    English = 0,
    Chinese = 1,
    French = 2,
    German = 3,
    Spanish = 4,
    Italian = 5,
    Japanese = 6,
    Korean = 7,
    Russian = 8,
    Portuguese = 9,
};

/// The language of a locale name by its first two letters ("zh_CN.UTF-8" and "zh" are
/// Chinese); English when they name no language of the list ("C", "POSIX", "").
Language languageFromLocale(std::string_view locale);
/// The language of the environment: the first set one of LC_ALL, LC_MESSAGES and LANG.
Language languageFromEnvironment();
/// The language of a two-letter code ("en", "zh"), as the --lang option gives it.
std::optional<Language> languageFromCode(std::string_view code);
/// The two-letter code of a language ("zh").
std::string_view languageCode(Language language);

}  // namespace engine
