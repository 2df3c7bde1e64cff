/*
 * Opens the game's window through SDL and drives it from start to end: it picks a renderer, turns
 * window events into game input and app events, paces the frames, draws them and reads them back
 * as pictures. Create builds the window, renderer, painter, sound and layout in that order, and
 * the destructor undoes this in reverse. In a running game PollEvents comes first, then
 * FrameDelta, then Draw. The layout worked out from the window's size is shared by the drawing,
 * which is confined to the game area, and the pointer input, which is measured from it. The
 * elapsed time summed in FrameDelta decides when Draw takes a scheduled screenshot.
 */
#include "backend/sdl/SdlBackend.h"

#include "backend/sdl/KeptWindow.h"
#include "backend/sdl/RendererChoice.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdl {

namespace {

// The bars around the game area.
constexpr SDL_Color kLetterbox{24, 18, 38, 255};
// Frames longer than this (a dragged window, a stall) count as this long.
constexpr double kMaxFrameDelta = 0.1;
// Stands in when FrameDelta is given a target rate of zero or less, which also keeps its division
// valid.
constexpr int kDefaultFrameRate = 60;

// Scancodes name a key's place on the board, not its letter, so W, A, S and D stay together on
// other keyboard layouts. Keys without a counterpart give nullopt, and HandleEvent drops them.
std::optional<Key> KeyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        default:
            return std::nullopt;
    }
}

// The name of the GL driver behind an opengl renderer; empty for other renderers.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Comparing six characters lets "opengles" and "opengles2" through along with "opengl".
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::strncmp(info.name, "opengl", 6) != 0) {
        return {};
    }
    using GetString = const unsigned char* (*)(unsigned int);
    // Asked of SDL so that the program need not link GL itself. It relies on the renderer having
    // been created already, since that is what loads GL and makes a context current.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) {
        return {};
    }
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    // glGetString gives null when it fails, and a std::string must not be built from null.
    return name != nullptr ? name : "";
}

// A variable set to nothing counts as not named, so "DISPLAY=" is the same as no DISPLAY.
bool Named(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value != nullptr && *value != '\0';
}

