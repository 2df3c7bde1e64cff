// Builds the engagement views of the interface as an editor would: the rating prompt, the
// offline blocker and the toast, each with its widgets and references. The blocker and the toast
// go last on the canvas, so that they cover everything else. Each builder adds the objects that
// start hidden to `startHidden`, to be switched off when the scene's awake batch ends.
#pragma once

#include <vector>

namespace engine {
class Engine;
class GameObject;
class ISaveStore;
}  // namespace engine

namespace mightmaze {

namespace platform {
class INetworkReachability;
class IPhoneBridge;
class IStoreReview;
}  // namespace platform

class PanelNoInternet;
class PanelRating;
class ToastView;

using StartHidden = std::vector<engine::GameObject*>;

PanelRating* BuildRatingPanel(engine::Engine& engine, engine::GameObject* canvas,
                              platform::IStoreReview* review, engine::ISaveStore* store,
                              StartHidden& startHidden);
PanelNoInternet* BuildNoInternetPanel(engine::Engine& engine, engine::GameObject* canvas,
                                      const platform::INetworkReachability* reachability,
                                      platform::IPhoneBridge* bridge, StartHidden& startHidden);
ToastView* BuildToast(engine::Engine& engine, engine::GameObject* canvas, StartHidden& startHidden);

}  // namespace mightmaze
