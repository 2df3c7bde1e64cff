/*
 * Tests how a pet follows and mirrors its player in a shipped level. SpawnFor claims the pet
 * through the game controller and gives it known settings, so the expected places and shares can
 * be worked out by hand.
 */
#include "CharacterScene.h"

#include "characters/PetController.h"
#include "engine/skeleton/SkeletonRenderer.h"

namespace mightmaze {
namespace {

class PetTest : public CharacterScene {
protected:
    // Configure replaces the pet's own settings after the claim. No frame is run here, so the
    // caller can still move the pet before its first step.
    PetController& SpawnFor(PlayerController& player, float speed) {
        m_Controller->ClaimPet(m_Characters.pets.at(0));
        PetController* pet = player.Pet();
        PetController::Settings settings;
        settings.offset = {-1.0f, 0.5f};
        settings.speed = speed;
        pet->Configure(settings);
        return *pet;
    }
    static float ScaleX(const PetController& pet) {
        return pet.GetComponentInChildren<engine::skel::SkeletonRenderer>(true)
            ->skeleton()
            .scaleX();
    }
};

TEST_F(PetTest, APetFacesRightMirroredOnItsFirstFrameAndTurnsWithThePlayer) {
    PlayerController& player = Play(ShippedLevel(1));
    PetController& pet = SpawnFor(player, 6.0f);
    m_Engine.Step();
    // A pet facing right has scaleX -1, the reverse of the player's skeleton.
    EXPECT_EQ(ScaleX(pet), -1.0f);

    pet.Flip(0.0f);
    EXPECT_EQ(ScaleX(pet), 1.0f);
    pet.Flip(1.0f);
    EXPECT_EQ(ScaleX(pet), -1.0f);

    player.FaceTarget(player.transform()->position() + engine::Vec3{-5.0f, 0.0f, 0.0f});
    EXPECT_EQ(player.FacingSign(), -1.0f);
    EXPECT_EQ(ScaleX(pet), 1.0f);
}

TEST_F(PetTest, APetCoversItsShareOfTheWayToItsPlaceEachFrame) {
    PlayerController& player = Play(ShippedLevel(1));
    PetController& pet = SpawnFor(player, 6.0f);
    const engine::Vec3 at = player.transform()->position();
    const engine::Vec3 goal{at.x - 1.0f, at.y + 0.5f, 0.0f};
    pet.transform()->SetPosition(at);
    m_Engine.Step();
    // The share is speed times frame time: 6 / 60 = 0.1. From the player's spot the pet moves by
    // -0.1 and 0.05.
    const engine::Vec3 expected = at + (goal - at) * 0.1f;
    EXPECT_NEAR(pet.transform()->position().x, expected.x, 1e-4f);
    EXPECT_NEAR(pet.transform()->position().y, expected.y, 1e-4f);
}

TEST_F(PetTest, AFastPetSnapsOntoItsPlaceInOneFrame) {
    PlayerController& player = Play(ShippedLevel(1));
    // 60 / 60 = 1, the whole way, so the place is compared exactly.
    PetController& pet = SpawnFor(player, 60.0f);
    m_Engine.Step();
    const engine::Vec3 at = player.transform()->position();
    EXPECT_EQ(pet.transform()->position(), (engine::Vec3{at.x - 1.0f, at.y + 0.5f, 0.0f}));
}

TEST_F(PetTest, APetGoesWithThePlayer) {
    PlayerController& player = Play(ShippedLevel(1));
    engine::Ref<engine::GameObject> pet(SpawnFor(player, 6.0f).gameObject());
    m_Controller->QuitGame();
    m_Engine.Step();
    EXPECT_FALSE(pet);
}

}  // namespace
}  // namespace mightmaze