// SDL falls back to a driver that draws off screen when no display answers (none set, or a
// stale one, as over ssh). A window nobody sees is only wanted when asked for by name
// (SDL_VIDEODRIVER=dummy for pictures and tests) or by the options; otherwise it is refused with
// the reason.
std::optional<std::string> InvisibleDriver(bool offScreenWanted) {
    const char* driver = SDL_GetCurrentVideoDriver();
    // Without a driver there is no window at all, so this is refused even when drawing off screen
    // is wanted.
    if (driver == nullptr) {
        return std::string("no display can be used: SDL chose no video driver");
    }
    const std::string_view name(driver);
    // Other drivers show their window on a display, so there is nothing to refuse.
    if (name != "offscreen" && name != "dummy") {
        return std::nullopt;
    }
    if (offScreenWanted) {
        return std::nullopt;
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // Letter case is ignored, so SDL_VIDEODRIVER=Dummy counts as asking for "dummy"; the value has
    // to be the whole name of the driver in use.
    if (asked != nullptr && SDL_strcasecmp(asked, driver) == 0) {
        return std::nullopt;
    }
    const char* display = SDL_getenv("DISPLAY");
    return fmt::format("no display can be used ({}); SDL could only draw off screen",
                       display != nullptr && *display != '\0'
                           ? fmt::format("DISPLAY={} does not answer", display)
                           : std::string("DISPLAY and WAYLAND_DISPLAY are not set"));
}

// The game reads keys, never typed text, so X's compose sequences are of no use to it; yet
// opening the input method while the video starts parses the locale's whole compose table, some
// thousands of lines and a good part of the start-up. While this object lives, libX11 is given
// an empty table instead, unless the person running the game chose one; the environment is put
// back afterwards, so that the rest of the run, and any program started from it, sees it as it
// was.
class EmptyComposeTable {
public:
    // Whether the variable exists is what decides: one that is set but empty is still the user's
    // choice and stays.
    EmptyComposeTable() : m_Set(std::getenv(kVariable) == nullptr) {
        if (m_Set) {
            setenv(kVariable, "/dev/null", 1);
        }
    }
    ~EmptyComposeTable() {
        // The variable was absent when this object set it, so removing it is what restores the
        // environment.
        if (m_Set) {
            unsetenv(kVariable);
        }
    }
    // A copy would carry m_Set along, and its end would remove the variable while the first object
    // still needs it.
    EmptyComposeTable(const EmptyComposeTable&) = delete;
    EmptyComposeTable& operator=(const EmptyComposeTable&) = delete;

private:
    static constexpr const char* kVariable = "XCOMPOSEFILE";
    // True when this object set the variable and therefore has to remove it.
    bool m_Set;
};

}  // namespace

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, const std::filesystem::path& verdictFile) {
    // The software renderer draws into the window's surface; with framebuffer acceleration on
    // SDL would back that surface with GL, which costs time and memory for nothing here.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The facts lead to one of four kinds of choice. Apart from a requested renderer, whatever
    // leaves `renderer` null in the switch ends at the software renderer below.
    const RendererFacts facts = GatherRendererFacts(verdictFile);
    const RendererChoice choice = ChooseRenderer(facts);
    spdlog::debug("Renderer: {}", choice.reason);
    SDL_Renderer* renderer = nullptr;
    switch (choice.kind) {
        case RendererChoice::Kind::Requested:
            // With no flags and no index SDL chooses for itself, following SDL_RENDER_DRIVER when
            // that is set. A failure goes back to the caller as null instead of being covered up
            // by the software renderer.
            return SDL_CreateRenderer(window, -1, 0);
        case RendererChoice::Kind::Software:
            break;
        case RendererChoice::Kind::Accelerated:
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
            break;
        case RendererChoice::Kind::AcceleratedChecked: {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
            // With no renderer there is no GL name to judge, so no verdict is saved and a later
            // start can check again.
            if (renderer == nullptr) {
                break;
            }
            const std::string glName = GlRendererName(renderer);
            const bool onProcessor = IsSoftwareGlName(glName);
            // The verdict is saved together with the render nodes and the display it was reached
            // under, as it says nothing about a different set.
            if (!verdictFile.empty()) {
                SaveRendererVerdict(verdictFile, {onProcessor, facts.renderNodes, facts.display});
            }
            if (onProcessor) {
                spdlog::info("GL runs on the processor ({}): drawing with the software renderer",
                             glName);
                // SDL allows a window one renderer at a time, so this one has to go before the
                // software renderer can be made.
                SDL_DestroyRenderer(renderer);
                renderer = nullptr;
            }
            break;
        }
    }
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

// The width follows from the fixed height: 540x960 has the shape 0.5625, and 640 * 0.5625 gives
// 360x640. Sizes below 1 count as 1, so the division never meets zero.
SDL_Point MinimumWindowSize(int width, int height) {
    constexpr int kMinimumHeight = 640;
    const double shape = static_cast<double>(std::max(width, 1)) / std::max(height, 1);
    return {static_cast<int>(std::lround(kMinimumHeight * shape)), kMinimumHeight};
}

SDL_Point FirstWindowSize(int width, int height, const SDL_Rect& usable, SDL_Point minimum) {
    // The title bar and borders the window manager adds around the window.
    constexpr int kFrame = 48;
    // Each side is raised on its own, so a kept window of 300x1000 with a minimum of 360x640
    // becomes 360x1000 and its shape changes.
    const int w = std::max(width, minimum.x);
    const int h = std::max(height, minimum.y);
    // The tighter side sets the scale. For 540x960 on a usable 1366x768, the width allows 1318 /
    // 540 = 2.44 and the height 720 / 960 = 0.75, so the window opens at 405x720.
    const double fit = std::min({1.0, static_cast<double>(usable.w - kFrame) / w,
                                 static_cast<double>(usable.h - kFrame) / h});
    // A usable area no larger than the frame, such as the empty one Create passes when SDL cannot
    // tell, says nothing about fitting, and the size is left unscaled.
    if (usable.w <= kFrame || usable.h <= kFrame || fit >= 1.0) {
        return {w, h};
    }
    // Scaling can undercut the minimum again: with 600 points of usable height, 540x960 shrinks to
    // 311x552 and is raised back to 360x640.
    return {std::max(static_cast<int>(std::lround(w * fit)), minimum.x),
            std::max(static_cast<int>(std::lround(h * fit)), minimum.y)};
}

// Only stores the options. The steps that can fail are in Create, which can return an error where
// a constructor could not.
SdlBackend::SdlBackend(SdlOptions options) : m_Options(std::move(options)) {}

void SdlBackend::ShowError(const std::string& title, const std::string& message) {
    // SDL shows a message box without being started; with no display it says so and returns.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) !=
        0) {
        spdlog::warn("The message box cannot be shown: {}", SDL_GetError());
    }
}

