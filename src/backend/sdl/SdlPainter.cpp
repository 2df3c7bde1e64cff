/*
 * Draws a frame's list of draw items with an SDL renderer: world sprites, text, particles and
 * skeletons are placed through the camera, UI graphics through their canvas. Paint takes the items
 * in list order and hands them to draw methods, which mostly end in Copy, Fill or a triangle call
 * and note what they drew while recording is on. Textures are cached by sprite, figure, shape and
 * prescaled size, and a world backdrop that holds still is kept as one picture. The caches age by
 * m_FrameNumber, so EndFrame has to follow each Paint.
 */
#include "backend/sdl/SdlPainter.h"

#include "backend/sdl/IdlePictures.h"
#include "engine/GameObject.h"
#include "engine/ParticleRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Outline.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

namespace engine::sdl {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The ink of figure and text outlines (the outline colour of all the game's art).
constexpr Color kInk{0.23f, 0.165f, 0.29f, 1.0f};
// A line of DejaVu is about 1.16 times its point size.
constexpr float kPointsPerLine = 0.86f;
// AddParticles reaches back at most this many births from the newest one, which bounds the quads
// of an emitter with a high rate or a long lifetime. The oldest particles are the ones left out.
constexpr int kMaxParticles = 240;

// Clamps before scaling, so a channel outside 0 to 1 saturates instead of wrapping round in the
// byte. It rounds to the nearest step: 0.5 gives 127.5 and so 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Modulation and blend mode belong to the texture and outlast the draw, and cached textures are
// shared between draws, so users set them again before drawing. A caller that wants a plain
// overwrite must set SDL_BLENDMODE_NONE after this call, because it turns blending on.
void Tint(SDL_Texture* texture, Color color) {
    SDL_SetTextureColorMod(texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(texture, Byte(color.a));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

SDL_Color ToSdlColor(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// The weights add up to 1, so white gives 1.0, while kInk comes to about 0.20. DrawText compares
// the result with 0.55 to choose the labels that get an ink ring.
float Luminance(Color c) {
    return 0.30f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Shifts and multiplications by turns spread each input bit, so consecutive particle numbers give
// unrelated results. The arithmetic is unsigned and wraps by definition, so the same input gives
// the same value everywhere.
uint32_t Hash(uint64_t value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ULL;
    value ^= value >> 33;
    return static_cast<uint32_t>(value);
}

// Only the low 16 bits count, so callers shift one hash to take several values from it. Both ends
// can be reached: 0 gives 0.0 and 0xffff gives 1.0.
float Unit(uint32_t hash) {
    return static_cast<float>(hash & 0xffffu) / 65535.0f;
}

// Turns a rectangle with y up into SDL's with y down, so the upper edge max.y becomes the top. On
// a screen 720 high, y from 100 to 150 becomes a top of 570 and a height of 50.
SDL_FRect ToSdl(Rect rect, int height) {
    return {rect.min.x, static_cast<float>(height) - rect.max.y, rect.max.x - rect.min.x,
            rect.max.y - rect.min.y};
}

// The viewport of the scroll view whose content holds `object`, in screen pixels; none when the
// object is not inside one.
std::optional<Rect> ScrollClip(const GameObject& object) {
    const Transform* child = object.transform();
    // The search starts at the parent, so a scroll view's own graphic is not clipped by its own
    // viewport. The nearest scroll view that qualifies wins; the viewports of nested ones are not
    // intersected.
    for (const Transform* at = child->parent(); at != nullptr; at = at->parent()) {
        if (const auto* scroll = at->gameObject()->GetComponent<ScrollView>()) {
            const RectTransform* content = scroll->content.Get();
            // Being below the scroll view is not enough: the object must be the content or lie
            // under it. Something beside the content, such as a scroll bar, is passed over here
            // and stays unclipped by this view.
            for (const Transform* up = object.transform(); up != nullptr; up = up->parent()) {
                if (content != nullptr && up->gameObject() == content->gameObject()) {
                    const Rect view = scroll->viewportCanvasRect();
                    const Canvas* canvas = Canvas::Of(*at->gameObject());
                    // The viewport is in canvas units, and the scale factor takes it to pixels.
                    // The result still has y up; callers pass it through ToSdl.
                    const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
                    return Rect{view.min * scale, view.max * scale};
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, SpriteArtSource art)
    : m_Renderer(renderer), m_Art(std::move(art)), m_Text(renderer) {}

// Replaces the source of pictures and drops what was made from the old one. Figures, shapes and
// strings stay, since none of them is built from this source.
void SdlPainter::SetArt(SpriteArtSource art) {
    m_Art = std::move(art);
    for (auto& [name, sprite] : m_Sprites) {
        SDL_DestroyTexture(sprite.texture);
    }
    m_Sprites.clear();
    // Prescaled copies and the composed world are made from the old pictures.
    for (auto& [key, prescaled] : m_Prescaled) {
        if (prescaled.texture != nullptr) {
            SDL_DestroyTexture(prescaled.texture);
        }
    }
    m_Prescaled.clear();
    m_StillWorld.ready = false;
    // An empty view differs from that of any backdrop with pieces. The next such frame is
    // therefore drawn directly and its old picture released, and a new one is composed once the
    // view repeats.
    m_StillWorld.view = {};
}

// SDL textures belong to their renderer, so the renderer has to be alive still when the painter is
// destroyed. Figures, prescaled copies and shapes may hold null entries, for pictures that were
// never made or could not be.
SdlPainter::~SdlPainter() {
    for (auto& [name, sprite] : m_Sprites) {
        SDL_DestroyTexture(sprite.texture);
    }
    for (auto& [owner, figure] : m_Figures) {
        if (figure.texture != nullptr) {
            SDL_DestroyTexture(figure.texture);
        }
    }
    if (m_StillWorld.texture != nullptr) {
        SDL_DestroyTexture(m_StillWorld.texture);
    }
    for (auto& [key, prescaled] : m_Prescaled) {
        if (prescaled.texture != nullptr) {
            SDL_DestroyTexture(prescaled.texture);
        }
    }
    for (SDL_Texture* shape : m_Shapes) {
        if (shape != nullptr) {
            SDL_DestroyTexture(shape);
        }
    }
}

// Returns the cached sprite or has its art made and uploaded. Both paths stamp lastUsed, and
// EndFrame goes by that stamp when it drops idle sprites, so a lookup alone keeps a sprite alive.
// The texture is null when SDL could not create it, and callers check for that.
const SdlPainter::Sprite& SdlPainter::SpriteFor(std::string_view name) {
    if (auto found = m_Sprites.find(name); found != m_Sprites.end()) {
        found->second.lastUsed = m_FrameNumber;
        return found->second;
    }
    const SpriteArt art = m_Art ? m_Art(name) : SpriteArt{};
    Sprite sprite;
    sprite.width = art.width;
    sprite.height = art.height;
    sprite.slice = art.slice;
    sprite.texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ABGR8888,
                                       SDL_TEXTUREACCESS_STATIC, art.width, art.height);
    if (sprite.texture != nullptr) {
        SDL_UpdateTexture(sprite.texture, nullptr, art.rgba.data(), art.width * 4);
        SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
    }
    // Looks at the alpha byte of each pixel, the fourth of every four, and stops at the first that
    // is not 255. The flag lets draws skip blending and lets CoversScreen treat the picture as
    // hiding what lies behind it.
    sprite.opaque = true;
    for (size_t i = 3; i < art.rgba.size(); i += 4) {
        if (art.rgba[i] != 255) {
            sprite.opaque = false;
            break;
        }
    }
    sprite.lastUsed = m_FrameNumber;
    return m_Sprites.emplace(std::string(name), sprite).first->second;
}

// Shapes are rasterised on first use, at one fixed size, and scaled when drawn. The modulo keeps
// the index inside m_Shapes, and the reference lets the new texture land straight in its slot. If
// creation fails the slot stays null and the next call tries again.
SDL_Texture* SdlPainter::ShapeTexture(int shape) {
    SDL_Texture*& texture = m_Shapes[static_cast<size_t>(shape) % m_Shapes.size()];
    if (texture == nullptr) {
        constexpr int kShapeSize = 64;
        const skel::FigurePicture picture =
            skel::RasteriseShape(static_cast<skel::Shape>(shape), kShapeSize);
        std::vector<uint8_t> rgba(static_cast<size_t>(kShapeSize) * kShapeSize * 4, 0);
        // With a picture of another size the buffer keeps its zeros, and the shape comes out fully
        // transparent rather than being copied with the wrong dimensions.
        if (picture.width == kShapeSize && picture.height == kShapeSize) {
            picture.CopyStraight(rgba.data(), kShapeSize * 4);
        }
        // Transparent texels are white, so that filtering blends the edge towards no darker
        // colour.
        for (size_t i = 0; i < rgba.size(); i += 4) {
            if (rgba[i + 3] == 0) {
                std::fill_n(&rgba[i], 3, uint8_t{255});
            }
        }
        texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                    kShapeSize, kShapeSize);
        if (texture != nullptr) {
            SDL_UpdateTexture(texture, nullptr, rgba.data(), kShapeSize * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    }
    return texture;
}

// Maps a world point to pixels around the screen's centre and turns y over. At 72 pixels per unit,
// a point 2 units right of the camera and 1 above it lands 144 pixels right of the centre and 72
// above it.
SDL_FPoint SdlPainter::ToScreen(const World& world, Vec2 point) const {
    return {world.centreX + (point.x - world.camera.x) * world.pixelsPerUnit,
            world.centreY - (point.y - world.camera.y) * world.pixelsPerUnit};
}

// Cuts a rectangle to the screen. The strict comparisons also reject empty rectangles and ones
// that only touch an edge, so a returned area has a positive width and height.
std::optional<SDL_FRect> SdlPainter::OnScreen(SDL_FRect rect) const {
    const float left = std::max(rect.x, 0.0f);
    const float top = std::max(rect.y, 0.0f);
    const float right = std::min(rect.x + rect.w, static_cast<float>(m_Width));
    const float bottom = std::min(rect.y + rect.h, static_cast<float>(m_Height));
    if (right > left && bottom > top) {
        return SDL_FRect{left, top, right - left, bottom - top};
    }
    return std::nullopt;
}

// While the still world is composed, rectangles are gathered even with recordFrames off. The
// composed picture is reused for many frames, and recording may be switched on in one of them;
// DrawStillWorld then adds the stored list to the frame.
void SdlPainter::Record(SDL_FRect rect) {
    if (!recordFrames && !m_Composing) {
        return;
    }
    if (const std::optional<SDL_FRect> shown = OnScreen(rect)) {
        (m_Composing ? m_StillWorld.rectangles : m_Frame.rectangles).push_back(*shown);
    }
}

// Only copies that reach the screen count. Drawing into a texture, as for a composed world or a
// prescaled copy, is left out, and the later copy of that texture is noted instead.
void SdlPainter::NoteCopy(SDL_FRect area, bool blended) {
    if (!recordFrames || SDL_GetRenderTarget(m_Renderer) != nullptr) {
        return;
    }
    if (const std::optional<SDL_FRect> shown = OnScreen(area)) {
        m_Frame.copies.push_back({*shown, blended, {}});
    }
}

// Adding a half before the cast rounds the size, as sizes here are not negative: 10.6 becomes 11
// and 10.4 becomes 10. The position is cut to whole pixels.
SDL_Rect PixelArea(const SDL_FRect& area) {
    return {static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.w + 0.5f),
            static_cast<int>(area.h + 0.5f)};
}

// Must follow NoteCopy for the same draw, because it fills in the pixels of the last noted copy.
// Its first test covers the conditions under which NoteCopy adds nothing, so back() is the entry
// of this draw and not of an earlier one.
void SdlPainter::NotePixels(SDL_Texture* texture, const SDL_Rect* from, const SDL_FRect& to,
                            SDL_RendererFlip flip) {
    if (!recordPixels || !recordFrames || SDL_GetRenderTarget(m_Renderer) != nullptr ||
        !OnScreen(to)) {
        return;
    }
    const SDL_Rect area = PixelArea(m_Frame.copies.back().area);
    if (area.w <= 0 || area.h <= 0) {
        return;
    }
    SDL_Texture* canvas = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, area.w, area.h);
    if (canvas == nullptr) {
        return;
    }
    // The copy again, onto a clear picture of the area without blending: its texels as laid.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    // The extra drawing changes the texture's blend mode, the draw blend mode and the draw colour.
    // They are read here and put back at the end, so that recording does not alter the draws that
    // follow.
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_BlendMode drawMode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(m_Renderer, &drawMode);
    SDL_Color drawColor{};
    SDL_GetRenderDrawColor(m_Renderer, &drawColor.r, &drawColor.g, &drawColor.b, &drawColor.a);
    SDL_SetRenderTarget(m_Renderer, canvas);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 0);
    SDL_RenderClear(m_Renderer);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    // Moves the copy so that the visible area starts at the canvas's origin. A copy at x = -30 has
    // a visible area starting at 0 and stays at -30; the part left of the screen falls outside the
    // canvas.
    const SDL_FRect shifted{to.x - static_cast<float>(area.x), to.y - static_cast<float>(area.y),
                            to.w, to.h};
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(m_Renderer, texture, from, &shifted);
    } else {
        SDL_RenderCopyExF(m_Renderer, texture, from, &shifted, 0.0, nullptr, flip);
    }
    std::vector<uint32_t>& pixels = m_Frame.copies.back().pixels;
    pixels.resize(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
    // A failed read leaves the list empty, so a reader can tell that there are no pixels from an
    // area of clear ones.
    if (SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             area.w * 4) != 0) {
        pixels.clear();
    }
    SDL_SetTextureBlendMode(texture, mode);
    // The target was the screen on entry, as the first test made sure, so null is the right one to
    // go back to.
    SDL_SetRenderTarget(m_Renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_Renderer, drawMode);
    SDL_SetRenderDrawColor(m_Renderer, drawColor.r, drawColor.g, drawColor.b, drawColor.a);
    SDL_DestroyTexture(canvas);
}

// Text and outline thickness go into two parallel lists, so both must be extended together to keep
// their indices matched.
void SdlPainter::NoteString(const std::string& text, float size, int outline) {
    if (recordFrames) {
        m_Frame.strings.emplace_back(text, size);
        m_Frame.stringOutlines.push_back(outline);
    }
}

namespace {

bool Blends(SDL_Texture* texture) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &mode);
    return mode != SDL_BLENDMODE_NONE;
}

}  // namespace

// The two Copy overloads are the way for texture copies to be recorded: draw first, then note the
// area, then its pixels. The blend mode is read from the texture at this point, so a caller must
// set it before the call. The destination may not be null here, unlike in SDL itself.
void SdlPainter::Copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect* to) {
    SDL_RenderCopy(m_Renderer, texture, from, to);
    const SDL_FRect area{static_cast<float>(to->x), static_cast<float>(to->y),
                         static_cast<float>(to->w), static_cast<float>(to->h)};
    NoteCopy(area, Blends(texture));
    NotePixels(texture, from, area, SDL_FLIP_NONE);
}

void SdlPainter::Copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_FRect* to,
                      SDL_RendererFlip flip) {
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(m_Renderer, texture, from, to);
    } else {
        SDL_RenderCopyExF(m_Renderer, texture, from, to, 0.0, nullptr, flip);
    }
    NoteCopy(*to, Blends(texture));
    NotePixels(texture, from, *to, flip);
}

// Fills with the renderer's current draw colour and blend mode, which the caller sets beforehand.
// A null rectangle means the whole target, noted as an area of the screen's size.
void SdlPainter::Fill(const SDL_FRect* to) {
    SDL_RenderFillRectF(m_Renderer, to);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(m_Renderer, &mode);
    const size_t noted = m_Frame.copies.size();
    NoteCopy(to != nullptr
                 ? *to
                 : SDL_FRect{0.0f, 0.0f, static_cast<float>(m_Width), static_cast<float>(m_Height)},
             mode != SDL_BLENDMODE_NONE);
    // NoteCopy adds nothing when recording is off, the area is off screen or a texture is the
    // target. Comparing the count keeps the pixels from being written into an earlier copy's
    // entry.
    if (recordPixels && m_Frame.copies.size() > noted) {
        PaintedCopy& copy = m_Frame.copies.back();
        const SDL_Rect area = PixelArea(copy.area);
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        Uint8 a = 0;
        SDL_GetRenderDrawColor(m_Renderer, &r, &g, &b, &a);
        // A fill is one colour, so its pixels are computed rather than drawn again and read back.
        // They are packed in the ARGB8888 order that NotePixels reads: opaque red is 0xFFFF0000.
        copy.pixels.assign(static_cast<size_t>(std::max(0, area.w)) * std::max(0, area.h),
                           static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 |
                               static_cast<uint32_t>(g) << 8 | b);
    }
}

// Appends one turned quad to the shared vertex and index lists and draws nothing. The caller
// clears the lists first and sends them all off in one geometry call.
void SdlPainter::AddQuad(SDL_FPoint centre, float halfWidth, float halfHeight, float degrees,
                         SDL_FRect uv, Color color) {
    const SDL_Color vertexColor{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    const float rad = degrees * kPi / 180.0f;
    const float c = std::cos(rad);
    const float sn = std::sin(rad);
    const int base = static_cast<int>(m_Vertices.size());
    // Corners in the quad's frame (y up), turned counter-clockwise, then y down on screen.
    const auto corner = [&](float lx, float ly, float u, float v) {
        m_Vertices.push_back(
            {{centre.x + lx * c - ly * sn, centre.y - (lx * sn + ly * c)}, vertexColor, {u, v}});
    };
    corner(-halfWidth, halfHeight, uv.x, uv.y);
    corner(halfWidth, halfHeight, uv.x + uv.w, uv.y);
    corner(halfWidth, -halfHeight, uv.x + uv.w, uv.y + uv.h);
    corner(-halfWidth, -halfHeight, uv.x, uv.y + uv.h);
    // Two triangles share the diagonal from the first corner to the third. With four vertices
    // already in the list, base is 4 and the indices are 4, 5, 6 and 4, 6, 7.
    for (const int i : {0, 1, 2, 0, 2, 3}) {
        m_Indices.push_back(base + i);
    }
}

// The size is stored first because CoversScreen, the clipping and the y flip all read it. The
// recorded lists are emptied here and not in EndFrame, so they can be read until the next Paint.
void SdlPainter::Paint(const DrawList& drawList, int width, int height) {
    m_Width = width;
    m_Height = height;
    m_Frame.rectangles.clear();
    m_Frame.copies.clear();
    m_Frame.strings.clear();
    m_Frame.stringOutlines.clear();
    const CameraView& camera = drawList.camera;
    // A screen's opaque background hides the world and the screens below it: drawing starts
    // there (a software renderer pays for every pixel it blends).
    size_t first = 0;
    // Searches from the top of the list down and stops at the highest covering graphic; the test
    // in the condition lets the unsigned index end cleanly at zero. Anything skipped costs
    // nothing, and the screen is not even cleared, as the cover overwrites all of it.
    for (size_t i = drawList.items.size(); i-- > 0;) {
        const DrawItem& item = drawList.items[i];
        if (item.kind == RendererKind::UI && item.renderer != nullptr &&
            CoversScreen(static_cast<const Graphic&>(*item.renderer))) {
            first = i;
            break;
        }
    }
    World world;
    if (camera.valid && camera.orthographicSize > 0.0f) {
        // The orthographic size is half the visible height in world units. A size of 5 on a screen
        // 720 high gives 720 / 10 = 72 pixels per unit, used for both axes so that nothing is
        // stretched.
        world.pixelsPerUnit = static_cast<float>(height) / (2.0f * camera.orthographicSize);
    }
    world.centreX = static_cast<float>(width) * 0.5f;
    world.centreY = static_cast<float>(height) * 0.5f;
    world.camera = camera.position.xy();

    m_StillWorld.used = false;
    // This also holds when nothing covers the screen and when the cover is the very first item. In
    // that second case no sprites are counted, and DrawStillWorld only paints the background.
    if (first == 0) {
        // The world's first sprites lie under everything else; they are composed together.
        size_t still = 0;
        // Counts the unbroken run of sprites at the start of the list. The first item of another
        // kind ends it, because a sprite above that item cannot be composed beneath it. A null
        // renderer ends it too, so DrawStillWorld may dereference every item it gets.
        while (camera.valid && still < drawList.items.size() &&
               drawList.items[still].kind == RendererKind::Sprite &&
               drawList.items[still].renderer != nullptr) {
            ++still;
        }
        DrawStillWorld(drawList, still, world);
        // The composed sprites must not be drawn a second time, so the main loop begins behind
        // them.
        first = still;
    }
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);

    for (size_t i = first; i < drawList.items.size(); ++i) {
        const DrawItem& item = drawList.items[i];
        if (item.renderer == nullptr) {
            continue;
        }
        switch (item.kind) {
            case RendererKind::Sprite:
                if (camera.valid) {
                    DrawSprite(world, static_cast<const SpriteRenderer&>(*item.renderer), item);
                }
                break;
            case RendererKind::Text:
                if (camera.valid) {
                    DrawWorldText(world, static_cast<const TextRenderer&>(*item.renderer), item);
                }
                break;
            case RendererKind::Particle:
                if (camera.valid) {
                    DrawParticles(world, static_cast<const ParticleRenderer&>(*item.renderer),
                                  item);
                }
                break;
            case RendererKind::Skeleton:
                if (camera.valid) {
                    DrawSkeleton(world, static_cast<const skel::SkeletonRenderer&>(*item.renderer),
                                 item);
                }
                break;
            case RendererKind::UI:
                DrawUI(static_cast<const Graphic&>(*item.renderer));
                break;
            case RendererKind::Custom:
                break;
        }
    }
    // With no next graphic, every burst still waiting on the canvas is drawn. Without this call,
    // particles on the last image of the list would not appear in the frame.
    FlushCanvasParticles(nullptr);
    SDL_RenderSetClipRect(m_Renderer, nullptr);
}

// Lists what the composed picture depends on: the camera, the screen size and each sprite's look
// and place. Anything new that changes how a leading sprite is drawn has to be added here and to
// pieces, or the old picture would stay on screen.
bool SdlPainter::StillView::operator==(const StillView& other) const {
    return camera.valid == other.camera.valid && camera.position == other.camera.position &&
           camera.orthographicSize == other.camera.orthographicSize &&
           camera.background == other.camera.background && width == other.width &&
           height == other.height && pieces == other.pieces;
}

// Draws the background and the first `end` sprites, reusing one picture once they have held still.
// The first frame with a new view stores it and draws directly; the second, finding it unchanged,
// composes the picture; from the third on a single copy does.
void SdlPainter::DrawStillWorld(const DrawList& drawList, size_t end, const World& world) {
    const CameraView& camera = drawList.camera;
    const Color background = camera.valid ? camera.background : Color{0.12f, 0.09f, 0.2f, 1.0f};
    // The background overwrites the target without blending and with full alpha, so nothing of the
    // last frame shows through. Blending is then switched on for the sprites. The same steps serve
    // the screen and the composed picture, so both look alike.
    const auto drawDirectly = [&] {
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_Renderer, Byte(background.r), Byte(background.g),
                               Byte(background.b), 255);
        Fill(nullptr);
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
        for (size_t i = 0; i < end; ++i) {
            const DrawItem& item = drawList.items[i];
            DrawSprite(world, static_cast<const SpriteRenderer&>(*item.renderer), item);
        }
    };
    // With no sprites a plain fill is as cheap as a copy. The stored view and picture are left
    // alone, so they still serve if the same backdrop returns.
    if (end == 0) {
        drawDirectly();
        return;
    }
    StillView view{camera, m_Width, m_Height, {}};
    view.pieces.reserve(end);
    for (size_t i = 0; i < end; ++i) {
        const DrawItem& item = drawList.items[i];
        const auto& sprite = static_cast<const SpriteRenderer&>(*item.renderer);
        view.pieces.push_back({sprite.sprite, item.position, item.scale, sprite.size, sprite.color,
                               sprite.flipX, sprite.flipY});
    }
    StillWorld& still = m_StillWorld;
    if (!(view == still.view)) {
        // Moving (a camera tween, a scrolling backdrop): composing would be wasted, and the
        // screen-sized picture is let go while the pieces are drawn from their own copies.
        still.view = std::move(view);
        still.ready = false;
        if (still.texture != nullptr) {
            SDL_DestroyTexture(still.texture);
            still.texture = nullptr;
        }
        drawDirectly();
        return;
    }
    if (!still.ready) {
        int texW = 0;
        int texH = 0;
        if (still.texture != nullptr) {
            SDL_QueryTexture(still.texture, nullptr, nullptr, &texW, &texH);
        }
        // A picture is made anew only if there is none or the screen size has changed. One of the
        // right size is painted over, which works because drawDirectly begins by filling all of
        // it.
        if (still.texture == nullptr || texW != m_Width || texH != m_Height) {
            if (still.texture != nullptr) {
                SDL_DestroyTexture(still.texture);
            }
            still.texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_TARGET, m_Width, m_Height);
        }
        if (still.texture == nullptr || SDL_SetRenderTarget(m_Renderer, still.texture) != 0) {
            drawDirectly();
            return;
        }
        still.rectangles.clear();
        // While this flag is set, Record stores into still.rectangles and PrescaledFor gives up
        // its copies instead of making new ones. It has to be cleared before the picture is copied
        // to the screen.
        m_Composing = true;
        drawDirectly();
        m_Composing = false;
        SDL_SetRenderTarget(m_Renderer, nullptr);
        // The picture covers the whole screen and was filled with an opaque background, so it can
        // overwrite instead of blending.
        SDL_SetTextureBlendMode(still.texture, SDL_BLENDMODE_NONE);
        still.ready = true;
    }
    const SDL_Rect screen{0, 0, m_Width, m_Height};
    Copy(still.texture, nullptr, &screen);
    still.used = true;
    // The sprites were noted when they were composed and not in this frame, so their stored
    // rectangles are added on each frame that shows the picture.
    if (recordFrames) {
        m_Frame.rectangles.insert(m_Frame.rectangles.end(), still.rectangles.begin(),
                                  still.rectangles.end());
    }
}

