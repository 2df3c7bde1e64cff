/*
 * Gives views their shared basics: switching the object on and off, showing a skin, and reaching
 * sound, analytics and ads. The players and managers are looked up through Instance at each call
 * and may be absent; sound and analytics calls then do nothing, while the two ad calls differ in
 * whether the caller's work still runs.
 */
#include "ui/BaseUI.h"

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "presentation/AudioController.h"
#include "ui/UIController.h"

namespace mightmaze {

void BaseUI::Show() {
    gameObject()->SetActive(true);
}

void BaseUI::Hide() {
    gameObject()->SetActive(false);
}

void BaseUI::SetSkeletonGraphic(engine::skel::SkeletonGraphic* graphic,
                                std::shared_ptr<engine::skel::SkeletonDataCache> skeletons) {
    m_SkeletonGraphic = graphic;
    m_Skeletons = std::move(skeletons);
}

void BaseUI::LoadSkinUI(const SkeletonData& skinData, CharacterState state) {
    engine::skel::SkeletonGraphic* graphic = m_SkeletonGraphic.Get();
    if (graphic == nullptr || m_Skeletons == nullptr) {
        return;
    }
    auto data = m_Skeletons->Load(skinData.skeletonData);
    if (!data) {
        spdlog::error("{}: the skin \"{}\" cannot be shown: {}", name(), skinData.skin,
                      data.error());
        return;
    }
    graphic->SetSkeletonData(*data);
    graphic->SetInitialSkinName(skinData.skin);
    const AnimationData* animation = skinData.GetAnimationData(state);
    graphic->SetStartingAnimation(animation != nullptr ? animation->animationReference : "", true);
    // Comes last, so that it works with the data, skin name and animation set above.
    graphic->Initialize(true);
}

void BaseUI::PlaySound(std::string_view clipName) {
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlaySound(clipName);
    }
}

void BaseUI::LogEvent(const std::string& name) {
    if (UIController::Instance != nullptr) {
        UIController::Instance->LogEvent(name);
    }
}

void BaseUI::ShowInterstitial(const engine::Object& holder, std::function<void()> actionDone,
                              int typeCapping) {
    // Without a manager the work runs before this call returns, so the caller must have finished
    // its own preparations first.
    if (AdsManager::Instance == nullptr) {
        if (actionDone) {
            actionDone();
        }
        return;
    }
    AdsManager::Instance->RequestInterstitial("", false, typeCapping)
        .Then(
            [actionDone = std::move(actionDone)](engine::StepOutcome outcome) {
                // Only a cancelled request drops the work; every other outcome runs it.
                if (actionDone && outcome != engine::StepOutcome::Cancelled) {
                    actionDone();
                }
            },
            &holder);
}

void BaseUI::ShowRewarded(const engine::Object& holder, std::function<void()> callBack) {
    // With no manager the callback is dropped, since no reward can have been earned.
    if (AdsManager::Instance != nullptr) {
        AdsManager::Instance->RequestRewarded("").OnDone(std::move(callBack), &holder);
    }
}

}  // namespace mightmaze
