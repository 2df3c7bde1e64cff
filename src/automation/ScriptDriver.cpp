/*
 * Turns lines of text into commands and plays them on the running game. Run reads a line,
 * ParseScriptLine makes a ScriptCommand of it without touching the game, and Execute carries it
 * out before the next line is read, so earlier commands have taken effect when a later line proves
 * bad. Taps, keys and wheel turns are queued on the backend first and reach the game in the frames
 * stepped right after. The stick differs: its last direction is kept in m_Stick and set again
 * before each frame that RunFrames steps. Either the script or the game can end the run by
 * quitting.
 */
#include "automation/ScriptDriver.h"

#include "ads/AdsManager.h"
#include "app/GameScene.h"
#include "app/PlatformServices.h"
#include "automation/StateReport.h"
#include "backend/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "platform/INetworkReachability.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <utility>
#include <vector>

namespace mightmaze::app {

namespace {

// The cast drops any part of a frame, so the limit is the number of whole frame steps that fit in
// kMaxScriptSeconds.
constexpr long long kMaxScriptFrames =
    static_cast<long long>(kMaxScriptSeconds / engine::HeadlessBackend::kFrameStep);

struct StickName {
    std::string_view name;
    engine::Vec2 direction;
};

// Diagonals are not scaled to length one: "upright" is (1, 1), about 1.41 long, and goes to the
// joystick as it stands. The names are also listed by hand in the stick error text of
// ParseScriptLine, so a new entry belongs in both places.
constexpr StickName kSticks[] = {
    {"up", {0.0f, 1.0f}},         {"down", {0.0f, -1.0f}},      {"left", {-1.0f, 0.0f}},
    {"right", {1.0f, 0.0f}},      {"upleft", {-1.0f, 1.0f}},    {"upright", {1.0f, 1.0f}},
    {"downleft", {-1.0f, -1.0f}}, {"downright", {1.0f, -1.0f}}, {"none", {0.0f, 0.0f}},
};

struct KeyName {
    std::string_view name;
    engine::Key key;
};

// The key error text in ParseScriptLine repeats these names by hand, so keep the two in step.
constexpr KeyName kKeys[] = {
    {"escape", engine::Key::Escape}, {"space", engine::Key::Space},
    {"enter", engine::Key::Enter},   {"backspace", engine::Key::Backspace},
    {"up", engine::Key::Up},         {"down", engine::Key::Down},
    {"left", engine::Key::Left},     {"right", engine::Key::Right},
    {"w", engine::Key::W},           {"a", engine::Key::A},
    {"s", engine::Key::S},           {"d", engine::Key::D},
};

// The layout's reference canvas, which `press` points are given on.
constexpr engine::Vec2 kReferenceCanvas{1080.0f, 1920.0f};

// The scene's canvas, the root of every view.
constexpr std::string_view kCanvasPath = "Canvas";

// Counting \r as space lets scripts with Windows line ends parse, since ReadLine cuts only at \n.
// Unlike std::isspace, the test does not depend on the locale and is well defined for negative
// char values.
constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Returns a view into the caller's text, not a copy; text of nothing but spaces gives an empty
// view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The words are views into the text given, so that text must outlive them. Empty or blank text
// gives an empty list.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    // Trimming first means the text starts with a non-space here, so each pass takes at least one
    // character and the loop must end.
    while (!(text = Trim(text)).empty()) {
        size_t end = 0;
        while (end < text.size() && !IsSpace(text[end])) {
            ++end;
        }
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return words;
}

// Puts the line number into the message itself, which is why Run prints parse errors without
// adding it.
engine::Error LineError(int lineNumber, std::string_view what) {
    return engine::Error{fmt::format("line {}: {}", lineNumber, what)};
}

// Seconds as a plain decimal number, 0 up to the longest a line may ask for.
std::optional<double> ParseSeconds(std::string_view text) {
    double seconds = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    // Requiring the number to end where the text ends refuses trailing characters: "2s" stops at
    // the s, and "1e3" stops at the e because the fixed format takes no exponent. from_chars can
    // also read "inf" and "nan", so the finite check is needed as well.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) ||
        seconds < 0.0 || seconds > kMaxScriptSeconds) {
        return std::nullopt;
    }
    return seconds;
}

// Takes whole numbers only: "1.5" stops at the dot and is refused, and a number too big for long
// long comes back as an error from from_chars. The range check comes before the narrowing to int.
std::optional<int> ParseFrameCount(std::string_view text) {
    long long frames = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
    if (error != std::errc() || end != text.data() + text.size() || frames < 0 ||
        frames > kMaxScriptFrames) {
        return std::nullopt;
    }
    return static_cast<int>(frames);
}

// A canvas coordinate: a plain decimal number from 0 to `limit`.
std::optional<float> ParseCoordinate(std::string_view text, float limit) {
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // Both ends count as on the canvas, so with a limit of 1080 the values 0 and 1080 are accepted
    // and 1080.5 is not.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0.0 || value > limit) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

// The longest scroll one line may ask for, in reference units either way: far past any list.
constexpr double kMaxScrollDistance = 100000.0;

// Signed, unlike the other number parsers, as a scroll can go either way. from_chars takes a minus
// sign but no plus, so "-300" is read and "+300" is refused.
std::optional<float> ParseDistance(std::string_view text) {
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        std::abs(value) > kMaxScrollDistance) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

// Rounds to the nearest frame instead of cutting off, so a quotient that lands just below a whole
// number through floating-point error does not lose a frame. A time of 2.4 steps gives 2 frames
// and 2.6 gives 3; less than half a step gives none.
int FramesOf(double seconds) {
    return static_cast<int>(std::llround(seconds / engine::HeadlessBackend::kFrameStep));
}

}  // namespace

// Has three outcomes: an error for a bad line, an empty optional for a line with nothing to do,
// and otherwise a filled command. Command names are matched exactly, with case.
engine::Result<std::optional<ScriptCommand>> ParseScriptLine(std::string_view line,
                                                             int lineNumber) {
    const std::string_view text = Trim(line);
    // A # starts a comment only at the front of the line; after a command it counts as an
    // argument, so "tap # now" is an error. Past this check the text is not empty, which makes
    // words.front() valid below.
    if (text.empty() || text.front() == '#') {
        return std::optional<ScriptCommand>{};
    }
    const std::vector<std::string_view> words = Words(text);
    const std::string_view name = words.front();
    const size_t arguments = words.size() - 1;
    ScriptCommand command;

    const auto noArguments =
        [&](ScriptCommandKind kind) -> engine::Result<std::optional<ScriptCommand>> {
        if (arguments != 0) {
            return LineError(lineNumber, fmt::format("\"{}\" takes no argument", name));
        }
        command.kind = kind;
        return std::optional<ScriptCommand>{command};
    };
    // Returns the error when the count is wrong and nothing when it is right, so callers leave the
    // function when the result is set.
    const auto oneArgument = [&](std::string_view form) -> std::optional<engine::Error> {
        if (arguments != 1) {
            return LineError(lineNumber, fmt::format("expected \"{}\"", form));
        }
        return std::nullopt;
    };

    if (name == "tap") {
        return noArguments(ScriptCommandKind::Tap);
    }
    if (name == "quit") {
        return noArguments(ScriptCommandKind::Quit);
    }
    if (name == "state") {
        return noArguments(ScriptCommandKind::State);
    }
    if (name == "wait" || name == "pause") {
        if (auto error = oneArgument(fmt::format("{} SECONDS", name))) {
            return *error;
        }
        const auto seconds = ParseSeconds(words[1]);
        if (!seconds) {
            return LineError(lineNumber,
                             fmt::format("\"{}\" is not a number of seconds from 0 to {}", words[1],
                                         kMaxScriptSeconds));
        }
        command.kind = name == "wait" ? ScriptCommandKind::Wait : ScriptCommandKind::Pause;
        command.seconds = *seconds;
        // A wait is turned into frames here, while a pause keeps its seconds for Execute to add to
        // the scripted clock and asks for no frames.
        command.frames = name == "wait" ? FramesOf(*seconds) : 0;
        return std::optional<ScriptCommand>{command};
    }
    if (name == "frames") {
        if (auto error = oneArgument("frames N")) {
            return *error;
        }
        const auto frames = ParseFrameCount(words[1]);
        if (!frames) {
            return LineError(lineNumber, fmt::format("\"{}\" is not a frame count from 0 to {}",
                                                     words[1], kMaxScriptFrames));
        }
        command.kind = ScriptCommandKind::Frames;
        command.frames = *frames;
        return std::optional<ScriptCommand>{command};
    }
    if (name == "stick") {
        constexpr std::string_view kForm =
            "stick up|down|left|right|upleft|upright|downleft|downright|none";
        if (auto error = oneArgument(kForm)) {
            return *error;
        }
        for (const StickName& stick : kSticks) {
            if (stick.name == words[1]) {
                command.kind = ScriptCommandKind::Stick;
                command.stick = stick.direction;
                return std::optional<ScriptCommand>{command};
            }
        }
        return LineError(lineNumber,
                         fmt::format("unknown direction \"{}\", expected \"{}\"", words[1], kForm));
    }
    if (name == "click") {
        // The path is the rest of the line: object names may hold spaces ("Main Camera").
        if (arguments == 0) {
            return LineError(lineNumber, "expected \"click PATH\"");
        }
        command.kind = ScriptCommandKind::Click;
        // Cut from the trimmed line instead of joined from the words, so spaces inside the path
        // stay exactly as written.
        command.path = std::string(Trim(text.substr(name.size())));
        return std::optional<ScriptCommand>{command};
    }
    if (name == "scroll") {
        // The path is everything between the command and the distance: names may hold spaces.
        const std::string_view rest = Trim(text.substr(name.size()));
        // The last space or tab parts the path from the distance: "scroll Canvas/My List -300"
        // gives the path "Canvas/My List" and the distance -300.
        const size_t space = rest.find_last_of(" \t");
        // Words also splits at \v and \f, which the search above does not look for, so two
        // arguments alone do not prove that a separator was found.
        if (arguments < 2 || space == std::string_view::npos) {
            return LineError(lineNumber, "expected \"scroll PATH DY\"");
        }
        const auto distance = ParseDistance(rest.substr(space + 1));
        if (!distance) {
            return LineError(lineNumber,
                             fmt::format("\"{}\" is not a distance from -{} to {}",
                                         rest.substr(space + 1), kMaxScrollDistance,
                                         kMaxScrollDistance));
        }
        command.kind = ScriptCommandKind::Scroll;
        command.path = std::string(Trim(rest.substr(0, space)));
        command.distance = *distance;
        return std::optional<ScriptCommand>{command};
    }
    if (name == "press") {
        if (arguments != 2) {
            return LineError(lineNumber, "expected \"press X Y\"");
        }
        const auto x = ParseCoordinate(words[1], kReferenceCanvas.x);
        const auto y = ParseCoordinate(words[2], kReferenceCanvas.y);
        if (!x || !y) {
            return LineError(lineNumber,
                             fmt::format("\"{} {}\" is not a point of the canvas, 0 to {} by 0 to {}",
                                         words[1], words[2], kReferenceCanvas.x,
                                         kReferenceCanvas.y));
        }
        command.kind = ScriptCommandKind::Press;
        command.point = engine::Vec2{*x, *y};
        return std::optional<ScriptCommand>{command};
    }
    if (name == "key") {
        constexpr std::string_view kForm =
            "key escape|space|enter|backspace|up|down|left|right|w|a|s|d";
        if (auto error = oneArgument(kForm)) {
            return *error;
        }
        for (const KeyName& key : kKeys) {
            if (key.name == words[1]) {
                command.kind = ScriptCommandKind::Key;
                command.key = key.key;
                return std::optional<ScriptCommand>{command};
            }
        }
        return LineError(lineNumber,
                         fmt::format("unknown key \"{}\", expected \"{}\"", words[1], kForm));
    }
    if (name == "ad") {
        constexpr std::string_view kForm = "ad close|reward|fail|fill on|fill off";
        // The only form with two arguments, so it is tested first. A bare "ad fill" falls through
        // to the error below.
        if (arguments == 2 && words[1] == "fill" && (words[2] == "on" || words[2] == "off")) {
            command.kind = ScriptCommandKind::AdFill;
            command.adFill = words[2] == "on";
            return std::optional<ScriptCommand>{command};
        }
        if (arguments != 1 || (words[1] != "close" && words[1] != "reward" && words[1] != "fail")) {
            return LineError(lineNumber, fmt::format("unknown ad action \"{}\", expected \"{}\"",
                                                     Trim(text.substr(name.size())), kForm));
        }
        // The check above has let through just three words, so whatever is neither close nor
        // reward must be fail.
        command.kind = words[1] == "close"    ? ScriptCommandKind::AdClose
                       : words[1] == "reward" ? ScriptCommandKind::AdReward
                                              : ScriptCommandKind::AdFail;
        return std::optional<ScriptCommand>{command};
    }
    if (name == "net") {
        if (auto error = oneArgument("net on|off")) {
            return *error;
        }
        if (words[1] != "on" && words[1] != "off") {
            return LineError(lineNumber, fmt::format("unknown network state \"{}\", expected "
                                                     "\"net on|off\"",
                                                     words[1]));
        }
        command.kind = ScriptCommandKind::Net;
        command.networkOn = words[1] == "on";
        return std::optional<ScriptCommand>{command};
    }
    return LineError(lineNumber, fmt::format("unknown command \"{}\"", name));
}

ScriptDriver::ScriptDriver(engine::Engine& engine, engine::IScriptableBackend& backend,
                           GameScene& scene, platform::ScriptedAnalyticsLogger* analytics,
                           std::ostream& out)
    : m_Engine(engine), m_Backend(backend), m_Scene(scene), m_Analytics(analytics), m_Out(out) {}

// Run asks this before reading each line, so lines after a quit are not read or checked, even if
// they are malformed.
bool ScriptDriver::isFinished() const {
    return m_Quit || m_Engine.isQuitRequested();
}

namespace {

// End means that nothing was left to read; a last line without a newline still comes back as Line.
enum class LineRead { Line, End, TooLong };

// The next line without its end; a line longer than kMaxScriptLineBytes is not read in full.
LineRead ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        // Kept as an int so that end of input can be told from a byte with the value 0xFF. Reading
        // the buffer directly leaves the stream's own state untouched, hence the setstate below.
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') {
            return LineRead::Line;
        }
        // Tested after the newline and before storing, so a line of exactly kMaxScriptLineBytes is
        // accepted. On TooLong the rest of the line stays in the stream; Run stops there and does
        // not try to find the next line.
        if (line.size() == kMaxScriptLineBytes) {
            return LineRead::TooLong;
        }
        line.push_back(static_cast<char>(c));
    }
}

}  // namespace

