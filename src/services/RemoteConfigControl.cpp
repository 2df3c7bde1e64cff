/*
 * Keeps a set of settings in step between the holder's inherited fields, the save store and a
 * remote service. One table drives it all, so loading, handing out defaults, fetching and caching
 * cover the same settings. Awake fills the fields from the cache, Start passes them to the service
 * as defaults and begins a fetch, and Update pumps the service. A successful fetch is activated,
 * taken field by field and written to the cache before OnFetchDone is raised. Cached and fetched
 * values both go through Take, so a refused one leaves its field unchanged.
 */
#include "services/RemoteConfigControl.h"

#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/save/JsonText.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <map>
#include <regex>
#include <variant>
#include <vector>

namespace mightmaze {

RemoteConfigControl* RemoteConfigControl::Instance = nullptr;
engine::Event<> RemoteConfigControl::OnFetchDone;

namespace {

// The loop warns 3 s before its interstitial, so a shorter loop cannot be run.
constexpr std::int32_t kMinLoopSeconds = 3;

using Field = std::variant<bool RemoteConfigValues::*, std::int32_t RemoteConfigValues::*,
                           std::string RemoteConfigValues::*>;

// One row ties a field to its key at the service and its key in the save store. The member
// pointer's type decides which check a value must pass; `minimum` counts only for the whole-second
// fields.
struct Setting {
    const char* remoteKey;
    const char* cacheKey;
    Field field;
    std::int32_t minimum = 0;
};

// A new setting needs a field in RemoteConfigValues and a row here. The two keys may differ, as
// for inter_ad_loop_time, which the service calls ads_inters_loop. Renaming a cache key leaves the
// value stored under the old one unread.
const Setting kSettings[] = {
    {"open_ad_on_off", "open_ad_on_off", &RemoteConfigValues::open_ad_on_off},
    {"offline_play_on_off", "offline_play_on_off", &RemoteConfigValues::offline_play_on_off},
    {"inter_ad_capping_time", "inter_ad_capping_time",
     &RemoteConfigValues::inter_ad_capping_time},
    {"inter_ad_capping_time_1", "inter_ad_capping_time_1",
     &RemoteConfigValues::inter_ad_capping_time_1},
    {"inter_ad_capping_time_2", "inter_ad_capping_time_2",
     &RemoteConfigValues::inter_ad_capping_time_2},
    {"open_ad_capping_time", "open_ad_capping_time", &RemoteConfigValues::open_ad_capping_time},
    {"OPEN_AD_UNIT_ID", "OPEN_AD_UNIT_ID", &RemoteConfigValues::OPEN_AD_UNIT_ID},
    {"OPEN_AD_UNIT_ID_IOS", "OPEN_AD_UNIT_ID_IOS", &RemoteConfigValues::OPEN_AD_UNIT_ID_IOS},
    {"NATIVE_AD_UNIT_ID", "NATIVE_AD_UNIT_ID", &RemoteConfigValues::NATIVE_AD_UNIT_ID},
    {"NATIVE_AD_UNIT_ID_IOS", "NATIVE_AD_UNIT_ID_IOS",
     &RemoteConfigValues::NATIVE_AD_UNIT_ID_IOS},
    {"ads_inters_loop", "inter_ad_loop_time", &RemoteConfigValues::inter_ad_loop_time,
     kMinLoopSeconds},
    {"time_pause_to_show_AOA", "time_pause_to_show_AOA",
     &RemoteConfigValues::time_pause_to_show_AOA},
};

// The remote value for a whole-second field, or nothing (with the reason) when it is refused.
std::optional<std::int32_t> SecondsOf(const platform::ConfigValue& value, std::int32_t minimum,
                                      std::string& why) {
    if (!value.IsNumber()) {
        why = "it is not a number";
        return std::nullopt;
    }
    // The fraction goes before the range check, so 30.9 gives 30, while 2.9 against a minimum of 3
    // becomes 2 and is refused. The finite test is needed because NaN would slip past both
    // comparisons, and casting it to an integer is undefined.
    const double seconds = std::trunc(value.DoubleValue());
    if (!std::isfinite(seconds) || seconds < minimum ||
        seconds > std::numeric_limits<std::int32_t>::max()) {
        why = fmt::format("it is outside {} to {}", minimum,
                          std::numeric_limits<std::int32_t>::max());
        return std::nullopt;
    }
    return static_cast<std::int32_t>(seconds);
}

// The value of a cached copy as the service would hand it over: a switch, a number or a text;
// none when the stored text is no such value (logged).
std::optional<platform::ConfigValue> CachedValue(engine::ISaveStore& store, const char* cacheKey) {
    const engine::LoadedText loaded = store.Load(cacheKey);
    if (!loaded.found()) {
        return std::nullopt;
    }
    auto parsed = engine::ParseJson(loaded.text);
    if (parsed) {
        const nlohmann::json& value = *parsed;
        if (value.is_boolean()) {
            return platform::ConfigValue(value.get<bool>());
        }
        // nlohmann's parser stores a non-negative whole number as unsigned, so a cached 25 skips
        // this branch and goes on as the double 25.0, which SecondsOf turns back into 25. This
        // also keeps a huge unsigned value from wrapping into a negative one.
        if (value.is_number_integer() && !value.is_number_unsigned()) {
            return platform::ConfigValue(value.get<std::int64_t>());
        }
        if (value.is_number()) {
            return platform::ConfigValue(value.get<double>());
        }
        if (value.is_string()) {
            return platform::ConfigValue(value.get<std::string>());
        }
    }
    // Reached both when the text does not parse and when it parses to null, a list or an object.
    spdlog::warn(
        "Remote config: the cached \"{}\" holds \"{}\", which no setting can take; the "
        "setting keeps its default",
        cacheKey, engine::EscapeForLog(loaded.text));
    return std::nullopt;
}

// Takes `value` into the setting's field of `values` when it passes the setting's checks; else
// leaves the field as it is, says why in `why` and returns false.
bool Take(RemoteConfigValues& values, const Setting& setting, const platform::ConfigValue& value,
          std::string& why) {
    std::visit(
        [&](auto member) {
            auto& field = values.*member;
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, bool>) {
                if (value.IsBool()) {
                    field = value.BooleanValue();
                } else {
                    why = "it is not a switch";
                }
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                if (auto seconds = SecondsOf(value, setting.minimum, why)) {
                    field = *seconds;
                }
            } else {
                if (!value.IsString()) {
                    why = "it is not a text";
                } else if (!RemoteConfigControl::IsUnitIdForm(value.StringValue())) {
                    why = "it is not an ad unit id";
                } else {
                    field = value.StringValue();
                }
            }
        },
        setting.field);
    // Success is read from the text alone, so `why` must be empty on entry: a leftover reason
    // would report a value just stored as refused. Both callers use a fresh string for each
    // setting.
    return why.empty();
}

}  // namespace

