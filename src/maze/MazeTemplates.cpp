/*
 * Turns maze and item descriptions into templates that build game objects on demand.
 * RegisterMazeTemplates reads both content folders, parses each file and registers it under its
 * asset name, and levels refer to templates by those names. Each registration stores a builder
 * together with the definition it works from, so the level loader can check a level without
 * building anything. BuildMaze and BuildItem run later, when a template is instantiated, and
 * assemble the children first so that the component added last can be given them.
 */
#include "maze/MazeTemplates.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ParticleRenderer.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "maze/Chest.h"
#include "maze/DragonBall.h"
#include "maze/Item.h"
#include "maze/Maze.h"
#include "maze/Room.h"
#include "maze/Trap.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <limits>

namespace mightmaze {

namespace {

// The asset names ("Mazes/Maze_3x3") of the JSON files in one content folder, sorted so that
// registration does not depend on the file system's order.
std::vector<std::string> AssetsIn(const engine::Resources& resources, std::string_view folder) {
    std::vector<std::string> assets;
    std::error_code error;
    const auto directory = resources.Root() / std::string(folder);
    // With the error code passed in, a folder that cannot be opened gives an empty range instead
    // of an exception, and so an empty list. Subfolders are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            assets.push_back(fmt::format("{}/{}", folder, entry.path().stem().string()));
        }
    }
    std::sort(assets.begin(), assets.end());
    return assets;
}

void BuildMaze(engine::GameObject& root, const MazeLayout& layout) {
    engine::Engine& engine = root.engine();

    // The picture covers the grid: it is centred on the rooms' bounding box.
    float minX = std::numeric_limits<float>::max();
    // lowest() is the most negative float, whereas min() is the smallest positive one and would be
    // wrong for a maze whose rooms all lie at negative x.
    float maxX = std::numeric_limits<float>::lowest();
    float minY = minX;
    float maxY = maxX;
    for (const RoomLayout& room : layout.rooms) {
        minX = std::min(minX, room.position.x);
        maxX = std::max(maxX, room.position.x);
        minY = std::min(minY, room.position.y);
        maxY = std::max(maxY, room.position.y);
    }
    engine::GameObject* pictureObject = engine.CreateGameObject("Picture", &root);
    // Without rooms the bounds were never measured, so the picture keeps the position it was
    // created with. For a 3 by 3 grid of 3.2 cells, x runs from -3.2 to 3.2 and y from 0 to 6.4,
    // which puts the centre at (0, 3.2).
    if (!layout.rooms.empty()) {
        pictureObject->transform()->SetLocalPosition({(minX + maxX) / 2.0f, (minY + maxY) / 2.0f});
    }
    auto* picture = pictureObject->AddComponent<engine::SpriteRenderer>();
    picture->size = layout.size;
    if (!layout.themes.empty()) {
        // A first choice until Maze::Init sets the picture for the current theme; it also remains
        // when that theme has no picture in the list.
        picture->sprite = layout.themes.front();
    }

    engine::GameObject* start = engine.CreateGameObject("StartPoint", &root);
    start->transform()->SetLocalPosition(engine::Vec3(layout.startPoint));

    engine::GameObject* rooms = engine.CreateGameObject("Rooms", &root);
    // Rooms are created in layout order because LoadRoom numbers them by hierarchy order. That
    // index links the neighbours and selects the slot, so another order would put content into the
    // wrong rooms.
    for (size_t i = 0; i < layout.rooms.size(); ++i) {
        const RoomLayout& cell = layout.rooms[i];
        engine::GameObject* roomObject = engine.CreateGameObject(fmt::format("Room_{}", i), rooms);
        roomObject->transform()->SetLocalPosition(engine::Vec3(cell.position));
        // The stand points must be the room's first and second children.
        engine.CreateGameObject("Point1", roomObject)
            ->transform()
            ->SetLocalPosition(engine::Vec3(cell.point1));
        engine.CreateGameObject("Point2", roomObject)
            ->transform()
            ->SetLocalPosition(engine::Vec3(cell.point2));
        roomObject->AddComponent<Room>()->isFirst = cell.isFirst;
    }

    auto* maze = root.AddComponent<Maze>();
    // Configure hands over the column count that LoadRoom divides by, and LoadRoom needs the
    // finished rooms with their stand points, so these two calls come last and in this order.
    maze->Configure({layout.rows, layout.cols, start, picture, layout.themes});
    maze->LoadRoom();
}

