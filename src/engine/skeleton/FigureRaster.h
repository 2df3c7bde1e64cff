// The one rasteriser of skeleton figures, for the window's figures and the painted portraits
// alike: every part grown in ink first (one outline around the silhouette, not one per limb),
// then the parts, anti-aliased, into an 8-bit premultiplied picture of the figure's box.
#pragma once

#include "engine/Rendering.h"
#include "engine/skeleton/SkeletonPlayer.h"

#include <cstdint>
#include <vector>

namespace engine::skel {

struct FigureStyle {
    // Width of the ink ring around the silhouette, in pixels; 0 for none.
    float outline = 1.0f;
    Color ink{0.23f, 0.165f, 0.29f, 1.0f};
    // Multiplies every part's colour (and the ink's alpha).
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    // Each part lit from above: lighter at its top, a little darker at its foot.
    bool shaded = false;

    bool operator==(const FigureStyle&) const = default;
};

// The pixels of the box (x, y, width, height) that the figure covers, premultiplied RGBA rows
// top to bottom; empty when nothing of it is inside the clip.
struct FigurePicture {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> premultiplied;

    bool empty() const { return width <= 0 || height <= 0; }
    // Straight-alpha RGBA of the picture into `out`, `pitch` bytes a row (the textures' form).
    void CopyStraight(uint8_t* out, int pitch) const;
};

// The pixels a picture may cover.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Paints `parts`, placed in pixels (centre, size, rotation counter-clockwise, y down), keeping to
// the pixels of `clip`.
FigurePicture RasteriseFigure(const std::vector<PartDraw>& parts, const FigureStyle& style,
                              PixelBox clip);

// A white shape filling a square of `size` pixels, as the figures' parts are drawn (the tinted
// texture of particles and plain bars).
FigurePicture RasteriseShape(Shape shape, int size);

}  // namespace engine::skel
