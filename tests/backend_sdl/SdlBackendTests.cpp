// The window backend on a small canvas of our own: what is drawn lands where the canvas puts it,
// the game area keeps its shape with bars, mouse, touch and keys reach the engine's input in game
// pixels, focus and minimise pause the game, closing quits, text is cached, sound works without
// a device, and a scheduled screenshot is a real picture of the window.
#include "SoundMeasure.h"
#include "WindowTestSupport.h"
#include "backend/headless/RecordingAudioDevice.h"
#include "backend/sdl/SdlAudioDevice.h"
#include "backend/sdl/SdlBackend.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "presentation/sound/Tunes.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace engine::sdl {
namespace {

using testing::AtGamePoint;
using testing::Bluish;
using testing::Greenish;
using testing::ShareIn;

// A canvas made for 1080 x 1920 with a dark full-screen backdrop, a green button in the lower
// half and a label: the widgets the game's screens are made of.
struct CanvasFixture {
    explicit CanvasFixture(SdlOptions options = testing::TestOptions()) {
        if (!testing::OpenWindow(backend, engine, options)) {
            return;
        }
        GameObject* root = engine->CreateGameObject("Canvas");
        root->AddComponent<Canvas>()->matchWidthOrHeight = 0.5f;
        root->AddComponent<RectTransform>()->Stretch();
        GameObject* back = engine->CreateGameObject("Back", root);
        back->AddComponent<RectTransform>()->Stretch();
        auto* backImage = back->AddComponent<Image>();
        backImage->sprite = "ui_backdrop";
        backImage->color = {0.2f, 0.15f, 0.4f, 1.0f};
        GameObject* button = engine->CreateGameObject("Button", root);
        auto* rect = button->AddComponent<RectTransform>();
        rect->anchoredPosition = {0.0f, -500.0f};
        rect->sizeDelta = {600.0f, 200.0f};
        buttonImage = button->AddComponent<Image>();
        buttonImage->sprite = "ui_button_green";
        GameObject* label = engine->CreateGameObject("Label", root);
        auto* labelRect = label->AddComponent<RectTransform>();
        labelRect->anchoredPosition = {0.0f, 500.0f};
        labelRect->sizeDelta = {800.0f, 160.0f};
        text = label->AddComponent<Text>();
        text->text = "MIGHTMAZE";
        text->fontSize = 120.0f;
    }

    bool ok() const { return engine != nullptr; }

