/*
 * Checks the skeleton assets in the content folder against what the game asks of them, so a bad
 * asset fails here rather than in play. One test loads every JSON file in the skeleton folder; the
 * others start from the skin catalogue, the enemy list or two pet names and look up the skins,
 * animations and events needed. Load and ReadContent record a failure themselves and hand back
 * null or an empty object, so callers must check for null before using a skeleton.
 */
#include "engine/Resources.h"
#include "engine/skeleton/SkeletonData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::skel::Animation;
using engine::skel::SkeletonData;

// Built on the first call and then shared, so the returned reference stays valid for all the
// tests.
const engine::Resources& Content() {
    static const engine::Resources resources{MM_CONTENT_DIR};
    return resources;
}

// Returns null after recording the failure. The streamed message is evaluated only when the check
// fails, so error() is not read from a good result.
std::shared_ptr<const SkeletonData> Load(const std::string& path) {
    auto loaded = engine::skel::LoadSkeletonData(Content(), path);
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    return loaded.ok() ? *loaded : nullptr;
}

// Times are floats read from text, so exact equality is too strict; 0.0001 s is still far below
// one 60 fps frame of about 0.0167 s.
bool NearlyAt(float time, float at) {
    return std::fabs(time - at) < 1e-4f;
}

// Gives the first key of that name, or null. A later key with the same name goes unnoticed.
const engine::skel::EventKey* FindEvent(const Animation& animation, const std::string& name) {
    for (const auto& key : animation.events()) {
        if (key.name == name) {
            return &key;
        }
    }
    return nullptr;
}

// The fights' needs: what each state's animation must carry, by the catalogue's animation name.
void ExpectFightAnimations(const SkeletonData& data) {
    // Several tests share this helper, so the trace adds the skeleton's name to each failure
    // reported inside it.
    SCOPED_TRACE(data.name());
    for (const char* looping : {"idle", "victory"}) {
        EXPECT_NE(data.FindAnimation(looping), nullptr) << looping;
    }
    const Animation* attack = data.FindAnimation("attack");
    // A failed ASSERT leaves this helper only. The caller's loop goes on to its next skeleton, and
    // the pointers below are never used while null.
    ASSERT_NE(attack, nullptr);
    EXPECT_GE(attack->duration(), 0.4f);
    EXPECT_LE(attack->duration(), 0.7f);
    const auto* damage = FindEvent(*attack, "damage");
    const auto* endAtk = FindEvent(*attack, "end_atk");
    ASSERT_NE(damage, nullptr);
    ASSERT_NE(endAtk, nullptr);
    EXPECT_GT(damage->time, 0.1f) << "a wind-up comes before the strike";
    EXPECT_LT(damage->time, endAtk->time);
    // The end event must sit on the last moment of the animation: for a 0.5 s attack, at 0.5 s and
    // not at 0.48 s.
    EXPECT_TRUE(NearlyAt(endAtk->time, attack->duration()));

    const Animation* run = data.FindAnimation("run");
    ASSERT_NE(run, nullptr);
    EXPECT_GE(run->duration(), 0.4f);
    EXPECT_LE(run->duration(), 0.6f);
    const auto* step1 = FindEvent(*run, "step_r1");
    const auto* step2 = FindEvent(*run, "step_r2");
    ASSERT_NE(step1, nullptr);
    ASSERT_NE(step2, nullptr);
    EXPECT_LT(step1->time, step2->time);

    // Pairs are needed because the event is not always named after its animation: "hurt" ends with
    // "hurt", but "provoke" ends with "end_provoke".
    struct EndEvent {
        const char* animation;
        const char* event;
    };
    for (const EndEvent& end :
         {EndEvent{"hurt", "hurt"}, EndEvent{"die", "die"}, EndEvent{"provoke", "end_provoke"}}) {
        const Animation* animation = data.FindAnimation(end.animation);
        ASSERT_NE(animation, nullptr) << end.animation;
        EXPECT_GE(animation->duration(), 0.2f) << end.animation;
        EXPECT_LE(animation->duration(), 1.5f) << end.animation;
        const auto* key = FindEvent(*animation, end.event);
        ASSERT_NE(key, nullptr) << end.event;
        EXPECT_TRUE(NearlyAt(key->time, animation->duration())) << end.event << " ends it";
    }
}

TEST(ShippedSkeletonTest, EverySkeletonFileLoads) {
    const auto folder = std::filesystem::path(MM_CONTENT_DIR) / "Skeletons";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".json") {
            ++files;
            // Asset paths carry no extension, so Hero.json is loaded as "Skeletons/Hero". The
            // result can be dropped because Load has already recorded any failure.
            Load("Skeletons/" + entry.path().stem().string());
        }
    }
    // Without this, an empty folder would pass with nothing checked.
    EXPECT_GT(files, 0);
}

// After a failed load the empty object makes the caller's at() throw, which ends that test as
// failed instead of looping over nothing.
nlohmann::json ReadContent(const char* path) {
    auto asset = Content().LoadJson(path);
    EXPECT_TRUE(asset.ok()) << asset.error();
    return asset.ok() ? *asset : nlohmann::json::object();
}

TEST(ShippedSkeletonTest, EveryCatalogueSkinHasItsSkeletonSkinAndAnimations) {
    // Kept in a named variable because the loop below walks a reference into it; a temporary would
    // be gone before the first entry was read.
    const auto catalogue = ReadContent("Skins/SkinCatalogue");
    std::set<std::string> checked;
    for (const auto& entry : catalogue.at("skeletonDatas")) {
        const auto path = entry.at("skeletonData").get<std::string>();
        const auto skin = entry.at("skin").get<std::string>();
        SCOPED_TRACE(path + " / " + skin);
        auto data = Load(path);
        ASSERT_NE(data, nullptr);
        EXPECT_NE(data->FindSkin(skin), nullptr);
        for (const auto& animation : entry.at("animationDatas")) {
            const auto name = animation.at("animationReference").get<std::string>();
            EXPECT_NE(data->FindAnimation(name), nullptr) << name;
        }
        // insert reports true only for a path not seen before. Skins sharing a skeleton are each
        // checked above, while the fight check runs once per skeleton.
        if (checked.insert(path).second) {
            ExpectFightAnimations(*data);
        }
    }
    // An exact match, so a skeleton added to or dropped from the catalogue fails here until this
    // list is changed too.
    EXPECT_EQ(checked,
              (std::set<std::string>{"Skeletons/NoobElf", "Skeletons/NoobViking",
                                     "Skeletons/Female", "Skeletons/Boss", "Skeletons/Hero"}));
}

TEST(ShippedSkeletonTest, EveryEnemyAndBossHasAFightingSkeleton) {
    const auto characters = ReadContent("Characters/Characters");
    for (const auto& enemy : characters.at("enemies")) {
        // An enemy's name doubles as its file name, so renaming one without the other breaks the
        // load.
        auto data = Load("Skeletons/" + enemy.at("name").get<std::string>());
        ASSERT_NE(data, nullptr);
        ExpectFightAnimations(*data);
    }
}

TEST(ShippedSkeletonTest, PetsIdleAndWalk) {
    for (const char* pet : {"Skeletons/Pet_Cat", "Skeletons/Pet_Owl"}) {
        auto data = Load(pet);
        ASSERT_NE(data, nullptr);
        EXPECT_NE(data->FindAnimation("idle"), nullptr) << pet;
        EXPECT_NE(data->FindAnimation("run"), nullptr) << pet;
    }
}

}  // namespace
