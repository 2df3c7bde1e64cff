// A small software painter for the game's generated art: anti-aliased shapes (rounded
// rectangles, ellipses, polygons, thick lines) filled with flat colours or vertical gradients,
// grown for outlines and feathered for soft shadows, into an RGBA picture.
#pragma once

#include "engine/Math.h"
#include "engine/Rendering.h"
#include "engine/skeleton/FigureRaster.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace mightmaze::art {

using engine::Color;
using engine::Vec2;

// What a shape is filled with: a colour from `top` at y0 to `bottom` at y1 (pixels, y down).
struct Paint {
    Color top;
    Color bottom;
    float y0 = 0.0f;
    float y1 = 0.0f;

    static Paint Solid(Color color) { return {color, color, 0.0f, 0.0f}; }
    static Paint Vertical(Color top, Color bottom, float y0, float y1) {
        return {top, bottom, y0, y1};
    }
    Color At(float y) const;
};

// Pixel box that a shape stays inside (its distance field is only read there).
struct Box {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
};

// Colours are straight (not premultiplied) RGBA, 8 bits each, rows top to bottom.
class PixelCanvas {
public:
    PixelCanvas(int width, int height);
    // A band of a taller picture: only rows [firstRow, firstRow + rows) are held and painted,
    // at the picture's own coordinates, each pixel as the whole picture would paint it.
    PixelCanvas(int width, int height, int firstRow, int rows);

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    // Straight-alpha RGBA bytes of the rows held.
    std::vector<uint8_t> ToRgba() const;
    // Clamped to the rows held.
    Color PixelAt(int x, int y) const;

    // Each shape is painted grown by `grow` pixels (an outline drawn under the fill), its edge
    // blurred over `feather` pixels (1: a crisp anti-aliased edge; more: a soft shadow).
    void FillRoundRect(float x, float y, float w, float h, float radius, const Paint& paint,
                       float grow = 0.0f, float feather = 1.0f);
    void FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint, float grow = 0.0f,
                     float feather = 1.0f);
    // Any simple polygon, points in order.
    void FillPolygon(const std::vector<Vec2>& points, const Paint& paint, float grow = 0.0f,
                     float feather = 1.0f);
    // A line with round ends.
    void StrokeLine(Vec2 a, Vec2 b, float width, const Paint& paint, float feather = 1.0f);
    // A ring between radius - width/2 and radius + width/2, from `startDeg` to `endDeg`
    // (degrees, clockwise from the top); a full circle when they span 360.
    void StrokeArc(float cx, float cy, float radius, float width, float startDeg, float endDeg,
                   const Paint& paint, float feather = 1.0f);

    // Turns every pixel to grey (its luminance), then scales its brightness by `brightness`.
    void Desaturate(float brightness);
    // Multiplies every pixel's alpha.
    void FadeAlpha(float factor);
    // Lays a rasterised figure over the picture where it stands.
    void Draw(const engine::skel::FigurePicture& figure);

private:
    // Paints the shape whose signed distance in pixels from a point to its edge (negative
    // inside) `field(x, y)` gives, within `bounds`. A template, so that each shape's distance is
    // worked out inline at every pixel (the launch's pictures test some hundred thousand).
    template <class Field>
    void Fill(const Field& field, Box bounds, const Paint& paint, float grow, float feather);
    void Blend(int x, int y, Color color, float coverage);

    float* PixelPointer(int x, int y) {
        return &m_Pixels[(static_cast<size_t>(y - m_FirstRow) * m_Width + x) * 4];
    }

    int m_Width;
    int m_Height;
    int m_FirstRow;
    int m_Rows;
    // Premultiplied RGBA floats while painting (16 bytes a pixel).
    std::vector<float> m_Pixels;
};

// The straight-alpha RGBA bytes of a `width` x `height` picture that `paint` paints, painted a
// band of `bandRows` rows at a time: the same bytes as one canvas of the whole picture gives, for
// a fraction of its memory.
std::vector<uint8_t> PaintInBands(int width, int height, int bandRows,
                                  const std::function<void(PixelCanvas&)>& paint);

// The star's points: `points` tips at radius `outer`, inner corners at `inner`, first tip up.
std::vector<Vec2> StarPoints(Vec2 centre, int points, float outer, float inner);

Color Rgb(uint32_t hex, float alpha = 1.0f);
Color Mix(Color a, Color b, float t);
Color Lighter(Color c, float amount);
Color Darker(Color c, float amount);

}  // namespace mightmaze::art
