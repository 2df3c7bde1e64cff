#include "automation/RandomPlayer.h"

#include "app/PlatformServices.h"
#include "automation/DriverSession.h"
#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/save/MemorySaveStore.h"
#include "maze/Maze.h"
#include "maze/RouteSolver.h"
#include "presentation/CameraController.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <random>
#include <string_view>

namespace mightmaze::app {

namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 3> kResultPopups{"VictoryPopup", "DefeatPopup",
                                                        "BonusPopup"};
// The popups whose buttons pay coins.
constexpr std::array<std::string_view, 3> kPayingPopups{"VictoryPopup", "BonusPopup",
                                                        "LuckyBoxPopup"};
constexpr std::array<std::string_view, 9> kStickWays{
    "up", "down", "left", "right", "upleft", "upright", "downleft", "downright", "none"};
// Steps in a row with nothing to press and nothing changing before the game counts as stuck.
constexpr int kStuckSteps = 200;
constexpr std::int32_t kLevelsPerStage = 5;
// Buttons that lead on towards the next level (from the menu, out of a popup), pressed on
// purpose now and then so that a run reaches the later levels.
constexpr std::array<std::string_view, 9> kWayOnButtons{
    "MenuUI/m_BattleBtn",     "MenuUI/m_PlayBtn", "/m_NextBtn", "/m_NoThanksBtn", "/m_CloseBtn",
    "BuySkinPopup/m_BackBtn", "/m_TryAgainBtn",   "/m_LoseBtn", "/m_NoBtn"};
// The HUD's buttons, pressed on purpose right as a level ends.
constexpr std::array<std::string_view, 3> kHudButtons{
    "GameplayUI/m_RetryBtn", "GameplayUI/m_BackBtn", "GameplayUI/m_X2PowerBtn"};

bool Lists(const json& list, std::string_view name) {
    return list.is_array() && std::any_of(list.begin(), list.end(), [name](const json& item) {
               return item.is_string() && item.get<std::string>() == name;
           });
}

int CountListed(const json& list, const auto& names) {
    int count = 0;
    for (std::string_view name : names) {
        count += Lists(list, name) ? 1 : 0;
    }
    return count;
}

// The game of one launch over the run's save; with house ads when the run asks for them.
std::unique_ptr<DriverSession> LaunchGame(const RandomPlayOptions& options, std::uint64_t seed) {
    std::optional<PlatformOptions> services;
    if (options.houseAds) {
        services.emplace().ads = PlatformOptions::Ads::House;
    }
    return std::make_unique<DriverSession>(options.contentDir, seed, services);
}

// Whether the saved progress may go from `from` to `to` in one step: a won normal level moves on
// by one (or to the bonus of its stage), a bonus level done or skipped moves on by one, and past
// the last level the game starts again at 1.
bool IsProgression(const json& from, const json& to) {
    const std::int32_t level = from["level"];
    const bool bonus = from["isBonus"];
    const std::int32_t next = to["level"];
    const bool nextBonus = to["isBonus"];
    const std::int32_t maxLevel = from["maxLevel"];
    if (level == next && bonus == nextBonus) {
        return true;
    }
    const bool movedOn = !nextBonus && (next == level + 1 || (level >= maxLevel && next == 1));
    if (bonus) {
        return movedOn;
    }
    return (level % kLevelsPerStage == 0) ? (next == level && nextBonus) : movedOn;
}

// A chest of the level was opened between the two reports: it pays its coins at once.
bool ChestOpened(const json& before, const json& now) {
    if (!before.is_object() || !now.is_object() || before["level"] != now["level"]) {
        return false;
    }
    const json& was = before["rooms"];
    const json& is = now["rooms"];
    for (size_t i = 0; i < is.size() && i < was.size(); ++i) {
        if (is[i]["type"] == "Chest" && is[i]["claimed"] == true && was[i]["claimed"] == false) {
            return true;
        }
    }
    return false;
}

class Player {
public:
    explicit Player(const RandomPlayOptions& options)
        : m_Options(options), m_Random(options.seed) {}

