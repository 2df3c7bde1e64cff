// A coin balance on screen (the HUD's bar, the menu's): it shows the saved balance less the coins
// still flying to it, counting a rise up over a moment and showing a fall at once. The balance
// itself is saved when the coins are paid; only what is shown waits.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

#include <cstdint>

namespace mightmaze {

class CoinCounter : public engine::Component {
public:
    // Configured by the scene: the label it writes.
    void SetText(engine::Text* text) { m_Text = text; }

    // Shows the saved balance at once, with nothing on its way.
    void Snap();
    // A fall shows at once; a rise is counted up by the coming frames. The first refresh shows
    // the balance at once: there is nothing to count from.
    void Refresh();
    // Coins paid that are still flying here: the counter leaves them out until they land.
    void Hold(std::int64_t coins);
    void Land(std::int64_t coins);

    std::int64_t shown() const { return m_Shown; }

protected:
    void Update() override;

private:
    void Count(float deltaTime);
    void Write();

    engine::Ref<engine::Text> m_Text;
    std::int64_t m_Shown = 0;
    std::int64_t m_Held = 0;
    bool m_HasShown = false;
};

}  // namespace mightmaze
