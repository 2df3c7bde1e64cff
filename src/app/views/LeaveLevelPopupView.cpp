#include "app/views/Views.h"
#include "ui/BackKey.h"
#include "ui/LeaveLevelPopup.h"

namespace mightmaze::views {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr const char* kLeaveButton = "GameplayUI/m_BackBtn";
constexpr Vec2 kAnswer{370.0f, 150.0f};

}  // namespace

LeaveLevelPopup* BuildLeaveLevelPopup(ViewContext& context, GameObject* parent) {
    Widgets& ui = context.ui;
    GameObject* card = nullptr;
    auto* popup = ui.PopupRoot<LeaveLevelPopup>(kLeaveLevelFrame, parent, card);
    // What leaving costs, between the title and the answers.
    ui.Label("Message", card, "This level's run will be lost.", Vec2{0.0f, 90.0f},
             Vec2{780.0f, 90.0f}, 56.0f, kInk, false);
    GameObject* answers = ui.Row("Answers", card, Vec2{0.0f, -170.0f},
                                 Vec2{kLeaveLevelFrame.card.x, kAnswer.y}, {.spacing = 40.0f});
    ui.Button("m_YesBtn", answers, "ui_button_orange", "LEAVE", {}, kAnswer);
    ui.Button("m_NoBtn", answers, "ui_button_green", "STAY", {}, kAnswer);
    context.Bind(popup)->SetLeaveButton(kLeaveButton);
    context.HideAtStart(popup->gameObject());
    return popup;
}

void BuildBackKey(GameObject* canvas, LeaveLevelPopup* confirm) {
    // The views the key closes, each by its own button; the result popups and the tutorials ask
    // for a choice, so the key does nothing while they are open, nor while the offline blocker
    // waits for the network. The rating prompt's natural back is its "later", and an ad's is its
    // close button once it shows.
    canvas->AddComponent<BackKey>()->Configure(
        {{"AdCanvas/HouseAdOverlay", "AdCanvas/HouseAdOverlay/m_CloseBtn"},
         {"PanelIntersFake", "PanelIntersFake/_btnCloseMrecFake"},
         {"PanelNoInternet/_content", ""},
         {"PanelRating/_step1", "PanelRating/_step1/_btnLater"},
         {"PanelRating/_step2", "PanelRating/_step2/_btnNoThanks"},
         {"LeaveLevelPopup", "LeaveLevelPopup/m_NoBtn"},
         {"BuySkinPopup", "BuySkinPopup/m_BackBtn"},
         {"MenuUI/SettingPanel", "MenuUI/m_SettingBtn"},
         {"ChoosePetPopup", "ChoosePetPopup/m_NoThanksBtn"},
         {"LuckyBoxPopup", "LuckyBoxPopup/m_NoThanksBtn"},
         {"NewSkinPopup", "NewSkinPopup/m_LoseBtn"},
         {"VictoryPopup", ""},
         {"DefeatPopup", ""},
         {"BonusPopup", ""},
         {"StartTutorial", ""},
         {"FightTutorial", ""}},
        kLeaveButton, confirm);
}

}  // namespace mightmaze::views
