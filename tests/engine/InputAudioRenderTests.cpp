/*
 * Drives the engine frame by frame through a test backend and checks input, audio, drawing, the
 * camera and particle effects. Input tests queue events on the backend and read them after a Step,
 * as nothing queued takes effect earlier. Audio calls go through the engine's channels and are
 * read back from the backend's record of played clips. Drawing tests change the scene, run one
 * Step and compare the names in the draw list that it left. Times count in frames of 1/60 s.
 */
#include "EngineTestSupport.h"
#include "engine/Camera.h"
#include "engine/ParticleRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"

#include <gmock/gmock.h>

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Press and release arrive in the same frame, so both edge flags are set while the held state is
// already false at the frame's end.
TEST_F(EngineTest, TapIsDownAndUpInItsFrameOnly) {
    m_Backend.PushTap(engine::Vec2{100.0f, 200.0f});
    m_Engine.Step();
    // The reference is kept over the next Step and shows the new state then, so it need not be
    // fetched again.
    const engine::Input& input = m_Engine.input();
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_FALSE(input.GetPointer());
    EXPECT_EQ(input.pointerPosition(), (engine::Vec2{100.0f, 200.0f}));

    // A frame without events clears both edge flags; otherwise one tap would click again in each
    // following frame.
    m_Engine.Step();
    EXPECT_FALSE(input.GetPointerDown());
    EXPECT_FALSE(input.GetPointerUp());
}

// Letters and arrow keys feed the same axes, and a raw axis jumps straight to -1, 0 or 1 with no
// ramp.
TEST_F(EngineTest, HeldKeysGiveSnappedAxesUntilReleased) {
    m_Backend.PushKeyDown(engine::Key::Up);
    m_Backend.PushKeyDown(engine::Key::A);
    m_Engine.Step();
    EXPECT_TRUE(m_Engine.input().GetKeyDown(engine::Key::Up));
    EXPECT_EQ(m_Engine.input().GetAxisRaw(engine::Axis::Vertical), 1.0f);
    EXPECT_EQ(m_Engine.input().GetAxisRaw(engine::Axis::Horizontal), -1.0f);

    // A is still held and gives -1, Right adds 1, so the horizontal axis is 0. Up has lost its
    // down flag in the second frame but still counts as held.
    m_Backend.PushKeyDown(engine::Key::Right);
    m_Engine.Step();
    EXPECT_FALSE(m_Engine.input().GetKeyDown(engine::Key::Up));
    EXPECT_TRUE(m_Engine.input().GetKey(engine::Key::Up));
    EXPECT_EQ(m_Engine.input().GetAxisRaw(engine::Axis::Horizontal), 0.0f);

    // No release is ever queued for Up. Going through pause and resume must drop the held keys, or
    // a key let go while the app was away would steer on for ever.
    m_Backend.PushAppEvent(engine::AppEvent::Pause);
    m_Engine.Step();
    m_Backend.PushAppEvent(engine::AppEvent::Resume);
    m_Engine.Step();
    EXPECT_FALSE(m_Engine.input().GetKey(engine::Key::Up));
    EXPECT_EQ(m_Engine.input().GetAxisRaw(engine::Axis::Vertical), 0.0f);
}

// A key tapped faster than a frame (a quick finger, xdotool) is pressed and released between two
// frames: it still steers for the frame it went down in, as a tap of the pointer still clicks.
TEST_F(EngineTest, KeyTappedWithinOneFrameSteersThatFrame) {
    m_Backend.PushKeyDown(engine::Key::W);
    m_Backend.PushKeyUp(engine::Key::W);
    m_Backend.PushKeyDown(engine::Key::Left);
    m_Backend.PushKeyUp(engine::Key::Left);
    m_Engine.Step();
    // Both events are handled before the state is read, so the key no longer counts as held; the
    // axis still honours that it went down in this frame, W giving 1 and Left -1. The next frame
    // has neither.
    EXPECT_FALSE(m_Engine.input().GetKey(engine::Key::W));
    EXPECT_EQ(m_Engine.input().GetAxisRaw(engine::Axis::Vertical), 1.0f);
    EXPECT_EQ(m_Engine.input().GetAxisRaw(engine::Axis::Horizontal), -1.0f);

    m_Engine.Step();
    EXPECT_EQ(m_Engine.input().GetAxisRaw(engine::Axis::Vertical), 0.0f);
    EXPECT_EQ(m_Engine.input().GetAxisRaw(engine::Axis::Horizontal), 0.0f);
}