// Stops at the first line that fails and returns a code for the kind of failure, with the message
// on err. Input that runs out, or a quit, returns kScriptDone, and so does an empty script.
int ScriptDriver::Run(std::istream& in, std::ostream& err) {
    std::string line;
    int lineNumber = 0;
    while (!isFinished()) {
        const LineRead read = ReadLine(in, line);
        if (read == LineRead::End) {
            break;
        }
        // Counted before parsing, so blank lines and comments are included and the number matches
        // the script as a text editor shows it.
        ++lineNumber;
        if (read == LineRead::TooLong) {
            err << "mightmaze: script line " << lineNumber << ": longer than "
                << kMaxScriptLineBytes / 1024 << " KB" << std::endl;
            return kScriptBadLine;
        }
        auto parsed = ParseScriptLine(line, lineNumber);
        if (!parsed) {
            err << "mightmaze: script " << parsed.error() << std::endl;
            return kScriptBadLine;
        }
        if (!parsed->has_value()) {
            continue;
        }
        // Only click and scroll can report a failure from Execute, and both end the run with
        // kScriptClickFailed.
        if (auto failed = Execute(**parsed)) {
            err << "mightmaze: script line " << lineNumber << ": " << failed->message << std::endl;
            return kScriptClickFailed;
        }
    }
    return kScriptDone;
}