    std::unique_ptr<SdlBackend> backend;
    // Declared after backend on purpose: members are destroyed in reverse order, so the engine
    // goes before the backend it was given by reference.
    std::unique_ptr<Engine> engine;
    Image* buttonImage = nullptr;
    Text* text = nullptr;
};

// Only queues the event; the tests see its effect after the next Step(). The event is taken by
// value, so a caller can alter and push its own copy again. A failed ASSERT here leaves this
// helper, not the calling test.
void Push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// x and y are window points counted from the top left, as SDL reports them. The default id 0
// stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks the mouse events SDL makes from touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    event.button.which = which;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

// Only the scancode is filled in. The modifiers stay zero, so a test that wants Alt held sets them
// itself.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    event.key.repeat = repeat;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

// Carries the id of the backend's real window, since SDL window events are addressed to one
// window.
SDL_Event WindowEvent(const SdlBackend& backend, Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.windowID = SDL_GetWindowID(backend.window());
    return event;
}

TEST(SdlBackendTest, WidgetsAreDrawnWhereTheCanvasPutsThem) {
    CanvasFixture game;
    ASSERT_TRUE(game.ok());
    game.engine->Step();
    const ScreenInfo screen = game.backend->screen();
    // The 9:16 shape without rounding: 540 x 960 gives 8640 on both sides.
    EXPECT_EQ(screen.width * 16, screen.height * 9);

    auto picture = game.backend->Capture();
    ASSERT_TRUE(picture.ok()) << picture.error();
    const Rect button = game.buttonImage->screenRect();
    EXPECT_NEAR(button.center().x, screen.width / 2.0f, 1.0f);
    // The inset of 20 pixels keeps the button's edges out of the sample, so the 0.9 is asked of
    // its inner part alone.
    EXPECT_GT(ShareIn(*picture, *game.backend,
                      {button.min + Vec2{20, 20}, button.max - Vec2{20, 20}}, Greenish),
              0.9);
    // Outside the button the backdrop's purple shows, and the title is light text over it.
    const auto beside = AtGamePoint(*picture, *game.backend, {10.0f, button.center().y});
    EXPECT_FALSE(Greenish(beside));
    // The backdrop's tint has 0.4 blue against 0.15 green, so blue must come out ahead.
    EXPECT_GT(beside.b, beside.g);
    const Rect title = game.text->screenRect();
    // Letters cover only a small part of their rectangle, hence a share of just 0.05.
    EXPECT_GT(ShareIn(*picture, *game.backend, title,
                      [](Picture::Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }),
              0.05);
}

// At full pull the stick's knob is drawn where its layout puts it, its edge on the ring, and not
// as far again beyond it.
TEST(SdlBackendTest, TheStickKnobIsDrawnWhereItsLayoutPutsIt) {
    CanvasFixture game;
    ASSERT_TRUE(game.ok());
    GameObject* canvas = game.buttonImage->transform()->parent()->gameObject();
    GameObject* base = game.engine->CreateGameObject("joystick", canvas);
    auto* baseRect = base->AddComponent<RectTransform>();
    baseRect->anchoredPosition = {0.0f, 300.0f};
    baseRect->sizeDelta = {380.0f, 380.0f};
    auto* stick = base->AddComponent<Joystick>();
    GameObject* knob = game.engine->CreateGameObject("Handle", base);
    auto* knobRect = knob->AddComponent<RectTransform>();
    knobRect->sizeDelta = {170.0f, 170.0f};
    knob->AddComponent<Image>()->sprite = "ui_button_green";
    stick->handle = knobRect;
    game.engine->Step();

    const Vec2 centre = baseRect->canvasRect().center();
    stick->OnPointerDown(centre);
    stick->OnDrag(centre + Vec2{0.0f, 600.0f});
    game.engine->Step();
    ASSERT_FLOAT_EQ(knobRect->canvasRect().center().y - centre.y, 190.0f - 85.0f);

    auto picture = game.backend->Capture();
    ASSERT_TRUE(picture.ok()) << picture.error();
    const Rect drawn = knob->GetComponent<Image>()->screenRect();
    const Vec2 inset{10.0f, 10.0f};
    EXPECT_GT(ShareIn(*picture, *game.backend, {drawn.min + inset, drawn.max - inset}, Greenish),
              0.8);
    const Vec2 beyond{0.0f, drawn.size().y};
    EXPECT_LT(ShareIn(*picture, *game.backend,
                      {drawn.min + beyond + inset, drawn.max + beyond - inset}, Greenish),
              0.1);
}

TEST(SdlBackendTest, AWindowOfAnotherShapeShowsTheGameAreaBetweenBars) {
    CanvasFixture game;
    ASSERT_TRUE(game.ok());
    SDL_SetWindowSize(game.backend->window(), 800, 800);
    // The new size arrives as a window event, on the display's own time: a display shared with
    // other tests under load can take seconds.
    const Uint64 giveUp = SDL_GetTicks() + 10000;
    while (game.backend->gameArea().x == 0 && SDL_GetTicks() < giveUp) {
        game.engine->Step();
        SDL_Delay(5);
    }
    const SDL_Rect area = game.backend->gameArea();
    ASSERT_GT(area.x, 0) << "the window was not resized";
    EXPECT_NEAR(area.w * 16.0, area.h * 9.0, 16.0);
    EXPECT_EQ(game.backend->screen().width, area.w);

    auto picture = game.backend->Capture();
    ASSERT_TRUE(picture.ok());
    const auto bar = picture->At(area.x / 2, picture->height / 2);
    const auto inside = picture->At(area.x + area.w / 2, area.y + 10);
    EXPECT_LT(bar.r + bar.g + bar.b, 150);
    EXPECT_NE(bar.b, inside.b);
    // A click on the game area's bottom left corner is the game's origin.
    const float perPoint = static_cast<float>(picture->width) / 800.0f;
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>((area.x + 1) / perPoint),
                     static_cast<int>((area.y + area.h - 1) / perPoint)));
    game.engine->Step();
    EXPECT_TRUE(game.engine->input().GetPointerDown());
    EXPECT_NEAR(game.engine->input().pointerPosition().x, 0.0f, 3.0f * perPoint);
    EXPECT_NEAR(game.engine->input().pointerPosition().y, 0.0f, 3.0f * perPoint);
}

TEST(SdlBackendTest, MouseAndTouchBecomeThePrimaryPointerInGamePixels) {
    CanvasFixture game;
    ASSERT_TRUE(game.ok());
    game.engine->Step();
    const ScreenInfo screen = game.backend->screen();
    int points = 0;
    int pointsHigh = 0;
    // Window points, which can differ from the pixels in screen() on a high density display.
    SDL_GetWindowSize(game.backend->window(), &points, &pointsHigh);

    Push(MouseButton(SDL_MOUSEBUTTONDOWN, points / 2, pointsHigh / 4));
    game.engine->Step();
    // A reference, so each check below reads the state left by the latest Step().
    const Input& input = game.engine->input();
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_NEAR(input.pointerPosition().x, screen.width / 2.0f, 2.0f);
    // SDL counts y down from the top and the game counts it up from the bottom: a quarter down the
    // window is 0.75 of the height.
    EXPECT_NEAR(input.pointerPosition().y, screen.height * 0.75f, 2.0f);
    Push(MouseButton(SDL_MOUSEBUTTONUP, points / 2, pointsHigh / 4));
    game.engine->Step();
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_FALSE(input.GetPointer());

    // SDL's mouse copy of a touch is not a second press.
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    game.engine->Step();
    EXPECT_FALSE(input.GetPointerDown());

    // SDL gives touch positions as fractions of the window from 0 to 1, not as points.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    Push(finger);
    SDL_Event second = finger;
    // Both fingers go down in the same frame. The pointer must stay with the first, at 0.25 of the
    // width, and not jump to 0.9.
    second.tfinger.fingerId = 8;
    second.tfinger.x = 0.9f;
    Push(second);
    game.engine->Step();
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_NEAR(input.pointerPosition().x, screen.width * 0.25f, 2.0f);
    EXPECT_NEAR(input.pointerPosition().y, screen.height * 0.5f, 2.0f);
    // The first finger lifts while the second is still down, and the release is reported all the
    // same.
    finger.type = SDL_FINGERUP;
    Push(finger);
    game.engine->Step();
    EXPECT_TRUE(input.GetPointerUp());
}

