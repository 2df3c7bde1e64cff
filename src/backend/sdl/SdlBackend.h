// The desktop window over SDL2: a portrait window (resizable, high-DPI aware) whose game area
// keeps the 9:16 shape with bars around it, the frame drawn by the painter, sound through the
// game's mixer, mouse, touch and keys into the engine's input, focus and minimise as app pause,
// frame pacing, screenshots, and the same pushed input the script driver gives the headless
// backend.
#pragma once

#include "backend/ScriptedInput.h"
#include "backend/sdl/FramePacer.h"
#include "backend/sdl/Picture.h"
#include "backend/sdl/SdlAudioDevice.h"
#include "backend/sdl/SdlPainter.h"
#include "engine/Artwork.h"
#include "engine/Backend.h"
#include "engine/Input.h"
#include "engine/Rendering.h"
#include "engine/Result.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdl {

struct SdlOptions {
    // The window's size in screen points; its shape is also the game area's.
    int width = 540;
    int height = 960;
    std::string title = "Mightmaze";
    // Every frame lasts exactly 1/60 s of game time, so scripts and screenshots repeat exactly;
    // otherwise a frame lasts the real time since the last one (at most a tenth of a second).
    bool fixedStep = false;
    // Waits for each frame's due time at the target frame rate (60 when the game sets none);
    // off, frames follow one another as fast as they are drawn.
    bool paced = true;
    // Losing focus pauses the game; minimising always does.
    bool pauseOnFocusLoss = true;
    // A window nobody sees is taken too: with no display named the window draws off screen
    // (a screenshot run needs only the picture).
    bool drawOffScreenWithoutDisplay = false;
    // The game's pictures by sprite name and its clips by name; the window only uploads and
    // plays them. Without art sprites are not drawn; without sounds clips are only recorded.
    SpriteArtSource art;
    SoundArtSource sounds;
    // Where the renderer verdict of this machine is kept (beside the save); empty: not kept.
    std::filesystem::path rendererVerdict;
    // Where the window's size and its full screen are kept between launches (beside the save);
    // empty: the window opens at its first size and nothing is kept.
    std::filesystem::path keptWindow;
};

// The renderer the window is drawn with (see RendererChoice.h): the accelerated one where the
// machine has graphics hardware, SDL's software renderer where GL could only run on the
// processor. Null when none can be made (SDL_GetError says why).
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, const std::filesystem::path& verdictFile);

// The smallest window the game allows: its shape, 640 points high. Below it the game's layout
// no longer holds at a desktop's density: the 50 dp banner outgrows the band kept free for it
// at the screen's foot, and the maze's smallest labels fall under 10 pixels.
SDL_Point MinimumWindowSize(int width, int height);

// The window's first size: the asked size (the game's, or the one kept from the last run),
// scaled down (keeping its shape) to fit the display's usable area (the screen less its panels)
// with room for the window's frame, and never smaller than `minimum` (a display too small for
// it gets a window the window manager may shrink).
SDL_Point FirstWindowSize(int width, int height, const SDL_Rect& usable, SDL_Point minimum);

class SdlBackend final : public IBackend, public ScriptedInput {
public:
    static constexpr double kFixedStep = 1.0 / 60.0;

    // Opens the window; an error says what SDL could not do (no display, no renderer).
    static Result<std::unique_ptr<SdlBackend>> Create(SdlOptions options);
    // Tells the player of a fault that stops the game before its window opens, in a message box
    // of the desktop's (the text also goes to the log). Waits for the box to be closed.
    static void ShowError(const std::string& title, const std::string& message);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PollEvents(Input& input, std::vector<AppEvent>& events) override;
    double FrameDelta(int targetFrameRate) override;
    void Draw(const DrawList& drawList) override;
    IAudioDevice& audioDevice() override { return *m_Audio; }
    ScreenInfo screen() const override;

    RecordingAudioDevice& audio() override { return m_Audio->recorder(); }

    // Sprites are drawn from `art` from now on (the game's art book, once its figures are
    // known); pictures made before are let go.
    void SetArt(SpriteArtSource art);

    // The last drawn frame, drawn again and read back: the whole window, bars included.
    Result<Picture> Capture();
    // Writes the window as a PNG after the first frame drawn once `atSeconds` of the run have
    // passed, then the next PollEvents asks the game to quit.
    void ScheduleScreenshot(std::filesystem::path path, double atSeconds);
    bool screenshotPending() const { return m_Screenshot.has_value() && !m_ScreenshotDone; }
    // Set when the scheduled screenshot could not be written.
    const std::optional<std::string>& screenshotError() const { return m_ScreenshotError; }

    // Switches between the window and the whole screen (F11 and Alt+Enter do it too).
    void ToggleFullscreen();
    bool isFullscreen() const;

    // Seconds of the run: the frame times handed out so far.
    double elapsed() const { return m_Elapsed; }
    // The renderer SDL drew with ("opengl", "software", ...).
    std::string rendererName() const;
    // Where the game area sits in the window, in output pixels.
    SDL_Rect gameArea() const { return m_GameArea; }
    SdlAudioDevice& sound() { return *m_Audio; }
    SdlPainter& painter() { return *m_Painter; }
    SDL_Window* window() const { return m_Window; }

private:
    explicit SdlBackend(SdlOptions options);
    // Writes the window's size and full screen to the options' file, when there is one.
    void KeepWindow() const;

    // A script's tap without a position lands at the centre of the game's area.
    Vec2 TapCentre() const override {
        return Vec2{static_cast<float>(m_GameArea.w) * 0.5f,
                    static_cast<float>(m_GameArea.h) * 0.5f};
    }
    void UpdateLayout();
    // A window point (screen points, y down) in game pixels (y up).
    Vec2 ToGame(float windowX, float windowY) const;
    void HandleEvent(const SDL_Event& event, Input& input, std::vector<AppEvent>& events);
    void SetPaused(bool paused, Input& input, std::vector<AppEvent>& events);
    void Render(const DrawList& drawList);
    Result<Picture> ReadPixels();
    // Rows [firstRow, firstRow + rows) of the window into `rgba`, opaque; false when they
    // cannot be read.
    bool ReadRows(int firstRow, int rows, uint8_t* rgba);

    SdlOptions m_Options;
    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    std::unique_ptr<SdlPainter> m_Painter;
    std::unique_ptr<SdlAudioDevice> m_Audio;
    // The window's size when last not on the whole screen, in points: what is kept.
    SDL_Point m_WindowedSize{0, 0};
    SDL_Rect m_GameArea{0, 0, 0, 0};
    int m_OutputWidth = 0;
    int m_OutputHeight = 0;
    float m_PixelsPerPoint = 1.0f;
    float m_Dpi = 96.0f;

    std::optional<SDL_FingerID> m_Finger;
    bool m_Paused = false;
    bool m_QuitSent = false;

    Uint64 m_LastFrame = 0;
    FramePacer m_Pacer;
    double m_Elapsed = 0.0;

    // A copy of the last list drawn, so that Capture can draw it again.
    DrawList m_LastList;

    std::optional<std::filesystem::path> m_Screenshot;
    double m_ScreenshotAt = 0.0;
    bool m_ScreenshotDone = false;
    std::optional<std::string> m_ScreenshotError;
};

}  // namespace engine::sdl
