/*
 * Drives the audio controller on a headless engine and checks the result in two places: the clips
 * the backend recorded and the state of the engine's music and sound channels. The fixture binds a
 * memory store for the saved settings, then creates the controller with short lists of known clip
 * names. Tests call the controller directly and step the engine where an effect waits for a frame.
 * The record of played clips is emptied by reading it, so tests read it once to discard earlier
 * plays before the part they check.
 */
#include "backend/headless/HeadlessBackend.h"
#include "core/DataManager.h"
#include "engine/Engine.h"
#include "engine/save/MemorySaveStore.h"
#include "presentation/AudioController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mightmaze {
namespace {

using engine::AudioChannelId;

class AudioControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataManager::Bind(&m_Store);
        // Holds the component's Awake back until SetUp ends, so that Configure has supplied the
        // channels and clip lists by then.
        auto batch = m_Engine.DeferAwake();
        m_Audio = m_Engine.CreateGameObject("AudioController")->AddComponent<AudioController>();
        m_Audio->Configure(m_Engine.music(), m_Engine.sound(),
                           AudioClipLists{{{"bgm_lobby"}, {"bgm_ingame"}},
                                          {{"sfx_claim_item"}, {"sfx_collect_coin"}}});
    }
    // Runs before the fixture's members are destroyed, so DataManager is not left pointing at a
    // dead store.
    void TearDown() override { DataManager::Bind(nullptr); }

    std::vector<engine::PlayedClip> Played() { return m_Backend.audio().TakePlayed(); }

    engine::MemorySaveStore m_Store;
    // Must stay above the engine, which is constructed from it and has to be destroyed first.
    engine::HeadlessBackend m_Backend;
    engine::Engine m_Engine{m_Backend};
    AudioController* m_Audio = nullptr;
};

TEST_F(AudioControllerTest, PlayingTheCurrentMusicAgainRestartsIt) {
    m_Audio->PlayMusic("bgm_ingame", 1.0f);
    // Asking for the current clip is not skipped as a repeat: it is recorded as a second play,
    // with its own volume.
    m_Audio->PlayMusic("bgm_ingame", 0.5f);

    const auto played = Played();
    ASSERT_EQ(played.size(), 2u);
    for (const auto& clip : played) {
        EXPECT_EQ(clip.channel, AudioChannelId::Music);
        EXPECT_EQ(clip.clip, "bgm_ingame");
        EXPECT_FALSE(clip.oneShot);
    }
    EXPECT_FLOAT_EQ(played[1].volume, 0.5f);
    EXPECT_TRUE(m_Engine.music().isPlaying());
}

TEST_F(AudioControllerTest, UnknownNamesChangeNothing) {
    m_Audio->PlayMusic("bgm_lobby", 1.0f);
    Played();

    // Differs from the known name only in the case of one letter, so the lookup is case-sensitive.
    m_Audio->PlayMusic("bgm_Lobby", 1.0f);
    m_Audio->PlayMusic("bgm_missing", 1.0f);
    m_Audio->PlaySound("sfx_missing");
    // This name is known, but as music; PlaySound looks only among the sounds.
    m_Audio->PlaySound("bgm_ingame");

    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(m_Engine.music().clip().name, "bgm_lobby");
    EXPECT_TRUE(m_Engine.music().isPlaying());
}

TEST_F(AudioControllerTest, TwoSoundsInOneFrameBothPlay) {
    m_Audio->PlaySound("sfx_claim_item");
    m_Audio->PlaySound("sfx_collect_coin");
    m_Engine.Step();

    const auto played = Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "sfx_claim_item");
    EXPECT_EQ(played[1].clip, "sfx_collect_coin");
    EXPECT_TRUE(played[0].oneShot && played[1].oneShot);
    EXPECT_EQ(played[1].channel, AudioChannelId::Sound);
}

