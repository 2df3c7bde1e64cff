// Reads a whole file of outside data (content, remote settings) as text, safely: only a regular
// file is read (a FIFO would block for ever, a device such as /dev/zero never ends), and never
// more than a bound the caller gives.
#pragma once

#include "engine/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The file's bytes, or an error that says what is wrong with it, to follow the file's name in a
// message: "not found", "is not a regular file", "cannot be opened", "cannot be read", "is larger
// than N bytes".
Result<std::string> ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// Replaces the file with `text` whole: written beside it first and renamed over it, so that a
// crash leaves the old file or the new one, never half of one. The error says why it failed.
std::optional<std::string> ReplaceFile(const std::filesystem::path& file, std::string_view text);

}  // namespace engine