// Each case decides how many frames pass: a tap, press or scroll steps one, a key two, while a
// stick, ad, net or state command steps none, so its effect on the game shows only in later
// frames.
std::optional<engine::Error> ScriptDriver::Execute(const ScriptCommand& command) {
    switch (command.kind) {
        case ScriptCommandKind::Wait:
        case ScriptCommandKind::Frames:
            RunFrames(command.frames);
            break;
        case ScriptCommandKind::Tap:
            m_Backend.PushTap();
            RunFrames(1);
            break;
        case ScriptCommandKind::Stick:
            // Set on the joystick at once and remembered, since RunFrames applies it again before
            // each frame until another stick command replaces it.
            m_Stick = command.stick;
            ApplyStick();
            break;
        case ScriptCommandKind::Click:
            if (auto clicked = engine::ClickByPath(m_Engine, command.path); !clicked) {
                return engine::Error{clicked.error()};
            }
            break;
        case ScriptCommandKind::Press:
            Press(command.point);
            break;
        case ScriptCommandKind::Scroll:
            if (auto failed = Scroll(command.path, command.distance)) {
                return failed;
            }
            break;
        case ScriptCommandKind::Key:
            PressKey(command.key);
            break;
        case ScriptCommandKind::AdClose:
        case ScriptCommandKind::AdReward:
        case ScriptCommandKind::AdFail:
            // Counts the commands given, including those that find no ad to act on.
            ++m_AdCommands;
            ActOnAd(command.kind);
            break;
        case ScriptCommandKind::AdFill:
            m_Scene.services().adStandIn().SetFill(command.adFill);
            m_Scene.services().nativeAds().SetFill(command.adFill);
            break;
        case ScriptCommandKind::Net:
            m_NetworkOn = command.networkOn;
            m_Scene.services().network().SetOnline(command.networkOn);
            break;
        case ScriptCommandKind::Pause:
            // The game sees the pause, then the resume on the next frame, which runs. Neither
            // clock runs while the app is paused, as on a phone.
            m_Backend.PushAppEvent(engine::AppEvent::Pause);
            // Stepped directly, without RunFrames, so the stick is not applied in the frame that
            // sees the pause.
            m_Engine.Step();
            // The clock must move between the pause and the resume, so that the game finds the
            // time gone when it comes back. The length is not played out in frames: however long
            // the pause, it costs at most two. Without a scripted clock no time is added.
            if (platform::ScriptedWallClock* clock = m_Scene.services().scriptedClock()) {
                clock->Advance(std::chrono::duration<double>(command.seconds));
            }
            m_Backend.PushAppEvent(engine::AppEvent::Resume);
            RunFrames(1);
            break;
        case ScriptCommandKind::Quit:
            m_Quit = true;
            m_Engine.Quit();
            break;
        case ScriptCommandKind::State:
            PrintState();
            break;
    }
    return std::nullopt;
}