TEST(SdlBackendTest, ArrowsAndWasdPushTheAxesSpaceTapsAndEscapeIsAKey) {
    CanvasFixture game;
    ASSERT_TRUE(game.ok());
    game.engine->Step();
    const Input& input = game.engine->input();

    // Two keys in one frame, one for each axis: neither may disturb the other.
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    game.engine->Step();
    EXPECT_EQ(input.GetAxisRaw(Axis::Vertical), 1.0f);
    EXPECT_EQ(input.GetAxisRaw(Axis::Horizontal), -1.0f);
    // A held key's repeats are not new presses.
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1));
    game.engine->Step();
    // GetKeyDown marks only the frame of the press, while GetKey holds until the key goes up.
    EXPECT_FALSE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetKey(Key::W));
    Push(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W));
    Push(KeyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT));
    game.engine->Step();
    EXPECT_EQ(input.GetAxisRaw(Axis::Vertical), 0.0f);

    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    game.engine->Step();
    // A single key press gives both ends of a tap in one frame, with no SDL_KEYUP needed, and it
    // lands at the middle of the screen.
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_NEAR(input.pointerPosition().x, game.backend->screen().width / 2.0f, 1.0f);

    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    game.engine->Step();
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
}

// F11 and Alt+Enter switch between the window and the whole screen; the game sees neither key
// (Alt+Enter is not an Enter). The wheel reaches the engine as notches.
TEST(SdlBackendTest, F11AndAltEnterToggleFullScreenAndTheWheelIsInput) {
    // Off screen: a window going full screen on the shared test display would move the pointer
    // under the other tests' windows.
    const testing::ScopedEnvironment offScreen("SDL_VIDEODRIVER", "dummy");
    CanvasFixture game;
    ASSERT_TRUE(game.ok());
    game.engine->Step();
    const Input& input = game.engine->input();
    ASSERT_FALSE(game.backend->isFullscreen());

    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11));
    game.engine->Step();
    EXPECT_TRUE(game.backend->isFullscreen());
    Push(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F11));
    SDL_Event altEnter = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    altEnter.key.keysym.mod = KMOD_LALT;
    Push(altEnter);
    game.engine->Step();
    EXPECT_FALSE(game.backend->isFullscreen());
    EXPECT_FALSE(input.GetKeyDown(Key::Enter));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(wheel);
    game.engine->Step();
    EXPECT_EQ(input.wheelDelta(), (Vec2{0.0f, -2.0f}));
    game.engine->Step();
    EXPECT_EQ(input.wheelDelta(), (Vec2{})) << "one frame's turn only";
}

struct FirstSizeCase {
    std::string name;
    SDL_Rect usable;
    SDL_Point expected;
    // The size asked for: the game's, or one kept from the last run.
    SDL_Point asked{540, 960};
};

class TheFirstWindowSize : public ::testing::TestWithParam<FirstSizeCase> {};

