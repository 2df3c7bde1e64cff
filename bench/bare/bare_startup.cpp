// The bare start-up: what the game's start-up does, in plain SDL2, SDL2_ttf and SDL2_mixer:
// video, audio, events and timer started, the font opened, the sound device opened, the game's
// window and renderer made, the game's first frame (see BareFrame.h) made into textures, drawn
// and presented. Writes "presented" on standard output once the frame is on screen, then
// closes everything and exits; the benchmark times the line and reads the peak memory.
//   bare_startup FRAMEFILE FONT
#include "BareFrame.h"

#include <SDL_mixer.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_startup FRAMEFILE FONT\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 ||
        TTF_Init() != 0) {
        std::fprintf(stderr, "bare_startup: %s\n", SDL_GetError());
        return 1;
    }
    // A machine without a sound device plays silently, as the game does.
    const bool sound = Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0;
    int status = 0;
    {
        bare::FrameFile file;
        bare::Window window;
        TTF_Font* font = TTF_OpenFont(argv[2], 32);
        if (!bare::ReadFrameFile(argv[1], file) || font == nullptr || !window.Open()) {
            std::fprintf(stderr, "bare_startup: %s\n", SDL_GetError());
            status = 1;
        } else {
            bare::Frame frame(window.renderer, font, file);
            frame.Draw();
            std::printf("presented\n");
            std::fflush(stdout);
        }
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    if (sound) {
        Mix_CloseAudio();
    }
    TTF_Quit();
    SDL_Quit();
    return status;
}
