// The theme switcher: shows the background map of the level's stage, three themes in turn.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <cstdint>
#include <vector>

namespace mightmaze {

class BackgroundController : public engine::Component {
public:
    static constexpr std::int32_t kThemeCount = 3;

    // The scene's one theme switcher; null before its Awake and after its OnDestroy.
    static BackgroundController* Instance;

    // Configured by the scene: one map per theme, in theme order.
    void SetMaps(std::vector<engine::GameObject*> maps);

    // The theme becomes stage mod 3; only its map is shown.
    void UpdateTheme(std::int32_t stage);
    std::int32_t CurrentTheme() const { return m_CurrentTheme; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<engine::Ref<engine::GameObject>> m_Maps;
    std::int32_t m_CurrentTheme = 0;
};

}  // namespace mightmaze