// Finding nothing to act on is only logged, not returned as an error, so the script goes on.
void ScriptDriver::ActOnAd(ScriptCommandKind kind) {
    platform::HouseAdMediation* ads = m_Scene.services().houseAds();
    if (ads == nullptr) {
        spdlog::warn("script: this run's ads play out at once; nothing to act on");
        return;
    }
    bool done = true;
    if (kind == ScriptCommandKind::AdClose) {
        done = ads->CloseAd();
        AdsManager* manager = m_Scene.ads();
        if (!done && manager != nullptr && manager->isFakeOnScreen()) {
            manager->CloseIntersFake_OnClick();
            done = true;
        }
    } else if (kind == ScriptCommandKind::AdReward) {
        done = ads->RewardAd();
    } else {
        // Gives no result to check, so done stays true and a fail command never leads to the
        // warning below.
        ads->FailAd();
    }
    if (!done) {
        spdlog::warn("script: no {} ad on screen",
                     kind == ScriptCommandKind::AdReward ? "rewarded" : "full-screen");
    }
}

// Stops early once a quit is requested, so fewer frames than asked may run; zero frames does
// nothing. Applying the stick inside the loop lets a joystick that appears partway through a long
// wait pick up the held direction.
void ScriptDriver::RunFrames(long long frames) {
    for (long long i = 0; i < frames && !m_Engine.isQuitRequested(); ++i) {
        ApplyStick();
        m_Engine.Step();
    }
}

