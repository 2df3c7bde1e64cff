// Helpers for the save store tests: a scratch folder per test, whole-file reads and writes, and a
// plain SQLite connection that looks at a save file the way another program would.
#pragma once

#include "engine/save/SqliteHandle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace engine::test {

namespace fs = std::filesystem;

// A fresh folder that is removed with everything in it when the test ends.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        m_Path = fs::temp_directory_path() / ("mm-save-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(m_Path);
        fs::create_directories(m_Path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(m_Path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& Path() const { return m_Path; }
    fs::path File() const { return m_Path / "save.db"; }

private:
    fs::path m_Path;
};

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A connection of its own to the file, as another program would open it.
inline sqlite::Connection RawConnection(const fs::path& file) {
    sqlite::Opened opened = sqlite::Open(file, SQLITE_OPEN_READWRITE, 1000);
    EXPECT_TRUE(opened.db) << opened.error;
    return std::move(opened.db);
}

inline void RawExec(sqlite3* db, const std::string& sql) {
    int rc = SQLITE_OK;
    ASSERT_TRUE(sqlite::Exec(db, sql.c_str(), rc)) << sql << ": " << sqlite::Describe(db, rc);
}

// Every row of the file's records table, read by another connection.
inline std::map<std::string, std::string> RawRecords(const fs::path& file) {
    std::map<std::string, std::string> rows;
    sqlite::Connection db = RawConnection(file);
    int rc = SQLITE_OK;
    sqlite::Statement select = sqlite::Prepare(db.get(), "SELECT key, value FROM records", rc);
    EXPECT_TRUE(select) << sqlite::Describe(db.get(), rc);
    while (select && sqlite3_step(select.get()) == SQLITE_ROW) {
        rows.emplace(sqlite::ColumnText(select.get(), 0), sqlite::ColumnText(select.get(), 1));
    }
    return rows;
}

// A progress record as the game writes it: about 600 bytes.
inline std::string ProgressRecord(long long coin) {
    std::string skins;
    const char* names[] = {"skin_noob_blue",   "skin_noob_red",    "skin_viking_iron",
                           "skin_viking_gold", "skin_female_rose", "skin_female_ice",
                           "skin_boss_lava",   "skin_boss_shadow", "skin_hero_knight",
                           "skin_hero_ninja",  "skin_joker",       "skin_hero_mage"};
    const char* types[] = {"NoobElf", "NoobElf", "NoobViking", "NoobViking", "Female", "Female",
                           "Boss",    "Boss",    "Hero",       "Hero",       "Hero",   "Hero"};
    for (int i = 0; i < 12; ++i) {
        if (i > 0) {
            skins += ",";
        }
        skins += std::string("{\"skinName\":\"") + names[i] + "\",\"type\":\"" + types[i] + "\"}";
    }
    return "{\"level\":12,\"coin\":" + std::to_string(coin) +
           ",\"key\":2,\"progressUnlocking\":75,\"maxLevel\":16,\"isBonus\":false,"
           "\"isTutorial\":false,\"skins\":[" +
           skins +
           "],\"currentSkin\":{\"skinName\":\"skin_hero_knight\",\"type\":\"Hero\"},"
           "\"unlockingSkin\":{\"skinName\":\"skin_joker\",\"type\":\"Hero\"}}";
}

}  // namespace engine::test