// Picture and label are made before the kind is looked at, as all item kinds share them; the
// switch then adds the component that gives the object its behaviour.
void BuildItem(engine::GameObject& root, const ItemDefinition& def) {
    engine::Engine& engine = root.engine();

    auto* picture = root.AddComponent<engine::SpriteRenderer>();
    picture->sprite = def.sprite;
    picture->size = def.spriteSize;

    engine::GameObject* labelObject = engine.CreateGameObject("PowerTxt", &root);
    labelObject->transform()->SetLocalPosition(engine::Vec3(def.labelOffset));
    auto* label = labelObject->AddComponent<engine::TextRenderer>();
    label->fontSize = def.labelSize;

    if (def.vfx) {
        engine::GameObject* glowObject = engine.CreateGameObject("Glow", &root);
        glowObject->SetTag("Vfx");
        glowObject->transform()->SetLocalPosition(engine::Vec3(def.vfx->offset));
        auto* glow = glowObject->AddComponent<engine::ParticleRenderer>();
        glow->emitter.texture = def.vfx->texture;
        glow->emitter.looping = true;
        glow->SetSortingLayerName(def.vfx->layer);
        glow->SetSortingOrder(def.vfx->order);
    }

    // Looked up at build time: effect templates are registered by another part of the scene,
    // possibly after this one.
    engine::TemplateRef effect;
    // An empty name leaves the reference unset without a warning. An unknown name is logged and
    // the object is still built; SpawnEffect does nothing for an unset reference.
    if (!def.effect.empty()) {
        effect = engine.templates().Find(def.effect);
        if (!effect) {
            spdlog::warn("Room object \"{}\": no effect template \"{}\"", root.name(), def.effect);
        }
    }

    // Set by each of the four item kinds. The enemy and boss case returns early, so the pointer is
    // not null when ConfigureItem is called on it.
    BaseItem* item = nullptr;
    switch (def.type) {
        case SlotType::Item: {
            auto* power = root.AddComponent<Item>();
            power->Configure(effect, def.offsetEffect);
            item = power;
            break;
        }
        case SlotType::Chest: {
            auto* chest = root.AddComponent<Chest>();
            // A chest also receives the renderer and its picture list, since its picture changes
            // when it is opened.
            chest->Configure({picture, def.sprites, def.coinGachas, effect, def.offsetEffect});
            item = chest;
            break;
        }
        case SlotType::DragonBall: {
            auto* ball = root.AddComponent<DragonBall>();
            ball->Configure(effect, def.offsetEffect);
            item = ball;
            break;
        }
        case SlotType::Trap:
            item = root.AddComponent<Trap>();
            break;
        case SlotType::Enemy:
        case SlotType::Boss:
            spdlog::error("Room object \"{}\": {} is not an item kind", root.name(),
                          ToString(def.type));
            return;
    }
    item->ConfigureItem(def.type, label);
}

}  // namespace

engine::TemplateRef RegisterMazeTemplate(engine::TemplateRegistry& templates, std::string name,
                                         MazeLayout layout) {
    // The builder takes its copy in a statement of its own, before the layout is moved. Written
    // inside the call below, the copy could be made after the move, as the order of arguments is
    // not fixed, and the builder would hold an emptied layout.
    auto build = [layout](engine::GameObject& root) { BuildMaze(root, layout); };
    return templates.Register(std::move(name), std::move(build), std::move(layout));
}

engine::TemplateRef RegisterItemTemplate(engine::TemplateRegistry& templates, std::string name,
                                         ItemDefinition definition) {
    // Copied before the move for the same reason as the maze layout. The definition stored beside
    // the builder is what the level loader reads to compare the item's kind with the slot's.
    auto build = [definition](engine::GameObject& root) { BuildItem(root, definition); };
    return templates.Register(std::move(name), std::move(build), std::move(definition));
}

// A faulty file is logged, added to the result and skipped, so the remaining files are still
// registered. An empty result means no file was refused; it does not show that any file was found.
std::vector<engine::Error> RegisterMazeTemplates(engine::Engine& engine,
                                                 const engine::Resources& resources) {
    std::vector<engine::Error> faults;
    auto fail = [&faults](std::string message) {
        // Logged before the move, which leaves the string without dependable content.
        spdlog::error("{}", message);
        faults.push_back(engine::Error{std::move(message)});
    };
    for (const std::string& asset : AssetsIn(resources, kMazeFolder)) {
        auto json = resources.LoadJson(asset);
        if (!json) {
            fail(json.error());
            continue;
        }
        auto layout = MazeLayout::FromJson(*json, asset);
        if (!layout) {
            fail(layout.error());
            continue;
        }
        // The asset name doubles as the template name, so a level has to write the folder too, as
        // in "Mazes/Maze_3x3".
        RegisterMazeTemplate(engine.templates(), asset, std::move(*layout));
    }
    for (const std::string& asset : AssetsIn(resources, kSlotFolder)) {
        auto json = resources.LoadJson(asset);
        if (!json) {
            fail(json.error());
            continue;
        }
        auto definition = ItemDefinition::FromJson(*json, asset);
        if (!definition) {
            fail(definition.error());
            continue;
        }
        RegisterItemTemplate(engine.templates(), asset, std::move(*definition));
    }
    return faults;
}

}  // namespace mightmaze
