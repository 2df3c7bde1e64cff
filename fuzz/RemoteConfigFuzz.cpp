// Fuzzes the remote settings as the game takes them: the desktop service reads the text of its
// file into a fetch result, the settings holder takes or refuses each value and caches what it
// took, and a later launch reads the cache back. Any text gives settings the ads can run on
// (times from 0, a loop of at least 3 s, unit ids of the network's form) and a cache that gives
// back the same settings; never a crash.
#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/save/MemorySaveStore.h"
#include "platform/FileRemoteConfigService.h"
#include "platform/ScriptedRemoteConfigService.h"
#include "services/RemoteConfigControl.h"

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

using mightmaze::RemoteConfigValues;

// One launch: the settings holder over a scripted service whose fetch ends with `result`.
RemoteConfigValues Launch(mightmaze::platform::FetchResult result) {
    mightmaze::platform::ScriptedRemoteConfigService service;
    engine::HeadlessBackend backend;
    engine::Engine engine(backend);
    mightmaze::RemoteConfigControl* control = nullptr;
    {
        auto batch = engine.DeferAwake();
        control = engine.CreateGameObject("Services")
                      ->AddComponent<mightmaze::RemoteConfigControl>();
        control->SetService(&service);
    }
    engine.Step();
    service.CompleteFetch(std::move(result));
    engine.Step();
    return *control;
}

bool Sound(const RemoteConfigValues& values) {
    using mightmaze::RemoteConfigControl;
    return values.inter_ad_capping_time >= 0 && values.inter_ad_capping_time_1 >= 0 &&
           values.inter_ad_capping_time_2 >= 0 && values.open_ad_capping_time >= 0 &&
           values.time_pause_to_show_AOA >= 0 && values.inter_ad_loop_time >= 3 &&
           RemoteConfigControl::IsUnitIdForm(values.OPEN_AD_UNIT_ID) &&
           RemoteConfigControl::IsUnitIdForm(values.OPEN_AD_UNIT_ID_IOS) &&
           RemoteConfigControl::IsUnitIdForm(values.NATIVE_AD_UNIT_ID) &&
           RemoteConfigControl::IsUnitIdForm(values.NATIVE_AD_UNIT_ID_IOS);
}

bool Same(const RemoteConfigValues& a, const RemoteConfigValues& b) {
    return a.open_ad_on_off == b.open_ad_on_off && a.offline_play_on_off == b.offline_play_on_off &&
           a.inter_ad_capping_time == b.inter_ad_capping_time &&
           a.inter_ad_capping_time_1 == b.inter_ad_capping_time_1 &&
           a.inter_ad_capping_time_2 == b.inter_ad_capping_time_2 &&
           a.open_ad_capping_time == b.open_ad_capping_time &&
           a.OPEN_AD_UNIT_ID == b.OPEN_AD_UNIT_ID &&
           a.OPEN_AD_UNIT_ID_IOS == b.OPEN_AD_UNIT_ID_IOS &&
           a.NATIVE_AD_UNIT_ID == b.NATIVE_AD_UNIT_ID &&
           a.NATIVE_AD_UNIT_ID_IOS == b.NATIVE_AD_UNIT_ID_IOS &&
           a.inter_ad_loop_time == b.inter_ad_loop_time &&
           a.time_pause_to_show_AOA == b.time_pause_to_show_AOA;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Log lines are formatted (their values are part of what is fuzzed) but go nowhere.
    static const bool quiet = [] {
        spdlog::set_default_logger(std::make_shared<spdlog::logger>(
            "fuzz", std::make_shared<spdlog::sinks::null_sink_mt>()));
        return true;
    }();
    (void)quiet;
    const auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 50);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    mightmaze::platform::FetchResult fetched =
        mightmaze::platform::FileRemoteConfigService::ReadText(text, "fuzz input", now);
    if (fetched.reason == mightmaze::platform::FetchFailureReason::Throttled &&
        fetched.throttledEndTime < now) {
        __builtin_trap();
    }
    engine::MemorySaveStore store;
    mightmaze::DataManager::Bind(&store);
    const RemoteConfigValues taken = Launch(std::move(fetched));
    mightmaze::platform::FetchResult failed;
    failed.outcome = mightmaze::platform::FetchTaskOutcome::Faulted;
    failed.status = mightmaze::platform::LastFetchStatus::Failure;
    failed.reason = mightmaze::platform::FetchFailureReason::Error;
    const RemoteConfigValues cached = Launch(std::move(failed));
    mightmaze::DataManager::Bind(nullptr);
    if (!Sound(taken) || !Same(taken, cached)) {
        __builtin_trap();
    }
    return 0;
}