// Works out the sprite's rectangle on screen, then either copies a prescaled picture pixel for
// pixel or scales just the visible texels. Flipped sprites and plain bars take the scaling path.
void SdlPainter::DrawSprite(const World& world, const SpriteRenderer& sprite,
                            const DrawItem& item) {
    const float w = sprite.size.x * std::fabs(item.scale.x) * world.pixelsPerUnit;
    const float h = sprite.size.y * std::fabs(item.scale.y) * world.pixelsPerUnit;
    if (w < 0.5f || h < 0.5f || sprite.color.a <= 0.0f) {
        return;
    }
    const SDL_FPoint centre = ToScreen(world, item.position.xy());
    const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    if (dst.x > static_cast<float>(m_Width) || dst.y > static_cast<float>(m_Height) ||
        dst.x + w < 0.0f || dst.y + h < 0.0f) {
        return;
    }
    // A sprite without a picture is a plain bar (the health bar's fill): a rounded one here.
    const Sprite* picture = sprite.sprite.empty() ? nullptr : &SpriteFor(sprite.sprite);
    SDL_Texture* texture =
        picture != nullptr ? picture->texture : ShapeTexture(static_cast<int>(skel::Shape::Rect));
    if (texture == nullptr) {
        return;
    }
    int texW = 0;
    int texH = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    // A negative scale mirrors the sprite just as its flip flag does, so the two cancel out when
    // both are set. The size was taken from the absolute scale for this reason.
    const bool flipX = sprite.flipX != (item.scale.x < 0.0f);
    const bool flipY = sprite.flipY != (item.scale.y < 0.0f);
    // Only the part on screen is drawn: a map many screens large is scaled from the few texels
    // that show, not from the whole picture.
    const float left = std::max(dst.x, 0.0f);
    const float top = std::max(dst.y, 0.0f);
    const float right = std::min(dst.x + w, static_cast<float>(m_Width));
    const float bottom = std::min(dst.y + h, static_cast<float>(m_Height));
    // These are the visible edges as fractions of the sprite. One 200 wide at x = -50 starts at u0
    // = 0.25; if its right edge is on screen, u1 is 1.
    float u0 = (left - dst.x) / w;
    float u1 = (right - dst.x) / w;
    float v0 = (top - dst.y) / h;
    float v1 = (bottom - dst.y) / h;
    if (flipX) {
        // In a mirrored sprite the visible right side comes from the picture's left, so the range
        // is mirrored and its ends change places. 0.25 to 1 becomes 0 to 0.75.
        std::tie(u0, u1) = std::pair{1.0f - u1, 1.0f - u0};
    }
    if (flipY) {
        std::tie(v0, v1) = std::pair{1.0f - v1, 1.0f - v0};
    }
    // Rounds outwards to whole texels, so the visible part is always covered. The minimum of one
    // texel keeps the source from being empty when only a sliver shows.
    const int sx0 = static_cast<int>(std::floor(u0 * texW));
    const int sy0 = static_cast<int>(std::floor(v0 * texH));
    const SDL_Rect src{sx0, sy0, std::max(1, static_cast<int>(std::ceil(u1 * texW)) - sx0),
                       std::max(1, static_cast<int>(std::ceil(v1 * texH)) - sy0)};
    // The texels taken may reach a little past the visible edge; the drawn area grows to match.
    const float scaleX = w / static_cast<float>(texW);
    const float scaleY = h / static_cast<float>(texH);
    // Finds where the chosen texels begin as seen on screen, counted from the far side when
    // mirrored. With 100 texels across 200 pixels at x = -50, a flipped source of 0 to 75 gives
    // srcLeft 25, and the copy starts at -50 + 25 * 2 = 0.
    const float srcLeft =
        flipX ? static_cast<float>(texW - src.x - src.w) : static_cast<float>(src.x);
    const float srcTop =
        flipY ? static_cast<float>(texH - src.y - src.h) : static_cast<float>(src.y);
    const SDL_FRect to{dst.x + srcLeft * scaleX, dst.y + srcTop * scaleY,
                       static_cast<float>(src.w) * scaleX, static_cast<float>(src.h) * scaleY};
    if (picture == nullptr) {
        // A plain bar gets the ink rim every drawn thing in the game has.
        const float rim = std::clamp(std::min(w, h) * 0.25f, 1.0f, 3.0f);
        Color ink = kInk;
        ink.a = sprite.color.a;
        Tint(texture, ink);
        const SDL_FRect around{dst.x - rim, dst.y - rim, w + rim * 2.0f, h + rim * 2.0f};
        Copy(texture, nullptr, &around);
    }
    Record(dst);
    const bool opaque = picture != nullptr && picture->opaque && sprite.color.a >= 1.0f;
    if (picture != nullptr && !flipX && !flipY) {
        // A board or backdrop at a steady zoom is copied from its picture at that size: only the
        // part on screen, pixel for pixel.
        const int x0 = static_cast<int>(std::lround(dst.x));
        const int y0 = static_cast<int>(std::lround(dst.y));
        const SDL_Rect whole{x0, y0, static_cast<int>(std::lround(dst.x + w)) - x0,
                             static_cast<int>(std::lround(dst.y + h)) - y0};
        if (SDL_Texture* ready = PrescaledFor(*picture, whole, sprite.color, 2.0f)) {
            // The prescaled copy has the size of the whole sprite, so the part on screen is found
            // by offsets alone. A copy at x = -30 is read from column 30 and laid at 0, with no
            // scaling.
            SDL_Rect shown{std::max(whole.x, 0), std::max(whole.y, 0), 0, 0};
            shown.w = std::min(whole.x + whole.w, m_Width) - shown.x;
            shown.h = std::min(whole.y + whole.h, m_Height) - shown.y;
            if (shown.w > 0 && shown.h > 0) {
                const SDL_Rect from{shown.x - whole.x, shown.y - whole.y, shown.w, shown.h};
                SDL_SetTextureBlendMode(ready, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                Copy(ready, &from, &shown);
            }
            return;
        }
    }
    Tint(texture, sprite.color);
    // Has to come after Tint, which turns blending on. Opaque pictures at full alpha need none,
    // and a plain overwrite is cheaper.
    if (opaque) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    Copy(texture, &src, &to, static_cast<SDL_RendererFlip>(flip));
}

// Draws a string centred on the item's position, always with an ink outline one step thicker than
// the default. Text under two pixels high is dropped, and that test comes before the minimum
// height is applied, so a label shrinking to nothing does vanish.
void SdlPainter::DrawWorldText(const World& world, const TextRenderer& text, const DrawItem& item) {
    const float unscaled = text.fontSize * world.pixelsPerUnit;
    float line = unscaled * std::fabs(item.scale.y);
    if (line < 2.0f || text.text.empty() || text.color.a <= 0.0f) {
        return;
    }
    if (unscaled > 0.0f && unscaled < text.minimumPixelHeight) {
        // The minimum is measured on the font size without the object's scale, and the scale still
        // acts on the result. With 20 pixels unscaled and a minimum of 30, the text is 30 high at
        // scale 1 and 15 at scale 0.5, so scale tweens keep working.
        line *= text.minimumPixelHeight / unscaled;
    }
    const float pixelSize = line * kPointsPerLine;
    const TextTexture* texture = m_Text.Get(
        text.text, pixelSize, TextCache::DefaultOutline(TextCache::RoundedSize(pixelSize)) + 1,
        ToSdlColor(text.color), ToSdlColor(kInk), text.face);
    if (texture == nullptr) {
        return;
    }
    const float scale = TextCache::DrawScale(*texture, pixelSize);
    const SDL_FPoint centre = ToScreen(world, item.position.xy());
    NoteString(text.text, pixelSize, texture->outlined != nullptr ? texture->outline : 0);
    DrawTextTexture(*texture, centre.x - texture->width * scale * 0.5f,
                    centre.y - texture->height * scale * 0.5f, scale, text.color.a, true);
}

void SdlPainter::DrawParticles(const World& world, const ParticleRenderer& particles,
                               const DrawItem& item) {
    // A canvas object's particles are drawn with the canvas, over its picture.
    if (Canvas::Of(*particles.gameObject()) != nullptr) {
        return;
    }
    // Particles are square quads, so a single factor serves both axes, and the larger scale is
    // taken.
    const float scale = std::max(std::fabs(item.scale.x), std::fabs(item.scale.y));
    AddParticles(particles, ToScreen(world, item.position.xy()), world.pixelsPerUnit * scale);
}

// Draws waiting bursts from the top of the stack until it meets one whose object is `next` or an
// ancestor of it. A burst thus waits until the image's children are drawn and appears over them. A
// null `next` matches nothing and empties the stack.
void SdlPainter::FlushCanvasParticles(const GameObject* next) {
    const auto contains = [next](const GameObject* object) {
        for (const Transform* at = next != nullptr ? next->transform() : nullptr; at != nullptr;
             at = at->parent()) {
            if (at->gameObject() == object) {
                return true;
            }
        }
        return false;
    };
    while (!m_CanvasParticles.empty() && !contains(m_CanvasParticles.back().object)) {
        // Taken by value, because pop_back destroys the entry that a reference would point to.
        const WaitingParticles waiting = m_CanvasParticles.back();
        m_CanvasParticles.pop_back();
        const std::optional<Rect> clip = ScrollClip(*waiting.object);
        if (clip) {
            const SDL_FRect area = ToSdl(*clip, m_Height);
            const SDL_Rect rect{
                static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                static_cast<int>(std::ceil(area.w)), static_cast<int>(std::ceil(area.h))};
            SDL_RenderSetClipRect(m_Renderer, &rect);
        }
        DrawCanvasParticles(*waiting.particles, waiting.rect);
        if (clip) {
            SDL_RenderSetClipRect(m_Renderer, nullptr);
        }
    }
}

void SdlPainter::DrawCanvasParticles(const ParticleRenderer& particles, SDL_FRect rect) {
    // On the canvas a unit is half the picture's smaller side: a burst stays about its cell.
    AddParticles(particles, {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f},
                 std::min(rect.w, rect.h) * 0.5f);
}

// Draws one emitter's burst around `origin`, where `unit` is the number of pixels in one unit of
// speed and size. Nothing is kept from frame to frame; everything follows from the play time and
// the seed. All quads go out in one geometry call.
void SdlPainter::AddParticles(const ParticleRenderer& particles, SDL_FPoint origin, float unit) {
    const ParticleEmitter& e = particles.emitter;
    const float t = particles.playTime();
    // The time test is written in the negative so that a NaN is rejected as well. A rate or
    // lifetime of zero would lead to a division by zero further down.
    if (!particles.hasPlayed() || e.rate <= 0.0f || e.lifetime <= 0.0f || !(t >= 0.0f) ||
        unit <= 0.0f) {
        return;
    }
    // A looping emitter ends when it is stopped. A single burst goes on after its duration until
    // the last particle has died: with a duration of 1 and a lifetime of 0.5 it ends at 1.5.
    if (e.looping ? !particles.isPlaying() : t > e.duration + e.lifetime) {
        return;
    }
    SDL_Texture* texture = e.texture.empty() ? ShapeTexture(static_cast<int>(skel::Shape::Ellipse))
                                             : SpriteFor(e.texture).texture;
    if (texture == nullptr) {
        return;
    }
    // Particles are a pure function of the play time: particle i is born at i / rate and flies
    // on a direction and speed hashed from i and the play's seed, so the effect looks the same at
    // any frame rate and in every run of the same seed.
    const float emitEnd = e.looping ? t : std::min(t, e.duration);
    const auto last = static_cast<long long>(std::floor(emitEnd * e.rate));
    // Particles born before this have outlived their lifetime. With t = 3, a lifetime of 1 and a
    // rate of 10, the range is 20 to 30. Rounding down may admit one that is already dead, which
    // the age test in the loop removes.
    long long first = std::max(0LL, static_cast<long long>(std::floor((t - e.lifetime) * e.rate)));
    first = std::max(first, last - kMaxParticles);
    const uint64_t seed = particles.seed();
    m_Vertices.clear();
    m_Indices.clear();
    for (long long i = first; i <= last; ++i) {
        const float age = t - static_cast<float>(i) / e.rate;
        if (age < 0.0f || age >= e.lifetime) {
            continue;
        }
        const float life = age / e.lifetime;
        // The seed is multiplied before the number is added, so that plays with neighbouring seeds
        // do not share most of their particles one place along.
        const uint32_t h = Hash(seed * 1315423911ULL + static_cast<uint64_t>(i));
        const float angle = Unit(h) * 2.0f * kPi;
        // Speeds spread from 0.5 to 1.2 times the start speed. The upper half of the hash is used,
        // so that speed does not follow the angle, which comes from the lower half.
        const float speed = e.startSpeed * (0.5f + Unit(h >> 16) * 0.7f);
        // The factor falls with age, so particles slow down: at the end of its life one has
        // covered 55 percent of the straight distance.
        const float travel = speed * age * (1.0f - 0.45f * life) * unit;
        // Particles appear at 0.3 of their size and reach the full factor at about 12 percent of
        // their life, since 6 * 0.117 + 0.3 is 1. The size then falls slowly to 60 percent, while
        // a second hash varies it from 0.7 to 1.3.
        const float grow = std::min(1.0f, life * 6.0f + 0.3f);
        const float size =
            e.startSize * unit * grow * (1.0f - 0.4f * life) * (0.7f + 0.6f * Unit(Hash(h)));
        if (size < 0.5f) {
            continue;
        }
        const SDL_FPoint centre{origin.x + std::cos(angle) * travel,
                                origin.y - std::sin(angle) * travel};
        Color color = e.startColor;
        // The square keeps particles strong for long and fades them late: alpha is still 75
        // percent at half the lifetime and reaches zero at its end.
        color.a *= 1.0f - life * life;
        // The turning speed lies between -180 and 180 degrees per unit of time, added to a random
        // starting angle.
        const float spin = (Unit(h >> 8) - 0.5f) * 360.0f * age + Unit(h >> 4) * 360.0f;
        AddQuad(centre, size * 0.5f, size * 0.5f, spin, {0.0f, 0.0f, 1.0f, 1.0f}, color);
        Record({centre.x - size * 0.5f, centre.y - size * 0.5f, size, size});
        NoteCopy({centre.x - size * 0.5f, centre.y - size * 0.5f, size, size}, true);
    }
    if (!m_Indices.empty()) {
        // SDL_RenderGeometry takes its colours from the vertices, so what counts here is the blend
        // mode. The texture is shared, and a sprite drawn as opaque may have left it without
        // blending.
        Tint(texture, {1.0f, 1.0f, 1.0f, 1.0f});
        SDL_RenderGeometry(m_Renderer, texture, m_Vertices.data(),
                           static_cast<int>(m_Vertices.size()), m_Indices.data(),
                           static_cast<int>(m_Indices.size()));
    }
}

namespace {

// The pose of a part as far as its picture goes.
bool SamePicture(const skel::PartDraw& a, const skel::PartDraw& b) {
    return a.shape == b.shape && a.position == b.position && a.size == b.size &&
           a.rotation == b.rotation && a.color == b.color;
}

bool SamePose(const std::vector<skel::PartDraw>& a, const std::vector<skel::PartDraw>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SamePicture);
}

}  // namespace

