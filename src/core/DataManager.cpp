#include "core/DataManager.h"

#include "core/GameController.h"
#include "core/Saturating.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/save/JsonText.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

namespace mightmaze {

namespace {

// The static store: the bound save store and the two cached records, for the life of the
// process (or until the next Bind).
struct Store {
    engine::ISaveStore* saveStore = nullptr;
    std::optional<mightmaze::PlayerData> player;
    std::optional<mightmaze::SettingData> settings;
    std::optional<mightmaze::EndlessData> endless;
    // The store could not be read when the record was loaded: the run goes on from a new record,
    // but that record is never saved over what the store still holds.
    bool playerUnreadable = false;
    bool settingsUnreadable = false;
    bool endlessUnreadable = false;
    // Reused by every save, so that writing a record allocates nothing once it has grown.
    std::string text;
};

Store& TheStore() {
    // Constructed on the first call, so it is ready even if another static initialiser asks for
    // it.
    static Store store;
    return store;
}

// More keys than any player will ever need; it only bounds the search for a free one.
constexpr int kMaxBackups = 100;

// Keeps a stored text that could not be read in full under "<key>.damaged" (or ".damaged.2", ...
// when an earlier, different one is there), so that what the player had can still be recovered
// after the record is overwritten. Text that is not JSON is kept as a JSON string of itself.
void KeepAside(engine::ISaveStore& saveStore, std::string_view key, const std::string& stored,
               bool isJson) {
    std::string payload;
    if (isJson) {
        payload = stored;
    } else {
        payload = engine::RecordText(nlohmann::json(stored));
    }
    // For "player_data" the keys tried are "player_data.damaged", "player_data.damaged.2" and so
    // on up to "player_data.damaged.100".
    for (int n = 1; n <= kMaxBackups; ++n) {
        std::string backup = std::string(key) + ".damaged";
        if (n > 1) {
            backup += '.';
            backup += std::to_string(n);
        }
        std::optional<std::string> existing = saveStore.LoadText(backup);
        // A backup with other content is left alone and the next key is tried. One with the same
        // content counts as already kept, so loading the same damaged record at several launches
        // does not use up a key each time.
        if (existing && *existing != payload) {
            continue;
        }
        if (existing || saveStore.SaveText(backup, payload)) {
            spdlog::warn("{}: the stored record is kept as \"{}\"", key, backup);
        } else {
            spdlog::error("{}: the stored record could not be kept aside as \"{}\"", key, backup);
        }
        // Ends the search after a failed write too; later keys are not tried.
        return;
    }
    spdlog::error(
        "{}: the stored record could not be kept aside: \"{}.damaged\" to \"{}.damaged.{}\""
        " are all taken",
        key, key, key, kMaxBackups);
}

// The record's previous generation (one save older), when it reads back whole: what a damaged or
// lost record falls back to, so that the damage costs at most the last save.
template <class T>
std::optional<T> PreviousGeneration(engine::ISaveStore& saveStore, std::string_view key,
                                    Recovered<T> (*read)(const nlohmann::json&)) {
    engine::LoadedText previous = saveStore.LoadPrevious(key);
    if (!previous.found()) {
        return std::nullopt;
    }
    spdlog::warn("{}: reading its previous generation, one save older", key);
    auto parsed = engine::ParseJson(previous.text);
    if (!parsed) {
        spdlog::error("{}: its previous generation {} too", key, parsed.error());
        return std::nullopt;
    }
    Recovered<T> recovered = read(*parsed);
    if (recovered.lossy) {
        spdlog::error("{}: its previous generation is damaged too", key);
        return std::nullopt;
    }
    spdlog::warn("{}: playing on from its previous generation; the last save of it is lost", key);
    return std::move(recovered.record);
}

template <class T>
T LoadRecord(std::string_view key, Recovered<T> (*read)(const nlohmann::json&), bool& unreadable) {
    unreadable = false;
    engine::ISaveStore* saveStore = TheStore().saveStore;
    if (saveStore == nullptr) {
        spdlog::warn("{}: no save store is bound; starting from a new record", key);
        return T{};
    }
    engine::LoadedText loaded = saveStore->Load(key);
    if (loaded.status == engine::LoadedText::Status::Unreadable) {
        unreadable = true;
        spdlog::error(
            "{}: the stored record cannot be read; playing on from a new record, which will not "
            "be saved over the stored one",
            key);
        return T{};
    }
    if (!loaded.found()) {
        // A previous generation without a current one: the current was lost to damage (a
        // salvage could not read it back).
        if (auto previous = PreviousGeneration(*saveStore, key, read)) {
            spdlog::error("{}: the stored record is missing but its previous generation is not",
                          key);
            return std::move(*previous);
        }
        return T{};
    }
    const std::string* stored = &loaded.text;
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(*stored);
    } catch (const nlohmann::json::parse_error& e) {
        spdlog::error("{}: the stored record is not JSON ({})", key,
                      engine::EscapeForLog(e.what(), 200));
        KeepAside(*saveStore, key, *stored, false);
        if (auto previous = PreviousGeneration(*saveStore, key, read)) {
            return std::move(*previous);
        }
        spdlog::error("{}: starting from a new record", key);
        return T{};
    }
    Recovered<T> recovered = read(parsed);
    if (recovered.lossy) {
        KeepAside(*saveStore, key, *stored, true);
        if (auto previous = PreviousGeneration(*saveStore, key, read)) {
            return std::move(*previous);
        }
    }
    return std::move(recovered.record);
}

void Write(std::string_view key, const std::string& text, bool unreadable) {
    engine::ISaveStore* saveStore = TheStore().saveStore;
    // Failures are only logged, not returned: the setters change the cached record before calling
    // this, so the running game goes on with the new values.
    if (unreadable) {
        spdlog::error("{}: not saved, so that the stored record that could not be read is kept",
                      key);
        return;
    }
    if (saveStore == nullptr) {
        spdlog::error("{}: no save store is bound; the change is kept in memory only", key);
        return;
    }
    if (!saveStore->SaveText(key, text)) {
        spdlog::error("{}: the save failed; the change is kept and goes out with the next save",
                      key);
    }
}

std::span<const SkeletonData> Catalogue() {
    if (GameController::Instance == nullptr) {
        spdlog::warn("DataManager: there is no game controller, so the skin catalogue is empty");
        return {};
    }
    // The span views the controller's own vector without copying it, so it must not be kept after
    // the catalogue is replaced.
    return GameController::Instance->GetAllSkeletonData();
}

bool Owns(const mightmaze::PlayerData& data, std::string_view name, SkinType type) {
    return std::any_of(data.skins.begin(), data.skins.end(),
                       [&](const SkinData& s) { return s.Same(name, type); });
}

// Owns one more skin, moving the progress bar on when it led to that skin; false ("Skin is
// exist!") when it is owned already. Changes the cached record only.
bool AddSkin(mightmaze::PlayerData& data, std::string_view name, SkinType type) {
    if (Owns(data, name, type)) {
        spdlog::error("Skin is exist!");
        return false;
    }
    // Added before the search below, so that Owns already counts it and the bar cannot choose it
    // again. With a catalogue of A, B, C, A owned and the bar on B, unlocking B moves the bar to C
    // at 0. If the whole catalogue is owned, or is empty, target and progress stay as they are.
    data.skins.emplace_back(std::string(name), type);
    if (data.unlockingSkin.Same(name, type)) {
        for (const SkeletonData& entry : Catalogue()) {
            if (!Owns(data, entry.skin, entry.type)) {
                data.unlockingSkin = SkinData(entry.skin, entry.type);
                data.progressUnlocking = 0;
                break;
            }
        }
    }
    return true;
}

bool InCatalogue(std::span<const SkeletonData> catalogue, const SkinData& skin) {
    return std::any_of(catalogue.begin(), catalogue.end(), [&](const SkeletonData& e) {
        return skin.Same(e.skin, e.type);
    });
}

// Fits a loaded record to a catalogue that may have lost skins since it was saved (an update
// removed or renamed one): a selected skin the catalogue lacks gives way to the default skin (or,
// when that is not owned, the first owned skin the catalogue has), and a progress bar leading to
// one leads to the first catalogue skin not owned, its progress kept. Owned skins the catalogue
// lacks stay owned (nothing the player had is dropped; the shop shows only catalogue skins).
// Each repair is logged; the record is saved with the next change.
void FitToCatalogue(mightmaze::PlayerData& data, std::span<const SkeletonData> catalogue) {
    if (catalogue.empty()) {
        return;
    }
    if (!InCatalogue(catalogue, data.currentSkin)) {
        const SkinData gone = data.currentSkin;
        auto usable = std::find_if(data.skins.begin(), data.skins.end(),
                                   [](const SkinData& s) { return s.Same(SkinData()); });
        if (usable == data.skins.end() || !InCatalogue(catalogue, *usable)) {
            usable = std::find_if(data.skins.begin(), data.skins.end(),
                                  [&](const SkinData& s) { return InCatalogue(catalogue, s); });
        }
        if (usable == data.skins.end()) {
            data.skins.emplace_back();
            usable = data.skins.end() - 1;
        }
        data.currentSkin = *usable;
        spdlog::warn("player_data: the selected skin {} is not in the skin catalogue; {} is "
                     "selected instead, and every owned skin is kept",
                     Describe(gone), Describe(data.currentSkin));
    }
    if (!InCatalogue(catalogue, data.unlockingSkin)) {
        auto next = std::find_if(catalogue.begin(), catalogue.end(), [&](const SkeletonData& e) {
            return !Owns(data, e.skin, e.type);
        });
        if (next != catalogue.end()) {
            spdlog::warn("player_data: the skin bar leads to {}, which is not in the skin "
                         "catalogue; it leads to \"{}\" instead, at the same progress",
                         Describe(data.unlockingSkin), next->skin);
            data.unlockingSkin = SkinData(next->skin, next->type);
        }
    }
}

}  // namespace

