// The game's sound recorded as a player hears it: the scene the binary builds, played by the
// script driver, with the headless backend mixing every frame as the window does. Level 1 from
// launch to its victory neither clips nor falls silent inside its music (menu, level, boss, level
// again); under a full-screen ad the game is silent and comes back as it was.
#include "SoundMeasure.h"
#include "app/GameScene.h"
#include "app/PlatformServices.h"
#include "automation/ScriptDriver.h"
#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/save/MemorySaveStore.h"
#include "presentation/sound/Tunes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mightmaze::app {
namespace {

// Each frame's end in the recording and what the game says should be heard up to it.
struct FrameSound {
    size_t recorded = 0;
    bool music = false;
    bool adOnScreen = false;
};

class SoundProbe : public engine::Component {
public:
    void Watch(const engine::HeadlessBackend* backend, PlatformServices* services) {
        m_Backend = backend;
        m_Services = services;
    }
    std::vector<FrameSound> frames;

protected:
    void LateUpdate() override {
        const engine::AudioChannel& music = engine().music();
        frames.push_back({m_Backend->recordedSound().size() / 2,
                          music.isPlaying() && !music.mute() && !music.held(),
                          m_Services->adStandIn().onScreen().has_value()});
    }

private:
    const engine::HeadlessBackend* m_Backend = nullptr;
    PlatformServices* m_Services = nullptr;
};

class SoundRecording : public ::testing::Test {
protected:
    void Build(PlatformOptions::Ads ads) {
        DataManager::Bind(&m_Store);
        m_Backend.RecordSound(sound::TuneSource());
        PlatformOptions options;
        options.ads = ads;
        m_Services = std::make_unique<PlatformServices>(options);
        m_Engine = std::make_unique<engine::Engine>(m_Backend);
        m_Engine->random().Seed(1);
        auto scene = GameScene::Build(*m_Engine, engine::Resources(MM_CONTENT_DIR), nullptr,
                                      GameScene::Options{.services = m_Services.get()});
        ASSERT_TRUE(scene.ok()) << scene.error();
        m_Scene = std::move(scene.value());
        m_Probe = m_Engine->CreateGameObject("SoundProbe")->AddComponent<SoundProbe>();
        m_Probe->Watch(&m_Backend, m_Services.get());
        m_Driver = std::make_unique<ScriptDriver>(*m_Engine, m_Backend, *m_Scene, nullptr, m_Out);
    }
    void TearDown() override {
        m_Driver.reset();
        m_Scene.reset();
        m_Engine.reset();
        m_Services.reset();
        DataManager::Bind(nullptr);
    }
    void Run(const std::string& script) {
        std::istringstream in(script);
        ASSERT_EQ(m_Driver->Run(in, m_Err), kScriptDone) << m_Err.str();
    }
    const std::vector<int16_t>& recording() const { return m_Backend.recordedSound(); }
    int rate() const { return m_Backend.mixer()->settings().sampleRate; }
    // The stretches of the recording made while `heard` held for every frame, without their
    // first `trim` frames (the frame that changed it and a fade that starts there).
    template <class Heard>
    std::vector<mmtest::Stretch> StretchesWhere(Heard heard, size_t trim) const {
        std::vector<mmtest::Stretch> stretches;
        const std::vector<FrameSound>& frames = m_Probe->frames;
        for (size_t i = 0; i < frames.size();) {
            if (!heard(frames[i])) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end + 1 < frames.size() && heard(frames[end + 1])) {
                ++end;
            }
            if (frames[i].recorded + trim < frames[end].recorded) {
                stretches.push_back({frames[i].recorded + trim, frames[end].recorded});
            }
            i = end + 1;
        }
        return stretches;
    }

    engine::MemorySaveStore m_Store;
    engine::HeadlessBackend m_Backend;
    std::unique_ptr<PlatformServices> m_Services;
    std::unique_ptr<engine::Engine> m_Engine;
    std::unique_ptr<GameScene> m_Scene;
    SoundProbe* m_Probe = nullptr;
    std::unique_ptr<ScriptDriver> m_Driver;
    std::ostringstream m_Out;
    std::ostringstream m_Err;
};

std::string ShippedScript(const char* name) {
    std::ifstream in(std::filesystem::path(MM_CONTENT_DIR) / ".." / "docs" / "scripts" / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(SoundRecording, LevelOneNeitherClipsNorFallsSilentInsideItsMusic) {
    Build(PlatformOptions::Ads::Instant);
    Run(ShippedScript("level1.txt"));
    const auto music = [](const FrameSound& frame) { return frame.music; };
    const auto stretches = StretchesWhere(music, static_cast<size_t>(rate() / 100));
    // The menu's tune, the level's, the boss's and the level's again play on without a break.
    ASSERT_FALSE(stretches.empty());
    double musicSeconds = 0.0;
    for (const mmtest::Stretch& stretch : stretches) {
        musicSeconds += static_cast<double>(stretch.to - stretch.from) / rate();
        EXPECT_LT(mmtest::LongestSilence(recording(), rate(), stretch), 0.010)
            << "silence inside the music from " << static_cast<double>(stretch.from) / rate()
            << " s";
    }
    EXPECT_GT(musicSeconds, 15.0);
    EXPECT_EQ(mmtest::ClippedSamples(recording()), 0u)
        << "peak " << mmtest::Dbfs(mmtest::PeakOf(recording())) << " dBFS";
}

TEST_F(SoundRecording, UnderARewardedAdTheGameIsSilentAndItsMusicComesBackAfter) {
    Build(PlatformOptions::Ads::House);
    Run("wait 3.5\nclick MenuUI/m_BattleBtn\nwait 3\ntap\nwait 1\n"
        "click GameplayUI/m_X2PowerBtn\nwait 2\nstate\nad reward\nwait 1\nstate\n");
    std::vector<nlohmann::json> states;
    std::istringstream lines(m_Out.str());
    for (std::string line; std::getline(lines, line);) {
        states.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["ads"]["onScreen"], "rewarded");
    EXPECT_EQ(states[0]["music"]["clip"], "bgm_ingame");
    EXPECT_TRUE(states[0]["music"]["held"]);

    // From a frame after the ad shows (its fade) to its close, nothing sounds.
    const auto covered = [](const FrameSound& frame) { return frame.adOnScreen; };
    const auto underAd = StretchesWhere(covered, static_cast<size_t>(rate() / 30));
    ASSERT_EQ(underAd.size(), 1u);
    EXPECT_GT(underAd[0].to - underAd[0].from, static_cast<size_t>(rate()));
    EXPECT_EQ(mmtest::PeakOf(recording(), underAd[0]), 0) << "the game sounds under the ad";

    // After it the level's music plays on, as the player left it.
    EXPECT_TRUE(states[1]["ads"]["onScreen"].is_null());
    EXPECT_EQ(states[1]["music"]["clip"], "bgm_ingame");
    EXPECT_TRUE(states[1]["music"]["playing"]);
    EXPECT_FALSE(states[1]["music"]["held"]);
    EXPECT_FALSE(states[1]["music"]["muted"]);
    const size_t end = recording().size() / 2;
    EXPECT_GT(mmtest::RmsOf(recording(), {end - static_cast<size_t>(rate() / 2), end}), 300.0);
}

}  // namespace
}  // namespace mightmaze::app
