#include "backend/sdl/TextCache.h"

#include "engine/Log.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine::sdl {

std::string TextCache::FindGameFont() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        spdlog::error("No text: fontconfig cannot start (package fontconfig)");
        return {};
    }
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    if (pattern != nullptr) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                path = reinterpret_cast<const char*>(file);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) {
        spdlog::error(
            "No text: fontconfig finds no font for \"DejaVu Sans:bold\" (install "
            "fonts-dejavu-core)");
        return {};
    }
    return path;
}

std::vector<std::filesystem::path> TextCache::UsualGameFontFiles() {
    return {
        // Debian and Ubuntu (fonts-dejavu-core).
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        // Fedora.
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf",
        // Arch.
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    };
}

std::string TextCache::GameFont(const std::vector<std::filesystem::path>& usualFiles) {
    for (const std::filesystem::path& file : usualFiles) {
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) {
            return file.string();
        }
    }
    return FindGameFont();
}

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath) : m_Renderer(renderer) {
    if (TTF_Init() != 0) {
        spdlog::error("No text: the font library cannot start ({})", TTF_GetError());
        return;
    }
    m_StartedFontLibrary = true;
    if (fontPath.empty()) {
        fontPath = GameFont();
    }
    if (fontPath.empty()) {
        return;
    }
    m_FontPath = std::move(fontPath);
}

TextCache::~TextCache() {
    for (auto& [key, entry] : m_Entries) {
        SDL_DestroyTexture(entry.texture.fill);
        if (entry.texture.outlined != nullptr) {
            SDL_DestroyTexture(entry.texture.outlined);
        }
    }
    if (m_Font != nullptr) {
        TTF_CloseFont(m_Font);
    }
    if (m_StartedFontLibrary) {
        TTF_Quit();
    }
}

int TextCache::DefaultOutline(int pixelSize) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) * 0.09f)));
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
    const float rounded = std::exp(std::round(std::log(pixelSize / 24.0f) / step) * step) * 24.0f;
    return std::min(static_cast<int>(std::lround(rounded)), 512);
}

TTF_Font* TextCache::FontFor(int size, int outline) {
    if (m_Font == nullptr) {
        m_Font = TTF_OpenFont(m_FontPath.c_str(), size);
        if (m_Font == nullptr) {
            spdlog::error("The font {} cannot be opened ({})", m_FontPath, TTF_GetError());
            m_FontPath.clear();
            return nullptr;
        }
        TTF_SetFontHinting(m_Font, TTF_HINTING_LIGHT);
        TTF_SetFontWrappedAlign(m_Font, TTF_WRAPPED_ALIGN_CENTER);
        m_FontSize = size;
    }
    if (m_FontSize != size) {
        if (TTF_SetFontSize(m_Font, size) != 0) {
            spdlog::error("The font {} cannot be set to {} px ({})", m_FontPath, size,
                          TTF_GetError());
            return nullptr;
        }
        m_FontSize = size;
    }
    if (m_FontOutline != outline) {
        TTF_SetFontOutline(m_Font, outline);
        m_FontOutline = outline;
    }
    return m_Font;
}

const TextTexture* TextCache::Get(std::string_view text, float pixelSize, int outline,
                                  SDL_Color fill, SDL_Color ink) {
    if (text.empty() || !isReady() || m_Renderer == nullptr) {
        return nullptr;
    }
    const int size = RoundedSize(pixelSize);
    outline = std::clamp(outline, 0, size);
    const auto rgb = [](SDL_Color c) {
        return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    };
    const uint32_t fillKey = rgb(fill);
    const uint32_t inkKey = outline > 0 ? rgb(ink) : 0u;
    auto found = m_Entries.find(std::make_tuple(std::string(text), size, outline, fillKey, inkKey));
    if (found != m_Entries.end()) {
        found->second.lastUsed = m_Frame;
        return &found->second.texture;
    }
    TTF_Font* font = FontFor(size, 0);
    if (font == nullptr) {
        return nullptr;
    }
    const std::string line(text);
    fill.a = 255;
    ink.a = 255;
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
    if (outline > 0) {
        if (TTF_Font* outlineFont = FontFor(size, outline)) {
            if (SDL_Surface* ring =
                    TTF_RenderUTF8_Blended_Wrapped(outlineFont, line.c_str(), ink, 0)) {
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
    auto placed =
        m_Entries.emplace(std::make_tuple(line, size, outline, fillKey, inkKey), std::move(entry))
            .first;
    return &placed->second.texture;
}

void TextCache::EndFrame(int keepFrames) {
    ++m_Frame;
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        if (m_Frame - it->second.lastUsed > static_cast<uint64_t>(keepFrames)) {
            SDL_DestroyTexture(it->second.texture.fill);
            if (it->second.texture.outlined != nullptr) {
                SDL_DestroyTexture(it->second.texture.outlined);
            }
            it = m_Entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
