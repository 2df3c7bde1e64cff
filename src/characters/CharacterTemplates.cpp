#include "characters/CharacterTemplates.h"

#include "characters/EnemyController.h"
#include "characters/PlayerController.h"
#include "engine/Engine.h"
#include "engine/ParticleRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "presentation/ContentFields.h"
#include "presentation/EffectTemplates.h"

#include <fmt/format.h>

#include <set>
#include <utility>

namespace mightmaze {

namespace {

constexpr float kHealthBarWidth = 1.6f;
constexpr float kHealthBarHeight = 0.2f;
constexpr float kPowerTextSize = 0.8f;

// What a figure looks like until the skeletal runtime draws it.
struct FigureLook {
    std::string sprite;
    engine::Vec2 size{1.6f, 2.0f};
    float barHeight = 2.7f;
};

struct EnemyDefinition {
    std::string name;
    FigureLook look;
    CharacterController::Settings settings;
    float attackCooldown = 1.5f;
};

struct Figure {
    PowerBar* powerBar = nullptr;
    HealthBar* healthBar = nullptr;
    engine::GameObject* skeleton = nullptr;
};

// The parts every character has: the drawn figure, the power number and the health bar.
Figure BuildFigure(engine::GameObject& root, const FigureLook& look) {
    engine::Engine& engine = root.engine();
    Figure figure;
    figure.skeleton = engine.CreateGameObject("Skeleton", &root);
    auto* body = figure.skeleton->AddComponent<engine::SpriteRenderer>();
    body->sprite = look.sprite;
    body->size = look.size;
    figure.skeleton->transform()->SetLocalPosition(engine::Vec3{0.0f, look.size.y * 0.5f, 0.0f});

    const engine::Vec3 barPosition{0.0f, look.barHeight, 0.0f};
    engine::GameObject* powerObject = engine.CreateGameObject("PowerBar", &root);
    powerObject->transform()->SetLocalPosition(barPosition);
    auto* text = powerObject->AddComponent<engine::TextRenderer>();
    text->fontSize = kPowerTextSize;
    figure.powerBar = powerObject->AddComponent<PowerBar>();
    figure.powerBar->SetText(text);

    engine::GameObject* healthObject = engine.CreateGameObject("HealthBar", &root);
    healthObject->transform()->SetLocalPosition(barPosition);
    engine::GameObject* fillObject = engine.CreateGameObject("Fill", healthObject);
    auto* fill = fillObject->AddComponent<engine::SpriteRenderer>();
    fill->color = engine::Color{0.9f, 0.2f, 0.2f, 1.0f};
    fill->size = engine::Vec2{kHealthBarWidth, kHealthBarHeight};
    figure.healthBar = healthObject->AddComponent<HealthBar>();
    figure.healthBar->SetFillImage(fill, kHealthBarWidth);
    healthObject->SetActive(false);
    return figure;
}

FigureLook ReadLook(FieldReader& fields, std::string fallbackSprite) {
    FigureLook look;
    look.sprite = fields.OptionalString("sprite");
    if (look.sprite.empty()) {
        look.sprite = std::move(fallbackSprite);
    }
    look.size = fields.Vec2("size", look.size);
    look.barHeight = fields.Float("barHeight", look.barHeight);
    return look;
}

std::vector<engine::AudioClip> ToClips(const std::vector<std::string>& names) {
    std::vector<engine::AudioClip> clips;
    for (const std::string& name : names) {
        clips.push_back(engine::AudioClip{name});
    }
    return clips;
}

}  // namespace

std::string CharacterTemplateName(std::string_view characterName) {
    return fmt::format("Characters/{}", characterName);
}

engine::Result<CharacterTemplates> RegisterCharacterTemplates(engine::Engine& engine,
                                                              const engine::Resources& resources,
                                                              std::string_view assetPath) {
    auto asset = resources.LoadJson(assetPath);
    if (!asset) {
        return engine::Error{asset.error()};
    }
    FieldReader top(*asset, std::string(assetPath));
    const std::vector<std::string> damageEffectNames = top.Strings("damageEffects");
    if (!top.ok()) {
        return engine::Error{top.error()};
    }
    auto findEffect = [&engine](const std::string& name) {
        return engine.templates().Find(EffectTemplateName(name));
    };

    CharacterTemplates result;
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
    FieldReader playerFields(*playerEntry, fmt::format("{}: player", assetPath));
    const std::string playerName = playerFields.String("name");
    const FigureLook playerLook = ReadLook(playerFields, "");
    CharacterController::Settings playerSettings;
    playerSettings.speed = playerFields.Float("speed", playerSettings.speed);
    playerSettings.footStepClips = ToClips(playerFields.Strings("footStepClips"));
    engine::ParticleEmitter powFx;
    if (const auto fx = playerEntry->find("powFx"); fx != playerEntry->end()) {
        FieldReader fxFields(*fx, fmt::format("{}: player.powFx", assetPath));
        powFx = fxFields.Emitter();
        if (!fxFields.ok()) {
            return engine::Error{fxFields.error()};
        }
    }
    powFx.playOnAwake = false;
    if (!playerFields.ok()) {
        return engine::Error{playerFields.error()};
    }

    const auto keyEntry = asset->find("key");
    if (keyEntry == asset->end()) {
        return engine::Error{fmt::format("{}: \"key\" is missing", assetPath)};
    }
    FieldReader keyFields(*keyEntry, fmt::format("{}: key", assetPath));
    const std::string keyName = keyFields.String("name");
    const std::string keySprite = keyFields.String("sprite");
    const engine::Vec2 keySize = keyFields.Vec2("size", engine::Vec2{0.6f, 0.6f});
    if (!keyFields.ok()) {
        return engine::Error{keyFields.error()};
    }

    const auto enemyList = asset->find("enemies");
    if (enemyList == asset->end() || !enemyList->is_array()) {
        return engine::Error{fmt::format("{}: \"enemies\" must be a list", assetPath)};
    }
    std::vector<EnemyDefinition> enemies;
    std::set<std::string> seen{playerName, keyName};
    for (size_t i = 0; i < enemyList->size(); ++i) {
        FieldReader fields((*enemyList)[i], fmt::format("{}: enemies[{}]", assetPath, i));
        EnemyDefinition enemy;
        enemy.name = fields.String("name");
        enemy.look = ReadLook(fields, enemy.name);
        enemy.settings.speed = fields.Float("speed", enemy.settings.speed);
        enemy.settings.hitOffset = fields.Vec2("hitOffset", enemy.settings.hitOffset);
        enemy.attackCooldown = fields.Float("attackCooldown", enemy.attackCooldown);
        const std::string hitEffect = fields.OptionalString("hitEffect");
        if (!fields.ok()) {
            return engine::Error{fields.error()};
        }
        if (!hitEffect.empty()) {
            enemy.settings.hitEffect = findEffect(hitEffect);
            if (!enemy.settings.hitEffect) {
                return engine::Error{
                    fmt::format("{}: enemies[{}] hit effect \"{}\" is not a known "
                                "effect",
                                assetPath, i, hitEffect)};
            }
        }
        if (!seen.insert(enemy.name).second) {
            return engine::Error{
                fmt::format("{}: enemies[{}] \"{}\" is defined twice", assetPath, i, enemy.name)};
        }
        enemies.push_back(std::move(enemy));
    }

    result.key = engine.templates().Register(
        CharacterTemplateName(keyName), [keySprite, keySize](engine::GameObject& root) {
            auto* sprite = root.AddComponent<engine::SpriteRenderer>();
            sprite->sprite = keySprite;
            sprite->size = keySize;
        });

    result.player = engine.templates().Register(
        CharacterTemplateName(playerName),
        [playerLook, playerSettings, powFx](engine::GameObject& root) {
            auto* player = root.AddComponent<PlayerController>();
            const Figure figure = BuildFigure(root, playerLook);
            player->Configure(playerSettings, figure.powerBar, figure.healthBar, figure.skeleton);
            engine::GameObject* fxObject = root.engine().CreateGameObject("PowFx", &root);
            fxObject->SetTag(std::string(kVfxTag));
            auto* particles = fxObject->AddComponent<engine::ParticleRenderer>();
            particles->emitter = powFx;
            particles->SetSortingLayerName(std::string(kVfxLayer));
            player->SetPowFx(particles);
        });

    for (const EnemyDefinition& enemy : enemies) {
        engine::TemplateRef keyTemplate = result.key;
        result.enemies.push_back(engine.templates().Register(
            CharacterTemplateName(enemy.name), [enemy, keyTemplate](engine::GameObject& root) {
                auto* controller = root.AddComponent<EnemyController>();
                const Figure figure = BuildFigure(root, enemy.look);
                controller->Configure(enemy.settings, figure.powerBar, figure.healthBar,
                                      figure.skeleton);
                engine::GameObject* keyHolder = root.engine().CreateGameObject("KeyHolder", &root);
                keyHolder->transform()->SetLocalPosition(
                    engine::Vec3{enemy.look.size.x * 0.5f, enemy.look.barHeight - 0.6f, 0.0f});
                controller->ConfigureEnemy(keyTemplate, keyHolder, enemy.attackCooldown);
            }));
    }
    return result;
}

}  // namespace mightmaze
