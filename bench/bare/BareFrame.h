// One frame of the game as plain SDL draws it: every copy or fill the game's frame made onto the
// screen is a texture of that size copied to its place, blended when the game's was, holding the
// pixels the game laid there when the frame has them; every string a texture of its fill, over a
// texture of its outline when the game drew one. The frame comes as a text file the window
// benchmarks write from what the game drew:
//   copy X Y W H BLENDED (1 or 0) [a file of the W x H pixels, ARGB8888 rows]
//   text PIXELSIZE OUTLINE the string to the end of the line
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bare {

inline long long NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct FrameText {
    int size = 0;
    int outline = 0;
    std::string text;
};

struct FrameCopy {
    SDL_Rect rect{};
    bool blended = true;
    // Empty: a picture with soft edges stands in.
    std::vector<std::uint32_t> pixels;
};

struct FrameFile {
    std::vector<FrameCopy> copies;
    std::vector<FrameText> texts;
};

inline bool ReadFrameFile(const char* path, FrameFile& frame) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "copy") {
            FrameCopy copy;
            int blended = 1;
            words >> copy.rect.x >> copy.rect.y >> copy.rect.w >> copy.rect.h >> blended;
            copy.blended = blended != 0;
            if (copy.rect.w <= 0 || copy.rect.h <= 0) {
                continue;
            }
            if (std::string pixels; words >> pixels) {
                copy.pixels.resize(static_cast<size_t>(copy.rect.w) *
                                   static_cast<size_t>(copy.rect.h));
                std::ifstream picture(pixels, std::ios::binary);
                const auto bytes = static_cast<std::streamsize>(copy.pixels.size() * 4);
                if (!picture.read(reinterpret_cast<char*>(copy.pixels.data()), bytes)) {
                    return false;
                }
            }
            frame.copies.push_back(std::move(copy));
        } else if (kind == "text") {
            FrameText text;
            words >> text.size >> text.outline;
            words.get();
            std::getline(words, text.text);
            if (text.size > 0 && !text.text.empty()) {
                frame.texts.push_back(std::move(text));
            }
        }
    }
    return true;
}

// The window and renderer the game opens: 540 x 960 points, resizable, high-DPI aware, with the
// renderer SDL_RENDER_DRIVER names (the benchmark passes the one the game drew with).
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    bool Open() {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window == nullptr) {
            return false;
        }
        renderer = SDL_CreateRenderer(window, -1, 0);
        return renderer != nullptr;
    }
    ~Window() {
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
    }
};

class Frame {
public:
    Frame(SDL_Renderer* renderer, TTF_Font* font, const FrameFile& file) : m_Renderer(renderer) {
        for (const FrameCopy& copy : file.copies) {
            m_Pictures.push_back({Picture(copy), copy.rect});
        }
        int y = 0;
        for (const FrameText& text : file.texts) {
            TTF_SetFontSize(font, text.size);
            Copy fill = Rendered(font, text.text, 0, SDL_Color{255, 255, 255, 255});
            if (text.outline > 0) {
                Copy ink = Rendered(font, text.text, text.outline, SDL_Color{40, 30, 60, 255});
                ink.where.y = y;
                m_Pictures.push_back(ink);
                fill.where.x += text.outline;
                fill.where.y = y + text.outline;
            } else {
                fill.where.y = y;
            }
            m_Pictures.push_back(fill);
            y = (y + 37) % 900;
        }
    }
    ~Frame() {
        for (const Copy& copy : m_Pictures) {
            SDL_DestroyTexture(copy.texture);
        }
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    void Draw() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        SDL_SetRenderDrawColor(m_Renderer, 24, 18, 38, 255);
        SDL_RenderClear(m_Renderer);
        for (const Copy& copy : m_Pictures) {
            SDL_RenderCopy(m_Renderer, copy.texture, nullptr, &copy.where);
        }
        SDL_RenderPresent(m_Renderer);
    }

private:
    struct Copy {
        SDL_Texture* texture = nullptr;
        SDL_Rect where{};
    };

    // The copy's own pixels, or a picture with soft edges, so that every pixel of a blended copy
    // is blended.
    SDL_Texture* Picture(const FrameCopy& copy) {
        const int w = copy.rect.w;
        const int h = copy.rect.h;
        SDL_Texture* texture =
            SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        std::vector<std::uint32_t> pixels(
            copy.pixels.empty() ? static_cast<size_t>(w) * static_cast<size_t>(h) : 0);
        for (int y = 0; y < h && copy.pixels.empty(); ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t alpha = 128u + static_cast<std::uint32_t>((x + y) % 128);
                pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                    alpha << 24 | static_cast<std::uint32_t>(x % 256) << 16 |
                    static_cast<std::uint32_t>(y % 256) << 8 | 0x80u;
            }
        }
        SDL_UpdateTexture(texture, nullptr,
                          copy.pixels.empty() ? pixels.data() : copy.pixels.data(), w * 4);
        SDL_SetTextureBlendMode(texture, copy.blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        return texture;
    }

    Copy Rendered(TTF_Font* font, const std::string& text, int outline, SDL_Color color) {
        TTF_SetFontOutline(font, outline);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), color);
        TTF_SetFontOutline(font, 0);
        Copy copy;
        if (surface == nullptr) {
            return copy;
        }
        copy.texture = SDL_CreateTextureFromSurface(m_Renderer, surface);
        copy.where = {10, 0, surface->w, surface->h};
        SDL_FreeSurface(surface);
        return copy;
    }

    SDL_Renderer* m_Renderer;
    std::vector<Copy> m_Pictures;
};

}  // namespace bare
