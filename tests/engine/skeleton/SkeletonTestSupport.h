// A small skeleton asset for the runtime tests: two bones, two parts, two skins, and animations
// whose events sit where the fights need them.
#pragma once

#include "engine/skeleton/SkeletonData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace skeltest {

// Turns a JSON literal into shared read-only skeleton data for tests. SmallAsset parses the
// literal anew on each call, and SmallData hands the result to SkeletonData::FromJson with a path
// to load it under. Two gaps are there to be relied on: the attack's events are listed out of time
// order, end_atk at 0.5 before damage at 0.3, and the green skin has nothing for the hand.
inline nlohmann::json SmallAsset() {
    return nlohmann::json::parse(R"({
      "bones": [
        {"name": "root"},
        {"name": "arm", "parent": "root", "position": [0.5, 1.0], "rotation": 0}
      ],
      "parts": [{"name": "body", "bone": "root"}, {"name": "hand", "bone": "arm"}],
      "skins": [
        {"name": "blue", "attachments": {
          "body": {"shape": "rect", "size": [1.0, 2.0], "offset": [0.0, 1.0], "color": "#0000ff"},
          "hand": {"shape": "ellipse", "size": [0.2, 0.2], "offset": [0.0, -0.5], "color": [1, 0, 0]}}},
        {"name": "green", "attachments": {
          "body": {"shape": "triangle", "size": [1.0, 2.0], "offset": [0.0, 1.0], "color": "#00ff00"}}}
      ],
      "animations": [
        {"name": "attack", "duration": 0.5,
         "events": [{"name": "end_atk", "time": 0.5}, {"name": "damage", "time": 0.3}],
         "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}]}}},
        {"name": "run", "duration": 0.5,
         "events": [{"name": "step_r1", "time": 0.125}, {"name": "step_r2", "time": 0.375}]},
        {"name": "die", "duration": 0.8, "events": [{"name": "die", "time": 0.8}]},
        {"name": "idle", "duration": 1.0,
         "bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1.0, "x": 1.0, "y": 0}]}}}
      ]
    })");
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a function returning void. A
// failed load therefore marks the test failed and still returns null to the caller.
inline std::shared_ptr<const engine::skel::SkeletonData> SmallData() {
    auto loaded = engine::skel::SkeletonData::FromJson(SmallAsset(), "Skeletons/Small");
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    return loaded.ok() ? *loaded : nullptr;
}

}  // namespace skeltest
