/*
 * Turns the ad settings asset into an AdsSettings value, or into an error if the JSON can't be
 * loaded or a field breaks its rule. LoadAdsSettings reads field after field through one
 * JsonReader, which carries failures along, and looks at the outcome once at the end. View
 * positions are looked up by name in a fixed table, while the SDK key and ad unit ids are matched
 * against patterns.
 */
#include "ads/AdsSettings.h"

#include "engine/JsonReader.h"

#include <regex>

namespace mightmaze {

namespace {

struct PositionName {
    const char* name;
    platform::AdViewPosition position;
};

constexpr PositionName kPositions[] = {
    {"top_left", platform::AdViewPosition::TopLeft},
    {"top_center", platform::AdViewPosition::TopCenter},
    {"top_right", platform::AdViewPosition::TopRight},
    {"center_left", platform::AdViewPosition::CenterLeft},
    {"centered", platform::AdViewPosition::Centered},
    {"center_right", platform::AdViewPosition::CenterRight},
    {"bottom_left", platform::AdViewPosition::BottomLeft},
    {"bottom_center", platform::AdViewPosition::BottomCenter},
    {"bottom_right", platform::AdViewPosition::BottomRight},
};

// The match is exact and case-sensitive, so "Top_Left" finds nothing; the caller turns the empty
// result into a field error.
std::optional<platform::AdViewPosition> PositionOf(const std::string& name) {
    for (const PositionName& entry : kPositions) {
        if (name == entry.name) {
            return entry.position;
        }
    }
    return std::nullopt;
}

}  // namespace

bool IsAdSdkKeyForm(const std::string& key) {
    // regex_match must cover the whole string, so 85 or 87 characters fail just as a wrong
    // character does. Being static, the pattern is built once, on the first call.
    static const std::regex kForm("[A-Za-z0-9_-]{86}");
    return std::regex_match(key, kForm);
}

bool IsAdUnitIdForm(const std::string& unitId) {
    // Hex letters must be lowercase: an id with "A" in it is refused.
    static const std::regex kForm("[0-9a-f]{16}");
    return std::regex_match(unitId, kForm);
}

engine::Result<AdsSettings> LoadAdsSettings(const engine::Resources& resources) {
    auto json = resources.LoadJson(kAdsSettingsAsset);
    if (!json) {
        return engine::Error{json.error()};
    }
    engine::JsonReader reader(*json, kAdsSettingsAsset);
    reader.OnlyFields({"typeAds", "isShowBannerOnLoad", "defaultBannerPosition",
                       "isShowMRECWhenIntersFailed", "defaultMRECPosition",
                       "timeDelayShowBtnCloseIntersFake", "adSdkKey", "bannerAdUnitId",
                       "interstitialAdUnitId", "rewardedAdUnitId", "mrecAdUnitId",
                       "appOpenAdUnitID"});
    AdsSettings settings;
    // The bits are those of AdsManager::TypeAds, whose sum 1 + 2 + 4 + 8 gives the upper bound 15;
    // a value of 6 means Inters and Rewarded. A new ad type needs a higher bound here.
    settings.typeAds = static_cast<std::uint32_t>(reader.Int("typeAds", settings.typeAds, 0, 15));
    settings.isShowBannerOnLoad = reader.Bool("isShowBannerOnLoad", false);
    settings.isShowMRECWhenIntersFailed = reader.Bool("isShowMRECWhenIntersFailed", false);
    settings.timeDelayShowBtnCloseIntersFake =
        reader.Float("timeDelayShowBtnCloseIntersFake", 5.0f);
    if (settings.timeDelayShowBtnCloseIntersFake < 0.0f) {
        reader.Fail("timeDelayShowBtnCloseIntersFake", "must not be negative");
    }
    for (const auto& [entry, field] :
         {std::pair{"defaultBannerPosition", &settings.defaultBannerPosition},
          std::pair{"defaultMRECPosition", &settings.defaultMRECPosition}}) {
        const std::string name = reader.Text(entry);
        // An empty name is no error: the field keeps the default it got from AdsSettings.
        if (name.empty()) {
            continue;
        }
        if (const auto position = PositionOf(name)) {
            *field = *position;
        } else {
            reader.Fail(entry, "is not a view position");
        }
    }
    // The account values are checked for their form only; their text never goes into a message.
    settings.adSdkKey = reader.Name("adSdkKey");
    if (reader.ok() && !IsAdSdkKeyForm(settings.adSdkKey)) {
        reader.Fail("adSdkKey", "is not an ad SDK key");
    }
    for (const auto& [entry, field] :
         {std::pair{"bannerAdUnitId", &settings.bannerAdUnitId},
          std::pair{"interstitialAdUnitId", &settings.interstitialAdUnitId},
          std::pair{"rewardedAdUnitId", &settings.rewardedAdUnitId},
          std::pair{"mrecAdUnitId", &settings.mrecAdUnitId},
          std::pair{"appOpenAdUnitID", &settings.appOpenAdUnitID}}) {
        *field = reader.Name(entry);
        // Once the reader has failed, the form check is skipped, so a value read after an earlier
        // error adds no further one.
        if (reader.ok() && !IsAdUnitIdForm(*field)) {
            reader.Fail(entry, "is not an ad unit id");
        }
    }
    // Settings filled in before a failure are dropped here, so callers never receive a partly
    // valid set.
    if (!reader.ok()) {
        return engine::Error{reader.error()};
    }
    return settings;
}

}  // namespace mightmaze
