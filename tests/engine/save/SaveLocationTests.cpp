// Where the save file goes when no flag chooses a folder.
#include "engine/save/SaveLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// One row of the table: the values for the three variables and the folder expected from them. A
// null pointer leaves a variable unset, while "" sets it to an empty text, and the table tests
// both.
struct LocationCase {
    const char* name;
    const char* saveDir;  // null: unset
    const char* dataHome;
    const char* home;
    const char* expected;
};

class SaveLocationTest : public ::testing::TestWithParam<LocationCase> {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            // The value is copied into a string because the pointer from getenv may stop being
            // valid once setenv changes that variable.
            const char* value = std::getenv(name);
            m_Saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        // m_Saved runs parallel to kNames, so index i restores the variable it was read from. The
        // environment belongs to the whole process, and without this later tests would see this
        // case's HOME.
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            Set(kNames[i], m_Saved[i] ? m_Saved[i]->c_str() : nullptr);
        }
    }
    static void Set(const char* name, const char* value) {
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }

    static constexpr const char* kNames[] = {"MIGHTMAZE_SAVE_DIR", "XDG_DATA_HOME", "HOME"};
    std::vector<std::optional<std::string>> m_Saved;
};

TEST_P(SaveLocationTest, ChoosesTheFolderByTheEnvironment) {
    const LocationCase& c = GetParam();
    Set("MIGHTMAZE_SAVE_DIR", c.saveDir);
    Set("XDG_DATA_HOME", c.dataHome);
    Set("HOME", c.home);
    EXPECT_EQ(DefaultSaveDir(), std::filesystem::path(c.expected));
    EXPECT_EQ(DefaultSavePath(), std::filesystem::path(c.expected) / "save.db");
}

// The chosen save folder is used as it stands, while "/data" gains "/mightmaze" and "/home/p"
// gains "/.local/share/mightmaze".
INSTANTIATE_TEST_SUITE_P(
    Environment, SaveLocationTest,
    ::testing::Values(
        LocationCase{"SaveDirWins", "/games/saves", "/data", "/home/p", "/games/saves"},
        LocationCase{"DataHome", nullptr, "/data", "/home/p", "/data/mightmaze"},
        LocationCase{"Home", nullptr, nullptr, "/home/p", "/home/p/.local/share/mightmaze"},
        LocationCase{"EmptyCountsAsUnset", "", "", "/home/p", "/home/p/.local/share/mightmaze"},
        LocationCase{"RelativeDataHomeIgnored", nullptr, "data", "/home/p",
                     "/home/p/.local/share/mightmaze"}),
    [](const ::testing::TestParamInfo<LocationCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