Result<std::unique_ptr<SdlBackend>> SdlBackend::Create(SdlOptions options) {
    // SDL reads this hint when a texture is created, so it is set before there is a renderer or
    // painter.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Keeps a full-screen window in place when another window takes the focus, for instance on a
    // second monitor.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // With no display named at all, trying the display drivers only fills stderr with their
    // complaints: the off-screen one is taken at once.
    const bool offScreenAtOnce = options.drawOffScreenWithoutDisplay && !Named("DISPLAY") &&
                                 !Named("WAYLAND_DISPLAY") && !Named("SDL_VIDEODRIVER");
    if (offScreenAtOnce) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    int started = 0;
    {
        // The inner block ends this object's life right after the video has started, so the
        // environment is restored before anything else runs.
        const EmptyComposeTable noCompose;
        started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    }
    // The hint is needed only while the driver is being chosen; resetting it leaves nothing behind
    // for a later start of the video.
    if (offScreenAtOnce) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (started != 0) {
        return Error{fmt::format("the window cannot open: {}", SDL_GetError())};
    }
    if (auto invisible = InvisibleDriver(options.drawOffScreenWithoutDisplay)) {
        // No SdlBackend exists yet whose destructor would stop the subsystems, so they are stopped
        // by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        return Error{*invisible};
    }
    // From here on the destructor cleans up, early returns included. The options have been moved
    // into the backend and must be read through `o`, no longer through `options`.
    std::unique_ptr<SdlBackend> backend(new SdlBackend(std::move(options)));
    const SdlOptions& o = backend->m_Options;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        // An empty area makes FirstWindowSize keep the size it is given.
        usable = {0, 0, 0, 0};
    }
    const std::optional<KeptWindow> kept =
        o.keptWindow.empty() ? std::nullopt : ReadKeptWindow(o.keptWindow);
    const SDL_Point minimum = MinimumWindowSize(o.width, o.height);
    // The minimum comes from the options' shape in both cases, so a kept size cannot bring back a
    // window that is too small.
    const SDL_Point size = kept ? FirstWindowSize(kept->width, kept->height, usable, minimum)
                                : FirstWindowSize(o.width, o.height, usable, minimum);
    backend->m_Window =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                         size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (backend->m_Window == nullptr) {
        // The error text is built before the backend is destroyed on return, so SDL_GetError still
        // tells of the failed window and not of the clean-up.
        return Error{fmt::format("the window cannot open: {}", SDL_GetError())};
    }
    // Set here because UpdateLayout leaves it alone on the full screen. Without it, a game that
    // opens and closes on the full screen would keep a window size of 0x0.
    backend->m_WindowedSize = size;
    // The window was created at its windowed size first and stays usable if the switch fails, so
    // this is a warning and not an error.
    if (kept && kept->fullscreen &&
        SDL_SetWindowFullscreen(backend->m_Window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        spdlog::warn("The window cannot open on the whole screen: {}", SDL_GetError());
    }
    SDL_SetWindowMinimumSize(backend->m_Window, minimum.x, minimum.y);

    SDL_Renderer* renderer = CreateWindowRenderer(backend->m_Window, o.rendererVerdict);
    if (renderer == nullptr) {
        return Error{fmt::format("no renderer can draw in the window: {}", SDL_GetError())};
    }
    backend->m_Renderer = renderer;
    spdlog::info("Window {}x{} drawn with the {} renderer", size.x, size.y,
                 backend->rendererName());

    backend->m_Painter = std::make_unique<SdlPainter>(renderer, o.art);
    backend->m_Audio = std::make_unique<SdlAudioDevice>(o.sounds);
    // Needs both the window and the renderer, whose output size may differ from the window's size
    // in points.
    backend->UpdateLayout();
    // The first frame is measured from here; left at zero, its length would be counted from the
    // counter's own start.
    backend->m_LastFrame = SDL_GetPerformanceCounter();
    return backend;
}