void ScriptDriver::Press(engine::Vec2 canvasPoint) {
    // The scene's canvas puts the point on the screen, wherever the window is scaled.
    const engine::GameObject* root = engine::FindByPath(m_Engine, kCanvasPath);
    const engine::Canvas* canvas =
        root != nullptr ? root->GetComponent<engine::Canvas>() : nullptr;
    // Without a canvas to convert with, the point is used unchanged as a screen position.
    m_Backend.PushTap(canvas != nullptr ? canvas->CanvasToScreen(canvasPoint) : canvasPoint);
    RunFrames(1);
}

// Checks that a player could really scroll here before sending any input: the object exists, is a
// scroll view, is active, and is what the pointer would meet at its middle. If a check fails, the
// error is returned with no input pushed and no frame run.
std::optional<engine::Error> ScriptDriver::Scroll(const std::string& path, float distance) {
    engine::GameObject* object = engine::FindByPath(m_Engine, path);
    auto* view = object != nullptr ? object->GetComponent<engine::ScrollView>() : nullptr;
    if (view == nullptr) {
        return engine::Error{fmt::format("scroll {}: {}", path,
                                         object == nullptr ? "no such object"
                                                           : "the object is not a scroll view")};
    }
    if (!view->isActiveAndEnabled()) {
        return engine::Error{fmt::format("scroll {}: the scroll view is not active", path)};
    }
    // As a wheel turned with the pointer over the view's middle: whatever lies on top there
    // must be the view or inside it.
    const engine::Canvas* canvas = engine::Canvas::Of(*object);
    const engine::Vec2 centre = engine::ComputeUIFrame(*object).ToCanvas().center();
    const engine::Vec2 point = canvas != nullptr ? canvas->CanvasToScreen(centre) : centre;
    const engine::UIHit hit = engine::EventSystem::Raycast(m_Engine, point);
    bool inside = false;
    // Climbs from the object hit towards the root. A hit on a label inside a list row reaches the
    // view and passes; a hit on a popup lying over the list reaches the root without meeting it
    // and is refused.
    for (const engine::Transform* at = hit.object != nullptr ? hit.object->transform() : nullptr;
         at != nullptr && !inside; at = at->parent()) {
        inside = at == object->transform();
    }
    if (!inside) {
        return engine::Error{hit.object != nullptr
                                 ? fmt::format("scroll {}: covered by {}", path, hit.object->name())
                                 : fmt::format("scroll {}: out of the pointer's reach", path)};
    }
    // The pointer is moved before the wheel turns, so the wheel acts at the point just checked.
    m_Backend.PushPointerMove(point);
    // Turns a distance into wheel steps with the sign reversed: 300 with a wheelStep of 100
    // becomes -3. A wheelStep of zero or less sends no turn, which avoids dividing by zero, though
    // the frame still runs.
    m_Backend.PushWheel(engine::Vec2{0.0f, view->wheelStep > 0.0f ? -distance / view->wheelStep
                                                                  : 0.0f});
    RunFrames(1);
    return std::nullopt;
}

