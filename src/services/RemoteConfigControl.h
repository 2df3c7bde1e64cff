// The values that steer advertising and the offline blocker without a new release: defaults in
// code, the last fetched values cached in the save store, a fresh fetch at every launch. Readers
// take the public fields through Instance at the moment they need them.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "platform/IRemoteConfigService.h"

#include <cstdint>
#include <string>

namespace mightmaze {

// The values with their in-code defaults. The unit ids default to the ad network's published
// test ids.
struct RemoteConfigValues {
    bool open_ad_on_off = true;
    bool offline_play_on_off = true;
    std::int32_t inter_ad_capping_time = 25;
    std::int32_t inter_ad_capping_time_1 = 20;
    std::int32_t inter_ad_capping_time_2 = 30;
    std::int32_t open_ad_capping_time = 30;
    std::string OPEN_AD_UNIT_ID = "ca-app-pub-3940256099942544/9257395921";
    std::string OPEN_AD_UNIT_ID_IOS = "ca-app-pub-3940256099942544/9257395921";
    std::string NATIVE_AD_UNIT_ID = "ca-app-pub-3940256099942544/2247696110";
    std::string NATIVE_AD_UNIT_ID_IOS = "ca-app-pub-3940256099942544/2247696110";
    std::int32_t inter_ad_loop_time = 30;
    std::int32_t time_pause_to_show_AOA = 15;
};

class RemoteConfigControl : public engine::Component, public RemoteConfigValues {
public:
    // The scene's one holder; null before its Awake and after its OnDestroy.
    static RemoteConfigControl* Instance;
    // Raised at the end of every fetch result, whatever it was.
    static engine::Event<> OnFetchDone;

    // The service the values come from (the scene sets it; must outlive the component).
    void SetService(platform::IRemoteConfigService* service) { _service = service; }

    // Hands the current values to the service as its defaults and starts a fetch.
    void Init();
    // Starts a fetch; its result is handled on the main thread.
    void FetchDataAsync();

    // Whether `id` has the form of the native-ad network's unit ids.
    static bool IsUnitIdForm(const std::string& id);

protected:
    void Awake() override;
    // The services' start-up: on a computer everything they depend on is there at once.
    void Start() override { Init(); }
    void Update() override;
    void OnDestroy() override;

private:
    void LoadData();
    void SaveData();
    void RefrectProperties();
    void FetchComplete(platform::FetchTaskOutcome fetchTask);

    platform::IRemoteConfigService* _service = nullptr;
};

// Creates the services object from the "Services" template at start-up.
struct Bootstrapper3rd {
    static constexpr const char* kTemplateName = "Services";
    static engine::GameObject* Execute(engine::Engine& engine);
};

}  // namespace mightmaze
