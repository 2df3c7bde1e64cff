#include "core/SettingData.h"

#include "core/JsonWriter.h"

namespace mightmaze {

void AppendJson(std::string& out, const SettingData& data) {
    JsonWriter json(out);
    json.BeginObject();
    json.Key("soundOn");
    json.Bool(data.soundOn);
    json.Key("musicOn");
    json.Bool(data.musicOn);
    json.Key("hapticOn");
    json.Bool(data.hapticOn);
    json.EndObject();
}

std::string ToJsonText(const SettingData& data) {
    std::string text;
    AppendJson(text, data);
    return text;
}

nlohmann::json ToJson(const SettingData& data) {
    return nlohmann::json::parse(ToJsonText(data));
}

Recovered<SettingData> ReadSettingData(const nlohmann::json& record) {
    RecordReader reader("setting_data", record);
    reader.RejectUnknownFields({"soundOn", "musicOn", "hapticOn"});
    SettingData data;
    reader.Bool("soundOn", data.soundOn);
    reader.Bool("musicOn", data.musicOn);
    reader.Bool("hapticOn", data.hapticOn);
    return {data, reader.Lossy()};
}

}  // namespace mightmaze
