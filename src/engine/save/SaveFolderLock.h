// The hold of one game on its save folder: an advisory lock on a file in the folder, taken before
// anything in it is read or written and kept for as long as the game runs, so that two games on
// one folder cannot write their copies of the progress over each other.
#pragma once

#include "engine/Result.h"
#include "engine/TextFile.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

inline constexpr std::string_view kLockFileName = "save.lock";

class SaveFolderLock {
public:
    enum class Refusal { HeldByAnotherGame, Unusable };

    struct Refused {
        Refusal why;
        // What to tell the player, naming the folder.
        std::string message;
    };

    // Takes the folder (creating it, and its lock file, when missing), or says why not: another
    // game holds it (nothing in the folder is changed then), or the lock file cannot be used (a
    // FIFO or a folder in its place, a folder that cannot be written). The lock goes with the
    // process, so a game that is killed leaves the folder free.
    static std::variant<SaveFolderLock, Refused> Take(const std::filesystem::path& folder);

    SaveFolderLock(SaveFolderLock&&) = default;
    SaveFolderLock& operator=(SaveFolderLock&&) = default;

private:
    explicit SaveFolderLock(UniqueFd fd) : m_Fd(std::move(fd)) {}

    UniqueFd m_Fd;
};

}  // namespace engine
