// The pet choice before a level from level 5 on: one of two pets for a rewarded ad, or none.
// Either way out goes through an interstitial and then the base hide, whose listener (the HUD)
// carries on with the level's opening.
#pragma once

#include "characters/PetData.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PartBinder.h"
#include "ui/BasePopup.h"

#include <utility>
#include <vector>

namespace mightmaze {

class ChoosePetPopup : public BasePopup {
public:
    using BasePopup::Hide;

    // Finds its parts by the names the scene built them with.
    void BindParts(engine::PartBinder& parts);
    // `petDatas`: entry 0 for the first button, entry 1 for the second.
    void SetPetDatas(std::vector<PetData> petDatas) { m_PetDatas = std::move(petDatas); }
    const std::vector<PetData>& PetDatas() const { return m_PetDatas; }

    // The decline path: its event, an interstitial, then the base hide.
    void Hide(float delay) override;

protected:
    void Awake() override;

private:
    void ClaimPet(size_t index, const std::string& eventName);
    void CloseAfterInterstitial(float delay);

    std::vector<PetData> m_PetDatas;
    engine::Ref<engine::Button> m_Pet1Btn;
    engine::Ref<engine::Button> m_Pet2Btn;
    engine::Ref<engine::Button> m_NoThanksBtn;
};

}  // namespace mightmaze