// Draws a jointed figure from a picture kept for its owner and rasterises again only when the pose
// or the style changes. The positions in `parts` are in screen pixels on entry and are altered in
// place, so callers hand over a list they no longer need.
void SdlPainter::DrawFigure(const void* owner, std::vector<skel::PartDraw>& parts,
                            const skel::FigureStyle& style) {
    if (parts.empty() || style.tint.a <= 0.0f) {
        return;
    }
    // Has to happen before the positions are made relative below, as the recorded rectangles are
    // in screen pixels.
    if (recordFrames || m_Composing) {
        for (const skel::PartDraw& part : parts) {
            Record({part.position.x - part.size.x * 0.5f, part.position.y - part.size.y * 0.5f,
                    part.size.x, part.size.y});
        }
    }
    // The figure is snapped to whole pixels, so one that only moves (walking, a following
    // camera) keeps its picture; the half pixel it may shift by does not show.
    const SDL_Point at{static_cast<int>(std::lround(std::clamp(parts[0].position.x, -1e8f, 1e8f))),
                       static_cast<int>(std::lround(std::clamp(parts[0].position.y, -1e8f, 1e8f)))};
    // With positions relative to the snapped first part, a move by whole pixels leaves the pose
    // equal. 100.25 snaps to 100 and leaves 0.25, which is also what 103.25 leaves. The clamp
    // above keeps the rounded value within an int.
    for (skel::PartDraw& part : parts) {
        part.position = part.position - Vec2{static_cast<float>(at.x), static_cast<float>(at.y)};
    }
    CachedFigure& cached = m_Figures[owner];
    cached.lastUsed = m_FrameNumber;
    // A picture that was cut at the clip box is right only for the place it was made for, so it
    // also needs the same position. An uncut one can be drawn anywhere.
    const bool same = cached.texture != nullptr && cached.style == style &&
                      (!cached.cut || (cached.placedAt.x == at.x && cached.placedAt.y == at.y)) &&
                      SamePose(cached.parts, parts);
    if (!same) {
        // A software renderer fills textured triangles a pixel at a time at great cost, so the
        // figure is rasterised here, into a picture of its box, and drawn with one plain copy.
        // Pixels far off screen are cut (a screen's size around it is kept).
        const skel::PixelBox clip{-m_Width - at.x, -m_Height - at.y, m_Width * 3, m_Height * 3};
        const skel::FigurePicture picture = skel::RasteriseFigure(parts, style, clip);
        ++m_FiguresRasterised;
        cached.parts = parts;
        cached.style = style;
        cached.placedAt = at;
        // Reaching an edge of the box counts as cut, since it cannot be told whether the figure
        // went on beyond it. This errs towards rasterising again.
        cached.cut = picture.x <= clip.x || picture.y <= clip.y ||
                     picture.x + picture.width >= clip.x + clip.width ||
                     picture.y + picture.height >= clip.y + clip.height;
        cached.area = {picture.x, picture.y, picture.width, picture.height};
        if (picture.empty()) {
            // The empty area has been stored by now, so a later frame with the same pose also
            // draws nothing.
            return;
        }
        // The texture only grows, each side to the largest size seen so far, so an animated figure
        // does not need a new one for every pose. The picture sits in the top left corner, and
        // cached.area tells how much of it is in use.
        if (cached.texture == nullptr || cached.textureWidth < picture.width ||
            cached.textureHeight < picture.height) {
            if (cached.texture != nullptr) {
                SDL_DestroyTexture(cached.texture);
            }
            cached.textureWidth = std::max(picture.width, cached.textureWidth);
            cached.textureHeight = std::max(picture.height, cached.textureHeight);
            cached.texture =
                SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                  cached.textureWidth, cached.textureHeight);
            if (cached.texture == nullptr) {
                return;
            }
            SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        }
        // Back to straight alpha, as the renderer blends, straight into the texture's memory.
        const SDL_Rect area{0, 0, picture.width, picture.height};
        void* locked = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(cached.texture, &area, &locked, &pitch) != 0) {
            return;
        }
        // The renderer decides the length of a row in the locked memory, so the pitch it returned
        // must be used and not the picture's width times four.
        picture.CopyStraight(static_cast<uint8_t*>(locked), pitch);
        SDL_UnlockTexture(cached.texture);
    }
    if (cached.texture == nullptr || cached.area.w <= 0 || cached.area.h <= 0) {
        return;
    }
    const SDL_Rect area{0, 0, cached.area.w, cached.area.h};
    // The picture's box is relative to the anchor, and adding the anchor gives its place on
    // screen. Source and destination have the same size, so nothing is scaled.
    const SDL_Rect onScreen{at.x + cached.area.x, at.y + cached.area.y, cached.area.w,
                            cached.area.h};
    Copy(cached.texture, &area, &onScreen);
}

