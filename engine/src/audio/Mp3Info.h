// The length an MP3 file declares for itself. Encoders such as LAME put an "Info" (constant bit
// rate) or "Xing" (variable bit rate) header in the first frame that counts the bytes of the
// whole stream; a file shorter than that was cut off, though every frame left still decodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace engine {

/// The stream size in bytes that the Info or Xing header of `file` declares, or nothing when
/// the file has no such header (or is no MP3 at all).
std::optional<std::size_t> declaredMp3Size(std::span<const std::uint8_t> file);

}  // namespace engine
