/*
 * Turns the character and pet assets into registered templates. RegisterCharacterTemplates reads
 * the entries into plain definitions, checks each named skeleton, skin and animation through
 * CheckLook, and only then makes one recipe per template and registers them. The build functions
 * keep their own copies of the definitions, because the lists they were read into are local. They
 * share one skeleton cache with the checks and with the returned result. BuildFigure is the common
 * part of the player and enemy builders, while pets are assembled without it, having no bars.
 */
#include "characters/CharacterTemplates.h"

#include "characters/EnemyController.h"
#include "characters/PetController.h"
#include "characters/PlayerController.h"
#include "characters/SkeletonAnimationHandle.h"
#include "core/CharacterState.h"
#include "core/Power.h"
#include "core/PowerJson.h"
#include "engine/Engine.h"
#include "engine/ParticleRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "presentation/ContentFields.h"
#include "presentation/EffectTemplates.h"

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <utility>

namespace mightmaze {

namespace {

// Track and fill are drawn at this same width, and HealthBar is told it as the full width. The
// three uses have to agree, or a full bar would not cover its track.
constexpr float kHealthBarWidth = 1.6f;
constexpr float kHealthBarHeight = 0.2f;
constexpr float kPowerTextSize = 0.8f;

using SkeletonCache = std::shared_ptr<engine::skel::SkeletonDataCache>;

// The drawn figure: its skeleton asset and skin, the animation of each state, and where the
// bars sit above it.
struct FigureLook {
    // May stay empty for the player only; enemy entries have to name one.
    std::string skeleton;
    std::string skin;
    std::vector<AnimationData> animations;
    // Local height of both bars above the root. The key holder of an enemy is placed from it too,
    // 0.6 lower, so with 2.7 the key hangs at 2.1.
    float barHeight = 2.7f;
};

// One entry of "enemies" once read. The initial values here double as the fallbacks given to the
// reader, so changing one changes each entry that leaves the field out.
struct EnemyDefinition {
    std::string name;
    FigureLook look;
    CharacterController::Settings settings;
    float attackCooldown = 1.5f;
};

struct PetDefinition {
    std::string name;
    // Not used by the pet's builder: it travels beside the template in PetData.
    Power power;
    std::string skeleton;
    std::string skin;
    std::string idle;
    PetController::Settings settings;
};

// Pointers to components that belong to the object under construction. They are only carried from
// BuildFigure to the controller's Configure.
struct Figure {
    PowerBar* powerBar = nullptr;
    HealthBar* healthBar = nullptr;
    SkeletonAnimationHandle* handle = nullptr;
};

// The parts every character has: the skeleton with its animation handle, the power number and
// the health bar.
Figure BuildFigure(engine::GameObject& root, const FigureLook& look, const SkeletonCache& cache) {
    engine::Engine& engine = root.engine();
    Figure figure;
    engine::GameObject* skeleton = engine.CreateGameObject("Skeleton", &root);
    auto* renderer = skeleton->AddComponent<engine::skel::SkeletonRenderer>();
    // A builder has no way to report an error, so a failed load just leaves the renderer without
    // data. CheckLook has already loaded every named skeleton through this same cache before
    // registration, which is where a bad asset is reported.
    if (!look.skeleton.empty()) {
        if (auto data = cache->Load(look.skeleton)) {
            renderer->SetSkeletonData(data.value());
        }
    }
    renderer->SetInitialSkinName(look.skin);
    // The handle sits on the root beside the controller, while the renderer it drives is on the
    // child object.
    figure.handle = root.AddComponent<SkeletonAnimationHandle>();
    figure.handle->Configure(renderer, look.animations, cache);

    // Both bars take the same spot, so only one of them should be visible at a time.
    const engine::Vec3 barPosition{0.0f, look.barHeight, 0.0f};
    engine::GameObject* powerObject = engine.CreateGameObject("PowerBar", &root);
    powerObject->transform()->SetLocalPosition(barPosition);
    auto* text = powerObject->AddComponent<engine::TextRenderer>();
    text->fontSize = kPowerTextSize;
    figure.powerBar = powerObject->AddComponent<PowerBar>();
    figure.powerBar->SetText(text);

    engine::GameObject* healthObject = engine.CreateGameObject("HealthBar", &root);
    healthObject->transform()->SetLocalPosition(barPosition);
    // The dark track shows how much health is gone; the fill empties from its right.
    engine::GameObject* trackObject = engine.CreateGameObject("Track", healthObject);
    auto* track = trackObject->AddComponent<engine::SpriteRenderer>();
    track->color = engine::Color{0.12f, 0.09f, 0.2f, 1.0f};
    track->size = engine::Vec2{kHealthBarWidth, kHealthBarHeight};
    engine::GameObject* fillObject = engine.CreateGameObject("Fill", healthObject);
    auto* fill = fillObject->AddComponent<engine::SpriteRenderer>();
    fill->color = engine::Color{0.9f, 0.2f, 0.2f, 1.0f};
    fill->size = engine::Vec2{kHealthBarWidth, kHealthBarHeight};
    figure.healthBar = healthObject->AddComponent<HealthBar>();
    // Only the fill is handed over. The track is left out on purpose of the bar's control and
    // keeps its full length while the fill shrinks.
    figure.healthBar->SetFillImage(fill, kHealthBarWidth);
    // Starts hidden, since the power number occupies this place until a boss fight needs the
    // health bar.
    healthObject->SetActive(false);
    return figure;
}

// The "animationDatas" list of an entry: one {"state", "animationReference", "soundEffect"}
// per character state.
engine::Result<std::vector<AnimationData>> ReadAnimations(const nlohmann::json& entry,
                                                          const std::string& where) {
    // An entry without the list is valid and gives no animations; a value of another type is an
    // error. The states keep the order of the asset, and a state listed twice is kept twice.
    std::vector<AnimationData> animations;
    const auto list = entry.find("animationDatas");
    if (list == entry.end()) {
        return animations;
    }
    if (!list->is_array()) {
        return engine::Error{fmt::format("{}: \"animationDatas\" must be a list", where)};
    }
    for (size_t i = 0; i < list->size(); ++i) {
        // The reader is given the full path of the element, so a message points at one place, such
        // as "Characters/Characters: enemies[2]: animationDatas[0]".
        engine::JsonReader fields((*list)[i], fmt::format("{}: animationDatas[{}]", where, i));
        const std::string stateName = fields.Name("state");
        AnimationData animation;
        animation.animationReference = fields.Name("animationReference");
        animation.soundEffect = fields.Text("soundEffect");
        // Checked before the state name is interpreted, otherwise a missing "state" would be
        // reported as an unknown one.
        if (!fields.ok()) {
            return engine::Error{fields.error()};
        }
        const auto state = CharacterStateFromString(stateName);
        if (!state) {
            return engine::Error{
                fmt::format("{}: animationDatas[{}]: \"{}\" is not a state", where, i, stateName)};
        }
        animation.state = *state;
        animations.push_back(std::move(animation));
    }
    return animations;
}

// The skeleton and skin of a look, checked against the asset: the skin and every animation
// must be in it.
std::optional<engine::Error> CheckLook(const FigureLook& look, const SkeletonCache& cache,
                                       const std::string& where) {
    // Loading here also fills the cache, so the builders later find the same data without
    // reporting anything themselves.
    auto data = cache->Load(look.skeleton);
    if (!data) {
        return engine::Error{fmt::format("{}: {}", where, data.error())};
    }
    // An empty skin is a valid choice and skips the lookup.
    if (!look.skin.empty() && data.value()->FindSkin(look.skin) == nullptr) {
        return engine::Error{
            fmt::format("{}: skin \"{}\" is not in \"{}\"", where, look.skin, look.skeleton)};
    }
    for (const AnimationData& animation : look.animations) {
        if (data.value()->FindAnimation(animation.animationReference) == nullptr) {
            return engine::Error{fmt::format("{}: animation \"{}\" is not in \"{}\"", where,
                                             animation.animationReference, look.skeleton)};
        }
    }
    return std::nullopt;
}

// Reads the pets in asset order and stops at the first fault. The result is either the complete
// list or an error, never the pets read so far.
engine::Result<std::vector<PetDefinition>> ReadPets(const engine::Resources& resources,
                                                    std::string_view petsPath,
                                                    const SkeletonCache& cache) {
    std::vector<PetDefinition> pets;
    auto file = resources.Resolve(petsPath);
    // Only a path that resolves to a file that is not there means "no pets". A path that fails to
    // resolve goes on to LoadJson, and a file that exists but cannot be read is an error as well.
    if (file && !std::filesystem::exists(file.value())) {
        return pets;
    }
    auto asset = resources.LoadJson(petsPath);
    if (!asset) {
        return engine::Error{asset.error()};
    }
    const auto list = asset->find("pets");
    if (list == asset->end() || !list->is_array()) {
        return engine::Error{fmt::format("{}: \"pets\" must be a list", petsPath)};
    }
    // Holds pet names alone. Pets register under "Pets/", so a pet may share its name with a
    // character without a clash.
    std::set<std::string> seen;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string where = fmt::format("{}: pets[{}]", petsPath, i);
        engine::JsonReader fields((*list)[i], where);
        PetDefinition pet;
        pet.name = fields.Name("name");
        pet.skeleton = fields.Name("skeleton");
        pet.skin = fields.Text("skin");
        pet.idle = fields.Text("idle");
        pet.settings.offset = fields.Vector("offset", pet.settings.offset);
        pet.settings.speed = fields.Float("speed", pet.settings.speed);
        // ReadPower takes a fallback value, so this call is what makes an absent power an error.
        fields.Required("power");
        pet.power = ReadPower(fields, "power", pet.power);
        if (!fields.ok()) {
            return engine::Error{fields.error()};
        }
        if (!seen.insert(pet.name).second) {
            return engine::Error{fmt::format("{} \"{}\" is defined twice", where, pet.name)};
        }
        // A temporary look, built so that pets pass through the same check as the other figures.
        // Its bar height is 0 because a pet has no bars, and its animation list holds the idle
        // animation at most.
        FigureLook look{pet.skeleton, pet.skin, {}, 0.0f};
        if (!pet.idle.empty()) {
            look.animations.push_back(AnimationData{CharacterState::Idle, pet.idle, {}});
        }
        if (auto fault = CheckLook(look, cache, where)) {
            return *fault;
        }
        pets.push_back(std::move(pet));
    }
    return pets;
}

}  // namespace

