#include "ui/LuckyBoxPopup.h"

#include "ads/AdsManager.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "ui/KeyUI.h"
#include "ui/LuckyBox.h"

namespace mightmaze {

namespace {

constexpr float kNoThanksDelay = 1.0f;
constexpr std::int32_t kExtraKeys = 3;

}  // namespace

void LuckyBoxPopup::BindParts(engine::PartBinder& parts) {
    parts.Bind(m_Get3KeyBtn, "m_Get3KeyBtn");
    parts.Bind(m_NoThanksBtn, "m_NoThanksBtn");
    parts.BindEach(m_Keys, "m_Keys");
    parts.BindEach(m_LuckyBoxes, "m_LuckyBoxes");
}

void LuckyBoxPopup::Awake() {
    m_Controller = GameController::Instance;
    if (m_Get3KeyBtn) {
        m_Get3KeyBtn->AddListener([this]() { Get3KeyOnClick(); });
    }
    if (m_NoThanksBtn) {
        m_NoThanksBtn->AddListener([this]() { Hide(kNoThanksDelay); });
    }
    if (GameController* controller = m_Controller.Get()) {
        m_KeyChangedId = controller->onKeyChanged.Add([this]() { UpdateVisual(); });
    }
}

void LuckyBoxPopup::OnDestroy() {
    if (GameController* controller = m_Controller.Get()) {
        controller->onKeyChanged.Remove(m_KeyChangedId);
    }
    BasePopup::OnDestroy();
}

void LuckyBoxPopup::Show(float delay) {
    BasePopup::Show(delay);
    if (GameController* controller = m_Controller.Get();
        controller != nullptr && controller->CurrentState() == GameState::Playing) {
        controller->PauseGame();
    }
    if (AdsManager::Instance != nullptr) {
        AdsManager::Instance->ForceHideMrec();
    }
    if (m_Get3KeyBtn) {
        m_Get3KeyBtn->SetInteractable(true);
    }
    UpdateVisual();
    InitBoxes();
}

void LuckyBoxPopup::UpdateVisual() {
    const std::int32_t key = DataManager::PlayerData().key;
    for (size_t i = 0; i < m_Keys.size(); ++i) {
        if (m_Keys[i]) {
            m_Keys[i]->SetStatus(static_cast<std::int32_t>(i) < key);
        }
    }
    for (const auto& button : {m_Get3KeyBtn, m_NoThanksBtn}) {
        if (button) {
            button->gameObject()->SetActive(key == 0);
        }
    }
}

void LuckyBoxPopup::InitBoxes() {
    if (m_LuckyBoxes.empty()) {
        return;
    }
    engine::Random& random = engine().random();
    const int skinBox = random.Range(0, static_cast<int>(m_LuckyBoxes.size()));
    // The first skin of the catalogue the player neither owns nor is winning on the bar.
    const SkeletonData* offer = nullptr;
    if (const GameController* controller = m_Controller.Get()) {
        for (const SkeletonData& entry : controller->GetAllSkeletonData()) {
            if (!DataManager::CheckSkinUnlocked(entry.skin, entry.type) &&
                !DataManager::CheckUnlockingSkin(entry.skin, entry.type)) {
                offer = &entry;
                break;
            }
        }
    }
    for (size_t i = 0; i < m_LuckyBoxes.size(); ++i) {
        LuckyBox* box = m_LuckyBoxes[i].Get();
        if (box == nullptr) {
            continue;
        }
        if (static_cast<int>(i) == skinBox && offer != nullptr) {
            LoadSkinUI(*offer, CharacterState::Idle);
            box->Init(offer, 0);
            continue;
        }
        // With no skin to offer, the skin's box holds coins like the others rather than what
        // it showed at the last opening.
        const std::int32_t coins = m_CoinGachas.empty()
                                       ? 0
                                       : m_CoinGachas[static_cast<size_t>(random.Range(
                                             0, static_cast<int>(m_CoinGachas.size())))];
        box->Init(nullptr, coins);
    }
}

void LuckyBoxPopup::Get3KeyOnClick() {
    PlayClickSound();
    ShowRewarded(*this, [this]() {
        if (m_Get3KeyBtn) {
            m_Get3KeyBtn->SetInteractable(false);
        }
        if (GameController* controller = m_Controller.Get()) {
            controller->AddKey(kExtraKeys);
        }
    });
}

void LuckyBoxPopup::Hide(float delay) {
    ShowInterstitial(
        *this,
        [this, delay]() {
            BasePopup::Hide(delay);
            // Taken out first: the action may open the popup again and set a new one.
            std::function<void()> done = std::move(callback);
            callback = nullptr;
            if (done) {
                done();
            }
            // Only a paused game is resumed: a boss fight that began while the box was open
            // (the third key landed as the player walked into the boss room) must stay a fight,
            // and a level still waiting for its first tap must go on waiting for it.
            if (GameController::Instance != nullptr &&
                GameController::Instance->CurrentState() == GameState::Pause) {
                GameController::Instance->ResumeGame();
            }
            if (AdsManager::Instance != nullptr) {
                AdsManager::Instance->RestoreMRec();
            }
        },
        0);
}

}  // namespace mightmaze
