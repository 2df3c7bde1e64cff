// Text drawn with SDL2_ttf and the DejaVu fonts: each string is rendered once per size and colour
// into a texture (and its outline into another), and kept while it is drawn; strings not drawn
// for a while are freed. The colours are baked in, so drawing is a plain blended copy.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace engine::sdl {

struct TextTexture {
    SDL_Texture* fill = nullptr;
    // The same text grown by `outline` pixels on every side; null when not asked for.
    SDL_Texture* outlined = nullptr;
    int outlinedWidth = 0;
    int outlinedHeight = 0;
    int width = 0;
    int height = 0;
    int outline = 0;
    // The size the texture was rendered at; the caller scales it to the size it wants.
    int pixelSize = 0;
};

class TextCache {
public:
    // `fontPath` empty: the game's font as GameFont() finds it.
    TextCache(SDL_Renderer* renderer, std::string fontPath = {});
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // A font could be opened; without one no text is drawn (and that was logged once).
    bool isReady() const { return !m_FontPath.empty(); }
    const std::string& fontPath() const { return m_FontPath; }
    // The font file fontconfig gives for the game's face; empty (and the reason logged) when it
    // knows none.
    static std::string FindGameFont();
    // Where the game's face, DejaVu Sans Bold, is installed by the usual font packages.
    static std::vector<std::filesystem::path> UsualGameFontFiles();
    // The first of `usualFiles` that is a regular file, else FindGameFont(): asking fontconfig
    // reads its whole configuration and font caches, a good part of the start-up, to name the
    // file that is nearly always at one of a few places.
    static std::string GameFont(const std::vector<std::filesystem::path>& usualFiles =
                                    UsualGameFontFiles());

    // The texture for `text` at about `pixelSize` (sizes are rounded to a few steps, so that a
    // label growing in a tween does not render anew every frame) in `fill`, with an outline
    // texture `outline` pixels wide at that size in `ink` (0: none); null for empty text.
    // Alphas are not baked in: the caller fades with the texture's alpha.
    const TextTexture* Get(std::string_view text, float pixelSize, int outline,
                           SDL_Color fill = {255, 255, 255, 255}, SDL_Color ink = {0, 0, 0, 255});
    // The outline a light label gets at a size, to read over any background.
    static int DefaultOutline(int pixelSize);
    // Frees the strings not drawn during the last `keepFrames` frames.
    void EndFrame(int keepFrames = 90);
    size_t size() const { return m_Entries.size(); }

    // The size a request is rendered at.
    static int RoundedSize(float pixelSize);

private:
    struct Entry {
        TextTexture texture;
        uint64_t lastUsed = 0;
    };
    TTF_Font* FontFor(int size, int outline);

    SDL_Renderer* m_Renderer;
    std::string m_FontPath;
    // One face for every size and outline: each opened face costs its tables in memory again.
    TTF_Font* m_Font = nullptr;
    int m_FontSize = 0;
    int m_FontOutline = 0;
    std::map<std::tuple<std::string, int, int, uint32_t, uint32_t>, Entry, std::less<>> m_Entries;
    uint64_t m_Frame = 0;
    bool m_StartedFontLibrary = false;
};

}  // namespace engine::sdl
