// Checks a save file's write-ahead log from its raw bytes (frame checksums, and the frame count
// the shared-memory index says it holds) and rebuilds the database from its readable frames, so
// that a damaged log is noticed and salvaged instead of being dropped silently by SQLite.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct WalCheck {
    // Why the log cannot be replayed in full; empty when it can (or there is none).
    std::string damage;
    // The pages of frames that belong to a commit but fail their checksum, for the loss report.
    std::vector<std::string> badPages;

    bool Damaged() const { return !damage.empty(); }
};

// Must run before any SQLite connection opens the file: the first one resets the -shm, and with
// it the proof of how many frames the log held.
WalCheck CheckWal(const std::filesystem::path& dbFile);

// The database as its last commit left it: the main file's pages overlaid, in order, by every
// committed frame of the log that passes its own checksum. Written to `image` as a plain
// (rollback-journal) database without a log. nullopt and a reason when it cannot be written.
std::optional<std::string> WriteWalImage(const std::filesystem::path& dbFile,
                                         const std::filesystem::path& image);

}  // namespace engine