// The player, the key and the enemies all share this prefix, which is why enemy names are compared
// with the other two before registration.
std::string CharacterTemplateName(std::string_view characterName) {
    return fmt::format("Characters/{}", characterName);
}

std::string PetTemplateName(std::string_view petName) {
    return fmt::format("Pets/{}", petName);
}

engine::Result<CharacterTemplates> RegisterCharacterTemplates(engine::Engine& engine,
                                                              const engine::Resources& resources,
                                                              std::string_view assetPath,
                                                              std::string_view petsPath) {
    auto asset = resources.LoadJson(assetPath);
    if (!asset) {
        return engine::Error{asset.error()};
    }
    // Shared ownership matters here: the build functions hold this pointer and can run after this
    // function has returned.
    auto cache = std::make_shared<engine::skel::SkeletonDataCache>(resources);
    engine::JsonReader top(*asset, std::string(assetPath));
    const std::vector<std::string> damageEffectNames = top.Names("damageEffects");
    if (!top.ok()) {
        return engine::Error{top.error()};
    }
    // Gives an empty reference for an unknown effect. Each use below turns that into an error
    // naming the entry.
    auto findEffect = [&engine](const std::string& name) {
        return engine.templates().Find(EffectTemplateName(name));
    };

    CharacterTemplates result;
    result.skeletons = cache;
    for (const std::string& name : damageEffectNames) {
        engine::TemplateRef effect = findEffect(name);
        if (!effect) {
            return engine::Error{
                fmt::format("{}: damage effect \"{}\" is not a known effect", assetPath, name)};
        }
        result.damageEffects.push_back(std::move(effect));
    }

    const auto playerEntry = asset->find("player");
    if (playerEntry == asset->end()) {
        return engine::Error{fmt::format("{}: \"player\" is missing", assetPath)};
    }
    const std::string playerWhere = fmt::format("{}: player", assetPath);
    engine::JsonReader playerFields(*playerEntry, playerWhere);
    const std::string playerName = playerFields.Name("name");
    FigureLook playerLook;
    // Read as optional text, unlike an enemy's skeleton. A player without one is still built, with
    // a renderer that has no skeleton data.
    playerLook.skeleton = playerFields.Text("skeleton");
    playerLook.skin = playerFields.Text("skin");
    playerLook.barHeight = playerFields.Float("barHeight", playerLook.barHeight);
    CharacterController::Settings playerSettings;
    playerSettings.speed = playerFields.Float("speed", playerSettings.speed);
    playerSettings.footStepClips = ReadClips(playerFields, "footStepClips");
    engine::ParticleEmitter powFx;
    // Without a "powFx" entry the emitter keeps its default values, and the player still gets the
    // effect object.
    if (const auto fx = playerEntry->find("powFx"); fx != playerEntry->end()) {
        engine::JsonReader fxFields(*fx, fmt::format("{}: player.powFx", assetPath));
        powFx = ReadEmitter(fxFields);
        if (!fxFields.ok()) {
            return engine::Error{fxFields.error()};
        }
    }
    // Set after the entry is read, because ReadEmitter replaces the whole emitter. The effect
    // therefore waits to be started, whatever the asset says.
    powFx.playOnAwake = false;
    if (!playerFields.ok()) {
        return engine::Error{playerFields.error()};
    }
    auto playerAnimations = ReadAnimations(*playerEntry, playerWhere);
    if (!playerAnimations) {
        return engine::Error{playerAnimations.error()};
    }
    playerLook.animations = std::move(playerAnimations.value());
    // Without a skeleton there is no asset to compare with, so the listed animations go unchecked.
    if (!playerLook.skeleton.empty()) {
        if (auto fault = CheckLook(playerLook, cache, playerWhere)) {
            return *fault;
        }
    }

    // Required even when no enemy carries a key, since every enemy builder looks the key template
    // up.
    const auto keyEntry = asset->find("key");
    if (keyEntry == asset->end()) {
        return engine::Error{fmt::format("{}: \"key\" is missing", assetPath)};
    }
    engine::JsonReader keyFields(*keyEntry, fmt::format("{}: key", assetPath));
    const std::string keyName = keyFields.Name("name");
    const std::string keySprite = keyFields.Name("sprite");
    const engine::Vec2 keySize = keyFields.Vector("size", engine::Vec2{0.6f, 0.6f});
    if (!keyFields.ok()) {
        return engine::Error{keyFields.error()};
    }

    const auto enemyList = asset->find("enemies");
    if (enemyList == asset->end() || !enemyList->is_array()) {
        return engine::Error{fmt::format("{}: \"enemies\" must be a list", assetPath)};
    }
    std::vector<EnemyDefinition> enemies;
    // Seeded with the player and key names: an enemy called the same as either would ask for an
    // identical template name.
    std::set<std::string> seen{playerName, keyName};
    for (size_t i = 0; i < enemyList->size(); ++i) {
        const std::string where = fmt::format("{}: enemies[{}]", assetPath, i);
        const nlohmann::json& entry = (*enemyList)[i];
        engine::JsonReader fields(entry, where);
        EnemyDefinition enemy;
        enemy.name = fields.Name("name");
        enemy.look.barHeight = fields.Float("barHeight", enemy.look.barHeight);
        enemy.settings.speed = fields.Float("speed", enemy.settings.speed);
        enemy.settings.hitOffset = fields.Vector("hitOffset", enemy.settings.hitOffset);
        enemy.attackCooldown = fields.Float("attackCooldown", enemy.attackCooldown);
        const std::string hitEffect = fields.Text("hitEffect");
        if (!fields.ok()) {
            return engine::Error{fields.error()};
        }
        // No hit effect is allowed and leaves the reference empty. A name that is given has to
        // exist.
        if (!hitEffect.empty()) {
            enemy.settings.hitEffect = findEffect(hitEffect);
            if (!enemy.settings.hitEffect) {
                return engine::Error{
                    fmt::format("{} hit effect \"{}\" is not a known effect", where, hitEffect)};
            }
        }
        if (!seen.insert(enemy.name).second) {
            return engine::Error{fmt::format("{} \"{}\" is defined twice", where, enemy.name)};
        }
        // Read after the duplicate check, so a repeated name is reported ahead of a missing
        // skeleton. The second test of the reader is needed because the first one ran before these
        // two fields.
        enemy.look.skeleton = fields.Name("skeleton");
        enemy.look.skin = fields.Text("skin");
        if (!fields.ok()) {
            return engine::Error{fields.error()};
        }
        auto animations = ReadAnimations(entry, where);
        if (!animations) {
            return engine::Error{animations.error()};
        }
        enemy.look.animations = std::move(animations.value());
        enemies.push_back(std::move(enemy));
    }
    // The skeletons last, so that a fault of the list itself is named first.
    for (size_t i = 0; i < enemies.size(); ++i) {
        // Uses the same index as the first pass, so the message names the entry by its place in
        // the asset.
        if (auto fault =
                CheckLook(enemies[i].look, cache, fmt::format("{}: enemies[{}]", assetPath, i))) {
            return *fault;
        }
    }

    // Read before any registration, so a fault in the pets asset keeps the characters from being
    // registered too.
    auto pets = ReadPets(resources, petsPath, cache);
    if (!pets) {
        return engine::Error{pets.error()};
    }

    // Everything is read and checked; now every template of the two files is registered in one
    // loop. An enemy finds the key it carries by name when it is built.
    struct Recipe {
        std::string name;
        std::function<void(engine::GameObject&)> build;
        // Where the registration loop writes the new reference. The target has to stay at its
        // address until then, so the vectors pointed into are given their final size before the
        // recipes are made.
        engine::TemplateRef* registered;
    };
    std::vector<Recipe> recipes;
    const std::string keyTemplate = CharacterTemplateName(keyName);
    // The key comes first in the list, but nothing depends on it: enemies look it up inside their
    // builder, not while recipes are collected.
    recipes.push_back({keyTemplate,
                       [keySprite, keySize](engine::GameObject& root) {
                           auto* sprite = root.AddComponent<engine::SpriteRenderer>();
                           sprite->sprite = keySprite;
                           sprite->size = keySize;
                       },
                       &result.key});
    recipes.push_back(
        {CharacterTemplateName(playerName),
         [playerLook, playerSettings, powFx, cache](engine::GameObject& root) {
             // The controller is added first but configured only after BuildFigure, which creates
             // the bars and the handle it needs.
             auto* player = root.AddComponent<PlayerController>();
             const Figure figure = BuildFigure(root, playerLook, cache);
             player->Configure(playerSettings, figure.powerBar, figure.healthBar, figure.handle);
             engine::GameObject* fxObject = root.engine().CreateGameObject("PowFx", &root);
             fxObject->SetTag(std::string(kVfxTag));
             auto* particles = fxObject->AddComponent<engine::ParticleRenderer>();
             particles->emitter = powFx;
             particles->SetSortingLayerName(std::string(kVfxLayer));
             player->SetPowFx(particles);
         },
         &result.player});
    // Sized once, up front. Growing it with push_back inside the loop could move the elements and
    // leave earlier recipes with dangling pointers.
    result.enemies.resize(enemies.size());
    for (size_t i = 0; i < enemies.size(); ++i) {
        // The definition is copied into the builder, because the list of enemies ends with this
        // function.
        recipes.push_back(
            {CharacterTemplateName(enemies[i].name),
             [enemy = enemies[i], keyTemplate, cache](engine::GameObject& root) {
                 auto* controller = root.AddComponent<EnemyController>();
                 const Figure figure = BuildFigure(root, enemy.look, cache);
                 controller->Configure(enemy.settings, figure.powerBar, figure.healthBar,
                                       figure.handle);
                 // An empty anchor to the right of the figure. EnemyController::Init creates the
                 // key under it, so the key follows the enemy.
                 engine::GameObject* keyHolder = root.engine().CreateGameObject("KeyHolder", &root);
                 keyHolder->transform()->SetLocalPosition(
                     engine::Vec3{0.8f, enemy.look.barHeight - 0.6f, 0.0f});
                 // The lookup by name runs when the enemy is built. At this point in the recipe
                 // list the key template has not been registered yet, so a reference taken outside
                 // the builder would be empty.
                 controller->ConfigureEnemy(root.engine().templates().Find(keyTemplate), keyHolder,
                                            enemy.attackCooldown);
             },
             &result.enemies[i]});
    }
    // Full size from the start for the same reason as the enemies: the recipes keep pointers to
    // its elements.
    std::vector<engine::TemplateRef> petTemplates(pets->size());
    for (size_t i = 0; i < pets->size(); ++i) {
        recipes.push_back({PetTemplateName((*pets)[i].name),
                           [pet = (*pets)[i], cache](engine::GameObject& root) {
                               root.AddComponent<PetController>()->Configure(pet.settings);
                               engine::GameObject* skeleton =
                                   root.engine().CreateGameObject("Skeleton", &root);
                               auto* renderer =
                                   skeleton->AddComponent<engine::skel::SkeletonRenderer>();
                               if (auto data = cache->Load(pet.skeleton)) {
                                   renderer->SetSkeletonData(data.value());
                               }
                               renderer->SetInitialSkinName(pet.skin);
                               // A pet has no animation handle and no character states, so its
                               // idle animation is given straight to the renderer. Without one,
                               // nothing is started.
                               if (!pet.idle.empty()) {
                                   renderer->SetStartingAnimation(pet.idle, true);
                               }
                               renderer->SetSortingLayerName("Character");
                           },
                           &petTemplates[i]});
    }

    // The only place that changes the engine's templates. Every error return lies above it, so a
    // failure cannot leave half of the set registered.
    for (Recipe& recipe : recipes) {
        *recipe.registered =
            engine.templates().Register(std::move(recipe.name), std::move(recipe.build));
    }
    // Has to follow the loop, which fills the pet references moved out here. Index i means the
    // same pet in both vectors, so power, skin and template stay together.
    for (size_t i = 0; i < pets->size(); ++i) {
        result.pets.push_back(PetData{(*pets)[i].power, std::move(petTemplates[i]),
                                      (*pets)[i].skeleton, (*pets)[i].skin});
    }
    return result;
}

}  // namespace mightmaze