TEST_P(TheFirstWindowSize, FitsTheUsableAreaAndKeepsTheShape) {
    const SDL_Point size = FirstWindowSize(GetParam().asked.x, GetParam().asked.y,
                                           GetParam().usable, MinimumWindowSize(540, 960));
    EXPECT_EQ(size.x, GetParam().expected.x);
    EXPECT_EQ(size.y, GetParam().expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, TheFirstWindowSize,
    ::testing::Values(FirstSizeCase{"RoomyScreen", {0, 0, 1920, 1050}, {540, 960}},
                      FirstSizeCase{"ExactlyRoomEnough", {0, 0, 1280, 1008}, {540, 960}},
                      FirstSizeCase{"Laptop1366x768WithAPanel", {0, 27, 1366, 741}, {390, 693}},
                      FirstSizeCase{"Screen1280x720", {0, 0, 1280, 720}, {378, 672}},
                      // Too small for the game's smallest window: that window all the same.
                      FirstSizeCase{"NarrowScreen", {0, 0, 348, 2000}, {360, 640}},
                      FirstSizeCase{"Netbook1024x600", {0, 24, 1024, 576}, {360, 640}},
                      FirstSizeCase{"UnknownDisplay", {0, 0, 0, 0}, {540, 960}},
                      // A kept window of another shape keeps it; one kept below the smallest
                      // window (by an older game) opens at the smallest.
                      FirstSizeCase{"KeptWide", {0, 0, 1920, 1050}, {800, 700}, {800, 700}},
                      FirstSizeCase{"KeptTooSmall", {0, 0, 1920, 1050}, {360, 640}, {200, 300}}),
    [](const ::testing::TestParamInfo<FirstSizeCase>& info) { return info.param.name; });

TEST(SdlBackendTest, FocusLossAndMinimisePauseTheGameAndClosingQuits) {
    // Off screen: on a shared X display the windows of tests running beside this one take the
    // focus at any moment, and their real focus events would mix with the ones pushed here.
    const testing::ScopedEnvironment offScreen("SDL_VIDEODRIVER", "dummy");
    SdlOptions options = testing::TestOptions();
    options.pauseOnFocusLoss = true;
    CanvasFixture game(options);
    ASSERT_TRUE(game.ok());
    game.engine->Step();
    // Whatever focus the display gave the new window, the game starts from a known state.
    Push(WindowEvent(*game.backend, SDL_WINDOWEVENT_FOCUS_GAINED));
    game.engine->Step();
    ASSERT_FALSE(game.engine->isApplicationPaused());

    Push(WindowEvent(*game.backend, SDL_WINDOWEVENT_FOCUS_LOST));
    game.engine->Step();
    EXPECT_TRUE(game.engine->isApplicationPaused());
    const int frames = game.engine->time().frameCount();
    game.engine->Step();
    EXPECT_EQ(game.engine->time().frameCount(), frames);
    Push(WindowEvent(*game.backend, SDL_WINDOWEVENT_FOCUS_GAINED));
    game.engine->Step();
    EXPECT_FALSE(game.engine->isApplicationPaused());

    Push(WindowEvent(*game.backend, SDL_WINDOWEVENT_MINIMIZED));
    game.engine->Step();
    EXPECT_TRUE(game.engine->isApplicationPaused());
    Push(WindowEvent(*game.backend, SDL_WINDOWEVENT_RESTORED));
    game.engine->Step();
    EXPECT_FALSE(game.engine->isApplicationPaused());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    game.engine->Step();
    EXPECT_TRUE(game.engine->isQuitRequested());
}

// The window is kept as the player left it: the next launch opens at its size, on the whole
// screen when it was left there (and back in a window at the size it had); a file the game did
// not write opens the first size.
TEST(SdlBackendTest, TheWindowsSizeAndFullScreenAreKeptForTheNextLaunch) {
    testing::PrepareVideoAndAudio();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mm_kept_window_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    SdlOptions options = testing::TestOptions();
    options.keptWindow = dir / "window.json";
    const auto launch = [&] {
        auto created = SdlBackend::Create(options);
        EXPECT_TRUE(created.ok()) << (created.ok() ? "" : created.error());
        return created.ok() ? std::move(created.value()) : nullptr;
    };
    const auto sizeOf = [](const SdlBackend& backend) {
        SDL_Point size{0, 0};
        SDL_GetWindowSize(backend.window(), &size.x, &size.y);
        return std::pair{size.x, size.y};
    };
    {
        auto first = launch();
        ASSERT_NE(first, nullptr);
        Engine engine(*first);
        SDL_SetWindowSize(first->window(), 450, 700);
        Push(WindowEvent(*first, SDL_WINDOWEVENT_SIZE_CHANGED));
        engine.Step();
    }
    {
        auto second = launch();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(sizeOf(*second), (std::pair{450, 700}));
        EXPECT_FALSE(second->isFullscreen());
        second->ToggleFullscreen();
        ASSERT_TRUE(second->isFullscreen());
    }
    {
        auto third = launch();
        ASSERT_NE(third, nullptr);
        EXPECT_TRUE(third->isFullscreen());
        third->ToggleFullscreen();
        EXPECT_EQ(sizeOf(*third), (std::pair{450, 700}));
    }
    std::ofstream(options.keptWindow) << R"({"width": -4, "height": "tall", "fullscreen": 1})";
    {
        auto fourth = launch();
        ASSERT_NE(fourth, nullptr);
        EXPECT_FALSE(fourth->isFullscreen());
        const auto [width, height] = sizeOf(*fourth);
        EXPECT_EQ(width * 16, height * 9);
    }
    std::filesystem::remove_all(dir);
}

TEST(SdlBackendTest, ScriptsSeeAFixedStepAndTheirPushedInput) {
    CanvasFixture game;
    ASSERT_TRUE(game.ok());
    // Used through the interface that scripts use, so these calls skip SDL's event queue.
    IScriptableBackend& scripted = *game.backend;
    scripted.PushTap(Vec2{100.0f, 200.0f});
    game.engine->Step();
    EXPECT_TRUE(game.engine->input().GetPointerDown());
    // Scripted taps are already in game pixels and are not converted from window points, hence the
    // exact comparison.
    EXPECT_EQ(game.engine->input().pointerPosition(), (Vec2{100.0f, 200.0f}));
    EXPECT_DOUBLE_EQ(game.engine->time().unscaledDeltaTimeAsDouble(), SdlBackend::kFixedStep);
    // Holds for one frame only: the next step is 0.5 s long and the one after is back at
    // kFixedStep.
    scripted.SetNextFrameDelta(0.5);
    game.engine->Step();
    EXPECT_DOUBLE_EQ(game.engine->time().unscaledDeltaTimeAsDouble(), 0.5);
    game.engine->Step();
    EXPECT_DOUBLE_EQ(game.engine->time().unscaledDeltaTimeAsDouble(), SdlBackend::kFixedStep);
    scripted.PushAppEvent(AppEvent::Pause);
    game.engine->Step();
    EXPECT_TRUE(game.engine->isApplicationPaused());
    scripted.PushAppEvent(AppEvent::Resume);
    game.engine->Step();
    EXPECT_FALSE(game.engine->isApplicationPaused());
}

// The video starts with an empty compose table (the game reads no typed text), but the
// environment programs the game starts would inherit is left as it was, and a table the person
// running the game chose is not replaced.
TEST(SdlBackendTest, TheComposeTableVariableIsAsItWasOnceTheWindowIsOpen) {
    testing::PrepareVideoAndAudio();
    const std::vector<std::optional<std::string>> cases{std::nullopt, "/tmp/mm-own-compose"};
    for (const std::optional<std::string>& before : cases) {
        const testing::ScopedEnvironment compose("XCOMPOSEFILE",
                                                 before ? before->c_str() : nullptr);
        {
            auto created = SdlBackend::Create(testing::TestOptions());
            ASSERT_TRUE(created.ok()) << created.error();
        }
        const char* after = std::getenv("XCOMPOSEFILE");
        EXPECT_EQ(after != nullptr ? std::optional<std::string>(after) : std::nullopt, before);
    }
}

TEST(SdlFontTest, EachFaceIsFoundThroughFontconfigAndItsAbsenceIsSaidClearly) {
    for (const FontFace* face : {&TextCache::BodyFace(), &TextCache::DisplayFace()}) {
        SCOPED_TRACE(face->family);
        const std::string found = TextCache::FindFont(*face);
        ASSERT_FALSE(found.empty()) << "install " << face->package;
        EXPECT_TRUE(std::filesystem::exists(found)) << found;
    }
    // fontconfig's nearest font for a family it lacks is not taken for it.
    LogCapture log;
    const FontFace unknown{"Mightmaze Nonesuch:bold", "Mightmaze Nonesuch", {}, "fonts-nonesuch"};
    EXPECT_TRUE(TextCache::FindFont(unknown).empty());
    EXPECT_TRUE(log.HasFragment(spdlog::level::err, "fonts-nonesuch"));

    // A fontconfig that knows no fonts: no path, and a message that says what to install.
    const auto config = std::filesystem::temp_directory_path() / "mm-no-fonts.conf";
    {
        std::ofstream file(config);
        file << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    }
    std::string none;
    {
        const testing::ScopedEnvironment noFonts("FONTCONFIG_FILE", config.c_str());
        none = TextCache::FindFont(TextCache::BodyFace());
    }
    std::filesystem::remove(config);
    EXPECT_TRUE(none.empty()) << none;
    EXPECT_TRUE(log.HasFragment(spdlog::level::err, "fonts-dejavu-core"));
}

TEST(SdlFontTest, AFontAtAUsualPlaceIsTakenWithoutFontconfigAndOnlyARegularFileCounts) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("mm-usual-fonts-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder.ttf");
    const auto file = dir / "Face.ttf";
    std::ofstream(file) << "not read here";
    const auto missing = dir / "missing.ttf";
    const FontFace& body = TextCache::BodyFace();
    const std::string fontconfig = TextCache::FindFont(body);
    struct Case {
        std::vector<std::filesystem::path> usual;
        std::string expected;
    };
    const std::vector<Case> cases{
        {{missing, file}, file.string()},
        {{dir / "folder.ttf", missing}, fontconfig},
        {{}, fontconfig},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextCache::FontFile(body, c.usual), c.expected);
    }
    std::filesystem::remove_all(dir);
    // The usual places name the file fontconfig gives for each face.
    for (const FontFace* face : {&body, &TextCache::DisplayFace()}) {
        EXPECT_EQ(std::filesystem::path(TextCache::FontFile(*face)).filename(),
                  std::filesystem::path(TextCache::FindFont(*face)).filename())
            << face->family;
    }
}

