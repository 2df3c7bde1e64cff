#include "ads/AdsSettings.h"

#include <fmt/format.h>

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
    static const std::regex kForm("[A-Za-z0-9_-]{86}");
    return std::regex_match(key, kForm);
}

bool IsAdUnitIdForm(const std::string& unitId) {
    static const std::regex kForm("[0-9a-f]{16}");
    return std::regex_match(unitId, kForm);
}

engine::Result<AdsSettings> LoadAdsSettings(const engine::Resources& resources) {
    auto json = resources.LoadJson(kAdsSettingsAsset);
    if (!json) {
        return engine::Error{json.error()};
    }
    if (!json->is_object()) {
        return engine::Error{fmt::format("{} is not a JSON object", kAdsSettingsAsset)};
    }
    AdsSettings settings;
    try {
        const nlohmann::json& root = *json;
        settings.typeAds = root.value("typeAds", settings.typeAds);
        settings.isShowBannerOnLoad = root.value("isShowBannerOnLoad", false);
        settings.isShowMRECWhenIntersFailed = root.value("isShowMRECWhenIntersFailed", false);
        settings.timeDelayShowBtnCloseIntersFake =
            root.value("timeDelayShowBtnCloseIntersFake", 5.0f);
        for (const auto& [entry, field] :
             {std::pair{"defaultBannerPosition", &settings.defaultBannerPosition},
              std::pair{"defaultMRECPosition", &settings.defaultMRECPosition}}) {
            if (root.contains(entry)) {
                const auto position = PositionOf(root.at(entry).get<std::string>());
                if (!position) {
                    return engine::Error{
                        fmt::format("{}: \"{}\" is not a view position", kAdsSettingsAsset, entry)};
                }
                *field = *position;
            }
        }
        settings.adSdkKey = root.at("adSdkKey").get<std::string>();
        if (!IsAdSdkKeyForm(settings.adSdkKey)) {
            return engine::Error{
                fmt::format("{}: \"adSdkKey\" is not an ad SDK key", kAdsSettingsAsset)};
        }
        for (const auto& [entry, field] :
             {std::pair{"bannerAdUnitId", &settings.bannerAdUnitId},
              std::pair{"interstitialAdUnitId", &settings.interstitialAdUnitId},
              std::pair{"rewardedAdUnitId", &settings.rewardedAdUnitId},
              std::pair{"mrecAdUnitId", &settings.mrecAdUnitId},
              std::pair{"appOpenAdUnitID", &settings.appOpenAdUnitID}}) {
            *field = root.at(entry).get<std::string>();
            if (!IsAdUnitIdForm(*field)) {
                return engine::Error{
                    fmt::format("{}: \"{}\" is not an ad unit id", kAdsSettingsAsset, entry)};
            }
        }
    } catch (const nlohmann::json::exception& error) {
        return engine::Error{fmt::format("{}: {}", kAdsSettingsAsset, error.what())};
    }
    if (settings.timeDelayShowBtnCloseIntersFake < 0.0f) {
        return engine::Error{fmt::format("{}: \"timeDelayShowBtnCloseIntersFake\" is negative",
                                         kAdsSettingsAsset)};
    }
    return settings;
}

}  // namespace mightmaze
