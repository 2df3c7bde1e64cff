/*
 * Keeps JSON texts in a map, checking a whole batch before its first write so that a refused save
 * changes nothing.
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

bool MemorySaveStore::SaveTexts(std::span<const KeyedText> values) {
    for (const KeyedText& value : values) {
        if (!IsJsonText(value.json)) {
            spdlog::error("Not saving \"{}\": the text is not JSON; the previous value is kept",
                          value.key);
            return false;
        }
    }
    if (m_FailSaves) {
        spdlog::error(
            "Saving \"{}\" failed: saves are switched off in this store; the previous "
            "value is kept",
            values.empty() ? std::string_view() : values.front().key);
        return false;
    }
    for (const KeyedText& value : values) {
        // Only a differing value that still parses moves to the previous generation: saving 1, 2,
        // 2 leaves 2 with 1 behind it, and damaged text never pushes out a good older copy.
        const auto current = m_Values.find(value.key);
        if (current != m_Values.end() && current->second != value.json &&
            IsJsonText(current->second)) {
            // Must run before the Put below overwrites the old text; adding a map entry leaves
            // `current` valid.
            Put(PreviousGenerationKey(value.key), current->second);
        }
        Put(value.key, value.json);
    }
    // An empty batch gets here too and counts as a save.
    ++m_SaveCount;
    return true;
}

void MemorySaveStore::Put(std::string_view key, std::string_view text) {
    m_Values.insert_or_assign(std::string(key), std::string(text));
}

}  // namespace engine