// Titles draw in the display face and sentences in the body face; a display face that cannot be
// opened leaves every text to the body face instead of drawing none.
TEST(SdlFontTest, TheDisplayFaceDrawsTitlesAndTheBodyFaceStandsInWhenItCannotOpen) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    const std::string body = TextCache::FontFile(TextCache::BodyFace());
    {
        TextCache cache(renderer);
        EXPECT_EQ(cache.fontPath(TextFace::Body), body);
        EXPECT_EQ(cache.fontPath(TextFace::Display), TextCache::FontFile(TextCache::DisplayFace()));
        const TextTexture* display = cache.Get("LEVEL 16", 30.0f, 0, {255, 255, 255, 255},
                                               {0, 0, 0, 255}, TextFace::Display);
        const TextTexture* plain =
            cache.Get("LEVEL 16", 30.0f, 0, {255, 255, 255, 255}, {0, 0, 0, 255}, TextFace::Body);
        ASSERT_NE(display, nullptr);
        ASSERT_NE(plain, nullptr);
        EXPECT_NE(display, plain) << "both faces share one texture";
        EXPECT_EQ(cache.size(), 2u);
    }
    {
        LogCapture log;
        TextCache cache(renderer, body, "/nonexistent/Mightmaze-Round.ttf");
        EXPECT_EQ(cache.Get("VICTORY!", 30.0f, 0, {255, 255, 255, 255}, {0, 0, 0, 255},
                            TextFace::Display),
                  nullptr);
        EXPECT_TRUE(log.HasFragment(spdlog::level::err, "Mightmaze-Round.ttf"));
        EXPECT_EQ(cache.fontPath(TextFace::Display), body);
        EXPECT_NE(cache.Get("VICTORY!", 30.0f, 0, {255, 255, 255, 255}, {0, 0, 0, 255},
                            TextFace::Display),
                  nullptr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// A string that holds its size is rendered at that very size, so that it is copied pixel for
// pixel; one growing frame after frame (a popup's entrance) is not rendered anew every frame but
// drawn scaled from steps of size, until it holds its size for two frames.
TEST(SdlFontTest, AStringHoldingItsSizeIsRenderedAtItAndOneGrowingMakesDoWithSteps) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        TextCache cache(renderer);
        ASSERT_TRUE(cache.isReady()) << "DejaVu Sans Bold is missing";
        const auto get = [&](float size) { return cache.Get("VICTORY!", size, 2); };
        // Every string is kept, to count those rendered.
        const IdleLimits keepAll{1000, SIZE_MAX};
        const TextTexture* first = get(37.4f);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->pixelSize, 37);
        EXPECT_EQ(TextCache::DrawScale(*first, 37.4f), 1.0f);
        cache.EndFrame(keepAll);
        constexpr int kTweenFrames = 30;
        for (int frame = 1; frame <= kTweenFrames; ++frame) {
            const float size = 37.4f + static_cast<float>(frame);
            const TextTexture* growing = get(size);
            ASSERT_NE(growing, nullptr);
            EXPECT_EQ(growing->pixelSize, TextCache::RoundedSize(size)) << size;
            EXPECT_NEAR(growing->width * TextCache::DrawScale(*growing, size),
                        first->width * size / 37.4f, first->width * 0.05f);
            cache.EndFrame(keepAll);
        }
        EXPECT_LT(cache.size(), static_cast<size_t>(kTweenFrames / 2));
        const float settled = 37.4f + static_cast<float>(kTweenFrames);
        get(settled);
        cache.EndFrame(keepAll);
        const TextTexture* held = get(settled);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->pixelSize, 67);
        EXPECT_EQ(TextCache::DrawScale(*held, settled), 1.0f);
        const size_t kept = cache.size();
        cache.EndFrame(keepAll);
        EXPECT_EQ(get(settled), held);
        EXPECT_EQ(cache.size(), kept);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// The outline's alpha is in its texture: copied without any alpha modulation, a ring of ink at