void SdlPainter::DrawSkeleton(const World& world, const skel::SkeletonRenderer& skeleton,
                              const DrawItem& item) {
    skel::FigureStyle style;
    // The outline is 0.035 of a world unit but at least one pixel, so it stays visible when zoomed
    // far out. At 72 pixels per unit it is about 2.5.
    style.outline = std::max(1.0f, world.pixelsPerUnit * 0.035f);
    style.ink = kInk;
    std::vector<skel::PartDraw> placed;
    placed.reserve(skeleton.parts().size());
    for (const skel::PartDraw& part : skeleton.parts()) {
        skel::PartDraw onScreen = skel::PartToWorld(part, item.position, item.scale);
        const SDL_FPoint at = ToScreen(world, onScreen.position);
        onScreen.position = {at.x, at.y};
        onScreen.size = onScreen.size * world.pixelsPerUnit;
        placed.push_back(onScreen);
    }
    // The renderer's address identifies the figure in the cache; it is used only as a key.
    DrawFigure(&skeleton, placed, style);
}

// Tells whether a graphic hides everything below it. Paint skips all lower items on a yes, so any
// doubt must give no: a wrong no costs some drawing, while a wrong yes would leave parts of the
// screen unpainted.
bool SdlPainter::CoversScreen(const Graphic& graphic) {
    const auto* image = dynamic_cast<const Image*>(&graphic);
    if (image == nullptr || image->sprite.empty() || graphic.DrawColor().a < 1.0f) {
        return false;
    }
    if (image->fillMethod != FillMethod::None && image->fillAmount() < 1.0f) {
        return false;
    }
    const Rect rect = graphic.screenRect();
    // Half a pixel of tolerance absorbs rounding in the canvas scale, where a background meant to
    // fill the screen may end at 1279.7 instead of 1280.
    if (rect.min.x > 0.5f || rect.min.y > 0.5f || rect.max.x < static_cast<float>(m_Width) - 0.5f ||
        rect.max.y < static_cast<float>(m_Height) - 0.5f) {
        return false;
    }
    const auto* outline = image->gameObject()->GetComponent<Outline>();
    if (ScrollClip(*image->gameObject()) || (outline != nullptr && outline->enabled())) {
        return false;
    }
    // The cheap tests come first, because this lookup may have to paint and upload the picture. It
    // also marks the sprite as used in this frame.
    const Sprite& sprite = SpriteFor(image->sprite);
    return sprite.opaque && sprite.slice == 0;
}

