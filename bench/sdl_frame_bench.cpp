// Frame cost in the SDL window (run it under Xvfb): a whole frame of the menu and of level 1's
// boss fight (game logic, drawing, present), each next to a bare SDL2 loop in the same program
// that clears the window and fills as many rectangles (solid colour, on the screen places of
// what the game drew: pictures, shapes, figure parts, particles) and draws as many strings
// (cached text textures at the same sizes) as the game's frame did. Target: the game's frame
// costs at most twice the bare loop's.
#include "sdl_game_session.h"

#include "backend/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using mightmaze::bench::WindowSession;

// What the game drew in its frame, for the bare loop to draw the same amount.
engine::sdl::PaintedFrame g_MenuFrame;
engine::sdl::PaintedFrame g_BossFrame;

constexpr int kFrames = 300;

void ReportFrame(benchmark::State& state, const engine::sdl::PaintedFrame& frame) {
    state.counters["rectangles"] = static_cast<double>(frame.rectangles.size());
    state.counters["strings"] = static_cast<double>(frame.strings.size());
}

void RunGameFrames(benchmark::State& state, const std::string& script,
                   engine::sdl::PaintedFrame& recorded) {
    WindowSession session;
    if (!session.error().empty() || !session.Play(script)) {
        state.SkipWithError(session.error().empty() ? "the script failed"
                                                    : session.error().c_str());
        return;
    }
    session.backend().painter().recordFrames = true;
    session.engine().Step();
    recorded = session.backend().painter().lastFrame();
    session.backend().painter().recordFrames = false;
    for (auto _ : state) {
        session.engine().Step();
    }
    ReportFrame(state, recorded);
}

void BM_GameMenuFrame(benchmark::State& state) {
    RunGameFrames(state, "wait 3.5\n", g_MenuFrame);
}

void BM_GameBossFightFrame(benchmark::State& state) {
    RunGameFrames(state, mightmaze::bench::ToTheBossFight(), g_BossFrame);
}

// Plain SDL: a window and renderer as the game makes them, filled rectangles, and each string
// rendered once.
class BareLoop {
public:
    explicit BareLoop(const engine::sdl::PaintedFrame& frame) : m_Frame(frame) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        TTF_Init();
        m_Window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                    960, SDL_WINDOW_ALLOW_HIGHDPI);
        m_Renderer = engine::sdl::CreateWindowRenderer(m_Window);
        engine::sdl::TextCache fonts(nullptr);
        for (const auto& [text, size] : frame.strings) {
            const int points = engine::sdl::TextCache::RoundedSize(size);
            TTF_Font*& font = m_Fonts[points];
            if (font == nullptr) {
                font = TTF_OpenFont(fonts.fontPath().c_str(), points);
            }
            SDL_Surface* surface =
                TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
            m_Strings.push_back(SDL_CreateTextureFromSurface(m_Renderer, surface));
            m_StringRects.push_back(SDL_FRect{10.0f, 10.0f, static_cast<float>(surface->w),
                                              static_cast<float>(surface->h)});
            SDL_FreeSurface(surface);
        }
    }
    ~BareLoop() {
        for (SDL_Texture* texture : m_Strings) {
            SDL_DestroyTexture(texture);
        }
        for (auto& [size, font] : m_Fonts) {
            TTF_CloseFont(font);
        }
        SDL_DestroyRenderer(m_Renderer);
        SDL_DestroyWindow(m_Window);
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Frame() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        SDL_SetRenderDrawColor(m_Renderer, 40, 30, 60, 255);
        SDL_RenderClear(m_Renderer);
        SDL_SetRenderDrawColor(m_Renderer, 90, 160, 80, 255);
        for (const SDL_FRect& rect : m_Frame.rectangles) {
            SDL_RenderFillRectF(m_Renderer, &rect);
        }
        for (size_t i = 0; i < m_Strings.size(); ++i) {
            SDL_RenderCopyF(m_Renderer, m_Strings[i], nullptr, &m_StringRects[i]);
        }
        SDL_RenderPresent(m_Renderer);
    }

private:
    const engine::sdl::PaintedFrame& m_Frame;
    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    std::map<int, TTF_Font*> m_Fonts;
    std::vector<SDL_Texture*> m_Strings;
    std::vector<SDL_FRect> m_StringRects;
};

void RunBareFrames(benchmark::State& state, const engine::sdl::PaintedFrame& frame) {
    if (frame.rectangles.empty()) {
        state.SkipWithError("the game's frame was not recorded");
        return;
    }
    BareLoop bare(frame);
    for (auto _ : state) {
        bare.Frame();
    }
    ReportFrame(state, frame);
}

void BM_BareMenuFrame(benchmark::State& state) {
    RunBareFrames(state, g_MenuFrame);
}

void BM_BareBossFightFrame(benchmark::State& state) {
    RunBareFrames(state, g_BossFrame);
}

// A fixed count of frames, each a real frame of the game (a boss fight lasts only so long).
BENCHMARK(BM_GameMenuFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareMenuFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameBossFightFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBossFightFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
