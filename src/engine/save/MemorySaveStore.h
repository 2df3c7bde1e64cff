// A save store that lives in memory: what tests use in place of the file, and what the game falls
// back to (progress then lasts only for the run) when no save file can be made.
#pragma once

#include "engine/save/SaveStore.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class MemorySaveStore final : public ISaveStore {
public:
    LoadedText Load(std::string_view key) override;
    // Refuses text that is not JSON, as the file store does, and keeps previous generations as
    // it does.
    bool SaveTexts(std::span<const KeyedText> values) override;

    // While set, every save fails (logged, returns false) and leaves the stored value alone.
    void SetFailSaves(bool fail) { m_FailSaves = fail; }
    // While set, every load reports the store as unreadable, as a file with an I/O error would.
    void SetFailLoads(bool fail) { m_FailLoads = fail; }
    // Stores text as it stands, JSON or not: how a test lays out a damaged stored value.
    void Put(std::string_view key, std::string_view text);
    bool Contains(std::string_view key) const { return m_Values.find(key) != m_Values.end(); }
    // Saves that succeeded so far (a save of several values counts once).
    int SaveCount() const { return m_SaveCount; }

private:
    std::map<std::string, std::string, std::less<>> m_Values;
    bool m_FailSaves = false;
    bool m_FailLoads = false;
    int m_SaveCount = 0;
};

}  // namespace engine
