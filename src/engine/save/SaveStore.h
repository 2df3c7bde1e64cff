// The save-game store: whole records and single values under text keys, kept as JSON text.
// Implementations: SqliteSaveStore (a file in the user's data folder) and MemorySaveStore (tests).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// What a load found: the stored text, nothing stored, or a store that could not be read (an I/O
// error). Callers must not overwrite a value they could not read, or the player's progress
// would be replaced by defaults.
struct LoadedText {
    enum class Status { Found, Missing, Unreadable };
    Status status = Status::Missing;
    std::string text;

    bool found() const { return status == Status::Found; }
};

// One value of a save of several: the key and its JSON text.
struct KeyedText {
    std::string_view key;
    std::string_view json;
};

// The key under which a store keeps the generation of `key` that its last save replaced (the
// last different good value), so that a reader can fall back one save when the current value is
// damaged. It sits beside the others, so a reader that does not know of it reads on unchanged.
std::string PreviousGenerationKey(std::string_view key);

class ISaveStore {
public:
    virtual ~ISaveStore() = default;

    virtual LoadedText Load(std::string_view key) = 0;
    // The JSON text stored under key, or nullopt when nothing is stored there or it cannot be
    // read (logged by the store).
    std::optional<std::string> LoadText(std::string_view key);
    // Replaces what is stored under key. Durable once it returns true; false (and logged) when the
    // write could not be made, in which case the previous value is still in place. The value it
    // replaces becomes the key's previous generation when it is JSON and differs from the new one.
    bool SaveText(std::string_view key, std::string_view json);
    // Saves every value, all in one transaction: afterwards either all of them are stored or
    // (false, logged) none, each as SaveText would.
    virtual bool SaveTexts(std::span<const KeyedText> values) = 0;
    // The generation of key's value before its last change (see PreviousGenerationKey).
    LoadedText LoadPrevious(std::string_view key) { return Load(PreviousGenerationKey(key)); }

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
