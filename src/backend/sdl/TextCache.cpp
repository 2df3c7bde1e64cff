/*
 * Turns strings into SDL textures and keeps them in a map keyed by text, size, outline, colours
 * and face. Get looks a key up, falls back to a stepped size while a string is changing size, and
 * otherwise calls Render, which takes the face's one shared font through FontFor. The frame
 * counter ties this together: Get stamps entries and waiting sizes with it, and EndFrame, due once
 * after each frame's drawing, frees idle pictures and then advances it. The cache owns the
 * textures, so a pointer from Get is good only while its entry stays in the map.
 */
#include "backend/sdl/TextCache.h"

#include "engine/Log.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string_view>

namespace engine::sdl {

const FontFace& TextCache::BodyFace() {
    static const FontFace face{"DejaVu Sans:bold",
                               "DejaVu Sans",
                               {
                                   // Debian and Ubuntu.
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                   // Fedora.
                                   "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf",
                                   // Arch.
                                   "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                               },
                               "fonts-dejavu-core"};
    return face;
}

const FontFace& TextCache::DisplayFace() {
    static const FontFace face{"Comfortaa:bold",
                               "Comfortaa",
                               {
                                   // Debian and Ubuntu.
                                   "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                                   // Fedora.
                                   "/usr/share/fonts/aajohan-comfortaa-fonts/Comfortaa-Bold.otf",
                                   // Arch.
                                   "/usr/share/fonts/TTF/Comfortaa-Bold.ttf",
                               },
                               "fonts-comfortaa"};
    return face;
}

std::string TextCache::FindFont(const FontFace& face) {
    // This configuration is separate from fontconfig's current one and belongs to this function,
    // so each path below has to reach FcConfigDestroy.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        spdlog::error("No text: fontconfig cannot start (package fontconfig)");
        return {};
    }
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(face.pattern));
    if (pattern != nullptr) {
        // FcFontMatch expects a pattern that has been through both substitutions, the
        // configuration's rules first and the defaults after them.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            // fontconfig always answers with its nearest font: only the face's own family counts.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr &&
                FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                family != nullptr &&
                std::string_view(reinterpret_cast<const char*>(family)) == face.family) {
                // The string belongs to the match, so it is copied before FcPatternDestroy frees
                // it.
                path = reinterpret_cast<const char*>(file);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    std::error_code error;
    // With an error code the check does not throw: a path that cannot be examined counts as
    // missing.
    if (path.empty() || !std::filesystem::exists(path, error)) {
        spdlog::error("fontconfig finds no font for \"{}\" (install {})", face.pattern,
                      face.package);
        return {};
    }
    return path;
}

std::string TextCache::FontFile(const FontFace& face,
                                const std::vector<std::filesystem::path>& usualFiles) {
    for (const std::filesystem::path& file : usualFiles) {
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) {
            return file.string();
        }
    }
    return FindFont(face);
}

// A failure here only leaves the body path empty: the object is still built, isReady() is false
// and Get returns null.
TextCache::TextCache(SDL_Renderer* renderer, std::string bodyPath, std::string displayPath)
    : m_Renderer(renderer) {
    if (TTF_Init() != 0) {
        spdlog::error("No text: the font library cannot start ({})", TTF_GetError());
        return;
    }
    // Set before the font search, which may return early, so that the destructor still pairs
    // TTF_Init with TTF_Quit.
    m_StartedFontLibrary = true;
    if (bodyPath.empty()) {
        bodyPath = FontFile(BodyFace());
    }
    if (bodyPath.empty()) {
        spdlog::error("No text: {} is missing", BodyFace().family);
        return;
    }
    if (displayPath.empty()) {
        displayPath = FontFile(DisplayFace());
        if (displayPath.empty()) {
            spdlog::warn("Titles, buttons and numbers are drawn in {}", BodyFace().family);
        }
    }
    m_Faces[0].path = std::move(bodyPath);
    m_Faces[1].path = std::move(displayPath);
}

