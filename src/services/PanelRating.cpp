/*
 * Runs the prompt as two steps driven by button listeners and two coroutines. A tapped star stores
 * its index in `_rateCount`; StarRoutine lights the stars up to it, enables the rate button and,
 * for a forced top choice, moves on by itself. RateRoutine then leads either to the feedback step
 * or to the review request and a delayed Hide. BindParts must come before Awake, which attaches
 * listeners to the buttons bound by then.
 */
#include "services/PanelRating.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/Image.h"
#include "platform/IStoreReview.h"

#include <utility>

namespace mightmaze {

namespace {

constexpr float kStarStep = 0.1f;
// Ratings are zero-based star indexes, so the fifth star is 4 and four stars are 3.
constexpr std::int32_t kFiveStars = 4;

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (engine::Button* target = button.Get()) {
        target->SetInteractable(interactable);
    }
}

}  // namespace

void PanelRating::BindParts(engine::PartBinder& parts) {
    parts.Bind(_step1, "_step1");
    parts.Bind(_step2, "_step2");
    parts.BindEach(_btnArray, "_step1/_btnArray");
    parts.Bind(_btnRate, "_step1/_btnRate");
    parts.Bind(_btnLater, "_step1/_btnLater");
    parts.Bind(_btnNever, "_step1/_btnNever");
    parts.Bind(_btnNoThanks, "_step2/_btnNoThanks");
    parts.Bind(_btnGiveFeedback, "_step2/_btnGiveFeedback");
}

void PanelRating::SetStarSprites(std::string gold, std::string silver) {
    _goldStar = std::move(gold);
    _silverStar = std::move(silver);
}

void PanelRating::SetServices(platform::IStoreReview* review, engine::ISaveStore* store) {
    m_Review = review;
    m_Store = store;
}

void PanelRating::Awake() {
    engine::Ref<PanelRating> self(this);
    for (size_t i = 0; i < _btnArray.size(); ++i) {
        if (engine::Button* star = _btnArray[i].Get()) {
            // `i` is captured by value, so each star keeps its own index. The Ref is tested at the
            // tap because the panel may be gone by then.
            star->AddListener([self, i] {
                if (PanelRating* panel = self.Get()) {
                    panel->_rateCount = static_cast<std::int32_t>(i);
                    panel->StartStarRoutine();
                }
            });
        }
    }
    if (engine::Button* rate = _btnRate.Get()) {
        rate->AddListener([self] {
            if (PanelRating* panel = self.Get()) {
                panel->StartCoroutine(panel->RateRoutine(panel->_rateCount));
                panel->SaveDone();
            }
        });
    }
    if (engine::Button* later = _btnLater.Get()) {
        // This answer saves nothing, so ShowIfSatisfiedCondition can offer the prompt again.
        later->AddListener([self] {
            if (PanelRating* panel = self.Get()) {
                panel->Hide();
            }
        });
    }
    for (const engine::Ref<engine::Button>& done : {_btnNever, _btnNoThanks, _btnGiveFeedback}) {
        if (engine::Button* button = done.Get()) {
            button->AddListener([self] {
                if (PanelRating* panel = self.Get()) {
                    // Saving comes first, so the hide listeners run after the flag has been
                    // written.
                    panel->SaveDone();
                    panel->Hide();
                }
            });
        }
    }
}

bool PanelRating::ShowIfSatisfiedCondition(bool isShowImmediate) {
    // With no store the answer counts as not given, so the prompt stays available.
    const bool done = m_Store != nullptr && m_Store->GetBool(kShowRateKey, false);
    if (done) {
        return false;
    }
    if (isShowImmediate) {
        Show();
    }
    return true;
}

void PanelRating::Show() {
    gameObject()->SetActive(true);
    for (size_t i = 0; i < _btnArray.size(); ++i) {
        SetStar(i, false);
    }
    // `_rateCount` still holds the last choice here; StarRoutine turns the button back on once a
    // tapped choice has filled.
    SetInteractable(_btnRate, false);
    SetActive(_step1, true);
    SetActive(_step2, false);
}

void PanelRating::Hide() {
    gameObject()->SetActive(false);
    onHided.Invoke();
}

void PanelRating::RateForUs(std::int32_t rateCount) {
    _rateCount = rateCount;
    StartCoroutine(RateRoutine(rateCount));
}

bool PanelRating::IsStarGold(size_t index) const {
    if (index >= _btnArray.size()) {
        return false;
    }
    const engine::Button* star = _btnArray[index].Get();
    const auto* image =
        star != nullptr ? star->gameObject()->GetComponent<engine::Image>() : nullptr;
    // The picture itself is the state, so the gold and silver names must differ. A missing button
    // or image counts as not gold.
    return image != nullptr && image->sprite == _goldStar;
}

void PanelRating::SetStar(size_t index, bool gold) {
    engine::Button* star = index < _btnArray.size() ? _btnArray[index].Get() : nullptr;
    if (star == nullptr) {
        return;
    }
    if (auto* image = star->gameObject()->GetComponent<engine::Image>()) {
        image->sprite = gold ? _goldStar : _silverStar;
    }
}

void PanelRating::SaveDone() {
    if (m_Store == nullptr || !m_Store->SetBool(kShowRateKey, true)) {
        spdlog::error("PanelRating: \"{}\" could not be saved; the prompt may show again",
                      kShowRateKey);
    }
}

void PanelRating::StartStarRoutine() {
    StopCoroutine(m_StarRoutine);
    m_StarRoutine = StartCoroutine(StarRoutine());
}

engine::Routine PanelRating::StarRoutine() {
    for (size_t i = 0; i < _btnArray.size(); ++i) {
        SetStar(i, false);
    }
    // `_rateCount` is read afresh at each step: a star tapped meanwhile changes where it stops.
    for (std::int32_t i = 0; i <= _rateCount; ++i) {
        // For a choice of 2 this lights stars 0, 1 and 2 with a wait after each, so the rate
        // button comes on about 0.3 seconds after the start.
        SetStar(static_cast<size_t>(i), true);
        co_await engine::WaitForSeconds{kStarStep};
    }
    SetInteractable(_btnRate, true);
    if (_isForceRateWhenSelect5Star && _rateCount == kFiveStars) {
        StartCoroutine(RateRoutine(kFiveStars));
        SaveDone();
    }
}

engine::Routine PanelRating::RateRoutine(std::int32_t rateCount) {
    // Four stars (3) or fewer end here with the panel left open; the buttons of the second step
    // close it.
    if (rateCount < kFiveStars) {
        SetActive(_step1, false);
        SetActive(_step2, true);
        co_return;
    }
    if (m_Review != nullptr) {
        m_Review->RequestReview();
    }
    // The top choice waits 4 x 0.1 + 0.5 = 0.9 seconds before closing, even when there is no
    // review service.
    co_await engine::WaitForSeconds{static_cast<float>(rateCount) * kStarStep + 0.5f};
    Hide();
}

}  // namespace mightmaze