void SdlPainter::DrawUI(const Graphic& graphic) {
    const Canvas* canvas = graphic.canvas();
    const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    const Color color = graphic.DrawColor();
    if (color.a <= 0.002f) {
        return;
    }
    const GameObject& object = *graphic.gameObject();
    // Has to run before this graphic's own clip is set, because flushing clears the clip rectangle
    // after a burst inside a scroll view.
    FlushCanvasParticles(&object);
    const std::optional<Rect> clip = ScrollClip(object);
    if (clip) {
        const SDL_FRect area = ToSdl(*clip, m_Height);
        const SDL_Rect rect{
            static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
            static_cast<int>(std::ceil(area.w)), static_cast<int>(std::ceil(area.h))};
        SDL_RenderSetClipRect(m_Renderer, &rect);
    }
    if (const auto* skeleton = dynamic_cast<const skel::SkeletonGraphic*>(&graphic)) {
        DrawSkeletonGraphic(*skeleton, color, scale);
    } else {
        const Rect canvasRect = graphic.canvasRect();
        const SDL_FRect rect = ToSdl({canvasRect.min * scale, canvasRect.max * scale}, m_Height);
        if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
            DrawImage(*image, rect, color, scale);
            const auto* particles = object.GetComponent<ParticleRenderer>();
            if (particles != nullptr && particles->isActiveAndEnabled()) {
                // The burst is not drawn yet: it waits until a graphic outside this object comes
                // up, or the list ends, so that it lies over the image's children. The screen
                // rectangle is stored because the burst is centred on it.
                m_CanvasParticles.push_back({particles, &object, rect});
            }
        } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
            DrawText(*text, rect, color, scale);
        }
    }
    if (clip) {
        SDL_RenderSetClipRect(m_Renderer, nullptr);
    }
}