bool RemoteConfigControl::IsUnitIdForm(const std::string& id) {
    // Built once, on the first call, because compiling a regex is costly. regex_match demands the
    // whole string: 16 digits, a slash and 10 digits, as in the default ids. One digit more or a
    // trailing space is refused.
    static const std::regex kForm("ca-app-pub-[0-9]{16}/[0-9]{10}");
    return std::regex_match(id, kForm);
}

void RemoteConfigControl::Awake() {
    if (Instance != nullptr && Instance != this) {
        spdlog::warn("RemoteConfigControl: a second holder replaces the registered one");
    }
    Instance = this;
    // Read here and not in Start, so that Init already finds the cached values in the fields when
    // it hands them over as defaults.
    LoadData();
}

void RemoteConfigControl::OnDestroy() {
    // A holder that has been replaced must not clear the registration of the one that took its
    // place.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void RemoteConfigControl::Update() {
    if (_service != nullptr) {
        _service->Pump();
    }
}

void RemoteConfigControl::LoadData() {
    engine::ISaveStore* store = DataManager::SaveStore();
    if (store == nullptr) {
        return;
    }
    // A cached value passes the checks a fetched one does: the cache is a file on the player's
    // machine, and a value refused from the service must not come in through it.
    for (const Setting& setting : kSettings) {
        const std::optional<platform::ConfigValue> value = CachedValue(*store, setting.cacheKey);
        std::string why;
        // An absent value passes silently: either nothing was stored or CachedValue has already
        // logged the reason, so a bad entry gives one warning.
        if (value && !Take(*this, setting, *value, why)) {
            spdlog::warn(
                "Remote config: the cached \"{}\" = {} is refused ({}); the setting "
                "keeps its default",
                setting.cacheKey, value->Describe(), why);
        }
    }
}

// Writes every setting, not just those the last fetch brought. A default in force at that moment
// is cached too, and on later launches LoadData puts it over the default in code.
void RemoteConfigControl::SaveData() {
    engine::ISaveStore* store = DataManager::SaveStore();
    if (store == nullptr) {
        spdlog::warn("RemoteConfigControl: no save store; the fetched values are not cached");
        return;
    }
    std::vector<std::string> texts;
    texts.reserve(std::size(kSettings));
    for (const Setting& setting : kSettings) {
        std::visit(
            [&](auto member) {
                const auto& field = static_cast<RemoteConfigValues&>(*this).*member;
                // Going through json keeps the field's type in the stored text, which is how
                // CachedValue later tells a switch, a number and a text apart.
                texts.push_back(engine::RecordText(nlohmann::json(field)));
            },
            setting.field);
    }
    std::vector<engine::KeyedText> values;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        values.push_back({kSettings[i].cacheKey, texts[i]});
    }
    // One transaction: a kill in the middle leaves the whole of one fetch or of the other.
    if (!store->SaveTexts(values)) {
        spdlog::warn(
            "Remote config: the fetched values could not be cached; the cache keeps the "
            "values of an earlier fetch");
    }
}

