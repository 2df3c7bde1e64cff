// The bare frame loop: plain SDL2 and SDL2_ttf drawing one frame of the game again and again in
// the game's window and renderer (see BareFrame.h), as fast as it can. Prints each frame's time
// in microseconds, one a line, once the loop is over.
//   bare_frame_loop FRAMEFILE FRAMES FONT
#include "BareFrame.h"

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bare_frame_loop FRAMEFILE FRAMES FONT\n");
        return 2;
    }
    bare::FrameFile file;
    if (!bare::ReadFrameFile(argv[1], file)) {
        std::fprintf(stderr, "bare_frame_loop: %s cannot be read\n", argv[1]);
        return 1;
    }
    const int frames = std::atoi(argv[2]);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_frame_loop: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    {
        bare::Window window;
        TTF_Font* font = TTF_OpenFont(argv[3], 32);
        if (!window.Open() || font == nullptr) {
            std::fprintf(stderr, "bare_frame_loop: %s\n", SDL_GetError());
            status = 1;
        } else {
            bare::Frame frame(window.renderer, font, file);
            // The pictures are in the textures now: a program of its own would keep no copy.
            file = {};
            std::vector<long long> times;
            times.reserve(static_cast<size_t>(frames));
            frame.Draw();
            for (int i = 0; i < frames; ++i) {
                const long long start = bare::NowMicros();
                frame.Draw();
                times.push_back(bare::NowMicros() - start);
            }
            for (long long time : times) {
                std::printf("%lld\n", time);
            }
        }
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    TTF_Quit();
    SDL_Quit();
    return status;
}
