// The reminders' configuration asset: one entry per kind of day, each with its notification
// channel, icons and the texts one is picked from.
#pragma once

#include "engine/Resources.h"
#include "engine/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mightmaze {

// The kind of day a text is written for.
enum class NotiType : std::int32_t { NONE = 0, Monday_Thursday = 1, Friday = 2, Weekend = 3 };

std::string_view ToString(NotiType type);

// One notification text.
struct NotiContent {
    std::string Tittle;
    std::string Des;

    bool operator==(const NotiContent&) const = default;
};

struct NotificationEntry {
    std::string channelId;
    std::string channelName;
    std::string channelDescription;
    std::string smallIcon;
    std::string largeIcon;
    NotiType type = NotiType::NONE;
    std::vector<NotiContent> contents;
};

struct NotificationConfig {
    static constexpr std::string_view kAssetPath = "Notifications/NotificationConfig";

    std::vector<NotificationEntry> entries;

    // The first entry for that kind of day; null when there is none.
    const NotificationEntry* Find(NotiType type) const;

    // {"entries": [{"channelId", "channelName", "channelDescription", "smallIcon", "largeIcon",
    // "type": "Weekend", "contents": [{"Tittle", "Des"}]}]}. An entry with an unknown kind or a
    // text that is not a title and body refuses the whole asset, naming the fault; an entry
    // without texts is taken as it is (the schedule logs it when it needs one).
    static engine::Result<NotificationConfig> FromJson(const nlohmann::json& root);
    static engine::Result<NotificationConfig> Load(const engine::Resources& resources);
};

}  // namespace mightmaze
