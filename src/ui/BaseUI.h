// The base of every view of the user interface: switched on to show, off to hide, refreshed from
// saved data by UpdateVisual, and able to show a skin of the catalogue in its skeleton graphic.
#pragma once

#include "core/CharacterState.h"
#include "core/SkeletonData.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace mightmaze {

class BaseUI : public engine::Component {
public:
    // The view's object becomes active: it is drawn, takes input and its frames run.
    virtual void Show();
    // The view's object becomes inactive.
    virtual void Hide();
    // Refreshes the view from saved data; nothing in the base.
    virtual void UpdateVisual() {}

    // Configured by the scene for the views that show a skin; `skeletons` resolves the
    // catalogue's skeleton asset paths.
    void SetSkeletonGraphic(engine::skel::SkeletonGraphic* graphic,
                            std::shared_ptr<engine::skel::SkeletonDataCache> skeletons);
    engine::skel::SkeletonGraphic* SkeletonGraphic() const { return m_SkeletonGraphic.Get(); }

    // The ad calls of every view of the interface, for work of `holder`'s, which runs only
    // while `holder` is still there.
    // The ad manager's interstitial with the placement "" and capping not ignored: `actionDone`
    // runs once, after the ad or at once when none is shown (also without an ad manager).
    static void ShowInterstitial(const engine::Object& holder, std::function<void()> actionDone,
                                 int typeCapping);
    // The ad manager's rewarded ad with the placement "": `callBack` runs only when the reward
    // has been earned.
    static void ShowRewarded(const engine::Object& holder, std::function<void()> callBack);

protected:
    // Shows `skinData` in the skeleton graphic playing the animation of `state`, overwriting
    // what it showed before. A skin whose asset cannot be loaded leaves the graphic as it was.
    void LoadSkinUI(const SkeletonData& skinData, CharacterState state);

    // A sound by name through the sound player, when there is one.
    static void PlaySound(std::string_view clipName);
    static void PlayClickSound() { PlaySound("sfx_button_click"); }
    // An analytics event by name, without parameters.
    static void LogEvent(const std::string& name);

private:
    engine::Ref<engine::skel::SkeletonGraphic> m_SkeletonGraphic;
    std::shared_ptr<engine::skel::SkeletonDataCache> m_Skeletons;
};

}  // namespace mightmaze