// 85 % lets 15 % of the white below show through where it covers a pixel whole.
TEST(SdlFontTest, AnOutlinesAlphaIsBakedIntoItsTexture) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 256, 96, 32, SDL_PIXELFORMAT_XRGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        TextCache cache(renderer);
        ASSERT_TRUE(cache.isReady()) << "DejaVu Sans Bold is missing";
        const TextTexture* text =
            cache.Get("WOW", 48.0f, 4, {255, 255, 255, 255}, {0, 0, 0, 217}, TextFace::Body);
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->outlined, nullptr);
        Uint8 alphaMod = 0;
        SDL_GetTextureAlphaMod(text->outlined, &alphaMod);
        EXPECT_EQ(alphaMod, 255);
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, text->outlined, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        int darkest = 255;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                darkest = std::min(darkest, static_cast<int>(row[x] & 0xff));
            }
        }
        EXPECT_NEAR(darkest, 255 - 217, 3);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST(SdlBackendTest, TextIsRenderedOncePerStringAndForgottenWhenNoLongerDrawn) {
    CanvasFixture game;
    ASSERT_TRUE(game.ok());
    // A few frames let the cache reach its steady size before it is measured.
    for (int i = 0; i < 10; ++i) {
        game.engine->Step();
    }
    TextCache& cache = game.backend->painter().text();
    ASSERT_TRUE(cache.isReady()) << "DejaVu Sans Bold is missing";
    const size_t settled = cache.size();
    EXPECT_GE(settled, 1u);
    for (int i = 0; i < 10; ++i) {
        game.engine->Step();
    }
    // Ten more frames of the same text add no entry.
    EXPECT_EQ(cache.size(), settled);
    // A counter that changes every frame does not pile up textures.
    for (int i = 0; i < 300; ++i) {
        // 300 different strings, "0" to "299". If nothing were forgotten the cache would pass 300
        // entries, so staying below 120 shows that old ones go while the game runs.
        game.text->text = std::to_string(i);
        game.engine->Step();
    }
    EXPECT_LT(cache.size(), 120u);
}

