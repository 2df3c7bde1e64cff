// The camera director: the opening move to the player, following it, the close-up on a boss
// room, each with a completion action; Reset puts the camera back as it stood at the start.
#pragma once

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <functional>
#include <optional>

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
        // Where on the screen play is seen, as shares of its height from the foot: the HUD
        // covers the rest. The play area (below) is kept between them.
        float playBandBottom = 0.0f;
        float playBandTop = 1.0f;
        // World units kept in view around the play area: the figures standing at its edges
        // and the numbers over their heads.
        struct Margins {
            float left = 0.0f;
            float right = 0.0f;
            float bottom = 0.0f;
            float top = 0.0f;
        };
        Margins playMargins;
    };

    void Configure(engine::Camera* camera, const Settings& settings);

    // Stops whatever the camera does (without the old move's completion) and starts the move
    // of `state` on `target`. Start and Fight call back when their position tween arrives,
    // Follow before it returns, None never.
    void PlayCamera(CameraState state, engine::GameObject* target, std::function<void()> callBack);
    // Stops everything and shows the scene as on the first frame.
    void Reset();

    // The world rectangle that the opening and following keep whole inside the play band (the
    // level's maze and the player's start), or none: they follow the target with the offset
    // alone. The play size grows beyond `startOrthoSize` as far as the area needs, and the
    // camera's goal is held where the area stays in view; the boss close-up ignores it.
    void SetPlayArea(std::optional<engine::Rect> area);
    const std::optional<engine::Rect>& playArea() const { return m_PlayArea; }
    // The orthographic size of the opening's end and of following.
    float PlayOrthoSize() const;
    // The part of the world the play band shows with the camera at `eye` and size `orthoSize`.
    engine::Rect PlayBandView(engine::Vec3 eye, float orthoSize) const;

    engine::Camera* Camera() const { return m_Camera.Get(); }
    CameraState CurrentState() const { return m_CurrentState; }
    const Settings& settings() const { return m_Settings; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Vec3 GoalFor(const engine::GameObject& target) const;
    // GoalFor, held where the play area stays whole in the band at the play size.
    engine::Vec3 PlayGoalFor(const engine::GameObject& target) const;
    float Aspect() const;
    // The play area with the margins around it.
    engine::Rect KeptInView() const;
    void StopMotion();
    // Tweens the rig to the target and the size to `orthoSize`; `callBack` runs on arrival.
    void TweenTo(engine::Vec3 goal, float orthoSize, float duration, float delay, engine::Ease ease,
                 std::function<void()> callBack);
    // Once per frame at its end, after the frame's moves: eases the rig towards the target.
    engine::Routine Follow(engine::Ref<engine::GameObject> target);
    void SetOrthoSize(float size);

    engine::Ref<engine::Camera> m_Camera;
    Settings m_Settings;
    std::optional<engine::Rect> m_PlayArea;
    CameraState m_CurrentState = CameraState::None;
    engine::Vec3 m_BeginPoint;
    float m_BeginOrthoSize = 0.0f;
    bool m_HasBegun = false;
    engine::RoutineHandle m_FollowCo;
    engine::Tween m_MoveTween;
    engine::Tween m_OrthoTween;
};

}  // namespace mightmaze
