/*
 * Stores the window's size and fullscreen flag as a small JSON object and reads it back with every
 * field checked. Failures end in a log line and an empty or false result, so the caller can carry
 * on with its own default.
 */
#include "backend/sdl/KeptWindow.h"

#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/TextFile.h"

#include <nlohmann/json.hpp>

namespace engine::sdl {

namespace {

constexpr std::uintmax_t kMaxKeptWindowBytes = 4096;
// No display is wider or taller than this many points; anything beyond is not a size we wrote.
constexpr int kLargestSide = 16384;

}  // namespace

std::optional<KeptWindow> ReadKeptWindow(const std::filesystem::path& file) {
    std::error_code error;
    // A missing file is normal on a first launch, so it returns without the log line below.
    if (!std::filesystem::exists(file, error)) {
        return std::nullopt;
    }
    const auto text = ReadRegularFile(file, kMaxKeptWindowBytes);
    // A failed read is turned into the same Result type as a failed parse, so both reach the one
    // log line at the end.
    const auto json = text ? ParseJson(*text) : Result<nlohmann::json>(Error{text.error()});
    if (json && json->is_object()) {
        const auto width = json->find("width");
        const auto height = json->find("height");
        const auto fullscreen = json->find("fullscreen");
        // The types are tested before get, which throws on a mismatch; 800.5 or "800" as a width
        // is refused here.
        if (width != json->end() && width->is_number_integer() && height != json->end() &&
            height->is_number_integer() && fullscreen != json->end() && fullscreen->is_boolean()) {
            const KeptWindow kept{width->get<int>(), height->get<int>(), fullscreen->get<bool>()};
            if (kept.width > 0 && kept.height > 0 && kept.width <= kLargestSide &&
                kept.height <= kLargestSide) {
                return kept;
            }
        }
    }
    spdlog::info("The window kept in {} is not one the game wrote; it opens at its first size",
                 file.string());
    return std::nullopt;
}

bool SaveKeptWindow(const std::filesystem::path& file, const KeptWindow& window) {
    const nlohmann::json json{
        {"width", window.width}, {"height", window.height}, {"fullscreen", window.fullscreen}};
    const auto saved = ReplaceFile(file, json.dump() + "\n");
    if (!saved) {
        spdlog::info("The window cannot be kept: {}", saved.error());
        return false;
    }
    return true;
}

}  // namespace engine::sdl
