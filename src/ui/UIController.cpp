/*
 * Switches between whole screens and passes the game's requests on to the HUD. Configure supplies
 * the views, and Start opens the loading screen unless another one is already current. Screen
 * switches go through ShowUI, which keeps m_CurrentUI as the one record of what is up, while
 * popups and effects go straight to the HUD and are dropped when there is none. Positions are
 * converted to canvas units from the centre before the HUD gets them. A cached list of popup views
 * answers what is open.
 */
#include "ui/UIController.h"

#include "core/DataManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "platform/IAnalyticsLogger.h"
#include "presentation/CameraController.h"
#include "services/PanelNoInternet.h"
#include "services/PanelRating.h"
#include "ui/BasePopup.h"
#include "ui/LevelScreen.h"
#include "ui/LoadingUI.h"
#include "ui/MenuUI.h"

namespace mightmaze {

UIController* UIController::Instance = nullptr;

void UIController::Configure(const Views& views, platform::IAnalyticsLogger* analytics) {
    m_LoadingUI = views.loadingUI;
    m_MenuUI = views.menuUI;
    m_GameplayUI = views.gameplayUI;
    m_RatingPanel = views.ratingPanel;
    m_Canvas = views.canvas;
    m_Analytics = analytics;
}

void UIController::Awake() {
    if (Instance != nullptr && Instance != this) {
        spdlog::warn("UIController: a second screen manager replaces the registered one");
    }
    Instance = this;
}

void UIController::Start() {
    // The camera is kept here when it already exists; otherwise WorldToScreenPoint asks for it at
    // each call.
    if (CameraController::Instance != nullptr) {
        m_Camera = CameraController::Instance->Camera();
    }
    // A level loaded before the first frame (a test, a scripted start) keeps its screen.
    if (m_CurrentUI) {
        return;
    }
    ShowUI(m_LoadingUI.Get());
}

void UIController::OnDestroy() {
    // A manager that has been replaced must not unregister its successor, so only the registered
    // one clears the pointer.
    if (Instance == this) {
        Instance = nullptr;
    }
}

engine::Joystick* UIController::Joystick() const {
    const LevelScreen* hud = m_GameplayUI.Get();
    return hud != nullptr ? hud->Stick() : nullptr;
}

// Callers record before they check for a view, so a request is listed even when no view is there
// to act on it. Coin flights and blows are not recorded.
void UIController::Record(std::string request) {
    spdlog::debug("UIController: {}", request);
    m_Requests.push_back(std::move(request));
}

namespace {

std::string_view Flag(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// The old screen is hidden before the new one is shown, and showing the current screen again hides
// and shows it anew. A null screen still hides the old one and leaves none current, so
// CurrentScreen() is then empty.
void UIController::ShowUI(BaseUI* baseUI) {
    if (BaseUI* current = m_CurrentUI.Get()) {
        current->Hide();
    }
    m_CurrentUI = baseUI;
    if (baseUI == nullptr) {
        return;
    }
    baseUI->Show();
    // The rest of a double click on the screen before lands on this one: its buttons take no
    // press while it comes in.
    engine::GameObject* screen = baseUI->gameObject();
    auto* group = screen->GetComponent<engine::CanvasGroup>();
    // The group is added on a screen's first arrival if it has none and found again on later ones,
    // so each arrival restarts the pause on the same group.
    if (group == nullptr) {
        group = screen->AddComponent<engine::CanvasGroup>();
    }
    group->RefusePressesFor(kArrivalSeconds);
}

void UIController::ShowLoading() {
    Record("ShowLoading()");
    ShowUI(m_LoadingUI.Get());
}

void UIController::ShowMenu() {
    Record("ShowMenu()");
    ShowUI(m_MenuUI.Get());
}

void UIController::ShowGameplay(bool isRetried) {
    Record(fmt::format("ShowGameplay({})", Flag(isRetried)));
    LevelScreen* hud = m_GameplayUI.Get();
    if (hud == nullptr) {
        return;
    }
    // A retry does not pass through ShowUI: the current screen is neither hidden nor changed, and
    // no pause on presses begins.
    if (!isRetried) {
        ShowUI(hud);
    } else {
        hud->Reset();
    }
}

void UIController::ShowGameOver(bool isWinned, bool isBonus) {
    Record(fmt::format("ShowGameOver({}, {})", Flag(isWinned), Flag(isBonus)));
    if (LevelScreen* hud = m_GameplayUI.Get()) {
        hud->OpenResultPopup(isWinned, isBonus);
    }
}

void UIController::OpenNewSkinPopup(const SkeletonData& data) {
    Record(fmt::format("OpenNewSkinPopup({})", data.skin));
    if (LevelScreen* hud = m_GameplayUI.Get()) {
        hud->OpenNewSkinPopup(data);
    }
}

void UIController::ShowOnStartGame() {
    Record("ShowOnStartGame()");
    if (LevelScreen* hud = m_GameplayUI.Get()) {
        hud->ShowOnStartGame();
    }
}

void UIController::ShowFightTutorial() {
    Record("ShowFightTutorial()");
    if (LevelScreen* hud = m_GameplayUI.Get()) {
        hud->ShowFightTutorial();
    }
}

void UIController::ShowRevived() {
    Record("ShowRevived()");
    if (LevelScreen* hud = m_GameplayUI.Get()) {
        hud->Revived();
    }
}

void UIController::MoveKeyUI(engine::Vec3 keyPos) {
    Record(fmt::format("MoveKeyUI({}, {})", keyPos.x, keyPos.y));
    if (LevelScreen* hud = m_GameplayUI.Get()) {
        hud->PlayKeyEffect(WorldToScreenPoint(keyPos));
    }
}

void UIController::MoveCoinUI(engine::Vec3 worldPos, std::int64_t amount) {
    if (LevelScreen* hud = m_GameplayUI.Get()) {
        hud->PlayCoinEffect(WorldToScreenPoint(worldPos), amount);
    }
}

// The element is already placed on the canvas, so no camera is involved and only the origin moves:
// on a 1080 x 1920 canvas an element at (540, 960) becomes (0, 0). If the element, its rectangle,
// the canvas or the HUD is missing, there is no flight.
void UIController::MoveCoinUI(const engine::Component* from, std::int64_t amount) {
    const engine::Canvas* canvas = m_Canvas.Get();
    LevelScreen* hud = m_GameplayUI.Get();
    const auto* rect = from != nullptr ? from->GetComponent<engine::RectTransform>() : nullptr;
    if (hud == nullptr || canvas == nullptr || rect == nullptr) {
        return;
    }
    // Canvas units from the bottom left to canvas units from the centre.
    hud->PlayCoinEffect(rect->position() - canvas->size() * 0.5f, amount);
}

void UIController::ShowBlow(engine::Vec3 worldPos, std::int64_t damage) {
    if (LevelScreen* hud = m_GameplayUI.Get()) {
        hud->PlayBlowEffect(WorldToScreenPoint(worldPos), damage);
    }
}

// Scales camera pixels to canvas units, then moves the origin from the bottom left to the centre.
// With a 540 x 960 pixel camera and a 1080 x 1920 canvas, the pixel (270, 720) gives x = 270 * 2 -
// 540 = 0 and y = 720 * 2 - 960 = 480. Without a camera or a canvas the result is zero, which
// callers read as the canvas centre.
engine::Vec2 UIController::WorldToScreenPoint(engine::Vec3 worldPoint) const {
    const engine::Camera* camera = m_Camera.Get();
    if (camera == nullptr && CameraController::Instance != nullptr) {
        camera = CameraController::Instance->Camera();
    }
    const engine::Canvas* canvas = m_Canvas.Get();
    if (camera == nullptr || canvas == nullptr) {
        return {};
    }
    const engine::Vec3 screen = camera->WorldToScreenPoint(worldPoint);
    // The root canvas: its rectangle and its size delta are both the canvas size.
    const engine::Vec2 size = canvas->size();
    const float pixelWidth = static_cast<float>(camera->pixelWidth());
    const float pixelHeight = static_cast<float>(camera->pixelHeight());
    // Both sizes are divisors below, so a camera without a picture area gives the centre instead
    // of an infinite position.
    if (pixelWidth <= 0.0f || pixelHeight <= 0.0f) {
        return {};
    }
    return engine::Vec2{screen.x * (size.x / pixelWidth) - size.x * 0.5f,
                        screen.y * (size.y / pixelHeight) - size.y * 0.5f};
}

void UIController::ShowRatingPanel() {
    Record("ShowRatingPanel()");
    if (DataManager::PlayerData().level % 2 == 0) {
        return;
    }
    PanelRating* panel = m_RatingPanel.Get();
    // When the panel declines to show, nothing is hooked and the screen stays as it is.
    if (panel == nullptr || !panel->ShowIfSatisfiedCondition(true)) {
        return;
    }
    // The listener is added at the first successful prompt only; adding it at each one would call
    // ShowMenu several times for one hide. It holds a Ref instead of `this`, because the panel's
    // listener list does not end with this object.
    if (!m_RatingHooked) {
        m_RatingHooked = true;
        engine::Ref<UIController> self(this);
        panel->onHided.Add([self]() {
            if (UIController* ui = self.Get()) {
                ui->ShowMenu();
            }
        });
    }
}

void UIController::LogEvent(std::string_view name) const {
    spdlog::info("analytics: {}", name);
    if (m_Analytics != nullptr) {
        m_Analytics->LogEvent(name);
    }
}

// Compares the current screen with the configured views by identity, so popups over it do not
// change the answer. A screen that is none of the three gives its own object name.
std::string UIController::CurrentScreen() const {
    const BaseUI* current = m_CurrentUI.Get();
    if (current == nullptr) {
        return {};
    }
    if (current == m_LoadingUI.Get()) {
        return "Loading";
    }
    if (current == m_MenuUI.Get()) {
        return "Menu";
    }
    if (current == m_GameplayUI.Get()) {
        return "Gameplay";
    }
    return current->name();
}

// Takes an object before its children and the children in order, which gives the hierarchy order
// of the list. Whether a view is active does not matter here; OpenPopups checks that at each call.
void UIController::CollectPopupViews(const engine::Transform& at, std::vector<PopupView>& views) {
    const engine::GameObject* object = at.gameObject();
    // The rating prompt and the offline blocker are listed while they are up, as popups are.
    if (object->GetComponent<BasePopup>() != nullptr ||
        object->GetComponent<PanelRating>() != nullptr) {
        views.push_back({object, nullptr});
    } else if (const auto* blocker = object->GetComponent<PanelNoInternet>()) {
        views.push_back({object, blocker});
    }
    for (size_t i = 0; i < at.childCount(); ++i) {
        CollectPopupViews(*at.GetChild(i), views);
    }
}

// The list is rebuilt when the hierarchy version or the canvas differs from the one it was built
// for. The canvas is compared too, since without one the version reads as 0 and the list must be
// empty. The returned reference is to the cache itself, so its contents change at the next
// rebuild.
const std::vector<UIController::PopupView>& UIController::PopupViews() const {
    const engine::Canvas* canvas = m_Canvas.Get();
    const uint64_t version = canvas != nullptr ? canvas->engine().hierarchyVersion() : 0;
    if (canvas != m_PopupViewsCanvas || version != m_PopupViewsBuilt) {
        m_PopupViews.clear();
        if (canvas != nullptr) {
            CollectPopupViews(*canvas->gameObject()->transform(), m_PopupViews);
        }
        m_PopupViewsCanvas = canvas;
        m_PopupViewsBuilt = version;
    }
    return m_PopupViews;
}

std::vector<std::string> UIController::OpenPopups() const {
    std::vector<std::string> names;
    for (const PopupView& view : PopupViews()) {
        // A view under a hidden parent counts as closed even if it is switched on itself. The
        // blocker must also have its own flag set, as its object being active is not enough.
        if (view.object->activeInHierarchy() && (view.blocker == nullptr || view.blocker->isShow)) {
            names.push_back(view.object->name());
        }
    }
    return names;
}

}  // namespace mightmaze
