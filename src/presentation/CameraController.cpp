/*
 * Drives two things, the position of its own transform and the orthographic size of the configured
 * camera. PlayCamera stops the running motion, then starts either a pair of tweens through TweenTo
 * or the Follow routine; both take their goal from GoalFor. StopMotion ends whichever is active,
 * so two motions do not pull at the transform together. Start records the pose that Reset returns
 * to.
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

engine::Vec3 CameraController::GoalFor(const engine::GameObject& target) const {
    const engine::Vec3 position = target.transform()->position();
    return engine::Vec3{position.x + m_Settings.offset.x, position.y + m_Settings.offset.y,
                        kCameraDepth};
}

void CameraController::SetOrthoSize(float size) {
    if (engine::Camera* camera = m_Camera.Get()) {
        camera->SetOrthographicSize(size);
    }
}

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

void CameraController::TweenTo(const engine::GameObject& target, float orthoSize, float duration,
                               float delay, engine::Ease ease, std::function<void()> callBack) {
    // A move with nothing to animate arrives at once rather than a frame later.
    if (duration <= 0.0f && delay <= 0.0f) {
        SetOrthoSize(orthoSize);
        transform()->SetPosition(GoalFor(target));
        if (callBack) {
            callBack();
        }
        return;
    }
    engine::TweenManager& tweens = engine().tweens();
    // The tween's lambdas hold a Ref and ask it at each step, as the camera may be gone before the
    // tween ends.
    engine::Ref<engine::Camera> camera = m_Camera;
    // Without a camera only the position moves. The completion hangs on the move tween alone, so
    // it still comes.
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
    m_MoveTween = tweens.Move(*transform(), GoalFor(target), duration)
                      .SetEase(ease)
                      .SetDelay(delay)
                      .OnComplete([self, callBack = std::move(callBack)] {
                          if (CameraController* director = self.Get()) {
                              // The handle is cleared before callBack runs. callBack may call
                              // PlayCamera again, and clearing afterwards would wipe the handle of
                              // the new move, which StopMotion could then no longer kill.
                              director->m_MoveTween = engine::Tween();
                          }
                          if (callBack) {
                              callBack();
                          }
                      });
}

// With a null target, Start and Fight still stop the old motion and record the state, but they
// move nothing and do not call back; Follow calls back either way.
void CameraController::PlayCamera(CameraState state, engine::GameObject* target,
                                  std::function<void()> callBack) {
    StopMotion();
    m_CurrentState = state;
    switch (state) {
        case CameraState::Start:
            if (target != nullptr) {
                TweenTo(*target, m_Settings.startOrthoSize, m_Settings.startDuration,
                        m_Settings.startDelay, m_Settings.startEase, std::move(callBack));
            }
            return;
        case CameraState::Fight:
            if (target != nullptr) {
                TweenTo(*target, m_Settings.fightingOrthoSize, m_Settings.fightingDuration, 0.0f,
                        m_Settings.fightingEase, std::move(callBack));
            }
            return;
        case CameraState::Follow:
            // The size jumps here at once; only the position is eased while following.
            SetOrthoSize(m_Settings.startOrthoSize);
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
        co_await engine::EndOfFrame{};
        const engine::GameObject* followed = target.Get();
        if (followed == nullptr) {
            // A target that is gone does not end the routine: the camera rests where it is until
            // StopMotion.
            continue;
        }
        const engine::Vec3 goal = GoalFor(*followed);
        const engine::Vec3 current = transform()->position();
        // The share of the way covered this frame. A speed of 5 at 0.02 seconds moves a tenth of
        // the distance; 1000 at 0.016 would be 16 and is cut to 1, which lands on the goal instead
        // of shooting past it.
        const float t =
            std::clamp(engine().time().deltaTime() * m_Settings.smoothSpeed, 0.0f, 1.0f);
        transform()->SetPosition(t >= 1.0f ? goal : current + (goal - current) * t);
    }
}

void CameraController::Reset() {
    StopMotion();
    m_CurrentState = CameraState::None;
    // Before Start has run there is no recorded pose, and the zero defaults would be applied as if
    // they were one.
    if (!m_HasBegun) {
        return;
    }
    SetOrthoSize(m_BeginOrthoSize);
    transform()->SetPosition(m_BeginPoint);
}

}  // namespace mightmaze
