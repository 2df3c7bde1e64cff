#include "presentation/CameraController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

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

void CameraController::PlayCamera(CameraState state, engine::GameObject* target,
                                  std::function<void()> callBack) {
    m_FollowTarget.Reset();
    m_CurrentState = state;
    switch (state) {
        case CameraState::Start:
        case CameraState::Fight:
            if (target != nullptr) {
                transform()->SetPosition(GoalFor(*target));
            }
            SetOrthoSize(state == CameraState::Start ? m_Settings.startOrthoSize
                                                     : m_Settings.fightingOrthoSize);
            break;
        case CameraState::Follow:
            SetOrthoSize(m_Settings.startOrthoSize);
            m_FollowTarget = target;
            break;
        case CameraState::None:
        default:
            return;
    }
    if (callBack) {
        callBack();
    }
}

void CameraController::LateUpdate() {
    if (m_CurrentState != CameraState::Follow) {
        return;
    }
    if (const engine::GameObject* target = m_FollowTarget.Get()) {
        transform()->SetPosition(GoalFor(*target));
    }
}

void CameraController::Reset() {
    m_FollowTarget.Reset();
    m_CurrentState = CameraState::None;
    if (!m_HasBegun) {
        return;
    }
    SetOrthoSize(m_BeginOrthoSize);
    transform()->SetPosition(m_BeginPoint);
}

}  // namespace mightmaze
