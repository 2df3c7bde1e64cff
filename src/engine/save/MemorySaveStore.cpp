/*
 * Keeps saved values in a sorted map, with two switches that make loads or saves fail on request.
 * SaveText checks its text and then stores through Put, which checks nothing, so Load can return
 * text that is not JSON.
 */
#include "engine/save/MemorySaveStore.h"

#include "engine/Log.h"
#include "engine/save/JsonText.h"

namespace engine {

LoadedText MemorySaveStore::Load(std::string_view key) {
    if (m_FailLoads) {
        spdlog::error("Loading \"{}\" failed: loads are switched off in this store", key);
        return {LoadedText::Status::Unreadable, {}};
    }
    auto it = m_Values.find(key);
    if (it == m_Values.end()) {
        return {};
    }
    return {LoadedText::Status::Found, it->second};
}

bool MemorySaveStore::SaveText(std::string_view key, std::string_view json) {
    // This test comes before the switch, so bad text is logged as bad text even while saves are
    // switched off.
    if (!IsJsonText(json)) {
        spdlog::error("Not saving \"{}\": the text is not JSON; the previous value is kept", key);
        return false;
    }
    if (m_FailSaves) {
        spdlog::error(
            "Saving \"{}\" failed: saves are switched off in this store; the previous "
            "value is kept",
            key);
        return false;
    }
    Put(key, json);
    ++m_SaveCount;
    return true;
}

void MemorySaveStore::Put(std::string_view key, std::string_view text) {
    m_Values.insert_or_assign(std::string(key), std::string(text));
}

}  // namespace engine
