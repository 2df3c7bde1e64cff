// Draws one frame's draw list with an SDL renderer: the world through the camera (sprites, world
// text, particles, skeleton figures with an ink outline), then every UI item on the canvas
// (images with nine-slice corners and fills, texts, skeleton graphics, outlines, scroll view
// clipping), with the particles of a canvas object over its picture. Sprite pictures come from
// the game's art source and are kept as textures; figures are rasterised once per pose and tint.
#pragma once

#include "backend/sdl/TextCache.h"
#include "engine/Artwork.h"
#include "engine/Rendering.h"
#include "engine/skeleton/FigureRaster.h"
#include "engine/skeleton/SkeletonPlayer.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class Image;
class Text;
class GameObject;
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

// One copy (or fill) onto the screen: its on-screen area, and whether it was blended.
struct PaintedCopy {
    SDL_FRect area;
    bool blended = true;
    // With `recordPixels`: what was laid over the screen there, as ARGB8888 rows of the area's
    // whole pixels (PixelArea), colour and alpha mods applied; empty for drawn geometry.
    std::vector<uint32_t> pixels;
};

// The whole pixels a recorded copy's pixels cover: the area's corner cut to whole pixels, its size
// rounded.
SDL_Rect PixelArea(const SDL_FRect& area);

// What one frame drew, for comparing the painter with plain SDL drawing of the same scene: the
// on-screen part of every picture, shape, part and particle; every copy and fill the frame made
// onto the screen, its strings' excepted (a composed backdrop or a kept figure is one copy); and
// every string with its size and the ring of ink drawn around it (0: none).
struct PaintedFrame {
    std::vector<SDL_FRect> rectangles;
    std::vector<PaintedCopy> copies;
    std::vector<std::pair<std::string, float>> strings;
    std::vector<int> stringOutlines;
};

class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, SpriteArtSource art);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Draws the list into the renderer's current viewport, which is `width` x `height` pixels.
    void Paint(const DrawList& drawList, int width, int height);
    // Ends the frame: of the ready-made pictures it did not draw (strings, prescaled copies,
    // figures), a quarter of a screen's worth is kept, for a while.
    void EndFrame();

    // Draws sprites from `art` from now on; the pictures made so far are let go.
    void SetArt(SpriteArtSource art);

    TextCache& text() { return m_Text; }
    // What the last Paint drew, kept while `recordFrames` is set.
    const PaintedFrame& lastFrame() const { return m_Frame; }
    bool recordFrames = false;
    // The recorded copies keep their pixels too (a screen's worth of reading back each).
    bool recordPixels = false;
    // Sprite textures made so far.
    size_t spriteCount() const { return m_Sprites.size(); }
    // The world's still backdrop was copied from its composed picture in the last Paint.
    bool drewStillWorld() const { return m_StillWorld.used; }
    // Figures rasterised so far (a figure that keeps its pose and tint is copied, not again).
    uint64_t figuresRasterised() const { return m_FiguresRasterised; }
    // Bytes of the ready-made pictures held that the last frame did not draw.
    size_t idlePictureBytes() const;