void DataManager::FitLoadedRecordToCatalogue() {
    Store& s = TheStore();
    if (s.player && GameController::Instance != nullptr) {
        FitToCatalogue(*s.player, GameController::Instance->GetAllSkeletonData());
    }
}

engine::ISaveStore* DataManager::SaveStore() {
    return TheStore().saveStore;
}

void DataManager::Bind(engine::ISaveStore* store) {
    Store& s = TheStore();
    s.saveStore = store;
    s.player.reset();
    s.settings.reset();
    s.endless.reset();
    s.endlessUnreadable = false;
    s.playerUnreadable = false;
    s.settingsUnreadable = false;
}

const PlayerData& DataManager::PlayerData() {
    return MutablePlayerData();
}

const SettingData& DataManager::SettingData() {
    return MutableSettingData();
}

PlayerData& DataManager::MutablePlayerData() {
    Store& s = TheStore();
    if (!s.player) {
        s.player = LoadRecord(kPlayerDataKey, &ReadPlayerData, s.playerUnreadable);
        FitLoadedRecordToCatalogue();
    }
    return *s.player;
}

SettingData& DataManager::MutableSettingData() {
    Store& s = TheStore();
    if (!s.settings) {
        s.settings = LoadRecord(kSettingDataKey, &ReadSettingData, s.settingsUnreadable);
    }
    return *s.settings;
}