// The backend records each request to play, in order, with the clip, the mute state and whether it
// was a one-shot.
TEST_F(EngineTest, ChannelsReportWhatTheyWereAskedToPlay) {
    engine::AudioChannel& music = m_Engine.music();
    engine::AudioChannel& sound = m_Engine.sound();
    music.SetClip({"bgm_lobby"});
    // Playing the same clip twice must leave two records: the second request is neither dropped
    // nor merged.
    music.Play();
    music.Play();
    // Mute belongs to one channel, so the music stays unmarked. A muted one-shot is still
    // recorded, marked as muted, and not left out.
    sound.SetMute(true);
    sound.PlayOneShot({"sfx_button_click"});
    sound.PlayOneShot({"sfx_get_key"}, 0.5f);

    std::vector<std::string> clips;
    for (const engine::PlayedClip& played : m_Backend.audio().TakePlayed()) {
        clips.push_back(played.clip + (played.muted ? " (muted)" : "") +
                        (played.oneShot ? " once" : ""));
    }
    EXPECT_THAT(clips, ElementsAre("bgm_lobby", "bgm_lobby", "sfx_button_click (muted) once",
                                   "sfx_get_key (muted) once"));
    // Taking the records empties them, so a second call shows what has been played since the
    // first.
    EXPECT_TRUE(m_Backend.audio().TakePlayed().empty());
    // A one-shot does not become the channel's clip, so the name stays empty here.
    EXPECT_EQ(sound.clip().name, "");

    // A paused channel does not count as playing, and UnPause brings it back without a new Play.
    music.Pause();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(m_Backend.audio().state(engine::AudioChannelId::Music).paused);
    music.UnPause();
    EXPECT_TRUE(music.isPlaying());
    music.Stop();
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(EngineTest, ClipWithoutLoopStopsAfterItsLength) {
    // The test sets the length on the backend: 0.5 s is 30 frames, so the clip still plays after
    // 29 and has stopped after one more. Looping is switched off, as a looping clip would not end.
    m_Backend.audio().SetClipLength("sfx_long", 0.5);
    engine::AudioChannel& sound = m_Engine.sound();
    sound.SetClip({"sfx_long"});
    sound.SetLoop(false);
    sound.Play();
    Frames(29);
    EXPECT_TRUE(sound.isPlaying());
    Frames(1);
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(EngineTest, DrawListIsSortedByLayerThenOrderThenSceneOrder) {
    // The position in this list decides the drawing order of the layers, first at the back. It
    // outranks the order within a layer: "hit" has order -3 in the last layer and is still drawn
    // last.
    m_Engine.sortingLayers().Set({"Background", "Character", "Vfx"});
    auto addSprite = [this](const char* name, const char* layer, int order,
                            engine::GameObject* parent = nullptr) {
        engine::GameObject* object = m_Engine.CreateGameObject(name, parent);
        auto* sprite = object->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = name;
        sprite->SetSortingLayerName(layer);
        sprite->SetSortingOrder(order);
        return object;
    };
    // Room, enemy and label share layer and order, so scene order decides: the parent first, then
    // its children as they were created. Player, with order 5, comes after all three although it
    // was created before enemy.
    engine::GameObject* room = addSprite("room", "Character", 4);
    addSprite("player", "Character", 5, room);
    addSprite("enemy", "Character", 4, room);
    addSprite("map", "Background", 100);
    // A sprite on a layer that was never set is still drawn and not lost; here it lands ahead of
    // "map", whose order is 100.
    addSprite("unknownLayer", "NoSuchLayer", 0);
    addSprite("hit", "Vfx", -3);
    addSprite("hidden", "Vfx", 0)->SetActive(false);
    addSprite("disabled", "Vfx", 0)->GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
    auto* label = m_Engine.CreateGameObject("label", room)->AddComponent<engine::TextRenderer>();
    label->SetSortingLayerName("Character");
    label->SetSortingOrder(4);

    m_Engine.Step();

    std::vector<std::string> drawn;
    // The list holds pointers to the common renderer type; the kind tells whether the cast to a
    // sprite is valid, so it is checked first.
    for (const engine::DrawItem& item : m_Engine.drawList().items) {
        drawn.push_back(item.kind == engine::RendererKind::Sprite
                            ? static_cast<const engine::SpriteRenderer*>(item.renderer)->sprite
                            : std::string("label"));
    }
    EXPECT_THAT(drawn,
                ElementsAre("unknownLayer", "map", "room", "enemy", "label", "player", "hit"));
    // Nine renderers were made; the inactive object and the disabled renderer are skipped, which
    // leaves 7 for the backend.
    EXPECT_EQ(m_Backend.lastDrawCount(), 7u);
}

// The draw list is kept between frames while nothing changes, so every kind of change must
// show in the very next frame's list.
TEST_F(EngineTest, DrawListFollowsEveryChangeOfTheSceneInTheNextFrame) {
    auto addSprite = [this](const char* name, int order, engine::GameObject* parent = nullptr) {
        engine::GameObject* object = m_Engine.CreateGameObject(name, parent);
        auto* sprite = object->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = name;
        sprite->SetSortingOrder(order);
        return object;
    };
    // Joins the name with the x position in the world, cut to a whole number, so a stale position
    // shows up as well as a stale order.
    auto drawn = [this] {
        std::vector<std::string> names;
        for (const engine::DrawItem& item : m_Engine.drawList().items) {
            names.push_back(static_cast<const engine::SpriteRenderer*>(item.renderer)->sprite +
                            "@" + std::to_string(static_cast<int>(item.position.x)));
        }
        return names;
    };
    engine::GameObject* a = addSprite("a", 1);
    engine::GameObject* b = addSprite("b", 2);
    engine::GameObject* c = addSprite("c", 3);
    m_Engine.Step();
    EXPECT_THAT(drawn(), ElementsAre("a@0", "b@0", "c@0"));

    // Changes an order and a position in the same frame: b drops to order 0 and goes first, a is
    // drawn at 5.
    b->GetComponent<engine::SpriteRenderer>()->SetSortingOrder(0);
    a->transform()->SetLocalPosition({5.0f, 0.0f, 0.0f});
    m_Engine.Step();
    EXPECT_THAT(drawn(), ElementsAre("b@0", "a@5", "c@0"));

    c->SetActive(false);
    // The child d sits at 1 under a parent at 5, so its world x is 6. It ties with a on order 1
    // and follows it as its child.
    addSprite("d", 1, a)->transform()->SetLocalPosition({1.0f, 0.0f, 0.0f});
    m_Engine.Step();
    EXPECT_THAT(drawn(), ElementsAre("b@0", "a@5", "d@6"));

    // With false the local position is kept: d stays at 1 under b, which is at 0, and so moves in
    // the world from 6 to 1. Moving c to the first sibling place lets it win the tie with b on
    // order 0.
    a->transform()->Find("d")->SetParent(b->transform(), false);
    c->SetActive(true);
    c->GetComponent<engine::SpriteRenderer>()->SetSortingOrder(0);
    c->transform()->SetSiblingIndex(0);
    m_Engine.Step();
    EXPECT_THAT(drawn(), ElementsAre("c@0", "b@0", "a@5", "d@1"));

    // d outlives a because it has been moved to b. Disabling b's renderer hides b alone; switching
    // its object off would have hidden the child too.
    m_Engine.Destroy(a);
    b->GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
    m_Engine.Step();
    EXPECT_THAT(drawn(), ElementsAre("c@0", "d@1"));

    // Destroys the renderer and not its object, which must be enough to take c out of the list.
    m_Engine.Destroy(c->GetComponent<engine::SpriteRenderer>());
    m_Engine.Step();
    EXPECT_THAT(drawn(), ElementsAre("d@1"));
}

// The sorted order is kept from frame to frame; each kind of layer change alone must redo it.
TEST_F(EngineTest, DrawListFollowsEachLayerChangeAlone) {
    m_Engine.sortingLayers().Set({"Back", "Front"});
    auto addSprite = [this](const char* name, const char* layer) {
        auto* sprite = m_Engine.CreateGameObject(name)->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = name;
        sprite->SetSortingLayerName(layer);
        return sprite;
    };
    auto drawn = [this] {
        std::vector<std::string> names;
        for (const engine::DrawItem& item : m_Engine.drawList().items) {
            names.push_back(static_cast<const engine::SpriteRenderer*>(item.renderer)->sprite);
        }
        return names;
    };
    engine::SpriteRenderer* a = addSprite("a", "Front");
    engine::SpriteRenderer* b = addSprite("b", "Back");
    addSprite("c", "Front");
    m_Engine.Step();
    EXPECT_THAT(drawn(), ElementsAre("b", "a", "c"));

    // Now a and b share a layer and an order, so a goes first as the object created earlier.
    a->SetSortingLayerName("Back");
    m_Engine.Step();
    EXPECT_THAT(drawn(), ElementsAre("a", "b", "c"));

    // Reorders the layers without touching any renderer, so a kept order that watched just the
    // renderers would go stale. Front is now behind, and c moves to the start.
    m_Engine.sortingLayers().Set({"Front", "Back"});
    m_Engine.Step();
    EXPECT_THAT(drawn(), ElementsAre("c", "a", "b"));

    // Order counts within a layer: -1 takes b past a but not past c, whose layer comes first.
    b->SetSortingOrder(-1);
    m_Engine.Step();
    EXPECT_THAT(drawn(), ElementsAre("c", "b", "a"));
}

// The size is half the height of the view, so 20 units fill 2000 pixels, 100 pixels a unit, and
// the width of 1000 pixels shows 10 units. Around the camera at (3, 4) the view runs from (-2,
// -6), which is screen (0, 0), to (8, 14). The third value is the distance from the camera: 0 -
// (-10) = 10.
TEST_F(EngineTest, CameraProjectsTheCentreOfItsViewToTheCentreOfTheScreen) {
    m_Backend.SetScreen({1000, 2000, 400.0f});
    engine::GameObject* rig = m_Engine.CreateGameObject("Camera");
    rig->transform()->SetPosition({3.0f, 4.0f, -10.0f});
    auto* camera = rig->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(10.0f);

    // Adding the component is enough to make it the main camera.
    EXPECT_EQ(m_Engine.mainCamera(), camera);
    EXPECT_EQ(camera->WorldToScreenPoint({3.0f, 4.0f, 0.0f}),
              (engine::Vec3{500.0f, 1000.0f, 10.0f}));
    EXPECT_EQ(camera->WorldToScreenPoint({-2.0f, -6.0f, 0.0f}), (engine::Vec3{0.0f, 0.0f, 10.0f}));
    EXPECT_EQ(camera->WorldToScreenPoint({8.0f, 14.0f, 0.0f}),
              (engine::Vec3{1000.0f, 2000.0f, 10.0f}));
    // The way back: x is 3 + (250 - 500) / 100 = 0.5, y is 4 + (1500 - 1000) / 100 = 9, and z is
    // -10 + 10 = 0.
    const engine::Vec3 back = camera->ScreenToWorldPoint({250.0f, 1500.0f, 10.0f});
    EXPECT_EQ(back, (engine::Vec3{0.5f, 9.0f, 0.0f}));
}

// The effect plays from the moment it is added and ends after its duration, 0.5 s or 30 frames. A
// pool relies on the restart: switching the object off and on plays it again with no further call.
TEST_F(EngineTest, PooledParticleEffectReplaysEachTimeItIsSwitchedOn) {
    engine::GameObject* effect = m_Engine.CreateGameObject("Effect");
    auto* particles = effect->AddComponent<engine::ParticleRenderer>();
    particles->emitter.duration = 0.5f;
    EXPECT_TRUE(particles->isPlaying());
    Frames(30);
    EXPECT_FALSE(particles->isPlaying());

    effect->SetActive(false);
    effect->SetActive(true);
    EXPECT_TRUE(particles->isPlaying());
    particles->Stop();
    EXPECT_FALSE(particles->isPlaying());
}

}  // namespace
}  // namespace enginetest
