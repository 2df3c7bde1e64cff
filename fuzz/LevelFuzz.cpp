// Fuzzes the level loader over the shipped maze and room templates: any text gives a level or an
// error, never a crash.
#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "maze/LevelLoader.h"
#include "maze/MazeTemplates.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>

namespace {

struct Scene {
    Scene() : engine(backend), resources(MM_CONTENT_DIR) {
        spdlog::set_level(spdlog::level::off);
        mightmaze::RegisterMazeTemplates(engine, resources);
    }
    engine::HeadlessBackend backend;
    engine::Engine engine;
    engine::Resources resources;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scene scene;
    const nlohmann::json asset = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!asset.is_discarded()) {
        (void)mightmaze::MazeDataFromJson(asset, scene.engine.templates(),
                                          "fuzz input");
    }
    return 0;
}
