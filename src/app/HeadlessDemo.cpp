/*
 * Lets the game load, opens the saved level, pushes the stick up once and prints the player's
 * power before and after the walk. Waiting goes through StepUntil, which puts a frame limit on
 * each wait. A refused level ends the run with status 1 before the controller is touched.
 */
#include "app/HeadlessDemo.h"

#include "app/GameScene.h"
#include "characters/PlayerController.h"
#include "core/DataManager.h"
#include "core/GameController.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "engine/ui/Joystick.h"
#include "maze/IRoomSlot.h"
#include "maze/Maze.h"
#include "maze/Room.h"

#include <functional>
#include <ostream>

namespace mightmaze::app {

namespace {

// Steps until `done` holds, at most `maxFrames` frames.
bool StepUntil(engine::Engine& engine, const std::function<bool()>& done, int maxFrames) {
    // The condition is tested before each frame, so nothing is stepped when it already holds; the
    // call at the end also counts a condition met by the very last frame.
    for (int i = 0; i < maxFrames && !done(); ++i) {
        engine.Step();
    }
    return done();
}

}  // namespace

int RunHeadlessDemo(engine::Engine& engine, GameScene& scene, std::ostream& out) {
    // The loading screen takes three seconds.
    StepUntil(engine, [&] { return engine.time().time() >= 3.0f; }, 600);

    const auto& saved = DataManager::PlayerData();
    auto loaded = scene.LoadLevel(saved.level, saved.isBonus);
    if (!loaded) {
        out << "demo: level " << saved.level << " cannot be played: " << loaded.error() << "\n";
        return 1;
    }
    engine.Step();
    scene.controller()->PreStartGame();
    Maze* maze = scene.currentMaze();
    PlayerController* player = scene.player();
    out << "demo: level " << saved.level << (saved.isBonus ? " (bonus)" : "") << ", "
        << maze->Rows() << " x " << maze->Cols() << " rooms, power " << player->CurrentPower()
        << "\n";

    // The room, its slot and the power are read before the walk, which can change them.
    Room* entry = maze->FirstRoom();
    IRoomSlot* slot = entry->CurrentSlot();
    const auto before = player->CurrentPower();
    scene.joystick()->SetDirection({0.0f, 1.0f});
    // This frame lets the player take up the direction while the stick is still held. Without it
    // the wait below could see a player still Idle and report an arrival at once.
    engine.Step();
    scene.joystick()->Reset();
    const bool arrived = StepUntil(
        engine, [&] { return player->CurrentState() == CharacterState::Idle; }, 600);
    out << "demo: walked up into room " << maze->IndexOf(entry) << " ("
        << (slot != nullptr ? ToString(slot->Data().type) : "empty") << ")"
        << (arrived ? "" : " but did not arrive") << ": power " << Utils::ModifyBigValue(before)
        << " -> " << Utils::ModifyBigValue(player->CurrentPower())
        << (slot != nullptr && slot->IsClaimed() ? ", taken" : "") << "\n";
    return 0;
}

}  // namespace mightmaze::app
