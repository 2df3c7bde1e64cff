// Fuzzes the skin catalogue loader: any text gives a catalogue or an error, never a crash.
#include "core/SkeletonData.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
    (void)quiet;
    const nlohmann::json asset = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!asset.is_discarded()) {
        (void)mightmaze::SkeletonContainer::FromJson(asset);
    }
    return 0;
}
