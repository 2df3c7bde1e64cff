#include "ui/LoadingUI.h"

#include "ads/AdsManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "ui/UIController.h"

#include <cmath>

namespace mightmaze {

void LoadingUI::Show() {
    BaseUI::Show();
    if (GameController::Instance != nullptr) {
        if (const SkeletonData* skin = GameController::Instance->GetCurrentSkeletonData()) {
            LoadSkinUI(*skin, CharacterState::Idle);
        }
    }
    StartCoroutine(Loading());
}

void LoadingUI::Hide() {
    // Switching the object off also ends the loading routine.
    BaseUI::Hide();
}

engine::Routine LoadingUI::Loading() {
    // Elapsed time in double: 180 frames of 1/60 s must add up to the full three seconds.
    double elapsed = 0.0;
    const auto show = [this](double fraction) {
        if (engine::Image* fill = m_FillImage.Get()) {
            fill->SetFillAmount(static_cast<float>(fraction));
        }
        if (engine::Text* text = m_PercentText.Get()) {
            // Halves round to the even neighbour, as the default rounding mode does.
            text->text = fmt::format("{}%", std::lrint(fraction * 100.0));
        }
    };
    show(0.0);
    while (elapsed < kDuration) {
        co_await engine::EndOfFrame{};
        elapsed += engine().time().deltaTime();
        show(elapsed / kDuration);
    }
    if (AdsManager::Instance != nullptr) {
        AdsManager::Instance->ShowAOA(true);
    }
    if (UIController::Instance != nullptr) {
        UIController::Instance->ShowMenu();
    }
}

}  // namespace mightmaze