// The renderer must still exist here, because SDL_DestroyRenderer frees its textures itself. Fonts
// are closed before TTF_Quit shuts their library down. The fill needs no null check, since Render
// stores no entry without one.
TextCache::~TextCache() {
    for (auto& [key, entry] : m_Entries) {
        SDL_DestroyTexture(entry.texture.fill);
        if (entry.texture.outlined != nullptr) {
            SDL_DestroyTexture(entry.texture.outlined);
        }
    }
    for (OpenFace& face : m_Faces) {
        if (face.font != nullptr) {
            TTF_CloseFont(face.font);
        }
    }
    if (m_StartedFontLibrary) {
        TTF_Quit();
    }
}

int TextCache::DefaultOutline(int pixelSize) {
    // Nine hundredths of the size, but at least one pixel: 40 gives 3.6, so 4, and 5 gives 0.45,
    // which rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) * 0.09f)));
}

int TextCache::ExactSize(float pixelSize) {
    // Written as a negation so that NaN, which fails every comparison, also ends up at 1.
    if (!(pixelSize > 1.0f)) {
        return 1;
    }
    return std::min(static_cast<int>(std::lround(pixelSize)), 512);
}

int TextCache::RoundedSize(float pixelSize) {
    if (!(pixelSize > 1.0f)) {
        return 1;
    }
    // Exact up to 24 pixels, then steps of about 6 %.
    if (pixelSize <= 24.0f) {
        return static_cast<int>(std::lround(pixelSize));
    }
    const float step = std::log(1.06f);
    // Rounds to a whole number of 6 % steps above 24, on a logarithmic scale. For 31 pixels,
    // ln(31/24) / ln(1.06) is about 4.4, so 4 steps: 24 * 1.06^4 is about 30.3, giving 30. A size
    // of 30 lands on the same step.
    const float rounded = std::exp(std::round(std::log(pixelSize / 24.0f) / step) * step) * 24.0f;
    return std::min(static_cast<int>(std::lround(rounded)), 512);
}

const std::string& TextCache::fontPath(TextFace face) const {
    const OpenFace& display = m_Faces[1];
    return face == TextFace::Display && !display.path.empty() ? display.path : m_Faces[0].path;
}

// An empty display path means the body face. FontFor empties it when the font will not open, so
// that request returns null and later ones come here and get the body.
TextCache::OpenFace& TextCache::FaceOf(TextFace face) {
    OpenFace& display = m_Faces[1];
    return face == TextFace::Display && !display.path.empty() ? display : m_Faces[0];
}

// Brings the face's single font to the size and outline asked for, opening it on first use.
// SDL_ttf drops its cached glyphs when either changes, so they are set only when they differ from
// the recorded values. Each call may alter the font an earlier call returned, as it is the same
// pointer.
TTF_Font* TextCache::FontFor(OpenFace& face, int size, int outline) {
    if (face.font == nullptr) {
        face.font = TTF_OpenFont(face.path.c_str(), size);
        if (face.font == nullptr) {
            spdlog::error("The font {} cannot be opened ({})", face.path, TTF_GetError());
            // A display face that cannot be opened leaves its texts to the body face.
            face.path.clear();
            return nullptr;
        }
        TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
        TTF_SetFontWrappedAlign(face.font, TTF_WRAPPED_ALIGN_CENTER);
        face.size = size;
    }
    if (face.size != size) {
        if (TTF_SetFontSize(face.font, size) != 0) {
            spdlog::error("The font {} cannot be set to {} px ({})", face.path, size,
                          TTF_GetError());
            return nullptr;
        }
        face.size = size;
    }
    if (face.outline != outline) {
        TTF_SetFontOutline(face.font, outline);
        face.outline = outline;
    }
    return face.font;
}

