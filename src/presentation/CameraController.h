// The camera director: the opening move to the player, following it, the close-up on a boss
// room, each with a completion action; Reset puts the camera back as it stood at the start.
#pragma once

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

#include <cstdint>
#include <functional>

namespace mightmaze {

enum class CameraState : std::int32_t { None = 0, Start = 1, Follow = 2, Fight = 3 };

// For now a move jumps to its end and calls back at once, and following snaps onto the target.
class CameraController : public engine::Component {
public:
    // The scene's one camera director; null before its Awake and after its OnDestroy.
    static CameraController* Instance;

    // Configured values, as the scene sets them.
    struct Settings {
        engine::Ease startEase = engine::Ease::InOutSine;
        float startDelay = 0.5f;
        float startDuration = 1.5f;
        float startOrthoSize = 9.0f;
        engine::Ease fightingEase = engine::Ease::OutSine;
        float fightingDuration = 0.8f;
        float fightingOrthoSize = 6.0f;
        float smoothSpeed = 5.0f;
        engine::Vec2 offset{0.0f, 2.0f};
    };

    void Configure(engine::Camera* camera, const Settings& settings);

    // Stops whatever the camera does and starts the move of `state` on `target`; `callBack`
    // runs once when the move has arrived (never for None).
    void PlayCamera(CameraState state, engine::GameObject* target, std::function<void()> callBack);
    // Stops everything and shows the scene as on the first frame.
    void Reset();

    engine::Camera* Camera() const { return m_Camera.Get(); }
    CameraState CurrentState() const { return m_CurrentState; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Vec3 GoalFor(const engine::GameObject& target) const;
    void SetOrthoSize(float size);

    engine::Ref<engine::Camera> m_Camera;
    Settings m_Settings;
    CameraState m_CurrentState = CameraState::None;
    engine::Vec3 m_BeginPoint;
    float m_BeginOrthoSize = 0.0f;
    bool m_HasBegun = false;
    // The object followed while the state is Follow.
    engine::Ref<engine::GameObject> m_FollowTarget;
};

}  // namespace mightmaze
