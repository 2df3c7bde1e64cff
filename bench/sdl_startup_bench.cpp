// Start-up to the first drawn frame, and peak memory, of the game in its SDL window next to a
// bare SDL2 program with the same libraries initialised (video, the same renderer choice,
// SDL2_ttf with the font open, SDL2_mixer with the device open) that draws a text each frame.
// Each runs in a process of its own, started by this program; run it under Xvfb. The game's
// peak is taken over the menu and level 1 up to its boss fight, the bare program's over as many
// frames. Target: the game takes at most 1.5 times the bare program's time and memory.
#include "sdl_game_session.h"

#include "backend/sdl/TextCache.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;

long long NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The game: window, scene, first frame; then the menu and level 1 to the boss fight.
int RunGame(long long started, int frames) {
    mightmaze::bench::WindowSession session;
    if (!session.error().empty()) {
        std::fprintf(stderr, "%s\n", session.error().c_str());
        return 1;
    }
    session.engine().Step();
    const long long firstFrame = NowMicros() - started;
    session.Play(mightmaze::bench::ToTheBossFight());
    std::printf("%lld %ld %d\n", firstFrame, PeakKilobytes(), session.engine().time().frameCount());
    (void)frames;
    return 0;
}

// The same libraries, a window and one line of text drawn each frame.
int RunBare(long long started, int frames) {
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    TTF_Init();
    Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0);
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = engine::sdl::CreateWindowRenderer(window);
    if (renderer == nullptr) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    std::string fontPath;
    {
        engine::sdl::TextCache finder(nullptr);
        fontPath = finder.fontPath();
    }
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 48);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, "MIGHTMAZE", SDL_Color{255, 220, 80, 255});
    SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, surface);
    const SDL_Rect where{40, 100, surface->w, surface->h};
    SDL_FreeSurface(surface);
    long long firstFrame = 0;
    for (int frame = 0; frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        SDL_SetRenderDrawColor(renderer, 90, 160, 240, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, text, nullptr, &where);
        SDL_RenderPresent(renderer);
        if (frame == 0) {
            firstFrame = NowMicros() - started;
        }
    }
    std::printf("%lld %ld %d\n", firstFrame, PeakKilobytes(), frames);
    SDL_DestroyTexture(text);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    Mix_CloseAudio();
    TTF_Quit();
    SDL_Quit();
    return 0;
}

struct Measure {
    double firstFrameMs = 0.0;
    double peakMb = 0.0;
};

// Starts this program again as `mode` and reads what it measured.
Measure RunChild(const char* self, const char* mode, int frames) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const long long started = NowMicros();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        const std::string since = std::to_string(started);
        const std::string count = std::to_string(frames);
        execl(self, self, "--child", mode, since.c_str(), count.c_str(), nullptr);
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long firstFrame = 0;
    long peak = 0;
    int framesRun = 0;
    if (std::sscanf(output.c_str(), "%lld %ld %d", &firstFrame, &peak, &framesRun) != 3) {
        std::fprintf(stderr, "the %s run failed\n", mode);
        std::exit(1);
    }
    return {static_cast<double>(firstFrame) / 1000.0, static_cast<double>(peak) / 1024.0};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0) {
        // Standard output carries the measurement alone.
        spdlog::set_level(spdlog::level::off);
        const long long started = std::atoll(argv[3]);
        const int frames = std::atoi(argv[4]);
        return std::strcmp(argv[2], "game") == 0 ? RunGame(started, frames)
                                                 : RunBare(started, frames);
    }
    std::vector<double> gameStart;
    std::vector<double> gamePeak;
    std::vector<double> bareStart;
    std::vector<double> barePeak;
    // The game's run to the boss fight is this many frames; the bare program draws as many.
    constexpr int kFrames = 870;
    for (int run = 0; run < kRuns; ++run) {
        const Measure bare = RunChild(argv[0], "bare", kFrames);
        const Measure game = RunChild(argv[0], "game", kFrames);
        bareStart.push_back(bare.firstFrameMs);
        barePeak.push_back(bare.peakMb);
        gameStart.push_back(game.firstFrameMs);
        gamePeak.push_back(game.peakMb);
    }
    const double gs = Median(gameStart);
    const double bs = Median(bareStart);
    const double gm = Median(gamePeak);
    const double bm = Median(barePeak);
    std::printf("median of %d runs        game      bare SDL2   ratio (target <= 1.5)\n", kRuns);
    std::printf("start-up to 1st frame  %7.1f ms  %7.1f ms   %.2f\n", gs, bs, gs / bs);
    std::printf("peak memory (RSS)      %7.1f MB  %7.1f MB   %.2f\n", gm, bm, gm / bm);
    return 0;
}