void ScriptDriver::PressKey(engine::Key key) {
    // Down in one frame and up in the next, as a quick press on a keyboard. Space is also the
    // tap at the centre of the screen, as in the window.
    m_Backend.PushKeyDown(key);
    if (key == engine::Key::Space) {
        m_Backend.PushTap();
    }
    // If the game asks to quit in this frame, the release is still queued below but no frame runs
    // for it.
    RunFrames(1);
    m_Backend.PushKeyUp(key);
    RunFrames(1);
}

// Until the first stick command m_Stick is empty and the joystick is left alone. "stick none" is
// not the same: it stores a zero direction, which goes on being set each frame.
void ScriptDriver::ApplyStick() {
    if (!m_Stick) {
        return;
    }
    // With no joystick in the scene nothing is set, but the direction is kept for when there is
    // one.
    if (engine::Joystick* joystick = m_Scene.joystick()) {
        joystick->SetDirection(*m_Stick);
    }
}

// Steps no frame, so it reports the game as the last command left it. An indent of -1 keeps the
// JSON on one line for a reader that takes it line by line, and the replace handler swaps invalid
// UTF-8 for a replacement character where the default would throw.
void ScriptDriver::PrintState() {
    const auto state = BuildStateReport(m_Engine, m_Scene, m_Backend.audio(), m_Analytics);
    // endl: another program may be waiting for this line.
    m_Out << state.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
          << std::endl;
}

}  // namespace mightmaze::app
