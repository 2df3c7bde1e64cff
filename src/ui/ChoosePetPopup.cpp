/*
 * Offers two pets behind rewarded ads and a way to decline, with every path ending in
 * CloseAfterInterstitial. ClaimPet gives the m_PetDatas entry at the button's index, so
 * SetPetDatas must run before the ad's callback does.
 */
#include "ui/ChoosePetPopup.h"

#include "core/GameController.h"
#include "engine/Log.h"

namespace mightmaze {

void ChoosePetPopup::BindParts(engine::PartBinder& parts) {
    parts.Bind(m_Pet1Btn, "m_Pet1Btn");
    parts.Bind(m_Pet2Btn, "m_Pet2Btn");
    parts.Bind(m_NoThanksBtn, "m_NoThanksBtn");
}

void ChoosePetPopup::Awake() {
    if (engine::Button* pet1 = m_Pet1Btn.Get()) {
        pet1->AddListener([this]() { ClaimPet(0, "click_weapon_1_pet"); });
    }
    if (engine::Button* pet2 = m_Pet2Btn.Get()) {
        pet2->AddListener([this]() { ClaimPet(1, "click_weapon_2_pet"); });
    }
    if (engine::Button* noThanks = m_NoThanksBtn.Get()) {
        noThanks->AddListener([this]() { Hide(0.0f); });
    }
}

void ChoosePetPopup::ClaimPet(size_t index, const std::string& eventName) {
    LogEvent(eventName);
    ShowRewarded(*this, [this, index]() {
        // With a single entry, index 1 logs "no pet 2" and the popup still closes.
        if (index >= m_PetDatas.size()) {
            spdlog::error("ChoosePetPopup: no pet {} is configured", index + 1);
        } else if (GameController::Instance != nullptr) {
            GameController::Instance->ClaimPet(m_PetDatas[index]);
        }
        // Not Hide, which would also log the decline event.
        CloseAfterInterstitial(0.0f);
    });
}

void ChoosePetPopup::Hide(float delay) {
    LogEvent("click_no_thanks_pet");
    CloseAfterInterstitial(delay);
}

void ChoosePetPopup::CloseAfterInterstitial(float delay) {
    // The base hide is named outright: a plain Hide would call the override, which comes back here
    // for another interstitial.
    ShowInterstitial(
        *this, [this, delay]() { BasePopup::Hide(delay); }, 0);
}

}  // namespace mightmaze
