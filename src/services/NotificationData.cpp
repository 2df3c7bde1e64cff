/*
 * Turns the reminder asset's JSON into a NotificationConfig and looks entries up by kind of day.
 * Load fetches the document through the engine's resources and hands it to FromJson, which checks
 * and copies it entry by entry. The first fault ends the parse with an error, so a caller gets
 * either the complete configuration or none of it.
 */
#include "services/NotificationData.h"

#include "core/EnumNames.h"

#include <fmt/format.h>

#include <array>

namespace mightmaze {

namespace {

// Listed in the order of NotiType's values, 0 to 3. ToString and the parsing of "type" share this
// table, so a changed spelling here also changes what the asset must contain.
constexpr std::array<std::string_view, 4> kNotiTypeNames{"NONE", "Monday_Thursday", "Friday",
                                                         "Weekend"};

// A missing key gives an empty text, while a key holding anything but a text, null included, is an
// error. `index` serves only the message.
engine::Result<std::string> TextField(const nlohmann::json& object, const char* key, size_t index) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return std::string();
    }
    if (!found->is_string()) {
        return engine::Error{fmt::format("entry {}: \"{}\" must be a text", index, key)};
    }
    return found->get<std::string>();
}

}  // namespace

std::string_view ToString(NotiType type) {
    return EnumName(kNotiTypeNames, type);
}

// The pointer leads into `entries`, so it lasts only until that vector is changed or destroyed.
// With two entries of one kind, the later one is not reached.
const NotificationEntry* NotificationConfig::Find(NotiType type) const {
    for (const NotificationEntry& entry : entries) {
        if (entry.type == type) {
            return &entry;
        }
    }
    return nullptr;
}

engine::Result<NotificationConfig> NotificationConfig::FromJson(const nlohmann::json& root) {
    // For a root that is not an object, `list` is only an end iterator; the next test checks the
    // root first, so it is never dereferenced.
    const auto list = root.is_object() ? root.find("entries") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_array()) {
        return engine::Error{"expected an object with a list of \"entries\""};
    }
    NotificationConfig config;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& item = (*list)[i];
        if (!item.is_object()) {
            return engine::Error{fmt::format("entry {} is not an object", i)};
        }
        NotificationEntry entry;
        // Each key is paired with the address of its member in this round's `entry`, so a new text
        // field needs just one more pair.
        for (auto [key, field] :
             {std::pair{"channelId", &entry.channelId},
              std::pair{"channelName", &entry.channelName},
              std::pair{"channelDescription", &entry.channelDescription},
              std::pair{"smallIcon", &entry.smallIcon}, std::pair{"largeIcon", &entry.largeIcon}}) {
            auto text = TextField(item, key, i);
            if (!text) {
                return engine::Error{text.error()};
            }
            *field = std::move(*text);
        }
        const auto type = item.find("type");
        // A missing or non-text "type" becomes nullopt, so one check refuses it with the same
        // message as an unknown name.
        const auto kind = type != item.end() && type->is_string()
                              ? EnumFromName<NotiType>(kNotiTypeNames, type->get<std::string>())
                              : std::nullopt;
        if (!kind) {
            return engine::Error{fmt::format(
                "entry {}: \"type\" must be NONE, Monday_Thursday, Friday or Weekend", i)};
        }
        entry.type = *kind;
        if (const auto contents = item.find("contents"); contents != item.end()) {
            if (!contents->is_array()) {
                return engine::Error{fmt::format("entry {}: \"contents\" must be a list", i)};
            }
            for (const nlohmann::json& text : *contents) {
                // Same guard as for the root: end iterators stand in when the item is not an
                // object, and the order of the tests keeps them from being read.
                const auto title = text.is_object() ? text.find("Tittle") : text.end();
                const auto body = text.is_object() ? text.find("Des") : text.end();
                if (!text.is_object() || title == text.end() || !title->is_string() ||
                    body == text.end() || !body->is_string()) {
                    return engine::Error{
                        fmt::format("entry {}: every text needs a \"Tittle\" and a \"Des\"", i)};
                }
                entry.contents.push_back({title->get<std::string>(), body->get<std::string>()});
            }
        }
        config.entries.push_back(std::move(entry));
    }
    return config;
}

engine::Result<NotificationConfig> NotificationConfig::Load(const engine::Resources& resources) {
    auto asset = resources.LoadJson(kAssetPath);
    if (!asset) {
        return engine::Error{asset.error()};
    }
    auto config = FromJson(*asset);
    if (!config) {
        // Parse errors gain the asset's path here; an error from LoadJson is passed on unchanged.
        return engine::Error{fmt::format("{}: {}", kAssetPath, config.error())};
    }
    return config;
}

}  // namespace mightmaze