const TextTexture* TextCache::Get(std::string_view text, float pixelSize, int outline,
                                  SDL_Color fill, SDL_Color ink, TextFace face) {
    if (text.empty() || !isReady() || m_Renderer == nullptr) {
        return nullptr;
    }
    const int size = ExactSize(pixelSize);
    const auto rgb = [](SDL_Color c) {
        return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    };
    const uint32_t fillKey = rgb(fill);
    // Without an outline the ink has no effect, so it is keyed as 0 and requests differing only in
    // ink share one entry.
    const uint32_t inkKey = outline > 0 ? rgb(ink) | static_cast<uint32_t>(ink.a) << 24 : 0u;
    OpenFace* open = &FaceOf(face);
    // The key names the face that really draws, so a display request served by the body face
    // shares the body's entries.
    face = open == &m_Faces[1] ? TextFace::Display : TextFace::Body;
    Key key{std::string(text), size, std::clamp(outline, 0, size), fillKey, inkKey, face};
    if (auto found = m_Entries.find(key); found != m_Entries.end()) {
        found->second.lastUsed = m_Frame;
        return &found->second.texture;
    }
    // A string first drawn, or drawn at the same size as in the last frame, is rendered at its
    // size; one changing size makes do with the nearest step until it holds still.
    if (KeptAtAnotherSize(key)) {
        auto [waiting, first] = m_Waiting.try_emplace(key, m_Frame);
        // Asked for first in frame 10, the size is only noted; asked for again in frame 11, the
        // difference is 1 and it is rendered exactly. A second request within the same frame,
        // difference 0, also counts as holding.
        const bool holds = !first && m_Frame - waiting->second <= 1;
        waiting->second = m_Frame;
        if (!holds) {
            // The key itself is changed, so on a miss Render below works at the step, while the
            // exact size stays noted in m_Waiting. Up to 24 pixels the step equals the exact size,
            // so the string is rendered exactly at once. The outline is clamped again because its
            // limit is the size.
            std::get<1>(key) = RoundedSize(pixelSize);
            std::get<2>(key) = std::clamp(outline, 0, std::get<1>(key));
            if (auto found = m_Entries.find(key); found != m_Entries.end()) {
                found->second.lastUsed = m_Frame;
                return &found->second.texture;
            }
        }
    }
    return Render(key, *open, fill, ink);
}

bool TextCache::KeptAtAnotherSize(const Key& key) const {
    const auto& [text, size, outline, fill, ink, face] = key;
    // The map sorts by text first, so all entries of one string are neighbours, and size 0 sorts
    // before any kept size, which is at least 1. The outline is left out of the comparison, so a
    // string whose outline grows with its size still counts.
    for (auto it = m_Entries.lower_bound(std::make_tuple(text, 0, 0, 0u, 0u, TextFace::Body));
         it != m_Entries.end() && std::get<0>(it->first) == text; ++it) {
        const auto& [keptText, keptSize, keptOutline, keptFill, keptInk, keptFace] = it->first;
        if (keptSize != size && keptFill == fill && keptInk == ink && keptFace == face) {
            return true;
        }
    }
    return false;
}

namespace {

// Multiplies the alpha of a surface the font library rendered (ARGB8888) by `alpha`, as a copy
// with that alpha modulation would, so that the texture made of it is copied without one. The
// library cannot be given the alpha itself: where two letters' rings overlap it adds their alphas.
void FadeAlpha(SDL_Surface& surface, Uint8 alpha) {
    if (alpha == 255 || surface.format->format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_LockSurface(&surface) != 0) {
        return;
    }
    for (int y = 0; y < surface.h; ++y) {
        // The pitch is in bytes and may exceed the width times four, so rows are stepped in bytes
        // before the cast to pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface.pixels) +
                                                static_cast<ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            // The top byte is the alpha: 200 faded by 128 becomes 200 * 128 / 255 = 100, rounded
            // down, and the colour bits stay as they are.
            const uint32_t faded = (row[x] >> 24) * alpha / 255u;
            row[x] = (row[x] & 0x00ffffffu) | faded << 24;
        }
    }
    SDL_UnlockSurface(&surface);
}

}  // namespace