TEST(SdlBackendTest, AnUnknownSpriteIsDrawnAsAPanelAndLoggedOnce) {
    CanvasFixture game;
    ASSERT_TRUE(game.ok());
    // Made before the sprite changes, so that it catches the first warning as well.
    LogCapture log;
    game.buttonImage->sprite = "ui_from_the_future";
    for (int i = 0; i < 5; ++i) {
        game.engine->Step();
    }
    size_t warnings = 0;
    for (const LogLine& line : log.Lines()) {
        // Counts lines over all five frames; a warning for each frame would give 5.
        warnings += line.text.find("ui_from_the_future") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1u);
    auto picture = game.backend->Capture();
    ASSERT_TRUE(picture.ok());
    const auto centre =
        AtGamePoint(*picture, *game.backend, game.buttonImage->screenRect().center());
    const auto backdrop = AtGamePoint(*picture, *game.backend, {5.0f, 5.0f});
    // The corner shows bare backdrop, so a different colour at the button's centre means that
    // something was drawn in place of the unknown sprite.
    EXPECT_NE(std::tuple(centre.r, centre.g, centre.b),
              std::tuple(backdrop.r, backdrop.g, backdrop.b));
}

TEST(SdlBackendTest, AScheduledScreenshotIsAPngOfTheWindowAndEndsTheRun) {
    CanvasFixture game;
    ASSERT_TRUE(game.ok());
    const auto path = std::filesystem::temp_directory_path() / "mm_sdl_screenshot_test.png";
    std::filesystem::remove(path);
    game.backend->ScheduleScreenshot(path, 0.5);
    int frames = 0;
    while (!game.engine->isQuitRequested() && frames < 100) {
        game.engine->Step();
        ++frames;
    }
    EXPECT_TRUE(game.engine->isQuitRequested());
    EXPECT_EQ(frames, 31);
    ASSERT_FALSE(game.backend->screenshotError().has_value());
    auto read = ReadPng(path);
    ASSERT_TRUE(read.ok()) << read.error();
    auto capture = game.backend->Capture();
    ASSERT_TRUE(capture.ok());
    EXPECT_EQ(read->width, capture->width);
    EXPECT_EQ(read->height, capture->height);
    const auto button = game.buttonImage->screenRect().center();
    EXPECT_TRUE(Greenish(AtGamePoint(*read, *game.backend, button)));
    // Read from the window a band at a time, it is the window's picture pixel for pixel.
    EXPECT_TRUE(read->rgba == capture->rgba);
    std::filesystem::remove(path);
}

// A picture written a band of rows at a time is the same file as the picture written whole; one
// whose rows cannot be read is an error, and leaves no half-written file.
TEST(SdlPictureTest, APngWrittenFromBandsOfRowsIsThePngOfTheWholePicture) {
    Picture picture;
    picture.width = 13;
    picture.height = 150;
    picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4);
    for (size_t i = 0; i < picture.rgba.size(); ++i) {
        picture.rgba[i] = static_cast<uint8_t>(i * 7 % 251);
    }
    const auto dir = std::filesystem::temp_directory_path();
    const auto whole = dir / "mm_png_whole_test.png";
    const auto banded = dir / "mm_png_banded_test.png";
    ASSERT_TRUE(WritePng(picture, whole).ok());
    const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
    const auto rows = [&](int first, int count, uint8_t* rgba) {
        std::copy_n(picture.rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * first),
                    rowBytes * static_cast<size_t>(count), rgba);
        return true;
    };
    ASSERT_TRUE(WritePng(picture.width, picture.height, rows, banded).ok());
    const auto bytes = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(banded), bytes(whole));

    // Unreadable from the start: the file is left as it was.
    const auto none = [](int, int, uint8_t*) { return false; };
    auto failed = WritePng(picture.width, picture.height, none, banded);
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("cannot be read"), std::string::npos);
    EXPECT_EQ(bytes(banded), bytes(whole));
    // Unreadable half way: no half a picture is left.
    const auto half = [&](int first, int count, uint8_t* rgba) {
        return first < picture.height / 2 && rows(first, count, rgba);
    };
    EXPECT_FALSE(WritePng(picture.width, picture.height, half, banded).ok());
    EXPECT_FALSE(std::filesystem::exists(banded));
    std::filesystem::remove(whole);
}

TEST(SdlBackendTest, APictureThatCannotBeWrittenIsReportedNotIgnored) {
    CanvasFixture game;
    ASSERT_TRUE(game.ok());
    // Time 0 is due on the very first frame, so a single Step() is enough.
    game.backend->ScheduleScreenshot("/nonexistent-folder/shot.png", 0.0);
    game.engine->Step();
    ASSERT_TRUE(game.backend->screenshotError().has_value());
    // The message must name the path, so that the person who asked for the picture can see what
    // went wrong.
    EXPECT_NE(game.backend->screenshotError()->find("/nonexistent-folder/shot.png"),
              std::string::npos);
}

TEST(SdlAudioTest, WithoutAnyAudioDeviceTheGameIsSilentButStillRecordsWhatItPlayed) {
    testing::PrepareVideoAndAudio();
    {
        const testing::ScopedEnvironment noDevice("SDL_AUDIODRIVER", "no-such-driver");
        LogCapture log;
        SdlAudioDevice device(mightmaze::sound::TuneSource());
        EXPECT_FALSE(device.isOpen());
        EXPECT_TRUE(log.HasFragment(spdlog::level::info, "No sound"));
        device.Play(AudioChannelId::Music, "bgm_lobby", 1.0f, true);
        device.PlayOneShot(AudioChannelId::Sound, "sfx_button_click", 0.5f);
        EXPECT_TRUE(device.IsPlaying(AudioChannelId::Music));
        device.Stop(AudioChannelId::Music);
        EXPECT_FALSE(device.IsPlaying(AudioChannelId::Music));
        EXPECT_EQ(device.recorder().played().size(), 2u);
    }
}