void RemoteConfigControl::Init() {
    std::map<std::string, platform::ConfigValue> defaults;
    for (const Setting& setting : kSettings) {
        std::visit(
            [&](auto member) {
                const auto& field = static_cast<RemoteConfigValues&>(*this).*member;
                using T = std::decay_t<decltype(field)>;
                if constexpr (std::is_same_v<T, std::int32_t>) {
                    defaults[setting.remoteKey] =
                        platform::ConfigValue(static_cast<std::int64_t>(field));
                } else {
                    defaults[setting.remoteKey] = platform::ConfigValue(field);
                }
            },
            setting.field);
    }
    spdlog::info("RemoteConfig configured and ready!");
    // Without a service no fetch starts and OnFetchDone is not raised from here, so listeners must
    // not count on it.
    if (_service == nullptr) {
        spdlog::warn("RemoteConfigControl: no remote configuration service; the cached values "
                     "stay in force");
        return;
    }
    _service->SetDefaults(defaults);
    FetchDataAsync();
}

void RemoteConfigControl::FetchDataAsync() {
    spdlog::info("Fetching data...");
    if (_service == nullptr) {
        return;
    }
    // The result may arrive after the component is gone, so the captured Ref is tested before
    // anything is done through `this`.
    _service->FetchAsync(std::chrono::seconds(0), [this, self = engine::Ref(this)](
                                                      platform::FetchTaskOutcome outcome) {
        if (self.Get() != nullptr) {
            FetchComplete(outcome);
        }
    });
}

void RemoteConfigControl::FetchComplete(platform::FetchTaskOutcome fetchTask) {
    using platform::FetchTaskOutcome;
    // One line in plain words for every outcome: an ordinary launch without remote settings is
    // no error, and a newcomer reads the log.
    constexpr std::string_view kKept = "the saved values (or the defaults) stay in force";
    const platform::ConfigInfo info = _service->Info();
    // Cancellation is the only thing read from the outcome itself; the other cases are told apart
    // by the service's info. Only the success branch changes the fields or the cache.
    if (fetchTask == FetchTaskOutcome::Canceled) {
        spdlog::info("Remote settings: the fetch was cancelled; {}", kKept);
    } else if (info.lastFetchStatus == platform::LastFetchStatus::Pending) {
        spdlog::info("Remote settings: the fetch has not ended yet");
    } else if (info.lastFetchStatus == platform::LastFetchStatus::Success) {
        // Activation comes before RefrectProperties, which reads the values back through GetValue.
        _service->ActivateFetched();
        spdlog::info("Remote settings fetched at {:%Y-%m-%d %H:%M:%S}; they apply from now on",
                     std::chrono::floor<std::chrono::seconds>(info.fetchTime));
        RefrectProperties();
    } else if (info.lastFetchFailureReason == platform::FetchFailureReason::Throttled) {
        spdlog::info(
            "Remote settings: not fetched, the service holds fetches off until "
            "{:%Y-%m-%d %H:%M:%S}; {}",
            std::chrono::floor<std::chrono::seconds>(info.throttledEndTime), kKept);
    } else {
        spdlog::info("Remote settings: not fetched ({}); {}",
                     info.failureNote.empty() ? "the service gave no values" : info.failureNote,
                     kKept);
    }
    // Raised after the fields and the cache have been dealt with, so a listener that reads
    // Instance sees what this fetch changed.
    if (OnFetchDone.count() > 0) {
        OnFetchDone.Invoke();
    }
}

// Each setting stands alone: a missing or refused value leaves its field, and the rest are still
// taken. If ads_inters_loop arrives as 2, SecondsOf refuses it against the minimum of 3, the field
// keeps, say, 30, and that 30 is what SaveData stores under inter_ad_loop_time.
void RemoteConfigControl::RefrectProperties() {
    for (const Setting& setting : kSettings) {
        const std::optional<platform::ConfigValue> value = _service->GetValue(setting.remoteKey);
        if (!value) {
            continue;
        }
        std::string why;
        Take(*this, setting, *value, why);
        if (!why.empty()) {
            spdlog::warn("Remote config: \"{}\" = {} refused ({}); the setting keeps its value",
                         setting.remoteKey, value->Describe(), why);
        }
    }
    SaveData();
}

engine::GameObject* Bootstrapper3rd::Execute(engine::Engine& engine) {
    engine::GameObject* services =
        engine.templates().Instantiate(kTemplateName, engine::Vec3{}, nullptr);
    // A missing template is logged and the null handed on, so the caller has to check the result
    // before using it.
    if (services == nullptr) {
        spdlog::error("The \"{}\" template is missing; the services do not run", kTemplateName);
    }
    return services;
}

}  // namespace mightmaze
