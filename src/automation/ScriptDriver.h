// The script driver: plays lines of input (waits, frames, taps, the stick, clicks,
// pointer presses, keys, pauses) into the running game and prints the state line on request, so that tests, tools and
// people can reproduce any flow, also interactively through standard input.
#pragma once

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Result.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class IScriptableBackend;
}  // namespace engine

namespace mightmaze {
class GameScene;
namespace platform {
class ScriptedAnalyticsLogger;
}
}  // namespace mightmaze

namespace mightmaze::app {

enum class ScriptCommandKind {
    Wait,
    Frames,
    Tap,
    Stick,
    Click,
    Press,
    Scroll,
    Key,
    AdClose,
    AdReward,
    AdFail,
    AdFill,
    Net,
    Pause,
    Quit,
    State
};

struct ScriptCommand {
    ScriptCommandKind kind = ScriptCommandKind::State;
    // Wait, Pause: seconds.
    double seconds = 0.0;
    // Frames; Wait: the frames its seconds take.
    int frames = 0;
    // Stick: each axis -1, 0 or +1.
    engine::Vec2 stick;
    // Click, Scroll: the object path.
    std::string path;
    // Scroll: reference units to move on (positive: on to what lies further, as the wheel
    // turned down; negative: back).
    float distance = 0.0f;
    // Press: the point on the reference canvas (1080 x 1920, origin at the bottom left).
    engine::Vec2 point;
    // Key: the key pressed.
    engine::Key key = engine::Key::Space;
    // Net: whether the network is up; AdFill: whether later loads fill.
    bool networkOn = false;
    bool adFill = false;

    bool operator==(const ScriptCommand&) const = default;
};

// The longest wait, pause or frame run one line may ask for: a day of play. Longer is taken as
// a mistake in the script rather than run for ever.
inline constexpr double kMaxScriptSeconds = 24.0 * 60.0 * 60.0;

// One line of a script: a command, nothing for a blank line or a `#` comment, or an error whose
// message starts with "line N: ".
engine::Result<std::optional<ScriptCommand>> ParseScriptLine(std::string_view line, int lineNumber);

// The longest script line read: a longer one is an error, not a line to wait for without end.
inline constexpr std::size_t kMaxScriptLineBytes = 64 * 1024;

// Exit status of a script run.
inline constexpr int kScriptDone = 0;
inline constexpr int kScriptBadLine = 2;
inline constexpr int kScriptClickFailed = 3;
// The save folder is held by another game: nothing was run, nothing in the folder changed.
inline constexpr int kSaveFolderHeld = 4;

class ScriptDriver {
public:
    // Everything must outlive the driver; `analytics` (may be null) fills the state's events.
    ScriptDriver(engine::Engine& engine, engine::IScriptableBackend& backend, GameScene& scene,
                 platform::ScriptedAnalyticsLogger* analytics, std::ostream& out);

    // Reads and runs lines one at a time as they arrive, until the end of `in`, `quit`, the game
    // quitting, a bad line or a failed click. Faults go to `err` with their line number.
    // Returns the exit status: kScriptDone, kScriptBadLine or kScriptClickFailed.
    int Run(std::istream& in, std::ostream& err);

    // Runs one command; an error when a click could not be done. A click runs the button's
    // handlers at once, between frames.
    std::optional<engine::Error> Execute(const ScriptCommand& command);

    // Set by `quit`, or when the game asked to quit.
    bool isFinished() const;
    // What `net on|off` set last; nothing before the first.
    std::optional<bool> networkOn() const { return m_NetworkOn; }
    // `ad close`, `ad reward` and `ad fail` lines taken so far.
    int adCommands() const { return m_AdCommands; }

private:
    void RunFrames(long long frames);
    void Press(engine::Vec2 canvasPoint);
    // The mouse wheel turned over the scroll view at `path`; an error when there is none there
    // that a pointer reaches.
    std::optional<engine::Error> Scroll(const std::string& path, float distance);
    void PressKey(engine::Key key);
    void ApplyStick();
    void PrintState();
    void ActOnAd(ScriptCommandKind kind);

    engine::Engine& m_Engine;
    engine::IScriptableBackend& m_Backend;
    GameScene& m_Scene;
    platform::ScriptedAnalyticsLogger* m_Analytics;
    std::ostream& m_Out;
    // The stick is held as the script last set it; applied before every frame, so that the
    // control releasing itself (a drag that ends) does not let go of it.
    std::optional<engine::Vec2> m_Stick;
    std::optional<bool> m_NetworkOn;
    int m_AdCommands = 0;
    bool m_Quit = false;
};

}  // namespace mightmaze::app