const TextTexture* TextCache::Render(const Key& key, OpenFace& face, SDL_Color fill,
                                     SDL_Color ink) {
    const auto& [line, size, outline, fillKey, inkKey, faceKey] = key;
    // Asks for outline 0 explicitly, because the shared font may still carry the outline of the
    // last string.
    TTF_Font* font = FontFor(face, size, 0);
    if (font == nullptr) {
        return nullptr;
    }
    // The key holds no fill alpha, so the glyphs are rendered opaque and one entry serves every
    // alpha.
    fill.a = 255;
    // A wrap width of 0 breaks lines only at newlines.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, line.c_str(), fill, 0);
    if (surface == nullptr) {
        return nullptr;
    }
    Entry entry;
    entry.lastUsed = m_Frame;
    entry.texture.pixelSize = size;
    entry.texture.width = surface->w;
    entry.texture.height = surface->h;
    entry.texture.fill = SDL_CreateTextureFromSurface(m_Renderer, surface);
    SDL_FreeSurface(surface);
    if (entry.texture.fill == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture.fill, SDL_BLENDMODE_BLEND);
    // The outline is optional: if any step fails, the entry is kept with its fill alone and an
    // outline of 0.
    if (outline > 0) {
        if (TTF_Font* outlineFont = FontFor(face, size, outline)) {
            const Uint8 inkAlpha = ink.a;
            ink.a = 255;
            if (SDL_Surface* ring =
                    TTF_RenderUTF8_Blended_Wrapped(outlineFont, line.c_str(), ink, 0)) {
                FadeAlpha(*ring, inkAlpha);
                entry.texture.outlined = SDL_CreateTextureFromSurface(m_Renderer, ring);
                entry.texture.outlinedWidth = ring->w;
                entry.texture.outlinedHeight = ring->h;
                SDL_FreeSurface(ring);
                if (entry.texture.outlined != nullptr) {
                    SDL_SetTextureBlendMode(entry.texture.outlined, SDL_BLENDMODE_BLEND);
                    entry.texture.outline = outline;
                }
            }
        }
    }
    m_Waiting.erase(key);
    // Get calls Render only after missing this key; emplace would leave an existing entry in place
    // and drop the new textures unfreed. Map nodes do not move, so the address survives later
    // insertions.
    auto placed = m_Entries.emplace(key, std::move(entry)).first;
    return &placed->second.texture;
}

float TextCache::DrawScale(const TextTexture& texture, float pixelSize) {
    // Compares whole sizes: 30.4 on a 30 pixel texture gives exactly 1, while 31 on that texture
    // gives 31/30.
    return texture.pixelSize == ExactSize(pixelSize)
               ? 1.0f
               : pixelSize / static_cast<float>(texture.pixelSize);
}

size_t TextCache::BytesOf(const Entry& entry) {
    const TextTexture& t = entry.texture;
    // The outlined width and height are filled in even when the texture could not be made, so the
    // pointer decides. The cast comes first to multiply in size_t rather than int.
    const size_t outlined =
        t.outlined != nullptr ? static_cast<size_t>(t.outlinedWidth) * t.outlinedHeight * 4 : 0;
    return static_cast<size_t>(t.width) * t.height * 4 + outlined;
}

size_t TextCache::idleBytes() const {
    size_t bytes = 0;
    for (const auto& [key, entry] : m_Entries) {
        // Meant for after EndFrame has advanced the counter: at frame 8, an entry used in frame 7
        // was just drawn and one used in frame 6 is idle. Adding to lastUsed avoids an unsigned
        // wrap at frame 0.
        bytes += entry.lastUsed + 1 < m_Frame ? BytesOf(entry) : 0;
    }
    return bytes;
}

size_t TextCache::EndFrame(const IdleLimits& idle) {
    // An entry does not free its textures by itself, so the callback has to. This runs before the
    // counter advances, while lastUsed still equals m_Frame for strings just drawn.
    const size_t kept =
        ForgetIdlePictures(m_Entries, m_Frame, idle, BytesOf, [](const Entry& entry) {
            SDL_DestroyTexture(entry.texture.fill);
            if (entry.texture.outlined != nullptr) {
                SDL_DestroyTexture(entry.texture.outlined);
            }
        });
    ++m_Frame;
    for (auto it = m_Waiting.begin(); it != m_Waiting.end();) {
        // A size noted in frame 10 survives the step to 11 and is dropped at the step to 12 unless
        // asked for again.
        it = m_Frame - it->second > 1 ? m_Waiting.erase(it) : std::next(it);
    }
    return kept;
}

}  // namespace engine::sdl
