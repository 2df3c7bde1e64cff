/*
 * Takes one box through its two states. Init closes it and stores either a copy of a skin or a
 * coin amount; a click on the claim button then spends one key, shows the opened face and hands
 * out whichever was stored. Whether m_Skin holds a value decides between the two in both steps,
 * and Init can be run again to reuse the box.
 */
#include "ui/LuckyBox.h"

#include "core/DataManager.h"
#include "core/GameController.h"
#include "presentation/AudioController.h"
#include "ui/UIController.h"

#include <fmt/format.h>

namespace mightmaze {

void LuckyBox::BindParts(engine::PartBinder& parts) {
    parts.Bind(m_BackgroundImage, "");
    parts.Bind(m_IconImage, "m_IconImage");
    parts.Bind(m_SkinImage, "m_SkinGroup/m_SkinImage");
    parts.Bind(m_CointText, "m_CoinGroup/m_CointText");
    parts.Bind(m_ClaimButton, "");
    parts.Bind(m_CoinGroup, "m_CoinGroup");
    parts.Bind(m_SkinGroup, "m_SkinGroup");
    parts.Bind(m_OpenVfx, "");
}

void LuckyBox::Awake() {
    if (m_ClaimButton) {
        m_ClaimButton->AddListener([this]() { ClaimReward(); });
    }
}

void LuckyBox::Init(const SkeletonData* skinData, std::int32_t coin) {
    // The skin is copied, so the box does not depend on the caller's object staying alive; null
    // empties m_Skin and makes this a coin box.
    m_Skin = skinData != nullptr ? std::optional<SkeletonData>(*skinData) : std::nullopt;
    if (m_ClaimButton) {
        m_ClaimButton->SetInteractable(true);
    }
    if (m_IconImage) {
        m_IconImage->gameObject()->SetActive(true);
    }
    if (m_BackgroundImage) {
        m_BackgroundImage->sprite = m_Sprites[0];
    }
    m_IsClaimed = false;
    SetActive(m_CoinGroup, false);
    SetActive(m_SkinGroup, false);
    if (m_Skin) {
        if (m_SkinImage) {
            m_SkinImage->sprite = m_Skin->colorIcon;
        }
    } else {
        // Written for a coin box only, so m_Coint has a meaning only while m_Skin is empty.
        m_Coint = coin;
        if (m_CointText) {
            m_CointText->text = fmt::format("{}", m_Coint);
        }
    }
}

void LuckyBox::ClaimReward() {
    if (DataManager::PlayerData().key <= 0) {
        return;
    }
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlaySound("sfx_collect_coin");
    }
    if (GameController::Instance != nullptr) {
        GameController::Instance->AddKey(-1);
    }
    if (m_OpenVfx) {
        m_OpenVfx->Play();
    }
    // The disabled button keeps a second click from spending another key on this box; Init enables
    // it again.
    if (m_ClaimButton) {
        m_ClaimButton->SetInteractable(false);
    }
    if (m_IconImage) {
        m_IconImage->gameObject()->SetActive(false);
    }
    if (m_BackgroundImage) {
        m_BackgroundImage->sprite = m_Sprites[1];
    }
    m_IsClaimed = true;
    if (m_Skin) {
        SetActive(m_SkinGroup, true);
        if (UIController::Instance != nullptr) {
            UIController::Instance->OpenNewSkinPopup(*m_Skin);
        }
    } else {
        SetActive(m_CoinGroup, true);
        if (GameController::Instance != nullptr) {
            GameController::Instance->AddCoin(m_Coint);
            // The coins fly from the opened box to the HUD's counter.
            if (UIController::Instance != nullptr) {
                UIController::Instance->MoveCoinUI(m_CointText.Get(), m_Coint);
            }
        }
    }
}

}  // namespace mightmaze
