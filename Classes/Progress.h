// The saved progress: every key of the store the game writes, formed here and nowhere else.
#pragma once

#include <string>

namespace progress {

/// Boolean: round `round` (1 to 20) has been opened ("round%d").
inline std::string roundOpenedKey(int round) {
    return "round" + std::to_string(round);
}
/// Boolean: round `round` (1 to 20) has been won ("roundpass%d").
inline std::string roundPassedKey(int round) {
    return "roundpass" + std::to_string(round);
}
/// Integer: the light bulbs the player owns.
inline constexpr const char* kBulbsKey = "titpkey";
/// Boolean: the first run's bulbs have been granted.
inline constexpr const char* kFirstRunKey = "bonce";
/// The bulbs of the first run.
inline constexpr int kFirstRunBulbs = 3;

}  // namespace progress