TEST(SdlAudioTest, OnADeviceMusicLoopsOneShotsOverlapAndMuteIsRecorded) {
    testing::PrepareVideoAndAudio();
    SdlAudioDevice device(mightmaze::sound::TuneSource());
    ASSERT_TRUE(device.isOpen()) << "SDL's dummy audio driver should open";
    device.Play(AudioChannelId::Music, "bgm_ingame", 1.0f, true);
    EXPECT_TRUE(device.IsPlaying(AudioChannelId::Music));
    // Muted before the one-shots start, so the record shows them as muted but still lists them.
    device.SetMute(AudioChannelId::Sound, true);
    device.PlayOneShot(AudioChannelId::Sound, "sfx_attack", 1.0f);
    device.PlayOneShot(AudioChannelId::Sound, "sfx_hurt", 1.0f);
    const auto& played = device.recorder().played();
    ASSERT_EQ(played.size(), 3u);
    // Entries stand in the order of the calls: 0 is the music, 1 and 2 are the one-shots.
    EXPECT_TRUE(played[1].muted);
    EXPECT_TRUE(played[2].oneShot);
    device.Pause(AudioChannelId::Music);
    device.Resume(AudioChannelId::Music);
    // A pause followed by a resume must not lose the loop; only Stop() ends it.
    EXPECT_TRUE(device.IsPlaying(AudioChannelId::Music));
    device.Stop(AudioChannelId::Music);
    EXPECT_FALSE(device.IsPlaying(AudioChannelId::Music));
}

// A real recording through SDL's disk audio driver, in real time: every change of tune (its
// new loop synthesised at that moment), effects piled over the music, and the stop. Nothing
// clips, no silence falls inside the music, and the stop fades out; each tune that fades out is
// let go and made again when it comes back.
TEST(SdlAudioTest, ARecordingOfTuneChangesAndPiledEffectsNeitherClipsNorFallsSilent) {
    testing::PrepareVideoAndAudio();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / fmt::format("mm-sound-{}.raw", ::getpid());
    const MixerSettings mix;
    double stopAt = 0.0;
    {
        const testing::ScopedEnvironment disk("SDL_AUDIODRIVER", "disk");
        const testing::ScopedEnvironment output("SDL_DISKAUDIOFILE", file.c_str());
        SdlAudioDevice device(mightmaze::sound::TuneSource());
        ASSERT_TRUE(device.isOpen()) << "SDL's disk audio driver should open";
        const Uint32 start = SDL_GetTicks();
        const auto at = [start] { return static_cast<double>(SDL_GetTicks() - start) / 1000.0; };
        const auto wait = [&device](double seconds) {
            SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
            device.Advance(seconds);
        };
        device.Play(AudioChannelId::Music, "bgm_lobby", 1.0f, true);
        wait(0.4);
        for (const char* tune : {"bgm_ingame", "bgm_ingame_boss", "bgm_ingame"}) {
            device.Play(AudioChannelId::Music, tune, 1.0f, true);
            wait(0.4);
        }
        EXPECT_TRUE(device.holds("bgm_ingame"));
        for (const char* effect : {"sfx_attack", "sfx_hurt", "sfx_die", "sfx_victory",
                                   "sfx_get_key", "sfx_claim_item", "sfx_ingame_win"}) {
            device.PlayOneShot(AudioChannelId::Sound, effect, 1.0f);
        }
        wait(0.4);
        device.Stop(AudioChannelId::Music);
        stopAt = at();
        wait(mix.stopFade + 0.2);
        // Long after they faded out (the device's thread may run late on a busy machine).
        EXPECT_FALSE(device.holds("bgm_lobby"));
        EXPECT_FALSE(device.holds("bgm_ingame_boss"));
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> samples;
    for (int16_t sample = 0; in.read(reinterpret_cast<char*>(&sample), sizeof sample);) {
        samples.push_back(sample);
    }
    std::filesystem::remove(file);
    ASSERT_GT(samples.size(), static_cast<size_t>(mix.sampleRate) * 2 * 3);
    EXPECT_EQ(mmtest::ClippedSamples(samples), 0u)
        << "peak " << mmtest::Dbfs(mmtest::PeakOf(samples)) << " dBFS";
    // The driver writes from the moment the device opens, silence until the first tune is made;
    // the music runs from its first sample to the stop (the driver's buffers run a little
    // behind the clock, never ahead of it).
    const auto frame = [&mix](double seconds) {
        return static_cast<size_t>(seconds * mix.sampleRate);
    };
    size_t first = 0;
    while (first * 2 < samples.size() && samples[first * 2] == 0 && samples[first * 2 + 1] == 0) {
        ++first;
    }
    EXPECT_LT(mmtest::LongestSilence(samples, mix.sampleRate, {first, frame(stopAt)}), 0.010);
    EXPECT_GT(mmtest::RmsOf(samples, {frame(stopAt + 0.05), frame(stopAt + 0.15)}), 300.0)
        << "the stop cut the music dead";
}

}  // namespace
}  // namespace engine::sdl