TEST_F(AudioControllerTest, ADelayedSoundPlaysOnALaterUpdateEvenWithoutDelay) {
    m_Engine.Step();
    Played();
    // Passing a clip in place of a name skips the lookup: "sfx_step_1" is in neither configured
    // list and still plays.
    m_Audio->PlaySound(engine::AudioClip{"sfx_step_1"}, 0.0f);
    EXPECT_TRUE(Played().empty());

    m_Engine.Step();
    const auto played = Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "sfx_step_1");
    EXPECT_TRUE(played[0].oneShot);
}

// Silence holds both channels, apart from the player's switches and the game's pause of the
// music: a sound asked for meanwhile is not heard, and letting go leaves each as it was.
TEST_F(AudioControllerTest, SilenceHoldsBothChannelsAndKeepsTheSwitchesAndThePause) {
    m_Audio->PlayMusic("bgm_ingame", 1.0f);
    m_Audio->PauseMusic();
    // The argument means "on", so false switches the music off and true keeps the sound on.
    m_Audio->MuteMusic(false);
    m_Audio->MuteSound(true);
    Played();

    m_Audio->SilenceAll(true);
    EXPECT_TRUE(m_Engine.music().held());
    EXPECT_TRUE(m_Engine.sound().held());
    m_Audio->PlaySound("sfx_claim_item");
    const auto played = Played();
    ASSERT_EQ(played.size(), 1u);
    // The sound still reaches the backend, but marked as muted, so the count of plays alone would
    // not show the silence.
    EXPECT_TRUE(played[0].muted) << "a sound under the silence would be heard";

    m_Audio->SilenceAll(false);
    EXPECT_FALSE(m_Engine.music().held());
    EXPECT_FALSE(m_Engine.sound().held());
    EXPECT_FALSE(m_Backend.audio().state(AudioChannelId::Sound).held);
    EXPECT_TRUE(m_Engine.music().mute()) << "the silence undid the player's music switch";
    EXPECT_FALSE(m_Engine.sound().mute());
    EXPECT_TRUE(m_Engine.music().isPaused()) << "the silence undid the game's pause";
}

struct MuteCase {
    const char* name;
    bool music;
    bool turnOn;
};

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class MuteTest : public AudioControllerTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(MuteTest, TheArgumentSaysWhetherTheChannelIsOn) {
    const MuteCase& c = GetParam();
    engine::AudioChannel& channel = c.music ? m_Engine.music() : m_Engine.sound();
    engine::AudioChannel& other = c.music ? m_Engine.sound() : m_Engine.music();
    // Starts the channel in the opposite state, so the call has to change something. With turnOn
    // true it begins muted and must end unmuted.
    channel.SetMute(c.turnOn);

    if (c.music) {
        m_Audio->MuteMusic(c.turnOn);
    } else {
        m_Audio->MuteSound(c.turnOn);
    }

    EXPECT_EQ(channel.mute(), !c.turnOn);
    EXPECT_FALSE(other.mute());
}

INSTANTIATE_TEST_SUITE_P(Switches, MuteTest,
                         ::testing::Values(MuteCase{"MusicOff", true, false},
                                           MuteCase{"MusicOn", true, true},
                                           MuteCase{"SoundOff", false, false},
                                           MuteCase{"SoundOn", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioControllerTest, TheFirstFrameAppliesTheSavedSwitches) {
    // Saved before the first Step, when the controller reads the settings. The first value is the
    // sound switch and the second the music switch, as the checks below show.
    DataManager::SaveSettingData(false, true, true);
    m_Engine.Step();
    EXPECT_TRUE(m_Engine.sound().mute());
    EXPECT_FALSE(m_Engine.music().mute());
}

TEST_F(AudioControllerTest, PauseResumeAndStopReachTheMusicChannel) {
    m_Audio->PlayMusic("bgm_ingame", 1.0f);
    m_Audio->PauseMusic();
    EXPECT_TRUE(m_Engine.music().isPaused());
    m_Audio->ResumeMusic();
    EXPECT_TRUE(m_Engine.music().isPlaying());
    m_Audio->StopMusic();
    EXPECT_FALSE(m_Engine.music().isPlaying());
}

}  // namespace
}  // namespace mightmaze