    RandomPlayResult Play() {
        DataManager::Bind(&m_Store);
        m_Launch = LaunchGame(m_Options, m_Options.seed);
        if (!m_Launch->error().empty()) {
            m_Result.failure = "the scene could not be built: " + m_Launch->error();
            return Finish();
        }
        std::string complaint;
        m_State = m_Launch->Run("", complaint);
        for (int step = 1; step <= m_Options.steps && m_Result.ok(); ++step) {
            m_Result.stepsRun = step;
            Step(step);
        }
        return Finish();
    }

private:
    RandomPlayResult Finish() {
        m_Launch.reset();
        DataManager::Bind(nullptr);
        return std::move(m_Result);
    }

    int Roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_Random); }

    std::string Click(const json& buttons) {
        return fmt::format("click {}",
                           buttons[static_cast<size_t>(Roll(static_cast<int>(buttons.size())))]
                               .get<std::string>());
    }

    // Each level is played either at random or, mostly, along its winning route with careless
    // steps in between, so that levels are also won and their ends are reached. The rooms the
    // route passes are worked out from the maze's entry and width, so that a careless push off
    // the route is noticed (and mended by a retry, as a player who went wrong would).
    void ChooseWay() {
        const Maze* maze = m_Launch->scene()->currentMaze();
        m_Route.clear();
        m_RouteRooms.clear();
        m_RouteAt = 0;
        m_LevelEnding = false;
        if (maze == nullptr || Roll(10) >= 8) {
            return;
        }
        m_Route = mightmaze::maze::FindRoute(maze->Data());
        int room = -1;
        m_RouteRooms.push_back(room);
        for (const mightmaze::maze::Direction way : m_Route) {
            room = room < 0 ? maze->IndexOf(maze->FirstRoom())
                            : room + (way == mightmaze::maze::Direction::Up     ? maze->Cols()
                                      : way == mightmaze::maze::Direction::Down ? -maze->Cols()
                                      : way == mightmaze::maze::Direction::Left ? -1
                                                                           : 1);
            m_RouteRooms.push_back(room);
        }
    }

    // Now and then a button that leads on to the next level, when one is on offer.
    std::optional<std::string> WayOnLine() {
        const json& buttons = m_State["buttons"];
        if (!buttons.is_array() || Roll(10) >= 4) {
            return std::nullopt;
        }
        std::vector<std::string> wayOn;
        for (const json& button : buttons) {
            const std::string name = button.get<std::string>();
            if (std::any_of(kWayOnButtons.begin(), kWayOnButtons.end(),
                            [&name](std::string_view end) { return name.ends_with(end); })) {
                wayOn.push_back(name);
            }
        }
        if (wayOn.empty()) {
            return std::nullopt;
        }
        return "click " + wayOn[static_cast<size_t>(Roll(static_cast<int>(wayOn.size())))];
    }

    // The line that keeps to the route, when the level is played along it; none for a careless
    // step.
    std::optional<std::string> GuidedLine() {
        if (m_Route.empty()) {
            return std::nullopt;
        }
        if (Lists(m_State["popups"], "StartTutorial") && Roll(10) < 8) {
            return std::string("tap\nframes 5");
        }

        const json& player = m_State["player"];
        const int room = player.is_object() ? player["room"].get<int>() : -1;
        if (room < 0) {
            m_RouteAt = 0;
        } else if (m_RouteAt + 1 < m_RouteRooms.size() && room == m_RouteRooms[m_RouteAt + 1]) {
            ++m_RouteAt;
        }
        if (m_State["gameState"] == "Fighting") {
            return Roll(10) < 8 ? std::optional<std::string>("tap\nframes 5") : std::nullopt;
        }
        const bool walking = m_State["gameState"] == "Playing" && m_State["popups"].empty() &&
                             player.is_object() && player["state"] == "Idle";
        // The opening camera move, a move or a kill still playing out: mostly let it end
        // rather than leave the level.
        if (!walking && m_State["gameState"] != "Fighting" && m_State["popups"].empty() &&
            Roll(10) < 8) {
            return std::string("frames 20");
        }
        if (!walking || m_RouteAt >= m_Route.size()) {
            return std::nullopt;
        }
        if (room != m_RouteRooms[m_RouteAt]) {
            // Off the route: start the level again (a bonus level has no retry: play on at
            // random).
            if (Lists(m_State["buttons"], "GameplayUI/m_RetryBtn")) {
                m_RouteAt = 0;
                return std::string("click GameplayUI/m_RetryBtn");
            }
            m_Route.clear();
            return std::nullopt;
        }
        const int roll = Roll(100);
        if (roll < 3) {
            // A careless push that may lead off the route.
            return fmt::format("stick {}\nframes 30", kStickWays[static_cast<size_t>(Roll(9))]);
        }
        if (roll < 6) {
            return std::nullopt;
        }
        if (roll < 12) {
            return fmt::format("tap\nframes {}", Roll(30));
        }
        // The last push ends the level: the next step comes at any moment of its end (the
        // last fight, the second before the result popup, its opening).
        const bool last = m_RouteAt + 1 == m_Route.size();
        m_LevelEnding = last;
        return fmt::format("stick {}\nframes 2\nstick none\nframes {}",
                           mightmaze::maze::ToString(m_Route[m_RouteAt]), last ? Roll(150) : 40);
    }

    // Right as a level ends: mostly a press of the HUD's retry, back or double power, when any
    // can be pressed, else any button on offer.
    std::optional<std::string> LevelEndLine() {
        if (!m_LevelEnding) {
            return std::nullopt;
        }
        m_LevelEnding = false;
        const json& buttons = m_State["buttons"];
        std::vector<std::string> hud;
        for (std::string_view name : kHudButtons) {
            if (Lists(buttons, name)) {
                hud.emplace_back(name);
            }
        }
        if (!hud.empty() && Roll(10) < 7) {
            return "click " + hud[static_cast<size_t>(Roll(static_cast<int>(hud.size())))];
        }
        if (buttons.is_array() && !buttons.empty() && Roll(10) < 5) {
            return Click(buttons);
        }
        return std::nullopt;
    }

    // In play mostly the stick, as a player walks the maze; elsewhere mostly the buttons.
    std::string NextLine() {
        if (auto ending = LevelEndLine()) {
            return *ending;
        }
        if (auto guided = GuidedLine()) {
            return *guided;
        }
        if (auto wayOn = WayOnLine()) {
            return *wayOn;
        }
        const json& buttons = m_State["buttons"];
        const bool canClick = buttons.is_array() && !buttons.empty();
        const bool walking = m_State["gameState"] == "Playing" && m_State["popups"].empty();
        const int roll = Roll(1000);
        if (roll < 3) {
            return "relaunch";
        }
        if (roll < 13) {
            return "pause 0.5";
        }
        const int clickShare = walking ? 30 : 600;
        if (roll < 13 + clickShare && canClick) {
            return Click(buttons);
        }
        const int pick = Roll(100);
        if (walking ? pick < 80 : pick < 20) {
            return fmt::format("stick {}\nframes {}", kStickWays[static_cast<size_t>(Roll(9))],
                               5 + Roll(40));
        }
        if (walking ? pick < 90 : pick < 60) {
            return fmt::format("tap\nframes {}", Roll(20));
        }
        return fmt::format("frames {}", 10 + Roll(80));
    }

    void Step(int step) {
        const std::string line = NextLine();
        m_Result.steps.push_back(line);
        const json before = m_State;
        std::string complaint;
        if (line == "relaunch") {
            m_Launch->Run("quit", complaint);
            m_Launch.reset();
            ++m_Result.relaunches;
            DataManager::Bind(&m_Store);
            m_Launch = LaunchGame(m_Options, m_Options.seed + static_cast<std::uint64_t>(step));
            if (!m_Launch->error().empty()) {
                Fail(step, "the scene could not be rebuilt: " + m_Launch->error());
                return;
            }
            m_LevelMoves = 0;
            m_State = m_Launch->Run("", complaint);
        } else {
            m_State = m_Launch->Run(line, complaint);
        }
        if (!complaint.empty()) {
            Fail(step, "the driver refused the step: " + complaint);
            return;
        }
        CloseFullScreenAds(step);
        Check(step, before, line);
        if (before["maze"] != m_State["maze"] &&
            before["maze"].is_null() != m_State["maze"].is_null()) {
            ChooseWay();
        }
    }

    // The one place where a full-screen ad on show is closed, as a player would, once the
    // state line's `ads` reports one on screen: not always at once (a player watches, taps
    // and pushes the stick under it first), a rewarded one mostly watched to its reward.
    void CloseFullScreenAds(int step) {
        const json& ads = m_State["ads"];
        if (!ads.is_object() || !ads.contains("onScreen") || ads["onScreen"].is_null() ||
            Roll(3) == 0) {
            return;
        }
        const std::string line =
            ads["onScreen"] == "rewarded" && Roll(4) != 0 ? "ad reward" : "ad close";
        m_Result.steps.push_back(line);
        ++m_Result.adsClosed;
        std::string complaint;
        m_State = m_Launch->Run(line, complaint);
        if (!complaint.empty()) {
            Fail(step, "the full-screen ad could not be closed: " + complaint);
        }
    }

    void Fail(int step, const std::string& what) {
        if (m_Result.ok()) {
            m_Result.failure = fmt::format("step {}: {}", step, what);
        }
    }

    void Check(int step, const json& before, const std::string& line) {
        const json& now = m_State;
        if (!now.contains("saved")) {
            Fail(step, "no state line");
            return;
        }
        const json& popups = now["popups"];
        const std::string screen =
            now["screen"].is_string() ? now["screen"].get<std::string>() : "";
        const std::string gameState = now["gameState"].get<std::string>();
        const bool inLevel = !now["maze"].is_null();

        if (CountListed(popups, kResultPopups) > 1) {
            Fail(step, "two result popups at once: " + popups.dump());
        }
        // The bonus popup's buttons move on to the next level first and close it after: it
        // may show over the level's empty place until it has closed.
        if (CountListed(popups, kResultPopups) == 0) {
            m_ResultClosing = false;
        } else if (!inLevel && !before["maze"].is_null() &&
                   std::any_of(kResultPopups.begin(), kResultPopups.end(),
                               [&line](std::string_view popup) {
                                   return line.starts_with(fmt::format("click {}/", popup));
                               })) {
            m_ResultClosing = true;
        }
        if (CountListed(popups, kResultPopups) > 0 &&
            (screen != "Gameplay" || (!inLevel && !m_ResultClosing))) {
            Fail(step, "a result popup outside its level: " + popups.dump() + " on " + screen);
        }
        if (CountListed(popups, kResultPopups) > 0 && Lists(popups, "LuckyBoxPopup")) {
            Fail(step, "the lucky box with a result popup: " + popups.dump());
        }
        if ((screen == "Gameplay") != inLevel && screen != "" && !m_ResultClosing) {
            Fail(step,
                 fmt::format("the screen {} {} a level", screen, inLevel ? "over" : "without"));
        }
        if (screen != "Gameplay" && (gameState == "Playing" || gameState == "Fighting")) {
            Fail(step, fmt::format("{} on the {} screen", gameState, screen));
        }

        // The saved progress moves on only by the rules, and once per level played.
        const json& saved = now["saved"];
        const json& was = before.contains("saved") ? before["saved"] : saved;
        if (before["maze"].is_null() && inLevel) {
            m_LevelMoves = 0;
        }
        if (saved["level"] != was["level"] || saved["isBonus"] != was["isBonus"]) {
            ++m_LevelMoves;
            if (!IsProgression(was, saved)) {
                Fail(step,
                     fmt::format("the saved level jumped from {} to {}", was.dump(), saved.dump()));
            }
            if (m_LevelMoves > 1) {
                Fail(step, "the saved level moved on twice in one level");
            }
            if (!saved["isBonus"].get<bool>() || was["isBonus"].get<bool>()) {
                ++m_Result.levelsWon;
            }
        }
        // Coins rise only through a popup that pays, and fall only for a skin bought.
        const std::int64_t coin = saved["coin"];
        const std::int64_t coinWas = was["coin"];
        if (coin > coinWas && CountListed(before["popups"], kPayingPopups) == 0 &&
            CountListed(popups, kPayingPopups) == 0 && !ChestOpened(before["maze"], now["maze"])) {
            Fail(step, fmt::format("coins rose from {} to {} with no paying popup", coinWas, coin));
        }
        // A purchase may wait for the interstitial in front of it to be closed.
        if (line.starts_with("click BuySkinPopup/m_BuyBtn") ||
            line.starts_with("click BuySkinPopup/m_UnlockPriceBtn")) {
            m_PurchaseAsked = true;
        }
        // A tap lands on whatever lies under it: in the shop, a price button.
        const bool inShop = Lists(before["popups"], "BuySkinPopup");
        if (coin < coinWas && !inShop && !m_PurchaseAsked) {
            Fail(step, fmt::format("coins fell from {} to {} without a purchase", coinWas, coin));
        }
        if (coin < coinWas) {
            m_PurchaseAsked = false;
        }

        CheckCamera(step, gameState, popups);
        CheckNotStuck(step, now);
    }

    // While the player stands in play, the camera follows it and keeps it in view.
    void CheckCamera(int step, const std::string& gameState, const json& popups) {
        if (gameState != "Playing" || !popups.empty()) {
            return;
        }
        const CameraController* director = m_Launch->scene()->camera();
        const PlayerController* player = m_Launch->scene()->player();
        // A player on its way into a boss room, or standing before the boss, sees the close-up
        // begin before the fight does.
        if (director == nullptr || player == nullptr || director->Camera() == nullptr ||
            player->CurrentState() != CharacterState::Idle || FacesBoss()) {
            return;
        }
        if (director->CurrentState() != CameraState::Follow) {
            Fail(step, fmt::format("the camera does not follow the player in play (camera {}, "
                                   "player {}, game {})",
                                   static_cast<int>(director->CurrentState()),
                                   ToString(player->CurrentState()), m_State.dump()));
            return;
        }
        const engine::Camera& camera = *director->Camera();
        const float halfHeight = camera.orthographicSize();
        const float aspect = camera.pixelHeight() > 0 ? static_cast<float>(camera.pixelWidth()) /
                                                            static_cast<float>(camera.pixelHeight())
                                                      : 1.0f;
        const engine::Vec3 at = player->transform()->position();
        const engine::Vec3 eye = director->transform()->position();
        if (std::abs(at.x - eye.x) > halfHeight * aspect || std::abs(at.y - eye.y) > halfHeight) {
            Fail(step, fmt::format("the player at ({}, {}) is out of the camera's view at ({}, {})",
                                   at.x, at.y, eye.x, eye.y));
        }
    }

    bool FacesBoss() const {
        const json& room = m_State["player"]["room"];
        const json& rooms = m_State["maze"]["rooms"];
        if (!room.is_number_integer() || room.get<int>() < 0 ||
            room.get<size_t>() >= rooms.size()) {
            return false;
        }
        const json& at = rooms[room.get<size_t>()];
        return at["type"] == "Boss" && at["claimed"] == false;
    }

    // Nothing to press and nothing changing for many steps: the game is stuck.
    void CheckNotStuck(int step, const json& now) {
        json print = {now["screen"], now["popups"], now["gameState"],
                      now["saved"],  now["player"], now["maze"]};
        if (print == m_LastPrint && now["buttons"].empty()) {
            if (++m_StillSteps >= kStuckSteps) {
                Fail(step, fmt::format("stuck for {} steps with nothing to press: {}", m_StillSteps,
                                       now.dump()));
            }
            return;
        }
        m_LastPrint = std::move(print);
        m_StillSteps = 0;
    }

    const RandomPlayOptions& m_Options;
    std::mt19937_64 m_Random;
    engine::MemorySaveStore m_Store;
    std::unique_ptr<DriverSession> m_Launch;
    json m_State;
    json m_LastPrint;
    int m_StillSteps = 0;
    int m_LevelMoves = 0;
    std::vector<mightmaze::maze::Direction> m_Route;
    // The room after each push of the route (-1 before the first).
    std::vector<int> m_RouteRooms;
    // Pushes of the route made so far.
    size_t m_RouteAt = 0;
    bool m_LevelEnding = false;
    // A result popup closing after its button has left the level.
    bool m_ResultClosing = false;
    // A skin was asked for with coins; the payment may come a few steps later.
    bool m_PurchaseAsked = false;
    RandomPlayResult m_Result;
};

}  // namespace

RandomPlayResult RandomPlay(const RandomPlayOptions& options) {
    return Player(options).Play();
}

void PrintRandomPlayFailure(std::ostream& out, const RandomPlayOptions& options,
                            const RandomPlayResult& result) {
    out << "random play, seed " << options.seed << ", failed at " << result.failure << "\n"
        << "to reproduce: the same seed and --steps " << result.stepsRun
        << "; the steps (driver lines, `relaunch` = quit and start again on the same save):\n";
    for (size_t i = 0; i < result.steps.size(); ++i) {
        std::string line = result.steps[i];
        std::replace(line.begin(), line.end(), '\n', ';');
        out << "  " << (i + 1) << ": " << line << "\n";
    }
}

}  // namespace mightmaze::app
