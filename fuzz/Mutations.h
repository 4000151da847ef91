// Mutations that grow what hostile files grow, for the targets' custom mutators: nesting
// (an opener and its closer around a stretch of the input, many times over), declared sizes
// (a number swapped for one at or past a limit) and repeated stretches (more frames, more
// lines). Half the time libFuzzer's own mutations run instead, so the corpus stays varied.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(std::uint8_t* data, size_t size, size_t maxSize);

namespace fuzz {

using Random = std::minstd_rand;

inline size_t below(Random& random, size_t bound) {
    return bound == 0 ? 0 : std::uniform_int_distribution<size_t>(0, bound - 1)(random);
}

/// Counts that sit at, just past and far past the limits of the readers.
inline const std::vector<std::string>& boundaryNumbers() {
    static const std::vector<std::string> numbers{
        "0",     "1",     "-1",       "15",         "16",         "17",         "31",
        "32",    "33",    "4095",     "4096",       "4097",       "8388608",    "8388609",
        "10000", "10001", "65535",    "65536",      "65537",      "1114111",    "1114112",
        "20000", "1e7",   "1e30",     "2147483647", "2147483648", "4294967295", "4294967296",
        "nan",   "inf",   "0.000001", "120",        "120.5",      "1e-30",      "-2147483649"};
    return numbers;
}

/// Writes `replacement` over data[at, at + length), within maxSize; the new size.
inline size_t splice(std::uint8_t* data, size_t size, size_t maxSize, size_t at, size_t length,
                     std::string_view replacement) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text.replace(at, length, replacement);
    const size_t kept = std::min(text.size(), maxSize);
    std::memcpy(data, text.data(), kept);
    return kept;
}

/// Puts `opener` x n before a random point and `closer` x n after a later one.
inline size_t nest(std::uint8_t* data, size_t size, size_t maxSize, Random& random,
                   std::string_view opener, std::string_view closer) {
    const size_t room = maxSize > size ? maxSize - size : 0;
    const size_t pair = opener.size() + closer.size();
    if (room < pair)
        return size;
    // Mostly shallow steps, now and then a nest thousands deep.
    const size_t most = room / pair;
    const size_t levels =
        1 + below(random, below(random, 8) == 0 ? most : std::min<size_t>(most, 40));
    const size_t from = below(random, size + 1);
    const size_t to = from + below(random, size - from + 1);
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string opens, closes;
    for (size_t i = 0; i < levels; ++i) {
        opens += opener;
        closes += closer;
    }
    text.insert(to, closes);
    text.insert(from, opens);
    const size_t kept = std::min(text.size(), maxSize);
    std::memcpy(data, text.data(), kept);
    return kept;
}

/// Swaps a run of digits (or puts one at a random point) for a boundary number.
inline size_t swapNumber(std::uint8_t* data, size_t size, size_t maxSize, Random& random) {
    const std::string& number = boundaryNumbers()[below(random, boundaryNumbers().size())];
    size_t at = below(random, size + 1);
    while (at < size && !std::isdigit(data[at]))
        ++at;
    size_t end = at;
    while (end < size && (std::isdigit(data[end]) || data[end] == '.' || data[end] == 'e'))
        ++end;
    return splice(data, size, maxSize, at, end - at, number);
}

/// Repeats a random stretch of the input up to a few hundred times.
inline size_t repeat(std::uint8_t* data, size_t size, size_t maxSize, Random& random) {
    if (size == 0)
        return size;
    const size_t from = below(random, size);
    const size_t length = 1 + below(random, std::min<size_t>(size - from, 512));
    const std::string stretch(reinterpret_cast<const char*>(data) + from, length);
    const size_t times = 1 + below(random, 400);
    std::string copies;
    for (size_t i = 0; i < times && copies.size() + size < maxSize; ++i)
        copies += stretch;
    return splice(data, size, maxSize, from, 0, copies);
}

/// One mutation of a text format: libFuzzer's own, a nest of one of `pairs`, a boundary number
/// or a repeated stretch.
inline size_t mutateText(std::uint8_t* data, size_t size, size_t maxSize, unsigned seed,
                         const std::vector<std::pair<std::string_view, std::string_view>>& pairs) {
    Random random(seed);
    switch (below(random, 8)) {
        case 0:
        case 1: {
            const auto& [opener, closer] = pairs[below(random, pairs.size())];
            return nest(data, size, maxSize, random, opener, closer);
        }
        case 2:
            return swapNumber(data, size, maxSize, random);
        case 3:
            return repeat(data, size, maxSize, random);
        default:
            return LLVMFuzzerMutate(data, size, maxSize);
    }
}

}  // namespace fuzz
