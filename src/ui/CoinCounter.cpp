/*
 * Moves the number on the label towards a target, the saved balance less the coins held back. Hold
 * and Land shift that target, and Count, run each frame by Update, closes the gap. Snap skips the
 * counting and drops whatever was held.
 */
#include "ui/CoinCounter.h"

#include "core/DataManager.h"
#include "core/Utils.h"
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace mightmaze {

namespace {

// The counter closes this share of the gap a second (at least a coin a frame).
constexpr double kCountRate = 12.0;

}  // namespace

void CoinCounter::Snap() {
    m_Held = 0;
    m_Shown = DataManager::PlayerData().coin;
    m_HasShown = true;
    Write();
}

void CoinCounter::Refresh() {
    if (!m_HasShown) {
        Snap();
        return;
    }
    Count(0.0f);
}

void CoinCounter::Hold(std::int64_t coins) {
    m_Held += std::max<std::int64_t>(coins, 0);
}

void CoinCounter::Land(std::int64_t coins) {
    // Stops at 0, so coins landing after a Snap has cleared the hold can't push the target above
    // the balance.
    m_Held = std::max<std::int64_t>(0, m_Held - coins);
}

void CoinCounter::Update() {
    Count(engine().time().deltaTime());
}

void CoinCounter::Count(float deltaTime) {
    const std::int64_t target = DataManager::PlayerData().coin - m_Held;
    if (m_Shown > target) {
        m_Shown = target;
    } else if (m_Shown < target && deltaTime > 0.0f) {
        const double gap = static_cast<double>(target - m_Shown);
        // With 300 shown, a target of 380 and a 0.02 s frame, the step is 80 * 0.24 = 19.2,
        // rounded up to 20. The cap at 1 keeps a long frame from overshooting.
        const auto step = static_cast<std::int64_t>(
            std::ceil(gap * std::min(1.0, static_cast<double>(deltaTime) * kCountRate)));
        m_Shown += std::max<std::int64_t>(step, 1);
    }
    Write();
}

void CoinCounter::Write() {
    if (engine::Text* text = m_Text.Get()) {
        text->text = Utils::ModifyBigValue(m_Shown);
    }
}

}  // namespace mightmaze
