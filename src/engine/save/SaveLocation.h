// Where the save file lives when no flag or setting chooses another folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

inline constexpr std::string_view kSaveFileName = "save.db";

// $MIGHTMAZE_SAVE_DIR if set, else $XDG_DATA_HOME/mightmaze, else $HOME/.local/share/mightmaze
// (the home folder from the user database when HOME is unset). Empty variables count as unset, and
// a relative XDG_DATA_HOME is ignored, as the XDG rules ask.
std::filesystem::path DefaultSaveDir();

// DefaultSaveDir() / save.db
std::filesystem::path DefaultSavePath();

}  // namespace engine