// Draws the outline first, as four copies shifted to the corners, and then the picture, cut to its
// filled part if the image has one.
void SdlPainter::DrawImage(const Image& image, SDL_FRect rect, Color color, float scale) {
    if (rect.w < 0.5f || rect.h < 0.5f) {
        return;
    }
    Record(rect);
    const Sprite* sprite = image.sprite.empty() ? nullptr : &SpriteFor(image.sprite);
    // Picks the way to draw once for both outline and picture, so they always have the same form.
    // A radial fill thus gets a radial outline, while horizontal and vertical fills are cut
    // further down and keep the outline of the whole picture.
    const auto drawAt = [&](SDL_FRect dst, Color tint) {
        if (sprite == nullptr) {
            SDL_SetRenderDrawColor(m_Renderer, Byte(tint.r), Byte(tint.g), Byte(tint.b),
                                   Byte(tint.a));
            Fill(&dst);
        } else if (image.fillMethod == FillMethod::Radial360 && image.fillAmount() < 1.0f) {
            DrawRadial(*sprite, dst, tint, image.fillAmount());
        } else {
            DrawNineSlice(*sprite, dst, tint);
        }
    };
    const auto* outline = image.gameObject()->GetComponent<Outline>();
    if (outline != nullptr && outline->enabled()) {
        Color ink = outline->effectColor;
        ink.a *= color.a;
        const float dx = outline->effectDistance.x * scale;
        const float dy = outline->effectDistance.y * scale;
        for (const auto& [sx, sy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
            drawAt({rect.x + dx * sx, rect.y - dy * sy, rect.w, rect.h}, ink);
        }
    }
    const bool cut =
        image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical;
    // Comes after the outline, so an empty bar still shows its frame. The filled area could not
    // express this case, as the clip below is at least one pixel wide and high.
    if (cut && image.fillAmount() <= 0.0f) {
        return;
    }
    if (cut && image.fillAmount() < 1.0f) {
        // The filled part is a clip over the whole picture, so a nine-sliced bar keeps its ends.
        const Rect filled = image.FilledCanvasRect();
        const SDL_FRect part = ToSdl({filled.min * scale, filled.max * scale}, m_Height);
        SDL_Rect old;
        SDL_RenderGetClipRect(m_Renderer, &old);
        const SDL_Rect clip{static_cast<int>(std::floor(part.x)),
                            static_cast<int>(std::floor(part.y)),
                            std::max(1, static_cast<int>(std::ceil(part.w))),
                            std::max(1, static_cast<int>(std::ceil(part.h)))};
        SDL_Rect used = clip;
        // An empty rectangle from SDL means that no clip is set. Otherwise the image is inside a
        // scroll view, and both clips must hold, or the bar would show outside the viewport. The
        // old clip is put back afterwards.
        if (!SDL_RectEmpty(&old)) {
            SDL_IntersectRect(&old, &clip, &used);
        }
        SDL_RenderSetClipRect(m_Renderer, &used);
        drawAt(rect, color);
        SDL_RenderSetClipRect(m_Renderer, SDL_RectEmpty(&old) ? nullptr : &old);
        return;
    }
    drawAt(rect, color);
}

// Lays out a picture as a grid of three by three, in which the corners keep their proportions and
// the edges and middle stretch. Tint and blend mode must have been set on the texture already.
void SdlPainter::DrawSlices(const Sprite& sprite, SDL_Rect dst) {
    if (sprite.slice <= 0) {
        Copy(sprite.texture, nullptr, &dst);
        return;
    }
    // The corners keep the picture's proportions at the scale of the smaller side. The pieces
    // meet on whole pixels, so no seam shows between them.
    const float fit =
        std::clamp(std::min(static_cast<float>(dst.w) / static_cast<float>(sprite.width),
                            static_cast<float>(dst.h) / static_cast<float>(sprite.height)),
                   0.2f, 1.6f);
    // A border never takes more than half of either side. A picture of 64 by 64 with a slice of
    // 16, drawn at 128 by 32, has a fit of 0.5 and a border of 8: columns 0, 16, 48, 64 go to 0,
    // 8, 120, 128.
    const int border = static_cast<int>(std::lround(
        std::min({static_cast<float>(sprite.slice) * fit, dst.w * 0.5f, dst.h * 0.5f})));
    const int s = sprite.slice;
    const int srcX[4] = {0, s, sprite.width - s, sprite.width};
    const int srcY[4] = {0, s, sprite.height - s, sprite.height};
    const int dstX[4] = {dst.x, dst.x + border, dst.x + dst.w - border, dst.x + dst.w};
    const int dstY[4] = {dst.y, dst.y + border, dst.y + dst.h - border, dst.y + dst.h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{srcX[col], srcY[row], srcX[col + 1] - srcX[col],
                               srcY[row + 1] - srcY[row]};
            const SDL_Rect to{dstX[col], dstY[row], dstX[col + 1] - dstX[col],
                              dstY[row + 1] - dstY[row]};
            // The middle row or column vanishes when the borders use up the picture or the
            // destination. SDL is not called for such pieces.
            if (src.w > 0 && src.h > 0 && to.w > 0 && to.h > 0) {
                Copy(sprite.texture, &src, &to);
            }
        }
    }
}

