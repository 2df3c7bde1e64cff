// The window as the player left it, kept beside the save as desktop games keep theirs: its size
// in screen points and whether it filled the screen. The next launch opens it so.
#pragma once

#include <filesystem>
#include <optional>

namespace engine::sdl {

struct KeptWindow {
    int width = 0;
    int height = 0;
    bool fullscreen = false;

    bool operator==(const KeptWindow&) const = default;
};

// The file's name beside the save.
inline constexpr const char* kKeptWindowFileName = "window.json";

// None when nothing was kept; a file the game did not write is said in the log and left out.
std::optional<KeptWindow> ReadKeptWindow(const std::filesystem::path& file);
// False, with a log line, when the file cannot be written.
bool SaveKeptWindow(const std::filesystem::path& file, const KeptWindow& window);

}  // namespace engine::sdl
