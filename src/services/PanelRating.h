// The rating prompt asked for after a won level: one to five stars. Five stars go to the store's
// review flow; fewer lead to a feedback step instead. Once the player has rated, refused or
// given feedback, the saved "IS_SHOW_RATE" flag keeps the prompt from ever showing again.
#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PartBinder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class ISaveStore;
}  // namespace engine

namespace mightmaze {

namespace platform {
class IStoreReview;
}

class PanelRating : public engine::Component {
public:
    static constexpr std::string_view kShowRateKey = "IS_SHOW_RATE";

    // Finds its parts by the names the scene built them with: the two steps, the five star
    // buttons (index 0 is one star) and the buttons of both steps.
    void BindParts(engine::PartBinder& parts);
    // The star pictures, chosen and not.
    void SetStarSprites(std::string gold, std::string silver);
    // The review flow and the save store (either may be none), which must outlive the panel.
    void SetServices(platform::IStoreReview* review, engine::ISaveStore* store);

    // Whether the prompt may still be shown ("IS_SHOW_RATE" not set); when so and
    // `isShowImmediate`, it is shown too.
    bool ShowIfSatisfiedCondition(bool isShowImmediate);
    // Opens the panel on the star step with no star chosen.
    void Show();
    // Closes the panel, then runs the hide listeners.
    void Hide();
    // Chooses `rateCount` (0 to 4) and goes on as the rate button does.
    void RateForUs(std::int32_t rateCount);

    // Whether star `index` shows as chosen.
    bool IsStarGold(size_t index) const;

    // Choosing the fifth star goes to the store review at once.
    bool _isForceRateWhenSelect5Star = true;

    // Run every time the panel hides.
    Event<> onHided;

protected:
    void Awake() override;

private:
    void SetStar(size_t index, bool gold);
    void SaveDone();
    void StartStarRoutine();
    engine::Routine StarRoutine();
    engine::Routine RateRoutine(std::int32_t rateCount);

    engine::Ref<engine::GameObject> _step1;
    engine::Ref<engine::GameObject> _step2;
    std::vector<engine::Ref<engine::Button>> _btnArray;
    std::string _goldStar;
    std::string _silverStar;
    engine::Ref<engine::Button> _btnRate;
    engine::Ref<engine::Button> _btnLater;
    engine::Ref<engine::Button> _btnNever;
    engine::Ref<engine::Button> _btnNoThanks;
    engine::Ref<engine::Button> _btnGiveFeedback;
    std::int32_t _rateCount = 0;
    platform::IStoreReview* m_Review = nullptr;
    engine::ISaveStore* m_Store = nullptr;
    // A star tapped while the stars still fill restarts the filling.
    engine::RoutineHandle m_StarRoutine;
};

}  // namespace mightmaze
