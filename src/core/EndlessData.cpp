/*
 * Turns the endless-play record into JSON text for saving and reads it back, under the same three
 * field names both ways.
 */
#include "core/EndlessData.h"

#include "engine/save/JsonText.h"

namespace mightmaze {

void AppendJson(std::string& out, const EndlessData& data) {
    out += engine::RecordText(ToJson(data));
}

nlohmann::json ToJson(const EndlessData& data) {
    return {{"unlocked", data.unlocked}, {"level", data.level}, {"best", data.best}};
}

Recovered<EndlessData> ReadEndlessData(const nlohmann::json& record) {
    RecordReader reader("endless_data", record);
    reader.RejectUnknownFields({"unlocked", "level", "best"});
    EndlessData data;
    reader.Bool("unlocked", data.unlocked);
    reader.Int32("level", data.level, 1);
    reader.Int32("best", data.best, 0);
    // When the read was lossy, LoadRecord keeps the stored text aside and prefers the previous
    // generation.
    return {data, reader.Lossy()};
}

}  // namespace mightmaze
