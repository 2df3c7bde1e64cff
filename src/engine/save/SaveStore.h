// The save-game store: whole records and single values under text keys, kept as JSON text.
// Implementations: SqliteSaveStore (a file in the user's data folder) and MemorySaveStore (tests).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ISaveStore {
public:
    virtual ~ISaveStore() = default;

    // The JSON text stored under key, or nullopt when nothing is stored there.
    virtual std::optional<std::string> LoadText(std::string_view key) = 0;
    // Replaces what is stored under key. Durable once it returns true; false (and logged) when the
    // write could not be made, in which case the previous value is still in place.
    virtual bool SaveText(std::string_view key, std::string_view json) = 0;

    // Single values, stored as JSON scalars under their own key. A stored value of another type
    // is logged and the default is returned.
    int GetInt(std::string_view key, int defaultValue);
    bool GetBool(std::string_view key, bool defaultValue);
    double GetDouble(std::string_view key, double defaultValue);
    std::string GetString(std::string_view key, std::string_view defaultValue);
    bool SetInt(std::string_view key, int value);
    bool SetBool(std::string_view key, bool value);
    bool SetDouble(std::string_view key, double value);
    bool SetString(std::string_view key, std::string_view value);
};

}  // namespace engine