private:
    struct Sprite {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int slice = 0;
        // Every texel is opaque: drawn at full alpha it needs no blending.
        bool opaque = false;
        uint64_t lastUsed = 0;
    };
    struct World {
        float pixelsPerUnit = 1.0f;
        float centreX = 0.0f;
        float centreY = 0.0f;
        Vec2 camera;
    };

    const Sprite& SpriteFor(std::string_view name);
    SDL_Texture* ShapeTexture(int shape);
    // A figure's last picture, kept while its pose and tint stay: its parts relative to where it
    // was snapped to the pixel grid, and the texture it is copied from.
    struct CachedFigure {
        std::vector<skel::PartDraw> parts;
        skel::FigureStyle style;
        // The picture reached the clip's edge: it holds for this placement only.
        bool cut = false;
        SDL_Point placedAt{};
        SDL_Rect area{};
        SDL_Texture* texture = nullptr;
        int textureWidth = 0;
        int textureHeight = 0;
        uint64_t lastUsed = 0;
    };
    SDL_FPoint ToScreen(const World& world, Vec2 point) const;

    void DrawSprite(const World& world, const SpriteRenderer& sprite, const DrawItem& item);
    void DrawWorldText(const World& world, const TextRenderer& text, const DrawItem& item);
    void DrawParticles(const World& world, const ParticleRenderer& particles, const DrawItem& item);
    void DrawSkeleton(const World& world, const skel::SkeletonRenderer& skeleton,
                      const DrawItem& item);
    // The figure of `owner` (its renderer), its parts placed in pixels (position, size), y down.
    void DrawFigure(const void* owner, std::vector<skel::PartDraw>& parts,
                    const skel::FigureStyle& style);
    // The particles of an object on the canvas, over its picture in `rect` (screen pixels).
    void DrawCanvasParticles(const ParticleRenderer& particles, SDL_FRect rect);
    // Draws the waiting canvas particles whose object is not `next` or one of its parents: they
    // go over their object's picture and its children, under whatever follows.
    void FlushCanvasParticles(const GameObject* next);
    // Queues the particles of `particles` around `centre` (screen pixels), `unit` pixels a unit.
    void AddParticles(const ParticleRenderer& particles, SDL_FPoint centre, float unit);

    void DrawUI(const Graphic& graphic);
    // An image that hides everything drawn before it: opaque, whole, covering the screen.
    bool CoversScreen(const Graphic& graphic);
    void DrawImage(const Image& image, SDL_FRect rect, Color color, float scale);
    void DrawText(const Text& text, SDL_FRect rect, Color color, float scale);
    void DrawSkeletonGraphic(const skel::SkeletonGraphic& graphic, Color color, float scale);

    // Draws a texture into `dst`, its corners kept at their size when `slice` is set.
    void DrawNineSlice(const Sprite& sprite, SDL_FRect dst, Color color);
    void DrawSlices(const Sprite& sprite, SDL_Rect dst);
    void DrawRadial(const Sprite& sprite, SDL_FRect dst, Color color, float amount);
    // The text's fill at (x, y), over its outline texture when `outlined` and it has one, both
    // faded to `alpha`.
    void DrawTextTexture(const TextTexture& texture, float x, float y, float scale, float alpha,
                         bool outlined, Vec2 inkOffset = {});

    // Queues a turned, tinted quad of the texture's (u0, v0)-(u1, v1) part for one batch.
    void AddQuad(SDL_FPoint centre, float halfWidth, float halfHeight, float degrees, SDL_FRect uv,
                 Color color);
    // The part of a rectangle that is on screen; none when nothing of it is.
    std::optional<SDL_FRect> OnScreen(SDL_FRect rect) const;
    // Keeps the part of a drawn rectangle that is on screen.
    void Record(SDL_FRect rect);
    // Copies and fills onto the renderer's target (a fill of null: the whole of it); those onto
    // the screen are kept in the recorded frame's copies (NoteCopy).
    void Copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect* to);
    void Copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_FRect* to,
              SDL_RendererFlip flip = SDL_FLIP_NONE);
    void Fill(const SDL_FRect* to);
    void NoteCopy(SDL_FRect area, bool blended);
    // Reads back what copying `from` of `texture` to `to` lays over the screen, into the copy
    // NoteCopy just kept.
    void NotePixels(SDL_Texture* texture, const SDL_Rect* from, const SDL_FRect& to,
                    SDL_RendererFlip flip);
    void NoteString(const std::string& text, float size, int outline);

    // A picture drawn at the same size and colour frame after frame is kept at that size, with
    // its corners and colour baked in, so that it is copied pixel for pixel rather than scaled
    // and tinted again (what a software renderer spends most of a frame on).
    struct Prescaled {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    using PrescaledKey = std::tuple<SDL_Texture*, int, int, uint32_t>;
    // Null until the same size and colour was asked for in the previous frame too, or when the
    // picture would be larger than `maxScreens` screens.
    SDL_Texture* PrescaledFor(const Sprite& sprite, SDL_Rect dst, Color color, float maxScreens);
    // The bytes of idle pictures kept (a quarter of a screen's pixels).
    size_t IdleBudget() const;

    // The world sprites drawn first (backdrop, maze board) as they are placed on screen: while
    // these and the camera stay as they were in the previous frame, they are composed once into
    // one screen-sized picture and copied from it.
    struct StillPiece {
        std::string sprite;
        Vec3 position;
        Vec3 scale;
        Vec2 size;
        Color color;
        bool flipX = false;
        bool flipY = false;
        bool operator==(const StillPiece&) const = default;
    };
    struct StillView {
        CameraView camera;
        int width = 0;
        int height = 0;
        std::vector<StillPiece> pieces;
        bool operator==(const StillView& other) const;
    };
    struct StillWorld {
        StillView view;
        SDL_Texture* texture = nullptr;
        // The texture holds `view`.
        bool ready = false;
        bool used = false;
        // What composing it recorded, recorded again each frame it is copied.
        std::vector<SDL_FRect> rectangles;
    };
    // Draws the camera's background and the items [0, end): from the composed picture when they
    // stood still since the last frame, directly otherwise.
    void DrawStillWorld(const DrawList& drawList, size_t end, const World& world);

    SDL_Renderer* m_Renderer;
    SpriteArtSource m_Art;
    StillWorld m_StillWorld;
    // Record() keeps rectangles in the still world's list while it is composed.
    bool m_Composing = false;
    PaintedFrame m_Frame;
    std::map<PrescaledKey, Prescaled> m_Prescaled;
    uint64_t m_FrameNumber = 0;
    TextCache m_Text;
    std::map<std::string, Sprite, std::less<>> m_Sprites;
    std::array<SDL_Texture*, 3> m_Shapes{};
    std::unordered_map<const void*, CachedFigure> m_Figures;
    struct WaitingParticles {
        const ParticleRenderer* particles = nullptr;
        const GameObject* object = nullptr;
        SDL_FRect rect{};
    };
    std::vector<WaitingParticles> m_CanvasParticles;
    uint64_t m_FiguresRasterised = 0;
    std::vector<SDL_Vertex> m_Vertices;
    std::vector<int> m_Indices;
    int m_Width = 0;
    int m_Height = 0;
};

}  // namespace engine::sdl