// Returns the sprite already scaled, sliced and tinted to exactly this size, or null when the
// caller has to draw it itself. A copy is made only when the same size and colour were asked for
// in the frame before, so a picture that changes size in a tween does not produce a new texture
// each frame.
SDL_Texture* SdlPainter::PrescaledFor(const Sprite& sprite, SDL_Rect dst, Color color,
                                      float maxScreens) {
    // The area is measured in screens, and maxScreens bounds the memory of one copy. Adding one to
    // each side avoids a division by zero while the screen has no size.
    const double screens =
        static_cast<double>(dst.w) * dst.h / (static_cast<double>(m_Width + 1) * (m_Height + 1));
    if (dst.w < 8 || dst.h < 8 || screens > maxScreens) {
        return nullptr;
    }
    const uint32_t rgba = static_cast<uint32_t>(Byte(color.r)) << 24 |
                          static_cast<uint32_t>(Byte(color.g)) << 16 |
                          static_cast<uint32_t>(Byte(color.b)) << 8 | Byte(color.a);
    // The colour is part of the key because it is baked into the copy. The texture pointer stands
    // for the sprite, so a sprite's copies must be dropped before its texture is destroyed.
    const PrescaledKey key{sprite.texture, dst.w, dst.h, rgba};
    if (m_Composing) {
        // The composed still world stands in for the copy from now on.
        if (auto found = m_Prescaled.find(key); found != m_Prescaled.end()) {
            if (found->second.texture != nullptr) {
                SDL_DestroyTexture(found->second.texture);
            }
            m_Prescaled.erase(found);
        }
        return nullptr;
    }
    Prescaled& entry = m_Prescaled[key];
    // Frame numbers move on only in EndFrame. A picture first asked for in frame 10 gets its entry
    // there and its copy in frame 11. A second request within one frame finds the stamp already
    // moved and takes whatever the entry holds.
    const bool seenLastFrame = entry.lastUsed + 1 == m_FrameNumber;
    entry.lastUsed = m_FrameNumber;
    if (entry.texture != nullptr || !seenLastFrame) {
        return entry.texture;
    }
    entry.texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_TARGET, dst.w, dst.h);
    if (entry.texture == nullptr) {
        return nullptr;
    }
    // The pieces do not overlap, so they are copied as they are, alpha included. The picture
    // may be made while another one is being composed.
    SDL_Texture* drawingInto = SDL_GetRenderTarget(m_Renderer);
    SDL_SetRenderTarget(m_Renderer, entry.texture);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 0);
    SDL_RenderClear(m_Renderer);
    Tint(sprite.texture, color);
    // Must follow Tint, which turns blending on. Without blending the tinted colour and alpha are
    // stored as they are; blending onto the clear target would apply the alpha here and then again
    // when the copy is drawn.
    SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_NONE);
    DrawSlices(sprite, {0, 0, dst.w, dst.h});
    SDL_SetRenderTarget(m_Renderer, drawingInto);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    return entry.texture;
}

