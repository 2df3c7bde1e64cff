// Draws one frame's draw list with an SDL renderer: the world through the camera (sprites, world
// text, particles, skeleton figures with an ink outline), then every UI item on the canvas
// (images with nine-slice corners and fills, texts, skeleton graphics, outlines, scroll view
// clipping). Sprite pictures come from the art book and are kept as textures.
#pragma once

#include "backend/sdl/ArtBook.h"
#include "backend/sdl/TextCache.h"
#include "engine/Rendering.h"

#include <SDL.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Image;
class Text;
class Graphic;
class ParticleRenderer;
class SpriteRenderer;
class TextRenderer;
namespace skel {
class SkeletonGraphic;
class SkeletonRenderer;
struct PartDraw;
}  // namespace skel
}  // namespace engine

namespace engine::sdl {

class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, ArtBook art);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Draws the list into the renderer's current viewport, which is `width` x `height` pixels.
    void Paint(const DrawList& drawList, int width, int height);
    // Frees what the last frames did not use (text textures).
    void EndFrame() { m_Text.EndFrame(); }

    TextCache& text() { return m_Text; }
    // Sprite textures made so far.
    size_t spriteCount() const { return m_Sprites.size(); }

private:
    struct Sprite {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int slice = 0;
        // Every texel is opaque: drawn at full alpha it needs no blending.
        bool opaque = false;
    };
    struct World {
        float pixelsPerUnit = 1.0f;
        float centreX = 0.0f;
        float centreY = 0.0f;
        Vec2 camera;
    };

    const Sprite& SpriteFor(std::string_view name);
    SDL_Texture* ShapeTexture(int shape);
    SDL_FPoint ToScreen(const World& world, Vec2 point) const;

    void DrawSprite(const World& world, const SpriteRenderer& sprite, const DrawItem& item);
    void DrawWorldText(const World& world, const TextRenderer& text, const DrawItem& item);
    void DrawParticles(const World& world, const ParticleRenderer& particles, const DrawItem& item);
    void DrawSkeleton(const World& world, const skel::SkeletonRenderer& skeleton,
                      const DrawItem& item);
    // Parts in pixels (position, size), y down; outline width in pixels.
    void DrawFigure(const std::vector<skel::PartDraw>& parts, float outline, Color tint,
                    const std::function<skel::PartDraw(const skel::PartDraw&)>& toPixels);

    void DrawUI(const Graphic& graphic);
    // An image that hides everything drawn before it: opaque, whole, covering the screen.
    bool CoversScreen(const Graphic& graphic);
    void DrawImage(const Image& image, SDL_FRect rect, Color color, float scale);
    void DrawText(const Text& text, SDL_FRect rect, Color color, float scale);
    void DrawSkeletonGraphic(const skel::SkeletonGraphic& graphic, Color color, float scale);

    // Draws a texture into `dst`, its corners kept at their size when `slice` is set.
    void DrawNineSlice(const Sprite& sprite, SDL_FRect dst, Color color);
    void DrawRadial(const Sprite& sprite, SDL_FRect dst, Color color, float amount);
    // The text's fill at (x, y), over its outline texture in `ink` when it has one.
    void DrawTextTexture(const TextTexture& texture, float x, float y, float scale, Color color,
                         std::optional<Color> ink, Vec2 inkOffset = {});

    SDL_Renderer* m_Renderer;
    ArtBook m_Art;
    TextCache m_Text;
    std::map<std::string, Sprite, std::less<>> m_Sprites;
    std::array<SDL_Texture*, 3> m_Shapes{};
    int m_Width = 0;
    int m_Height = 0;
};

}  // namespace engine::sdl
