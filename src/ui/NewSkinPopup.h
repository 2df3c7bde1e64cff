// The offer of a skin (a full progress bar, a chest, a dragon ball, a lucky box): take it for a
// rewarded ad, or let it go. Play pauses while it is open.
#pragma once

#include "core/SkeletonData.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PartBinder.h"
#include "ui/BasePopup.h"

namespace mightmaze {

class NewSkinPopup : public BasePopup {
public:
    using BasePopup::Hide;
    using BasePopup::Show;

    // Finds its parts by the names the scene built them with.
    void BindParts(engine::PartBinder& parts) {
        parts.Bind(m_GetBtn, "m_GetBtn");
        parts.Bind(m_LoseBtn, "m_LoseBtn");
    }

    // The offered skin, shown in its Victory animation.
    void InitData(const SkeletonData& data);
    const SkeletonData& SkinData() const { return m_SkinData; }

    void Show(float delay) override;
    void Hide(float delay) override;

protected:
    void Awake() override;

private:
    std::string EventSuffix() const;

    engine::Ref<engine::Button> m_GetBtn;
    engine::Ref<engine::Button> m_LoseBtn;
    SkeletonData m_SkinData;
    // Whether showing this offer paused play (and so its closing resumes it).
    bool m_PausedPlay = false;
};

}  // namespace mightmaze