EndlessData& DataManager::MutableEndlessData() {
    Store& s = TheStore();
    if (!s.endless) {
        s.endless = LoadRecord(kEndlessDataKey, &ReadEndlessData, s.endlessUnreadable);
    }
    return *s.endless;
}

const EndlessData& DataManager::EndlessData() {
    return MutableEndlessData();
}

void DataManager::SaveEndless() {
    Store& s = TheStore();
    s.text.clear();
    AppendJson(s.text, MutableEndlessData());
    Write(kEndlessDataKey, s.text, s.endlessUnreadable);
}

void DataManager::UnlockEndless() {
    mightmaze::EndlessData& endless = MutableEndlessData();
    if (endless.unlocked) {
        return;
    }
    endless.unlocked = true;
    SaveEndless();
}

void DataManager::SaveEndlessWon(std::int32_t level) {
    mightmaze::EndlessData& endless = MutableEndlessData();
    endless.level = SaturatingAdd(level, std::int32_t{1});
    endless.best = std::max(endless.best, level);
    SaveEndless();
}

void DataManager::SavePlayerData() {
    Store& s = TheStore();
    s.text.clear();
    // MutablePlayerData may load the record here and set playerUnreadable, so the flag must be
    // read after this call, as the next line does. The cleared buffer keeps its capacity for the
    // next save.
    AppendJson(s.text, MutablePlayerData());
    Write(kPlayerDataKey, s.text, s.playerUnreadable);
}

