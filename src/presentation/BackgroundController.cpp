/*
 * Registers itself as the one theme switcher and shows, among its maps, the one whose index equals
 * the stage modulo kThemeCount.
 */
#include "presentation/BackgroundController.h"

#include "engine/Log.h"

namespace mightmaze {

BackgroundController* BackgroundController::Instance = nullptr;

void BackgroundController::Awake() {
    if (Instance != nullptr && Instance != this) {
        spdlog::warn("BackgroundController: a second theme switcher replaces the registered one");
    }
    Instance = this;
}

void BackgroundController::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void BackgroundController::SetMaps(std::vector<engine::GameObject*> maps) {
    m_Maps.assign(maps.begin(), maps.end());
}

void BackgroundController::UpdateTheme(std::int32_t stage) {
    // Stage 7 gives theme 1, so the second map is shown and the others are hidden.
    m_CurrentTheme = stage % kThemeCount;
    for (size_t i = 0; i < m_Maps.size(); ++i) {
        if (engine::GameObject* map = m_Maps[i].Get()) {
            map->SetActive(static_cast<std::int32_t>(i) == m_CurrentTheme);
        }
    }
}

}  // namespace mightmaze