void SdlBackend::SetArt(SpriteArtSource art) {
    m_Painter->SetArt(std::move(art));
}

SdlBackend::~SdlBackend() {
    // Comes first because it asks the window whether it is on the full screen.
    KeepWindow();
    // The painter draws through the renderer, so it goes before the renderer does, and the
    // renderer before its window. The null checks serve a backend that Create gave up on halfway.
    m_Painter.reset();
    m_Audio.reset();
    if (m_Renderer != nullptr) {
        SDL_DestroyRenderer(m_Renderer);
    }
    if (m_Window != nullptr) {
        SDL_DestroyWindow(m_Window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

std::string SdlBackend::rendererName() const {
    SDL_RendererInfo info{};
    if (m_Renderer == nullptr || SDL_GetRendererInfo(m_Renderer, &info) != 0 ||
        info.name == nullptr) {
        return "none";
    }
    return info.name;
}

void SdlBackend::KeepWindow() const {
    if (m_Window == nullptr || m_Options.keptWindow.empty()) {
        return;
    }
    // The windowed size is saved even from the full screen, so that the next launch has a sensible
    // size to return to.
    SaveKeptWindow(m_Options.keptWindow, {m_WindowedSize.x, m_WindowedSize.y, isFullscreen()});
}

// Recomputes what depends on the window's size: output pixels, density, game area and DPI. It has
// to run after a size change, or drawing and pointer positions would use the old area.
void SdlBackend::UpdateLayout() {
    int points = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(m_Window, &points, &pointsHigh);
    // The full screen's size must not replace the size the window returns to.
    if (!isFullscreen() && points > 0 && pointsHigh > 0) {
        m_WindowedSize = {points, pointsHigh};
    }
    // If the output size cannot be read, the size in points takes its place, which makes the
    // density 1.
    if (SDL_GetRendererOutputSize(m_Renderer, &m_OutputWidth, &m_OutputHeight) != 0) {
        m_OutputWidth = points;
        m_OutputHeight = pointsHigh;
    }
    // A window of 540 points with 1080 output pixels across gives 2.
    m_PixelsPerPoint = points > 0 ? static_cast<float>(m_OutputWidth) / points : 1.0f;
    // The largest area of the game's shape that fits, centred.
    const double shape = static_cast<double>(std::max(m_Options.width, 1)) /
                         static_cast<double>(std::max(m_Options.height, 1));
    // Full width is tried first, then full height if that is too tall. An output of 1920x1080 with
    // shape 0.5625 would need 3413 rows, so the height becomes 1080 and the width 608, leaving
    // bars of 656 pixels left and right.
    int w = m_OutputWidth;
    int h = static_cast<int>(std::lround(w / shape));
    if (h > m_OutputHeight) {
        h = m_OutputHeight;
        w = static_cast<int>(std::lround(h * shape));
    }
    m_GameArea = {(m_OutputWidth - w) / 2, (m_OutputHeight - h) / 2, std::max(w, 1),
                  std::max(h, 1)};
    float ddpi = 0.0f;
    // SDL gives a negative index on failure; the first display is used then.
    const int display = std::max(SDL_GetWindowDisplayIndex(m_Window), 0);
    // The display's figure is scaled by the density, as the game area is counted in output pixels.
    // Without a usable figure 96 is assumed, so a density of 2 gives 192.
    m_Dpi = SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f
                ? ddpi * m_PixelsPerPoint
                : 96.0f * m_PixelsPerPoint;
}

// The game is told the size of its own area, not of the window, and so lays itself out without
// knowing of the bars.
ScreenInfo SdlBackend::screen() const {
    return {m_GameArea.w, m_GameArea.h, m_Dpi};
}

// With the area at x 656, 608x1080 in size and a density of 1, the window point (960, 270) becomes
// (304, 810). Points over the bars are not clamped: the window's left edge gives x = -656.
Vec2 SdlBackend::ToGame(float windowX, float windowY) const {
    const float x = windowX * m_PixelsPerPoint - static_cast<float>(m_GameArea.x);
    const float y = windowY * m_PixelsPerPoint - static_cast<float>(m_GameArea.y);
    return {x, static_cast<float>(m_GameArea.h) - y};
}

void SdlBackend::ToggleFullscreen() {
    const Uint32 mode = isFullscreen() ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (SDL_SetWindowFullscreen(m_Window, mode) != 0) {
        spdlog::warn("The window cannot switch to {}: {}", mode != 0 ? "full screen" : "a window",
                     SDL_GetError());
    }
    // Back in a window, at the size it had (also one that opened on the whole screen).
    if (!isFullscreen() && m_WindowedSize.x > 0 && m_WindowedSize.y > 0) {
        SDL_SetWindowSize(m_Window, m_WindowedSize.x, m_WindowedSize.y);
    }
    // Done at once instead of waiting for SDL's size event, so the code that follows already works
    // with the new area.
    UpdateLayout();
    KeepWindow();
}

bool SdlBackend::isFullscreen() const {
    // The desktop flag contains the bit of plain full screen too, so testing for a non-zero result
    // matches either kind.
    return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// One state serves the background, minimising, focus and script causes. Minimising a window that
// also loses focus therefore sends a single Pause, and the first resume from whichever cause ends
// it.
void SdlBackend::SetPaused(bool paused, Input& input, std::vector<AppEvent>& events) {
    if (m_Paused == paused) {
        return;
    }
    m_Paused = paused;
    if (paused) {
        // Keys and buttons let go while the game is away may never be reported here, so they are
        // released now. The finger is forgotten too, and its later events are ignored until a new
        // touch begins.
        input.ReleaseAll();
        m_Finger.reset();
    } else {
        // The time away is not a frame.
        m_LastFrame = SDL_GetPerformanceCounter();
        m_Pacer.Restart();
    }
    m_Audio->PauseAll(paused);
    events.push_back(paused ? AppEvent::Pause : AppEvent::Resume);
}

void SdlBackend::HandleEvent(const SDL_Event& event, Input& input, std::vector<AppEvent>& events) {
    switch (event.type) {
        case SDL_QUIT:
            // The flag is shared with the script's quit and the screenshot's, so closing the
            // window after one of those sends no second Quit.
            if (!m_QuitSent) {
                m_QuitSent = true;
                events.push_back(AppEvent::Quit);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true, input, events);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false, input, events);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                // SDL sends this for changes made by the user and by the program alike, so
                // ToggleFullscreen's resizing is covered as well.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateLayout();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetPaused(true, input, events);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    SetPaused(false, input, events);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // With the option off, focus neither pauses nor resumes, so a minimised game
                    // waits for the window to be restored.
                    if (m_Options.pauseOnFocusLoss) {
                        SetPaused(true, input, events);
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (m_Options.pauseOnFocusLoss) {
                        SetPaused(false, input, events);
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events; SDL's copies of them as mouse events are skipped.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                input.PointerDown(
                    ToGame(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                input.PointerMove(
                    ToGame(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                input.PointerUp(
                    ToGame(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                // With flipped ("natural") scrolling SDL reports the opposite sign; turning it
                // back gives the game one meaning for each direction, so a flipped -1 arrives as
                // 1.
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.Wheel(Vec2{static_cast<float>(event.wheel.x) * flip,
                                 static_cast<float>(event.wheel.y) * flip});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger down is the primary pointer until it lifts.
            if (event.type == SDL_FINGERDOWN && !m_Finger) {
                m_Finger = event.tfinger.fingerId;
            }
            // Drops second fingers, and also the moves and lifts of a finger that a pause made the
            // game forget.
            if (!m_Finger || *m_Finger != event.tfinger.fingerId) {
                break;
            }
            // SDL gives finger positions as fractions of the window, while ToGame expects points:
            // 0.5 across a window of 540 points is 270.
            int points = 0;
            int pointsHigh = 0;
            SDL_GetWindowSize(m_Window, &points, &pointsHigh);
            const Vec2 at = ToGame(event.tfinger.x * static_cast<float>(points),
                                   event.tfinger.y * static_cast<float>(pointsHigh));
            if (event.type == SDL_FINGERDOWN) {
                input.PointerDown(at);
            } else if (event.type == SDL_FINGERMOTION) {
                input.PointerMove(at);
            } else {
                input.PointerUp(at);
                // The next finger to touch down becomes the pointer; one already resting on the
                // screen is not promoted.
                m_Finger.reset();
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes the system repeat it. Without this check a held F11 would keep
            // switching the screen back and forth.
            if (event.key.repeat != 0) {
                break;
            }
            const SDL_Scancode code = event.key.keysym.scancode;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            if (code == SDL_SCANCODE_F11 ||
                (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER))) {
                // The window's own keys: the game does not see them.
                if (event.type == SDL_KEYDOWN) {
                    ToggleFullscreen();
                }
                break;
            }
            const std::optional<Key> key = KeyOf(event.key.keysym.scancode);
            if (!key) {
                break;
            }
            if (event.type == SDL_KEYDOWN) {
                input.KeyDown(*key);
                // Space is also the tap, as the script's `tap` is.
                if (*key == Key::Space) {
                    const Vec2 centre{static_cast<float>(m_GameArea.w) * 0.5f,
                                      static_cast<float>(m_GameArea.h) * 0.5f};
                    input.PointerDown(centre);
                    input.PointerUp(centre);
                }
            } else {
                input.KeyUp(*key);
            }
            break;
        }
        default:
            break;
    }
}

void SdlBackend::PollEvents(Input& input, std::vector<AppEvent>& events) {
    SDL_Event event;
    // While paused the engine only polls: wait for the next event instead of spinning.
    if (m_Paused && !hasQueued() && SDL_WaitEventTimeout(&event, 50) != 0) {
        // Waiting takes the event off SDL's queue, so it has to be handled here or it would be
        // lost to the loop below.
        HandleEvent(event, input, events);
    }
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event, input, events);
    }
    // A script's input comes after the window's, so that its taps land where it says even when
    // the mouse moved over the window in the same frame.
    Deliver(input, [&](AppEvent app) {
        if (app == AppEvent::Quit) {
            m_QuitSent = true;
            events.push_back(AppEvent::Quit);
        } else {
            // Going through SetPaused gives a scripted pause the same effects as a real one, and a
            // repeated one is dropped.
            SetPaused(app == AppEvent::Pause, input, events);
        }
    });
    // Draw marks the screenshot done even when writing it failed, so the run ends in both cases.
    if (m_ScreenshotDone && !m_QuitSent) {
        m_QuitSent = true;
        events.push_back(AppEvent::Quit);
    }
}

double SdlBackend::FrameDelta(int targetFrameRate) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const int rate = targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
    // The length of a frame in counter ticks, rounded down: a counter of 1,000,000,000 ticks a
    // second at 60 frames gives 16,666,666.
    const auto period = static_cast<Uint64>(frequency / rate);
    Uint64 now = SDL_GetPerformanceCounter();
    if (m_Options.paced) {
        const Uint64 due = m_Pacer.Due(now, period);
        while (now < due) {
            const double wait = static_cast<double>(due - now) / frequency;
            // Sleep to within a millisecond, then spin the rest: sleeps overshoot.
            if (wait > 0.002) {
                // A wait of 10 ms sleeps 9 ms and spins the last one. The 2 ms threshold ensures
                // that a sleep is at least 1 ms long, as a shorter one would be cut to zero.
                SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000.0));
            }
            now = SDL_GetPerformanceCounter();
        }
    }
    double delta = static_cast<double>(now - m_LastFrame) / frequency;
    // The counter was read after the wait, so the waiting is part of this frame's length and the
    // next frame starts from here.
    m_LastFrame = now;
    if (m_Options.fixedStep) {
        delta = kFixedStep;
    }
    delta = std::clamp(delta, 0.0, kMaxFrameDelta);
    // Taken after the clamp, so a length set by a script replaces the fixed step and may exceed
    // the limit of a tenth of a second.
    if (const std::optional<double> stall = TakeNextDelta()) {
        delta = *stall;
    }
    m_Audio->Advance(delta);
    // Sums the lengths handed to the game, not real time, so scheduled screenshots follow the
    // game's clock.
    m_Elapsed += delta;
    return delta;
}

// Does not present the frame: SDL leaves the picture's contents undefined after a present, so
// reading back has to come between the two.
void SdlBackend::Render(const DrawList& drawList) {
    SDL_RenderSetViewport(m_Renderer, nullptr);
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_Renderer, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
    SDL_RenderClear(m_Renderer);
    // The painter now works from the game area's corner, and nothing it draws can spill over the
    // bars.
    SDL_RenderSetViewport(m_Renderer, &m_GameArea);
    m_Painter->Paint(drawList, m_GameArea.w, m_GameArea.h);
    // The whole window again, so that a picture read back afterwards includes the bars.
    SDL_RenderSetViewport(m_Renderer, nullptr);
}

void SdlBackend::Draw(const DrawList& drawList) {
    Render(drawList);
    // The pictures this frame did not draw are let go before its copies are carried out (at
    // the present, or a screenshot's read), which may need room of their own.
    m_Painter->EndFrame();
    // Copied field by field; a field added to DrawList must be added here too, or Capture would
    // draw without it.
    m_LastList.camera = drawList.camera;
    m_LastList.pixelWidth = drawList.pixelWidth;
    m_LastList.pixelHeight = drawList.pixelHeight;
    m_LastList.items.assign(drawList.items.begin(), drawList.items.end());
    // Summed frame lengths can fall a hair short of the asked time, as sixty steps of 1/60 may do
    // for 1.0; the epsilon keeps the picture from slipping a frame.
    if (m_Screenshot && !m_ScreenshotDone && m_Elapsed + kTimeEpsilon >= m_ScreenshotAt) {
        // Set before writing, so a failed screenshot is not tried again on the next frame.
        m_ScreenshotDone = true;
        // Read a band at a time: a picture of the whole window is not held.
        std::string unreadable;
        auto written = WritePng(
            m_OutputWidth, m_OutputHeight,
            [this, &unreadable](int firstRow, int rows, uint8_t* rgba) {
                if (!ReadRows(firstRow, rows, rgba)) {
                    unreadable = fmt::format("the window cannot be read back: {}", SDL_GetError());
                    return false;
                }
                return true;
            },
            *m_Screenshot);
        // A failed read also makes the writing fail, so the read's own message is preferred, as it
        // names the cause.
        if (!unreadable.empty()) {
            m_ScreenshotError = unreadable;
        } else if (!written) {
            m_ScreenshotError = written.error();
        } else {
            spdlog::info("Screenshot at {:.2f} s written to {}", m_Elapsed, m_Screenshot->string());
        }
    }
    SDL_RenderPresent(m_Renderer);
}

bool SdlBackend::ReadRows(int firstRow, int rows, uint8_t* rgba) {
    const SDL_Rect area{0, firstRow, m_OutputWidth, rows};
    // On little-endian machines this packed format lies in memory as red, green, blue, alpha, the
    // byte order the callers' `rgba` buffers expect. Rows follow one another without padding.
    if (SDL_RenderReadPixels(m_Renderer, &area, SDL_PIXELFORMAT_ABGR8888, rgba,
                             m_OutputWidth * 4) != 0) {
        return false;
    }
    // The window has no transparency: every pixel is opaque.
    const size_t bytes = static_cast<size_t>(m_OutputWidth) * static_cast<size_t>(rows) * 4;
    // Alpha is the fourth byte of a pixel, so the loop touches bytes 3, 7, 11 and so on.
    for (size_t i = 3; i < bytes; i += 4) {
        rgba[i] = 255;
    }
    return true;
}

Result<Picture> SdlBackend::ReadPixels() {
    Picture picture;
    picture.width = m_OutputWidth;
    picture.height = m_OutputHeight;
    // Four bytes a pixel, so 540x960 takes 2,073,600. The cast makes the product a size_t before
    // it can outgrow an int.
    picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4);
    if (!ReadRows(0, picture.height, picture.rgba.data())) {
        return Error{fmt::format("the window cannot be read back: {}", SDL_GetError())};
    }
    return picture;
}

Result<Picture> SdlBackend::Capture() {
    // Drawn anew because the presented frame can no longer be relied on. Without a present, what
    // the player sees does not change.
    Render(m_LastList);
    return ReadPixels();
}

// Replaces an earlier request and clears its result. A time that has already passed is met at the
// next Draw.
void SdlBackend::ScheduleScreenshot(std::filesystem::path path, double atSeconds) {
    m_Screenshot = std::move(path);
    m_ScreenshotAt = atSeconds;
    m_ScreenshotDone = false;
    m_ScreenshotError.reset();
}

}  // namespace engine::sdl