void DataManager::SaveSettings() {
    Store& s = TheStore();
    s.text.clear();
    AppendJson(s.text, MutableSettingData());
    Write(kSettingDataKey, s.text, s.settingsUnreadable);
}

void DataManager::SaveLevel(std::int32_t level) {
    MutablePlayerData().level = level;
    SavePlayerData();
}

void DataManager::SaveBonus(bool isBonus) {
    MutablePlayerData().isBonus = isBonus;
    SavePlayerData();
}

void DataManager::SaveTutorial(bool isTutorial) {
    MutablePlayerData().isTutorial = isTutorial;
    SavePlayerData();
}

void DataManager::SaveCoin(std::int64_t coin) {
    MutablePlayerData().coin = coin;
    SavePlayerData();
}

void DataManager::SaveKey(std::int32_t key) {
    MutablePlayerData().key = key;
    SavePlayerData();
}

void DataManager::UnlockSkin(std::string_view name, SkinType type) {
    if (AddSkin(MutablePlayerData(), name, type)) {
        SavePlayerData();
    }
}

bool DataManager::SavePurchase(std::string_view name, SkinType type, std::int64_t price,
                               bool select) {
    // Inside the class the plain name PlayerData means the static method, so the type needs its
    // namespace.
    mightmaze::PlayerData& data = MutablePlayerData();
    if (!AddSkin(data, name, type)) {
        return false;
    }
    // Coins and price are not compared here, so a caller that charges must have checked the
    // balance. With 1000 coins and a price of 300, 700 remain; a gift passes 0.
    data.coin = SaturatingSub(data.coin, price);
    if (select) {
        // AddSkin has just appended the new skin, so the last element is the one bought.
        data.currentSkin = data.skins.back();
    }
    // Everything is changed before this single save, so the stored record does not show the skin
    // without its payment. The true returned below means that the cached record changed, even if
    // this write failed.
    SavePlayerData();
    return true;
}

void DataManager::SavePlayerSkinSelected(std::string_view name, SkinType type) {
    mightmaze::PlayerData& data = MutablePlayerData();
    auto owned = std::find_if(data.skins.begin(), data.skins.end(),
                              [&](const SkinData& s) { return s.Same(name, type); });
    if (owned == data.skins.end()) {
        spdlog::error("Skin not found!");
        return;
    }
    data.currentSkin = *owned;
    SavePlayerData();
}

bool DataManager::CheckSkinUnlocked(std::string_view name, SkinType type) {
    return Owns(PlayerData(), name, type);
}

bool DataManager::CheckCurrentSkin(std::string_view name, SkinType type) {
    return PlayerData().currentSkin.Same(name, type);
}

bool DataManager::CheckUnlockingSkin(std::string_view name, SkinType type) {
    return PlayerData().unlockingSkin.Same(name, type);
}

void DataManager::SaveProgressUnlocking(std::int32_t progress) {
    mightmaze::PlayerData& data = MutablePlayerData();
    if (progress == 100) {
        auto catalogue = Catalogue();
        auto next = std::find_if(catalogue.begin(), catalogue.end(), [&](const SkeletonData& e) {
            // The finished target may not be owned yet at this point, so testing ownership alone
            // could pick it again.
            return !Owns(data, e.skin, e.type) && !data.unlockingSkin.Same(e.skin, e.type);
        });
        if (next == catalogue.end()) {
            SavePlayerData();
            return;
        }
        data.unlockingSkin = SkinData(next->skin, next->type);
        data.progressUnlocking = 0;
    } else {
        data.progressUnlocking = progress;
    }
    SavePlayerData();
}

void DataManager::SaveSettingData(bool soundOn, bool musicOn, bool hapticOn) {
    mightmaze::SettingData& settings = MutableSettingData();
    settings.soundOn = soundOn;
    settings.musicOn = musicOn;
    settings.hapticOn = hapticOn;
    SaveSettings();
}

}  // namespace mightmaze
