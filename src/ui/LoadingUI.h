// The loading screen: the player's skin and a bar that fills over three seconds, then the
// app-open ad is asked for and the menu comes.
#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/PartBinder.h"
#include "engine/ui/Text.h"
#include "ui/BaseUI.h"

namespace mightmaze {

class LoadingUI : public BaseUI {
public:
    static constexpr double kDuration = 3.0;

    // Finds its parts by the names the scene built them with.
    void BindParts(engine::PartBinder& parts) {
        parts.Bind(m_FillImage, "m_FillImage");
        parts.Bind(m_PercentText, "m_PercentText");
    }

    void Show() override;
    void Hide() override;

private:
    engine::Routine Loading();

    engine::Ref<engine::Image> m_FillImage;
    engine::Ref<engine::Text> m_PercentText;
};

}  // namespace mightmaze
