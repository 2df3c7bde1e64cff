// The ad manager's short toast on the phone, through the bridge to the phone's own classes
// (the current activity, Toast.makeText, show); every handle taken is released.
#include "ads/AdsManager.h"

#include "engine/Log.h"
#include "platform/IPhoneBridge.h"
#include "platform/PhoneClasses.h"

namespace mightmaze {

void AdsManager::ShowMessage(const std::string& msg) {
    platform::IPhoneBridge* bridge = _platform.bridge;
    if (bridge == nullptr) {
        spdlog::info("Toast (no phone bridge): {}", msg);
        return;
    }
    using platform::BridgeHandle;
    const BridgeHandle player(*bridge, bridge->FindClass(platform::phone::kPlayerClass));
    const BridgeHandle activity(
        *bridge,
        player ? bridge->GetStaticObjectField(player.get(), platform::phone::kCurrentActivity) : 0);
    const BridgeHandle toastClass(*bridge, bridge->FindClass(platform::phone::kToastClass));
    if (!activity || !toastClass) {
        spdlog::warn("Toast not available: {}", msg);
        return;
    }
    const std::optional<int> length =
        bridge->GetStaticIntField(toastClass.get(), platform::phone::kToastLengthShort);
    const BridgeHandle toast(*bridge,
                             bridge->CallObjectMethod(toastClass.get(), platform::phone::kMakeText,
                                                      {activity.get(), msg, length.value_or(0)}));
    if (!toast || !bridge->CallVoidMethod(toast.get(), platform::phone::kShow, {})) {
        spdlog::warn("Toast not shown: {}", msg);
    }
}

}  // namespace mightmaze
