/*
 * Plays levels one after another through a single autopilot and turns the outcomes into text.
 * RunBot keeps that autopilot and one book of solved routes for the whole run and calls PlayLevel
 * for each level, which goes from the menu along the route to the result popup and back to the
 * menu. The result string steers everything after it: only the exact word "won" lets the run go on
 * and counts in BotSummary, so any other wording ends the run.
 */
#include "automation/Bot.h"

#include "app/GameScene.h"
#include "automation/Autopilot.h"
#include "backend/headless/HeadlessBackend.h"
#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "engine/Engine.h"
#include "maze/Maze.h"
#include "maze/RouteSolver.h"

#include <fmt/format.h>

#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mightmaze::app {

namespace {

// "1 key", "2 keys": the summary is read by people.
std::string CountOf(long long count, std::string_view thing) {
    return fmt::format("{} {}{}", count, thing, count == 1 ? "" : "s");
}

// The proven routes by level layout: the bot plays each level of a cycle again on its next
// round, and the route of a layout never changes.
class RouteBook {
public:
    // The key holds all that tells layouts apart here: the maze template, the bonus flag, and each
    // slot's type, power and template in order. The returned reference stays valid while later
    // routes are added, because an unordered_map does not move its elements when it grows.
    const std::vector<maze::Direction>& RouteOf(const MazeData& data) {
        std::string key = fmt::format("{}|{}", data.mazeTemplate.name(), data.isBonus);
        for (const SlotData& slot : data.slots) {
            key += fmt::format("|{}:{}:{}:{}", ToString(slot.type), ToString(slot.power.type),
                               slot.power.value, slot.slotTemplate.name());
        }
        auto known = m_Routes.find(key);
        if (known == m_Routes.end()) {
            // An empty route is stored too, so a layout without a solution is searched only once.
            known = m_Routes.emplace(std::move(key), maze::FindRoute(data)).first;
        }
        return known->second;
    }

private:
    std::unordered_map<std::string, std::vector<maze::Direction>> m_Routes;
};

// One level from the menu to the menu: the battle (or play) button, the opening, the proven
// route, and the result popup's next button.
BotLevel PlayLevel(engine::Engine& engine, GameScene& scene, Autopilot& autopilot,
                   RouteBook& routes, bool endless) {
    // A copy, since playing the level changes the saved progress and the outcome must name the
    // level that was started.
    const auto saved = DataManager::PlayerData();
    BotLevel outcome;
    outcome.endless = endless;
    outcome.level = endless ? DataManager::EndlessData().level : saved.level;
    outcome.bonus = !endless && saved.isBonus;
    const int startFrame = engine.time().frameCount();
    if (!autopilot.StartLevelFromMenu(endless)) {
        outcome.result = scene.currentMaze() == nullptr ? "not loaded" : "did not start";
        return outcome;
    }
    const std::vector<maze::Direction>& route = routes.RouteOf(scene.currentMaze()->Data());
    if (route.empty()) {
        outcome.result = "cannot be won";
        return outcome;
    }
    for (maze::Direction direction : route) {
        // A walk also returns true when a result popup opens, so the popup is looked for before
        // each push; with it open, pushes left on the route are dropped.
        if (!autopilot.Result().empty() || !autopilot.Walk(StickOf(direction))) {
            break;
        }
    }
    // Returns at once if a result is showing, else gives the level's end up to kMaxFramesPerStep
    // frames to bring one.
    autopilot.StepUntil([&] { return !autopilot.Result().empty(); });
    const std::string result = autopilot.Result();
    const bool won = !result.empty() && result != "DefeatPopup";
    outcome.result = result.empty() ? "stuck" : won ? "won" : "lost";
    // Read before the result is collected, because that leads back to the menu.
    outcome.power = scene.player() != nullptr ? scene.player()->CurrentPower() : 0;
    if (won && !autopilot.CollectResultAndGoOn()) {
        // A won level whose popup cannot be left loses its "won" and so stops the run.
        outcome.result = "stuck on " + result;
    }
    const auto& after = DataManager::PlayerData();
    outcome.savedLevel = after.level;
    outcome.savedBonus = after.isBonus;
    outcome.coins = after.coin;
    outcome.keys = after.key;
    outcome.frames = engine.time().frameCount() - startFrame;
    return outcome;
}

}  // namespace

engine::Vec2 StickOf(maze::Direction direction) {
    switch (direction) {
        case maze::Direction::Up:
            return {0.0f, 1.0f};
        case maze::Direction::Down:
            return {0.0f, -1.0f};
        case maze::Direction::Left:
            return {-1.0f, 0.0f};
        case maze::Direction::Right:
            return {1.0f, 0.0f};
    }
    return {};
}

std::string BotSummary(const std::vector<BotLevel>& played, double realSeconds) {
    long long frames = 0;
    int won = 0;
    for (const BotLevel& level : played) {
        frames += level.frames;
        won += level.result == "won" ? 1 : 0;
    }
    // Coins and keys are running balances, so the last level's figures are taken, not a sum.
    const std::int64_t coins = played.empty() ? 0 : played.back().coins;
    const std::int32_t keys = played.empty() ? 0 : played.back().keys;
    const double gameSeconds = static_cast<double>(frames) * engine::HeadlessBackend::kFrameStep;
    // For example, 600 s of play in 2 s of real time gives "300x real time"; a zero time must not
    // be divided by.
    const std::string speed = realSeconds > 0.0
                                  ? fmt::format("{:.0f}x real time", gameSeconds / realSeconds)
                                  : std::string("too fast to time");
    return fmt::format("demo: {} of {} won, {}, {}, {} ({:.0f} s of play) in {:.2f} s, {}", won,
                       CountOf(static_cast<long long>(played.size()), "level"),
                       CountOf(coins, "coin"), CountOf(keys, "key"), CountOf(frames, "frame"),
                       gameSeconds, realSeconds, speed);
}

std::vector<BotLevel> RunBot(engine::Engine& engine, engine::IScriptableBackend& backend,
                             GameScene& scene, std::ostream& out, const BotOptions& options) {
    Autopilot autopilot(engine, backend, scene);
    RouteBook routes;
    std::vector<BotLevel> played;
    for (int i = 0; i < options.plays + options.endlessPlays; ++i) {
        // With 19 plays and 2 endless plays, i from 0 to 18 is normal and 19 and 20 are endless.
        const bool endless = i >= options.plays;
        BotLevel level = PlayLevel(engine, scene, autopilot, routes, endless);
        out << (endless ? "endless " : "level ") << level.level << (level.bonus ? " bonus" : "")
            << ": " << level.result << ", power " << level.power << ", coins " << level.coins
            << ", keys " << level.keys << ", frames " << level.frames << std::endl;
        // Stored before the check below, so the level that ended the run is in the summary too.
        played.push_back(level);
        if (level.result != "won") {
            break;
        }
    }
    return played;
}

}  // namespace mightmaze::app
