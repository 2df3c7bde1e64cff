#include "engine/save/SaveFolderLock.h"

#include <fmt/format.h>

#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

std::variant<SaveFolderLock, SaveFolderLock::Refused> SaveFolderLock::Take(
    const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / kLockFileName;
    auto fd = OpenForWriting(file, WriteMode::Keep);
    if (!fd) {
        return Refused{Refusal::Unusable,
                       fmt::format("The save folder {} cannot be held: its lock file {} {}",
                                   folder.string(), file.string(), fd.error())};
    }
    // flock, not fcntl: its lock belongs to the open file, so a second open in the same process
    // (a test's second game) is refused as another process would be.
    while (::flock(fd->get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (errno == EWOULDBLOCK) {
            return Refused{Refusal::HeldByAnotherGame,
                           fmt::format("Another Mightmaze is already running on the save folder "
                                       "{}. Close it first: two games on one save would write "
                                       "over each other's progress.",
                                       folder.string())};
        }
        return Refused{Refusal::Unusable,
                       fmt::format("The save folder {} cannot be held: locking {} failed ({})",
                                   folder.string(), file.string(), std::strerror(errno))};
    }
    return SaveFolderLock(std::move(fd.value()));
}

}  // namespace engine
