// The camera director: the opening move to the player, following it, the close-up on a boss
// room, each with a completion action; Reset puts the camera back as it stood at the start.
#pragma once

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

#include <cstdint>
#include <functional>

namespace mightmaze {

enum class CameraState : std::int32_t { None = 0, Start = 1, Follow = 2, Fight = 3 };

class CameraController : public engine::Component {
public:
    // The scene's one camera director; null before its Awake and after its OnDestroy.
    static CameraController* Instance;

    // Configured values, as the scene sets them. Unconfigured, the moves arrive at once and
    // following snaps onto the target, so scenes without a director's values (tools, tests of
    // other parts) open without waiting.
    struct Settings {
        engine::Ease startEase = engine::Ease::InOutSine;
        float startDelay = 0.0f;
        float startDuration = 0.0f;
        float startOrthoSize = 9.0f;
        engine::Ease fightingEase = engine::Ease::OutSine;
        float fightingDuration = 0.0f;
        float fightingOrthoSize = 6.0f;
        // The share of the remaining distance covered per second of frame time.
        float smoothSpeed = 1000.0f;
        engine::Vec2 offset{0.0f, 2.0f};
    };

    void Configure(engine::Camera* camera, const Settings& settings);

    // Stops whatever the camera does (without the old move's completion) and starts the move
    // of `state` on `target`. Start and Fight call back when their position tween arrives,
    // Follow before it returns, None never.
    void PlayCamera(CameraState state, engine::GameObject* target, std::function<void()> callBack);
    // Stops everything and shows the scene as on the first frame.
    void Reset();

    engine::Camera* Camera() const { return m_Camera.Get(); }
    CameraState CurrentState() const { return m_CurrentState; }
    const Settings& settings() const { return m_Settings; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Vec3 GoalFor(const engine::GameObject& target) const;
    void StopMotion();
    // Tweens the rig to the target and the size to `orthoSize`; `callBack` runs on arrival.
    void TweenTo(const engine::GameObject& target, float orthoSize, float duration, float delay,
                 engine::Ease ease, std::function<void()> callBack);
    // Once per frame at its end, after the frame's moves: eases the rig towards the target.
    engine::Routine Follow(engine::Ref<engine::GameObject> target);
    void SetOrthoSize(float size);

    engine::Ref<engine::Camera> m_Camera;
    Settings m_Settings;
    CameraState m_CurrentState = CameraState::None;
    engine::Vec3 m_BeginPoint;
    float m_BeginOrthoSize = 0.0f;
    bool m_HasBegun = false;
    engine::RoutineHandle m_FollowCo;
    engine::Tween m_MoveTween;
    engine::Tween m_OrthoTween;
};

}  // namespace mightmaze
