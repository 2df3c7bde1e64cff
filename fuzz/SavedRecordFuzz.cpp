// Fuzzes the readers of the two saved records as the game loads them: any text gives a record
// (repaired or new) or an error, never a crash.
#include "core/PlayerData.h"
#include "core/SettingData.h"
#include "engine/JsonReader.h"

#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
    (void)quiet;
    auto parsed = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed) {
        const auto player = mightmaze::ReadPlayerData(*parsed);
        if (player.record.skins.empty()) {
            __builtin_trap();
        }
        (void)mightmaze::ReadSettingData(*parsed);
    }
    return 0;
}
