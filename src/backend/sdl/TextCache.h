// Text drawn with SDL2_ttf in the game's two faces (Comfortaa Bold, DejaVu Sans Bold): each string
// is rendered once per size and colour into a texture (and its outline into another), and kept
// while it is drawn; strings not drawn for a while are freed. The colours, and the outline's
// alpha, are baked in, and a string that holds its size is rendered at the very pixel size it is
// drawn at: drawing it at full alpha is a plain blended copy, pixel for pixel (a software renderer
// scales or modulates a copy at many times the cost of copying it).
#pragma once

#include "backend/sdl/IdlePictures.h"
#include "engine/Rendering.h"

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
    // The size the texture was rendered at; the caller scales it to the size it wants (DrawScale).
    int pixelSize = 0;
};

// A typeface the game draws with: how fontconfig names it, the family a match must have, where
// the usual font packages install it, and the Debian package to name when it is missing.
struct FontFace {
    const char* pattern;
    const char* family;
    std::vector<std::filesystem::path> usualFiles;
    const char* package;
};

class TextCache {
public:
    // Empty paths: the game's faces as FontFile() finds them. Without the display face the body
    // face draws every text.
    TextCache(SDL_Renderer* renderer, std::string bodyPath = {}, std::string displayPath = {});
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // A font could be opened; without one no text is drawn (and that was logged once).
    bool isReady() const { return !m_Faces[0].path.empty(); }
    // The file each face is drawn from (the display face's is the body's when it is missing).
    const std::string& fontPath(TextFace face = TextFace::Body) const;

    // The body face, DejaVu Sans Bold: sentences, and every text when the display face is missing.
    static const FontFace& BodyFace();
    // The display face, Comfortaa Bold: round letters for titles, buttons and numbers.
    static const FontFace& DisplayFace();
    // The font file fontconfig gives for `face`; empty (and the reason logged) when it knows
    // none of that family.
    static std::string FindFont(const FontFace& face);
    // The first of `usualFiles` that is a regular file, else FindFont(face): asking fontconfig
    // reads its whole configuration and font caches, a good part of the start-up, to name the
    // file that is nearly always at one of a few places.
    static std::string FontFile(const FontFace& face,
                                const std::vector<std::filesystem::path>& usualFiles);
    static std::string FontFile(const FontFace& face) { return FontFile(face, face.usualFiles); }

    // The texture for `text` at `pixelSize` in `fill`, with an outline texture `outline` pixels
    // wide at that size in `ink`, its alpha included (0: none); null for empty text. A string is
    // rendered at ExactSize(pixelSize) when it is first asked for, and when it is asked for at
    // the same size two frames running; a string whose size changes from frame to frame (a label
    // growing in a tween) is given the nearest of a few steps of size instead (RoundedSize), so
    // that it is not rendered anew every frame. The fill's alpha is not baked in: the caller fades
    // both textures with their alpha.
    const TextTexture* Get(std::string_view text, float pixelSize, int outline,
                           SDL_Color fill = {255, 255, 255, 255}, SDL_Color ink = {0, 0, 0, 255},
                           TextFace face = TextFace::Display);
    // The scale `texture` is drawn at for a string asked for at `pixelSize`: exactly 1 when it was
    // rendered at that size, so that it is copied pixel for pixel.
    static float DrawScale(const TextTexture& texture, float pixelSize);
    // The outline a light label gets at a size, to read over any background.
    static int DefaultOutline(int pixelSize);
    // Ends a frame: of the strings it did not draw, keeps those within `idle`; returns their
    // bytes.
    size_t EndFrame(const IdleLimits& idle);
    size_t size() const { return m_Entries.size(); }
    // Bytes of the strings held that the last frame did not draw.
    size_t idleBytes() const;

    // The whole pixel size a string holding its size is rendered at.
    static int ExactSize(float pixelSize);
    // The step of size a string changing size is rendered at: exact up to 24 pixels.
    static int RoundedSize(float pixelSize);

private:
    struct Entry {
        TextTexture texture;
        uint64_t lastUsed = 0;
    };
    static size_t BytesOf(const Entry& entry);
    // One opened font per face for every size and outline: each opened font costs its tables in
    // memory again. The display face's slot stays empty when it draws with the body's file.
    struct OpenFace {
        std::string path;
        TTF_Font* font = nullptr;
        int size = 0;
        int outline = 0;
    };
    using Key = std::tuple<std::string, int, int, uint32_t, uint32_t, TextFace>;
    OpenFace& FaceOf(TextFace face);
    TTF_Font* FontFor(OpenFace& face, int size, int outline);
    // The string of `key` is kept at some size other than the key's.
    bool KeptAtAnotherSize(const Key& key) const;
    // Renders the entry of `key` (its text in `fill`, its outline in `ink`); null when it cannot.
    const TextTexture* Render(const Key& key, OpenFace& face, SDL_Color fill, SDL_Color ink);

    SDL_Renderer* m_Renderer;
    // Body, display.
    OpenFace m_Faces[2];
    std::map<Key, Entry, std::less<>> m_Entries;
    // The strings asked for at an exact size they are not kept at, by the frame they were last
    // asked for so: asked for again in the next frame, they are rendered at that size.
    std::map<Key, uint64_t, std::less<>> m_Waiting;
    uint64_t m_Frame = 0;
    bool m_StartedFontLibrary = false;
};

}  // namespace engine::sdl
