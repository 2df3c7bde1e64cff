/*
 * Picks the save folder from environment variables, then the user database, and as a last resort
 * the current folder. It only builds paths and creates nothing on disk.
 */
#include "engine/save/SaveLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {

namespace {

// The variable's value, or empty when it is unset.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::filesystem::path HomeDir() {
    std::string home = Env("HOME");
    if (!home.empty()) {
        return home;
    }
    // sysconf gives -1 when the system names no limit, and the buffer then gets 16384 bytes.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is no error: the call returns 0 and leaves found null, so both are
    // tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        // pw_dir points into buffer, so the returned path must copy it before buffer goes.
        return found->pw_dir;
    }
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DefaultSaveDir() {
    std::string chosen = Env("MIGHTMAZE_SAVE_DIR");
    if (!chosen.empty()) {
        return chosen;
    }
    std::filesystem::path dataHome = Env("XDG_DATA_HOME");
    if (!dataHome.empty() && dataHome.is_absolute()) {
        return dataHome / "mightmaze";
    }
    return HomeDir() / ".local" / "share" / "mightmaze";
}

std::filesystem::path DefaultSavePath() {
    return DefaultSaveDir() / kSaveFileName;
}

}  // namespace engine
