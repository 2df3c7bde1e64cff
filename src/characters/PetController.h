// A pet following the player at a fixed offset and turning the way the player turns. Its power
// is added to the player once, when the player spawns it; after that it only keeps company.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/skeleton/SkeletonRenderer.h"

namespace mightmaze {

class PetController : public engine::Component {
public:
    // Values set on the pet's template.
    struct Settings {
        // Where the pet stays relative to the player.
        engine::Vec2 offset{-1.2f, 0.4f};
        // The share of the remaining distance covered per second of frame time.
        float speed = 6.0f;
    };
    void Configure(const Settings& settings) { m_Settings = settings; }

    // The object followed from now on.
    void Init(engine::GameObject* player);
    // Turns towards a world position, as the player does.
    void FaceTarget(engine::Vec3 target);
    // The pet's drawings face left: a pet turned right (horizontal > 0) is shown mirrored.
    void Flip(float horizontal);

    engine::GameObject* Player() const { return m_Player.Get(); }
    // -1 while mirrored (facing right), +1 as drawn (facing left).
    float MirrorSign() const { return m_MirrorSign; }

protected:
    void Start() override;
    void Update() override;

private:
    Settings m_Settings;
    engine::Ref<engine::GameObject> m_Player;
    engine::Ref<engine::skel::SkeletonRenderer> m_SkeletonAnimation;
    float m_MirrorSign = 1.0f;
};

}  // namespace mightmaze