// Draws a picture, sliced or plain, into a rectangle, from a prescaled copy if there is one. The
// copy carries its tint, so only the blend mode is set on it.
void SdlPainter::DrawNineSlice(const Sprite& sprite, SDL_FRect dst, Color color) {
    if (sprite.texture == nullptr) {
        return;
    }
    const auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    const int x0 = px(dst.x);
    const int y0 = px(dst.y);
    // Edges are rounded rather than sizes: x = 10.4 with a width of 20.4 ends at 30.8, so the
    // picture runs from 10 to 31 and is 21 wide. A neighbour that starts at 30.8 begins on that
    // same pixel.
    const SDL_Rect rect{x0, y0, px(dst.x + dst.w) - x0, px(dst.y + dst.h) - y0};
    const bool opaque = sprite.opaque && color.a >= 1.0f;
    if (SDL_Texture* ready = PrescaledFor(sprite, rect, color, 1.0f)) {
        SDL_SetTextureBlendMode(ready, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        Copy(ready, nullptr, &rect);
        return;
    }
    Tint(sprite.texture, color);
    SDL_SetTextureBlendMode(sprite.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // An unsliced picture without a copy keeps its fractional place and size, so it moves smoothly
    // while it is being animated.
    if (sprite.slice <= 0) {
        Copy(sprite.texture, nullptr, &dst);
        return;
    }
    DrawSlices(sprite, rect);
}

namespace {

// Counts four bytes per pixel, which fits the 32-bit formats used here: 256 by 64 is 65536 bytes.
// A null texture counts as nothing, so an entry still waiting for its copy takes no share of the
// budget.
size_t TextureBytes(SDL_Texture* texture) {
    int w = 0;
    int h = 0;
    if (texture != nullptr) {
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    }
    return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

}  // namespace

// The result is used as a number of bytes, so at four bytes per pixel it equals a quarter of a
// screen of pixels. On 1280 by 720 that is 921600 bytes.
size_t SdlPainter::IdleBudget() const {
    return static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height);
}

// Ages the caches and closes the frame; to be called once after each Paint. If the frame number
// stood still, PrescaledFor would never see a picture as used in the frame before, and no copies
// would be made.
void SdlPainter::EndFrame() {
    // The allowance is shared: the strings first, then the figures, then the prescaled copies.
    size_t left = IdleBudget();
    // Each cache gets what the ones before it left over, so changing the order changes who goes
    // short. The count is unsigned, so a call must not return more than the allowance it was
    // given.
    left -= m_Text.EndFrame({90, left});
    left -= ForgetIdlePictures(
        m_Figures, m_FrameNumber, {30, left},
        [](const CachedFigure& figure) { return TextureBytes(figure.texture); },
        [](const CachedFigure& figure) {
            if (figure.texture != nullptr) {
                SDL_DestroyTexture(figure.texture);
            }
        });
    ForgetIdlePictures(
        m_Prescaled, m_FrameNumber, {30, left},
        [](const Prescaled& prescaled) { return TextureBytes(prescaled.texture); },
        [](const Prescaled& prescaled) {
            if (prescaled.texture != nullptr) {
                SDL_DestroyTexture(prescaled.texture);
            }
        });
    // A sprite is painted again when it comes back; one not drawn for seconds (the pictures of
    // a screen left behind) is let go, with the copies made from it.
    constexpr uint64_t kSpriteIdleFrames = 300;
    // Sizes are given as zero and the byte limit is the largest possible, so only the idle time
    // counts here. At 60 frames a second, 300 frames are five seconds.
    ForgetIdlePictures(
        m_Sprites, m_FrameNumber, {kSpriteIdleFrames, std::numeric_limits<size_t>::max()},
        [](const Sprite&) { return size_t{0}; },
        [this](const Sprite& sprite) {
            // The copies go first, while the sprite's texture still exists to be compared. Left
            // behind, they would keep its address in their key, and a new sprite whose texture got
            // the same address would be drawn with the old picture.
            std::erase_if(m_Prescaled, [&sprite](const auto& entry) {
                const bool madeFrom = std::get<0>(entry.first) == sprite.texture;
                if (madeFrom && entry.second.texture != nullptr) {
                    SDL_DestroyTexture(entry.second.texture);
                }
                return madeFrom;
            });
            SDL_DestroyTexture(sprite.texture);
        });
    // Comes last, because the clean-up above compares against the number that this frame's draws
    // were stamped with.
    ++m_FrameNumber;
}

// Counts the textures that are held but were not drawn in the last finished frame. It is meant to
// be read between EndFrame and the next Paint; sprites and shapes are not part of the sum.
size_t SdlPainter::idlePictureBytes() const {
    // EndFrame has counted the last frame: what it drew is marked with the number before.
    const uint64_t drawn = m_FrameNumber - 1;
    size_t bytes = m_Text.idleBytes();
    for (const auto& [owner, figure] : m_Figures) {
        bytes += figure.lastUsed < drawn ? TextureBytes(figure.texture) : 0;
    }
    for (const auto& [key, prescaled] : m_Prescaled) {
        bytes += prescaled.lastUsed < drawn ? TextureBytes(prescaled.texture) : 0;
    }
    return bytes;
}

void SdlPainter::DrawRadial(const Sprite& sprite, SDL_FRect dst, Color color, float amount) {
    if (sprite.texture == nullptr || amount <= 0.0f) {
        return;
    }
    // A fan from the centre, clockwise from the top, textured with the whole picture.
    const SDL_Color vertexColor{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    // A full circle takes 48 triangles of 7.5 degrees, and a part takes its share: half a circle
    // takes 24. Two is the least, for very small amounts.
    const int steps = std::max(2, static_cast<int>(std::ceil(amount * 48.0f)));
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(static_cast<size_t>(steps) * 3);
    const auto point = [&](float angle) {
        // On the rectangle's edge in the angle's direction, as a filled image is cut.
        const float sx = std::sin(angle);
        const float sy = -std::cos(angle);
        // Stretches the direction until its larger component is 1, which puts the point on the
        // edge of a square. Straight up gives u = 0.5 and v = 0; at 45 degrees the reach is 1.414
        // and the point is the corner u = 1, v = 0.
        const float reach = 1.0f / std::max(std::fabs(sx), std::fabs(sy));
        const float u = 0.5f + 0.5f * sx * reach;
        const float v = 0.5f + 0.5f * sy * reach;
        return SDL_Vertex{{dst.x + u * dst.w, dst.y + v * dst.h}, vertexColor, {u, v}};
    };
    const SDL_Vertex centre{
        {dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f}, vertexColor, {0.5f, 0.5f}};
    for (int i = 0; i < steps; ++i) {
        const float a0 = 2.0f * kPi * amount * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 =
            2.0f * kPi * amount * static_cast<float>(i + 1) / static_cast<float>(steps);
        vertices.push_back(centre);
        vertices.push_back(point(a0));
        vertices.push_back(point(a1));
    }
    // The colour travels in the vertices, so this call is here for the blend mode, which an
    // earlier opaque draw may have turned off on the shared texture.
    Tint(sprite.texture, {1.0f, 1.0f, 1.0f, 1.0f});
    SDL_RenderGeometry(m_Renderer, sprite.texture, vertices.data(),
                       static_cast<int>(vertices.size()), nullptr, 0);
    NoteCopy(dst, true);
}

// Draws a rendered string with its top left corner at x and y, the outlined version first so that
// the fill lies on top. These copies go to SDL directly and are not among the noted copies;
// callers report the string through NoteString.
void SdlPainter::DrawTextTexture(const TextTexture& texture, float x, float y, float scale,
                                 float alpha, bool outlined, Vec2 inkOffset) {
    // The colours are in the textures; only the fade is applied here. At their size the copies
    // are placed on whole pixels, so that they are copied pixel for pixel.
    const auto place = [scale](float at) { return scale == 1.0f ? std::round(at) : at; };
    if (outlined && texture.outlined != nullptr) {
        // The outlined texture is larger by the ring on every side, so it starts that much further
        // up and left to line up with the fill.
        const float ring = static_cast<float>(texture.outline) * scale;
        SDL_SetTextureAlphaMod(texture.outlined, Byte(alpha));
        const SDL_FRect around{place(x - ring + inkOffset.x), place(y - ring + inkOffset.y),
                               texture.outlinedWidth * scale, texture.outlinedHeight * scale};
        SDL_RenderCopyF(m_Renderer, texture.outlined, nullptr, &around);
    }
    SDL_SetTextureAlphaMod(texture.fill, Byte(alpha));
    const SDL_FRect dst{place(x), place(y), texture.width * scale, texture.height * scale};
    SDL_RenderCopyF(m_Renderer, texture.fill, nullptr, &dst);
}

// Fits a label into its rectangle: it settles the pixel size and the ring, shrinks the string if
// it is too wide, aligns it and draws it. The height always stays centred, and only the horizontal
// place follows the alignment.
void SdlPainter::DrawText(const Text& text, SDL_FRect rect, Color color, float scale) {
    if (text.text.empty()) {
        return;
    }
    const UIFrame frame = ComputeUIFrame(*text.gameObject());
    const float line = text.fontSize * std::fabs(frame.scale.y) * scale;
    if (line < 2.0f) {
        return;
    }
    // A label's Outline is drawn as one ring as thick as its offset, shifted by the offset's
    // excess; light text without one still gets a thin ink ring so it reads on any picture.
    const auto* outline = text.gameObject()->GetComponent<Outline>();
    const bool hasOutline = outline != nullptr && outline->enabled();
    float pixelSize = line * kPointsPerLine;
    // The ring's thickness is worked out at the string's step of size, so that it stays the same
    // while a label grows in a tween and once it holds its size.
    const int size = TextCache::RoundedSize(pixelSize);
    const float fitScale = pixelSize / static_cast<float>(size);
    int ring = 0;
    std::optional<Color> ink;
    Vec2 shift{};
    if (hasOutline) {
        const float dx = std::fabs(outline->effectDistance.x);
        const float dy = std::fabs(outline->effectDistance.y);
        // The ring is divided by fitScale because drawing multiplies it again. For a wanted ring
        // of 3 pixels and a fitScale of 1.5, it is rendered 2 thick and appears as 3.
        ring = static_cast<int>(std::lround(std::min(dx, dy) * scale / fitScale));
        ink = outline->effectColor;
        // The larger offset pushes the ring down and right, as a drop shadow would.
        shift = Vec2{(outline->effectDistance.x -
                      std::copysign(std::min(dx, dy), outline->effectDistance.x)) *
                         scale,
                     -(outline->effectDistance.y -
                       std::copysign(std::min(dx, dy), outline->effectDistance.y)) *
                         scale};
    } else if (Luminance(color) > 0.55f) {
        ring = TextCache::DefaultOutline(size);
        ink = kInk;
    }
    const auto textureAt = [&](float at) {
        // With an ink the ring is at least one pixel, so a small offset or a strong shrink cannot
        // round the outline away. Without one it is zero, and the ink colour passed on is a mere
        // filler.
        return m_Text.Get(text.text, at, std::max(ring, ink ? 1 : 0), ToSdlColor(color),
                          ToSdlColor(ink.value_or(kInk)), text.face);
    };
    const TextTexture* texture = textureAt(pixelSize);
    if (texture == nullptr) {
        return;
    }
    float drawScale = TextCache::DrawScale(*texture, pixelSize);
    // A string wider than its box shrinks to fit it, as the game's labels are laid out: rendered
    // at the size that fits, and scaled only by what the font's widths do not follow.
    if (rect.w > 4.0f && texture->width * drawScale > rect.w) {
        // The string is rendered again at the smaller size instead of being squeezed, which keeps
        // it sharp. For a width of 125 in a box of 100 the fit is 0.8, so a size of 40 becomes 32
        // and a ring of 3 becomes 2.
        const float fit = rect.w / (texture->width * drawScale);
        pixelSize *= fit;
        ring = static_cast<int>(std::lround(static_cast<float>(ring) * fit));
        texture = textureAt(pixelSize);
        if (texture == nullptr) {
            return;
        }
        drawScale = TextCache::DrawScale(*texture, pixelSize);
        // Glyph widths do not shrink exactly with the size, so the new string may still be a
        // little too wide. The remainder is taken up by scaling the texture itself.
        if (texture->width * drawScale > rect.w) {
            drawScale = rect.w / static_cast<float>(texture->width);
        }
    }
    const float w = texture->width * drawScale;
    const float h = texture->height * drawScale;
    float x = rect.x + (rect.w - w) * 0.5f;
    if (text.alignment == TextAlignment::Left) {
        x = rect.x;
    } else if (text.alignment == TextAlignment::Right) {
        x = rect.x + rect.w - w;
    }
    const float y = rect.y + (rect.h - h) * 0.5f;
    NoteString(text.text, pixelSize, ink && texture->outlined != nullptr ? texture->outline : 0);
    DrawTextTexture(*texture, x, y, drawScale, color.a, ink.has_value(), shift);
}

// The canvas counterpart of DrawSkeleton: parts go from the figure's units to canvas pixels and on
// to the same cached drawing. The colour goes in as the style's tint, so fading a figure changes
// its style and has it rasterised anew.
void SdlPainter::DrawSkeletonGraphic(const skel::SkeletonGraphic& graphic, Color color,
                                     float scale) {
    const Vec2 origin = graphic.origin();
    const float unit = graphic.scale() * scale;
    skel::FigureStyle style;
    style.outline = std::max(1.0f, unit * 0.035f);
    style.ink = kInk;
    style.tint = color;
    std::vector<skel::PartDraw> placed;
    placed.reserve(graphic.parts().size());
    for (const skel::PartDraw& part : graphic.parts()) {
        skel::PartDraw onScreen = part;
        // The canvas has y up, so the height is turned over here. With the scale at 2, an origin
        // of y = 50, a unit of 20 and a part at y = 3, the part is 100 + 60 = 160 pixels above the
        // bottom edge.
        onScreen.position = {
            origin.x * scale + part.position.x * unit,
            static_cast<float>(m_Height) - (origin.y * scale + part.position.y * unit)};
        onScreen.size = part.size * unit;
        placed.push_back(onScreen);
    }
    DrawFigure(&graphic, placed, style);
}

}  // namespace engine::sdl
