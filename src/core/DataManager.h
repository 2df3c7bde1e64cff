// The one store of the saved progress and settings: loads each record on first use, hands out the
// cached record, and writes the whole record to the save store after every change.
#pragma once

#include "core/EndlessData.h"
#include "core/PlayerData.h"
#include "core/SettingData.h"
#include "core/SkinData.h"
#include "engine/save/SaveStore.h"

#include <cstdint>
#include <string_view>

namespace mightmaze {

// All operations are static and run on the main thread. Expected failures ("Skin is exist!",
// "Skin not found!") are logged at error level and change nothing.
class DataManager {
public:
    static constexpr std::string_view kPlayerDataKey = "player_data";
    static constexpr std::string_view kSettingDataKey = "setting_data";
    static constexpr std::string_view kEndlessDataKey = "endless_data";

    // Chooses the save store (the app at start-up; tests for a clean start) and drops both cached
    // records, so the next read loads from `store`. The store must outlive its use here; with
    // none bound, records start new and saves are logged as failed.
    static void Bind(engine::ISaveStore* store);
    // The bound save store, for the single values kept beside the records (the ad counters, the
    // cached remote settings, the rating prompt's flag); null when none is bound.
    static engine::ISaveStore* SaveStore();

    // Fits the loaded progress record (if it is loaded) to the game controller's skin catalogue:
    // a selected skin or a skin bar's target the catalogue no longer has is repaired, with a log
    // line. A record loaded while a controller is there is fitted at once; the controller calls
    // this when it and its catalogue arrive, whichever comes last.
    static void FitLoadedRecordToCatalogue();

    // The cached records. Readers must not keep the reference across a Bind.
    static const mightmaze::PlayerData& PlayerData();
    static const mightmaze::SettingData& SettingData();
    static const mightmaze::EndlessData& EndlessData();

    static void SaveLevel(std::int32_t level);
    static void SaveBonus(bool isBonus);
    static void SaveTutorial(bool isTutorial);
    // `coin` is the new total.
    static void SaveCoin(std::int64_t coin);
    // `key` is the new total.
    static void SaveKey(std::int32_t key);

    // Owns one more skin. When it is the skin the progress bar leads to, the bar moves on to the
    // first catalogue skin not owned yet and starts again from 0.
    static void UnlockSkin(std::string_view name, SkinType type);
    // One purchase saved once, as its final state: `price` taken from the coins, the skin owned
    // as UnlockSkin owns it and, with `select`, selected. A skin owned already logs "Skin is
    // exist!" and changes nothing; returns whether the purchase was made.
    static bool SavePurchase(std::string_view name, SkinType type, std::int64_t price,
                             bool select);
    // Selects an owned skin.
    static void SavePlayerSkinSelected(std::string_view name, SkinType type);
    static bool CheckSkinUnlocked(std::string_view name, SkinType type);
    static bool CheckCurrentSkin(std::string_view name, SkinType type);
    static bool CheckUnlockingSkin(std::string_view name, SkinType type);

    // Stores the skin progress as given; at exactly 100 the bar moves on to the next catalogue
    // skin that is neither owned nor the current target, back at 0 (or stays if there is none).
    static void SaveProgressUnlocking(std::int32_t progress);

    static void SaveSettingData(bool soundOn, bool musicOn, bool hapticOn);

    // Opens endless play (the last level of the cycle has been won); saved once.
    static void UnlockEndless();
    // Endless level `level` was won: the next one is played next, and the best rises to it.
    static void SaveEndlessWon(std::int32_t level);

private:
    static mightmaze::PlayerData& MutablePlayerData();
    static mightmaze::SettingData& MutableSettingData();
    static mightmaze::EndlessData& MutableEndlessData();
    static void SaveEndless();
    static void SavePlayerData();
    static void SaveSettings();
};

}  // namespace mightmaze
