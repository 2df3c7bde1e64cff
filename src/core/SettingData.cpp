/*
 * Converts the settings switches to JSON text and back; both text writers go through ToJson, so
 * the stored form is decided in one place.
 */
#include "core/SettingData.h"

#include "engine/save/JsonText.h"

namespace mightmaze {

void AppendJson(std::string& out, const SettingData& data) {
    out += ToJsonText(data);
}

std::string ToJsonText(const SettingData& data) {
    return engine::RecordText(ToJson(data));
}

nlohmann::json ToJson(const SettingData& data) {
    return {{"soundOn", data.soundOn}, {"musicOn", data.musicOn}, {"hapticOn", data.hapticOn}};
}

Recovered<SettingData> ReadSettingData(const nlohmann::json& record) {
    RecordReader reader("setting_data", record);
    // These names must match the keys ToJson writes, or a freshly saved record would be reported
    // as lossy.
    reader.RejectUnknownFields({"soundOn", "musicOn", "hapticOn"});
    SettingData data;
    reader.Bool("soundOn", data.soundOn);
    reader.Bool("musicOn", data.musicOn);
    reader.Bool("hapticOn", data.hapticOn);
    return {data, reader.Lossy()};
}

}  // namespace mightmaze
