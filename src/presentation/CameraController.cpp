/*
 * Drives an orthographic camera through a start shot, a fight shot and a follow shot, keeping the
 * play area, when one is set, inside a horizontal band of the screen. PlayCamera stops the earlier
 * motion, then either tweens position and size side by side or starts a routine that closes in on
 * the target frame by frame. The position is that of this component's own transform, while the
 * size is set on the configured camera. Start records the opening pose that Reset brings back.
 */
#include "presentation/CameraController.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <algorithm>
#include <utility>

namespace mightmaze {

namespace {

// The camera looks down on the maze from this depth.
constexpr float kCameraDepth = -10.0f;

}  // namespace

CameraController* CameraController::Instance = nullptr;

void CameraController::Awake() {
    if (Instance != nullptr && Instance != this) {
        spdlog::warn("CameraController: a second camera director replaces the registered one");
    }
    Instance = this;
}

void CameraController::Start() {
    m_BeginPoint = transform()->position();
    if (const engine::Camera* camera = m_Camera.Get()) {
        m_BeginOrthoSize = camera->orthographicSize();
    }
    m_HasBegun = true;
}

void CameraController::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void CameraController::Configure(engine::Camera* camera, const Settings& settings) {
    m_Camera = camera;
    m_Settings = settings;
}

// The target's own depth is ignored; z is fixed.
engine::Vec3 CameraController::GoalFor(const engine::GameObject& target) const {
    const engine::Vec3 position = target.transform()->position();
    return engine::Vec3{position.x + m_Settings.offset.x, position.y + m_Settings.offset.y,
                        kCameraDepth};
}

float CameraController::Aspect() const {
    const engine::Camera* camera = m_Camera.Get();
    return camera != nullptr ? camera->aspect() : 1.0f;
}

void CameraController::SetPlayArea(std::optional<engine::Rect> area) {
    // A running Follow takes up the new area for its position at its next step; the camera's size
    // changes only with the next Start or Follow shot.
    m_PlayArea = area;
}

// Needs a play area: both callers return early without one.
engine::Rect CameraController::KeptInView() const {
    const Settings::Margins& margins = m_Settings.playMargins;
    return {m_PlayArea->min - engine::Vec2{margins.left, margins.bottom},
            m_PlayArea->max + engine::Vec2{margins.right, margins.top}};
}

// The orthographic size is half the view's height, so a view is 2 * size high and 2 * size *
// aspect wide. The result is the smallest size that fits the kept area both ways, but never below
// startOrthoSize.
float CameraController::PlayOrthoSize() const {
    float size = m_Settings.startOrthoSize;
    if (!m_PlayArea) {
        return size;
    }
    const engine::Vec2 kept = KeptInView().size();
    const float band = m_Settings.playBandTop - m_Settings.playBandBottom;
    if (band > 0.0f) {
        // A kept height of 12 in a band from 0.2 to 0.8 of the screen needs 12 / (2 * 0.6) = 10.
        size = std::max(size, kept.y / (2.0f * band));
    }
    const float aspect = Aspect();
    if (aspect > 0.0f) {
        // A kept width of 9 at aspect 0.5 needs 9 / (2 * 0.5) = 9, so with the height above, 10
        // stands.
        size = std::max(size, kept.x / (2.0f * aspect));
    }
    return size;
}

engine::Rect CameraController::PlayBandView(engine::Vec3 eye, float orthoSize) const {
    const float halfWidth = orthoSize * Aspect();
    // Band edges are fractions of the screen height, 0 at the bottom and 1 at the top. With size
    // 10 and the eye at y 0, 0.2 maps to -6 and 0.8 to 6.
    return {{eye.x - halfWidth, eye.y + orthoSize * (2.0f * m_Settings.playBandBottom - 1.0f)},
            {eye.x + halfWidth, eye.y + orthoSize * (2.0f * m_Settings.playBandTop - 1.0f)}};
}

engine::Vec3 CameraController::PlayGoalFor(const engine::GameObject& target) const {
    engine::Vec3 goal = GoalFor(target);
    if (!m_PlayArea) {
        return goal;
    }
    // The band as seen from the origin: the goal moves only as far as the area stays inside it.
    const engine::Rect band = PlayBandView(engine::Vec3{0.0f, 0.0f, kCameraDepth}, PlayOrthoSize());
    const engine::Rect kept = KeptInView();
    const auto hold = [](float value, float low, float high) {
        // When the area is larger than the band, low exceeds high, which std::clamp does not
        // allow; the midpoint then centres the area.
        return low <= high ? std::clamp(value, low, high) : (low + high) / 2.0f;
    };
    goal.x = hold(goal.x, kept.max.x - band.max.x, kept.min.x - band.min.x);
    // With a band from -6 to 6 and a kept area from 0 to 10, the goal may lie between 4 and 6. A
    // target at 9 is held at 6, where the band covers 0 to 12.
    goal.y = hold(goal.y, kept.max.y - band.max.y, kept.min.y - band.min.y);
    return goal;
}

void CameraController::SetOrthoSize(float size) {
    if (engine::Camera* camera = m_Camera.Get()) {
        camera->SetOrthographicSize(size);
    }
}

// The routine and the move tween both write the position, so one left running would fight the next
// shot.
void CameraController::StopMotion() {
    if (m_FollowCo.IsRunning()) {
        StopCoroutine(m_FollowCo);
    }
    m_FollowCo.Reset();
    m_MoveTween.Kill(false);
    m_MoveTween = engine::Tween();
    m_OrthoTween.Kill(false);
    m_OrthoTween = engine::Tween();
}

void CameraController::TweenTo(engine::Vec3 goal, float orthoSize, float duration, float delay,
                               engine::Ease ease, std::function<void()> callBack) {
    // A move with nothing to animate arrives at once rather than a frame later.
    if (duration <= 0.0f && delay <= 0.0f) {
        SetOrthoSize(orthoSize);
        transform()->SetPosition(goal);
        if (callBack) {
            callBack();
        }
        return;
    }
    engine::TweenManager& tweens = engine().tweens();
    // The tween's functions hold references and test them at every step, because the camera may go
    // away before the tween ends.
    engine::Ref<engine::Camera> camera = m_Camera;
    if (camera) {
        m_OrthoTween = tweens
                           .To([camera] { return camera ? camera->orthographicSize() : 0.0f; },
                               [camera](float size) {
                                   if (camera) {
                                       camera->SetOrthographicSize(size);
                                   }
                               },
                               orthoSize, duration)
                           .SetEase(ease)
                           .SetDelay(delay)
                           .SetTarget(gameObject());
    }
    engine::Ref<CameraController> self(this);
    m_MoveTween = tweens.Move(*transform(), goal, duration)
                      .SetEase(ease)
                      .SetDelay(delay)
                      .OnComplete([self, callBack = std::move(callBack)] {
                          if (CameraController* director = self.Get()) {
                              // The handle is cleared before the callback, which may start another
                              // shot; clearing it afterwards would drop the new tween's handle.
                              director->m_MoveTween = engine::Tween();
                          }
                          if (callBack) {
                              callBack();
                          }
                      });
}

void CameraController::PlayCamera(CameraState state, engine::GameObject* target,
                                  std::function<void()> callBack) {
    StopMotion();
    m_CurrentState = state;
    switch (state) {
        case CameraState::Start:
            // Without a target the camera stays where the last motion stopped and callBack is not
            // run; Follow runs it either way.
            if (target != nullptr) {
                TweenTo(PlayGoalFor(*target), PlayOrthoSize(), m_Settings.startDuration,
                        m_Settings.startDelay, m_Settings.startEase, std::move(callBack));
            }
            return;
        case CameraState::Fight:
            if (target != nullptr) {
                TweenTo(GoalFor(*target), m_Settings.fightingOrthoSize, m_Settings.fightingDuration,
                        0.0f, m_Settings.fightingEase, std::move(callBack));
            }
            return;
        case CameraState::Follow:
            // The size jumps at once; only the position is eased, by the routine.
            SetOrthoSize(PlayOrthoSize());
            if (target != nullptr) {
                m_FollowCo = StartCoroutine(Follow(engine::Ref<engine::GameObject>(target)));
            }
            if (callBack) {
                callBack();
            }
            return;
        case CameraState::None:
        default:
            return;
    }
}

engine::Routine CameraController::Follow(engine::Ref<engine::GameObject> target) {
    // The routine is stopped with its component, so `this` stays valid across the waits.
    while (true) {
        // Waiting at the top makes the continue below wait a frame too, instead of spinning while
        // the target is gone.
        co_await engine::EndOfFrame{};
        const engine::GameObject* followed = target.Get();
        if (followed == nullptr) {
            continue;
        }
        const engine::Vec3 goal = PlayGoalFor(*followed);
        const engine::Vec3 current = transform()->position();
        // The share of the remaining way covered this frame: 0.02 s at speed 5 gives 0.1, so a gap
        // of 10 shrinks to 9, then 8.1. The clamp keeps a long frame from overshooting the goal.
        const float t =
            std::clamp(engine().time().deltaTime() * m_Settings.smoothSpeed, 0.0f, 1.0f);
        transform()->SetPosition(t >= 1.0f ? goal : current + (goal - current) * t);
    }
}

void CameraController::Reset() {
    StopMotion();
    m_CurrentState = CameraState::None;
    // Before Start there is no recorded pose to return to, so the camera is left where it is.
    if (!m_HasBegun) {
        return;
    }
    SetOrthoSize(m_BeginOrthoSize);
    transform()->SetPosition(m_BeginPoint);
}

}  // namespace mightmaze
