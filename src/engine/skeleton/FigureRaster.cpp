#include "engine/skeleton/FigureRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine::skel {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// How far a part's shape reaches inside its quad: 1 pixel short of the edge of a 64-pixel
// square whose outer half texels are not sampled, as the parts were first drawn.
constexpr float kShapeReach = 31.0f / 31.5f;
// The rounded rectangle's corner, as a share of its half width and half height.
constexpr float kCornerShare = 0.22f * 64.0f / 31.5f;

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Signed distance in pixels (negative inside) from a point in a part's own frame (y up) to its
// shape filling the half size (hw, hh), with what the shape needs worked out once per part.
class ShapeField {
public:
    ShapeField(Shape shape, float hw, float hh)
        : m_Shape(shape), m_Hw(hw * kShapeReach), m_Hh(hh * kShapeReach) {
        switch (shape) {
            case Shape::Rect:
                m_Rx = hw * kCornerShare;
                m_Ry = hh * kCornerShare;
                m_InnerX = m_Hw - m_Rx;
                m_InnerY = m_Hh - m_Ry;
                m_InvX = 1.0f / m_Rx;
                m_InvY = 1.0f / m_Ry;
                m_Scale = std::min(m_Rx, m_Ry);
                break;
            case Shape::Ellipse:
                m_InvX = 1.0f / m_Hw;
                m_InvY = 1.0f / m_Hh;
                m_Scale = std::min(m_Hw, m_Hh);
                break;
            case Shape::Triangle: {
                const float length = std::sqrt(4.0f * m_Hh * m_Hh + m_Hw * m_Hw);
                m_InvX = 2.0f * m_Hh / length;
                m_InvY = m_Hw / length;
                break;
            }
        }
    }

    float operator()(float lx, float ly) const {
        switch (m_Shape) {
            case Shape::Rect: {
                const float qx = std::fabs(lx) - m_InnerX;
                const float qy = std::fabs(ly) - m_InnerY;
                if (qx > 0.0f && qy > 0.0f) {
                    const float k =
                        std::sqrt(qx * qx * m_InvX * m_InvX + qy * qy * m_InvY * m_InvY);
                    return (k - 1.0f) * m_Scale;
                }
                return std::max(std::fabs(lx) - m_Hw, std::fabs(ly) - m_Hh);
            }
            case Shape::Ellipse: {
                const float x = lx * m_InvX;
                const float y = ly * m_InvY;
                return (std::sqrt(x * x + y * y) - 1.0f) * m_Scale;
            }
            case Shape::Triangle:
                // Apex at the top middle, base along the bottom.
                return std::max(-m_Hh - ly, std::fabs(lx) * m_InvX + (ly - m_Hh) * m_InvY);
        }
        return 1.0f;
    }

    // How the quantities the shape is bounded by change from one pixel of a row to the next,
    // for a part turned by (cosA, sinA): worked out once a part, so that the rows need no division.
    struct Slope {
        double step = 0.0;
        // 1 / step; 0 when the quantity hardly changes along a row.
        double inverse = 0.0;

        explicit Slope(double along) : step(along) {
            inverse = std::fabs(along) < 1e-9 ? 0.0 : 1.0 / along;
        }
    };
    struct Along {
        Slope x;
        Slope y;
        // The triangle's base and its two sides.
        Slope base;
        Slope right;
        Slope left;
        // The ellipse's quadratic: its k^2 term, and 1 / (2 * it).
        double square = 0.0;
        double halfInverse = 0.0;
    };
    Along AlongRows(double cosA, double sinA) const {
        Along along{Slope(cosA), Slope(-sinA), Slope(sinA), Slope(cosA * m_InvX - sinA * m_InvY),
                    Slope(-cosA * m_InvX - sinA * m_InvY)};
        if (m_Shape == Shape::Ellipse) {
            const double ax = cosA / m_Hw;
            const double ay = -sinA / m_Hh;
            along.square = ax * ax + ay * ay;
            along.halfInverse = along.square > 0.0 ? 0.5 / along.square : 0.0;
        }
        return along;
    }

    // The pixels k in [0, count) of a row, whose centres lie at (lx + k cosA, ly - k sinA) in
    // the part's frame, that are certainly fully covered (the field under -0.5 by more than
    // `margin`), as [first, last); first == last when there are none. Worked out in double from
    // the shape itself: the pixels painted one by one see the field in float, stepped along the
    // row, so only the pixels clear of the threshold by more than that can drift are left out.
    std::pair<int, int> Interior(const Along& along, double lx, double ly, int count,
                                 double margin) const {
        const double depth = 0.5 + margin;
        Span span{0.0, static_cast<double>(count - 1)};
        switch (m_Shape) {
            case Shape::Rect: {
                // The cross of the two boxes outside the rounded corners, each deep enough in.
                const double hw = m_Hw;
                const double hh = m_Hh;
                const double narrowX = std::min(static_cast<double>(m_InnerX), hw - depth) - margin;
                const double narrowY = std::min(static_cast<double>(m_InnerY), hh - depth) - margin;
                Span tall = span;
                tall.Keep(lx, along.x, narrowX);
                tall.Keep(ly, along.y, hh - depth);
                Span wide = span;
                wide.Keep(lx, along.x, hw - depth);
                wide.Keep(ly, along.y, narrowY);
                span = tall.Join(wide);
                break;
            }
            case Shape::Ellipse:
                if (!EllipseSpan(along, lx, ly, 1.0 - depth / m_Scale, span)) {
                    return {0, 0};
                }
                break;
            case Shape::Triangle:
                // Above the base, and inside both slanted sides.
                Triangle(along, lx, ly, -depth, span);
                break;
        }
        // A pixel index is kept only when it is inside by a hair more than rounding can move it.
        if (span.to < span.from) {
            return {0, 0};
        }
        const int first = Up(span.from + 1e-6);
        const int last = Down(span.to - 1e-6) + 1;
        return first < last ? std::pair{first, last} : std::pair{0, 0};
    }

    // The pixels of such a row that the shape may cover at all, as [first, last): those past
    // them are certainly outside it by more than `margin` (an ellipse and a triangle leave out
    // the corners of their quads; a rectangle keeps the whole row).
    std::pair<int, int> Reached(const Along& along, double lx, double ly, int count,
                                double margin) const {
        Span span{0.0, static_cast<double>(count - 1)};
        const double depth = 0.5 + margin;
        if (m_Shape == Shape::Ellipse && !EllipseSpan(along, lx, ly, 1.0 + depth / m_Scale, span)) {
            return {0, 0};
        }
        if (m_Shape == Shape::Triangle) {
            Triangle(along, lx, ly, depth, span);
            if (span.to < span.from) {
                return {0, 0};
            }
        }
        const int first = std::max(0, Down(span.from - 1e-6));
        const int last = std::min(count, Up(span.to + 1e-6) + 1);
        return first < last ? std::pair{first, last} : std::pair{0, 0};
    }

private:
    // The whole number at or above, at or below, a pixel index of the row (at most a little
    // outside [0, count)): plain conversions, cheaper than the library's rounding calls.
    static int Up(double index) {
        const int whole = static_cast<int>(index);
        return whole < index ? whole + 1 : whole;
    }
    static int Down(double index) {
        const int whole = static_cast<int>(index);
        return whole > index ? whole - 1 : whole;
    }

    // An interval of pixel indices along a row.
    struct Span {
        double from;
        double to;

        void Clip(double a, double b) {
            from = std::max(from, std::min(a, b));
            to = std::min(to, std::max(a, b));
        }
        // Keeps the k with |start + k * slope| <= reach.
        void Keep(double start, const Slope& slope, double reach) {
            if (reach < 0.0) {
                to = from - 1.0;
            } else if (slope.inverse == 0.0) {
                if (std::fabs(start) > reach) {
                    to = from - 1.0;
                }
            } else {
                Clip((-reach - start) * slope.inverse, (reach - start) * slope.inverse);
            }
        }
        // Keeps the k with start + k * slope <= limit.
        void Below(double start, const Slope& slope, double limit) {
            if (slope.inverse == 0.0) {
                if (start > limit) {
                    to = from - 1.0;
                }
            } else if (slope.step > 0.0) {
                to = std::min(to, (limit - start) * slope.inverse);
            } else {
                from = std::max(from, (limit - start) * slope.inverse);
            }
        }
        // Both when they overlap, else the longer.
        Span Join(const Span& other) const {
            const bool mine = to >= from;
            const bool theirs = other.to >= other.from;
            if (mine && theirs && from <= other.to && other.from <= to) {
                return {std::min(from, other.from), std::max(to, other.to)};
            }
            if (!theirs || (mine && to - from >= other.to - other.from)) {
                return *this;
            }
            return other;
        }
    };

    // Keeps in `span` the k at which (x / hw)^2 + (y / hh)^2 <= reach^2 along the row (a
    // quadratic in k); false when there are none.
    bool EllipseSpan(const Along& along, double lx, double ly, double reach, Span& span) const {
        if (reach <= 0.0 || along.square <= 0.0) {
            return false;
        }
        const double bx = lx / m_Hw;
        const double by = ly / m_Hh;
        const double b = 2.0 * (along.x.step / m_Hw * bx + along.y.step / m_Hh * by);
        const double c = bx * bx + by * by - reach * reach;
        const double disc = b * b - 4.0 * along.square * c;
        if (disc < 0.0) {
            return false;
        }
        const double root = std::sqrt(disc);
        span.Clip((-b - root) * along.halfInverse, (-b + root) * along.halfInverse);
        return span.to >= span.from;
    }
    // Keeps in `span` the k at which the triangle's three edges are each at most `limit` away.
    void Triangle(const Along& along, double lx, double ly, double limit, Span& span) const {
        span.Below(-ly - m_Hh, along.base, limit);
        span.Below(lx * m_InvX + (ly - m_Hh) * m_InvY, along.right, limit);
        span.Below(-lx * m_InvX + (ly - m_Hh) * m_InvY, along.left, limit);
    }

    Shape m_Shape;
    float m_Hw;
    float m_Hh;
    float m_Rx = 0.0f;
    float m_Ry = 0.0f;
    float m_InnerX = 0.0f;
    float m_InnerY = 0.0f;
    float m_InvX = 0.0f;
    float m_InvY = 0.0f;
    float m_Scale = 0.0f;
};

struct Placed {
    const PartDraw* part = nullptr;
    float cosA = 1.0f;
    float sinA = 0.0f;
};

// How far the part, grown by `grow`, reaches from its centre along x and y.
std::pair<float, float> Reach(const Placed& p, float grow) {
    const float hw = p.part->size.x * 0.5f + grow;
    const float hh = p.part->size.y * 0.5f + grow;
    return {std::fabs(p.cosA) * hw + std::fabs(p.sinA) * hh + 1.0f,
            std::fabs(p.sinA) * hw + std::fabs(p.cosA) * hh + 1.0f};
}

// Lays one part (grown by `grow`) over the picture in `color`, or in its shaded colours.
void PaintPart(FigurePicture& picture, const Placed& p, float grow, Color color, bool shaded) {
    const PartDraw& part = *p.part;
    const float hw = part.size.x * 0.5f + grow;
    const float hh = part.size.y * 0.5f + grow;
    if (hw < 0.25f || hh < 0.25f || color.a <= 0.0f) {
        return;
    }
    const ShapeField field(part.shape, hw, hh);
    const ShapeField::Along along = field.AlongRows(p.cosA, p.sinA);
    const auto [reachX, reachY] = Reach(p, grow);
    const int x0 = picture.x;
    const int y0 = picture.y;
    const int x1 = x0 + picture.width;
    const int y1 = y0 + picture.height;
    const int px0 = std::max(x0, static_cast<int>(std::floor(part.position.x - reachX)));
    const int px1 = std::min(x1, static_cast<int>(std::ceil(part.position.x + reachX)));
    const int py0 = std::max(y0, static_cast<int>(std::floor(part.position.y - reachY)));
    const int py1 = std::min(y1, static_cast<int>(std::ceil(part.position.y + reachY)));
    const Color light = Mix(color, {1.0f, 1.0f, 1.0f, color.a}, 0.12f);
    const Color dark = Mix(color, {0.0f, 0.0f, 0.0f, color.a}, 0.08f);
    for (int y = py0; y < py1; ++y) {
        const float dy = -(static_cast<float>(y) + 0.5f - part.position.y);
        Color row = color;
        if (shaded) {
            row = Mix(light, dark, std::clamp((hh - dy) / (2.0f * hh), 0.0f, 1.0f));
        }
        // Only the span of the row that the part's quad (and a pixel around) crosses.
        float from = static_cast<float>(px0) + 0.5f - part.position.x;
        float to = static_cast<float>(px1) - 0.5f - part.position.x;
        const auto keep = [&](float along, float offset, float reach) {
            // |dx * along + offset| <= reach
            if (std::fabs(along) < 1e-6f) {
                if (std::fabs(offset) > reach) {
                    to = from - 1.0f;
                }
                return;
            }
            float a = (-reach - offset) / along;
            float b = (reach - offset) / along;
            if (a > b) {
                std::swap(a, b);
            }
            from = std::max(from, a);
            to = std::min(to, b);
        };
        keep(p.cosA, dy * p.sinA, hw + 1.0f);
        keep(-p.sinA, dy * p.cosA, hh + 1.0f);
        if (to < from) {
            continue;
        }
        const int sx0 = std::max(px0, static_cast<int>(std::floor(from + part.position.x - 0.5f)));
        const int sx1 = std::min(px1, static_cast<int>(std::ceil(to + part.position.x + 0.5f)));
        uint8_t* out =
            &picture.premultiplied[(static_cast<size_t>(y - y0) * picture.width + (sx0 - x0)) * 4];
        const float dx0 = static_cast<float>(sx0) + 0.5f - part.position.x;
        // Into the part's frame: turned back by its rotation, a step at a time.
        float lx = dx0 * p.cosA + dy * p.sinA;
        float ly = -dx0 * p.sinA + dy * p.cosA;
        // What a fully covered pixel gets, worked out once a row: most of a part's pixels are.
        const uint8_t fullAlpha = Byte(row.a);
        const uint8_t full[4] = {Byte(row.r * row.a), Byte(row.g * row.a), Byte(row.b * row.a),
                                 fullAlpha};
        const unsigned fullKeep = 255u - fullAlpha;
        const auto paint = [&](float lx, float ly, uint8_t* out) {
            const float cover = 0.5f - field(lx, ly);
            if (cover <= 0.0f) {
                return;
            }
            // 8-bit premultiplied "over": the source's premultiplied bytes plus what shows
            // through of the pixel below.
            if (cover >= 1.0f) {
                if (fullKeep == 0) {
                    std::copy_n(full, 4, out);
                    return;
                }
                for (int c = 0; c < 4; ++c) {
                    out[c] = static_cast<uint8_t>(
                        std::min(255u, full[c] + (out[c] * fullKeep + 127u) / 255u));
                }
                return;
            }
            const float a = row.a * cover;
            const unsigned keep = 255u - Byte(a);
            const float source[4] = {row.r * a, row.g * a, row.b * a, a};
            for (int c = 0; c < 4; ++c) {
                out[c] = static_cast<uint8_t>(
                    std::min(255u, Byte(source[c]) + (out[c] * keep + 127u) / 255u));
            }
        };
        // Only the pixels near the shape's edge are asked for their distance to it: those
        // certainly outside are left alone (the ones before the shape still take their steps),
        // and an opaque part paints those certainly inside in its one colour. The steps along the
        // row are taken one by one all the same, so that every pixel asked sees the very
        // coordinates it always did.
        const int count = sx1 - sx0;
        if (count <= 0) {
            continue;
        }
        // What adding a step `count` times may drift by, at the row's largest coordinate.
        const double largest =
            std::fabs(static_cast<double>(lx)) + std::fabs(static_cast<double>(ly)) + count;
        const double margin = 0.01 + 2.0 * count * largest * 6e-8;
        const auto [first, last] = field.Reached(along, lx, ly, count, margin);
        auto [inFirst, inLast] =
            fullKeep == 0 ? field.Interior(along, lx, ly, count, margin) : std::pair{first, first};
        if (inFirst >= inLast) {
            inFirst = inLast = first;
        }
        int i = 0;
        for (; i < first; ++i, out += 4, lx += p.cosA, ly -= p.sinA) {
        }
        for (; i < inFirst; ++i, out += 4, lx += p.cosA, ly -= p.sinA) {
            paint(lx, ly, out);
        }
        for (; i < inLast; ++i, out += 4, lx += p.cosA, ly -= p.sinA) {
            std::copy_n(full, 4, out);
        }
        for (; i < last; ++i, out += 4, lx += p.cosA, ly -= p.sinA) {
            paint(lx, ly, out);
        }
    }
}

Color Clamped(Color c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

}  // namespace

void FigurePicture::CopyStraight(uint8_t* out, int pitch) const {
    // 255 / alpha in 16.16 fixed point, so that no pixel pays for a division.
    static const std::array<uint32_t, 256> kUnpremultiply = [] {
        std::array<uint32_t, 256> table{};
        for (uint32_t a = 1; a < 256; ++a) {
            table[a] = (255u << 16) / a;
        }
        return table;
    }();
    for (int y = 0; y < height; ++y) {
        uint8_t* to = out + static_cast<ptrdiff_t>(y) * pitch;
        const uint8_t* from = &premultiplied[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x, to += 4, from += 4) {
            const unsigned a = from[3];
            if (a == 0) {
                std::fill_n(to, 4, uint8_t{0});
                continue;
            }
            if (a == 255) {
                std::copy_n(from, 4, to);
                continue;
            }
            const uint32_t scale = kUnpremultiply[a];
            for (int c = 0; c < 3; ++c) {
                to[c] = static_cast<uint8_t>(std::min(255u, (from[c] * scale + 0x8000u) >> 16));
            }
            to[3] = static_cast<uint8_t>(a);
        }
    }
}

FigurePicture RasteriseFigure(const std::vector<PartDraw>& parts, const FigureStyle& style,
                              PixelBox clip) {
    FigurePicture picture;
    if (parts.empty() || style.tint.a <= 0.0f) {
        return picture;
    }
    std::vector<Placed> placed;
    placed.reserve(parts.size());
    float minX = 1e9f;
    float minY = 1e9f;
    float maxX = -1e9f;
    float maxY = -1e9f;
    for (const PartDraw& part : parts) {
        const float rad = part.rotation * kPi / 180.0f;
        const Placed p{&part, std::cos(rad), std::sin(rad)};
        const auto [reachX, reachY] = Reach(p, style.outline);
        minX = std::min(minX, part.position.x - reachX);
        maxX = std::max(maxX, part.position.x + reachX);
        minY = std::min(minY, part.position.y - reachY);
        maxY = std::max(maxY, part.position.y + reachY);
        placed.push_back(p);
    }
    // Kept in the range of int before the cast: a part thrown far away is only cut off.
    const auto pixel = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    const int x0 = std::max(clip.x, pixel(std::floor(minX)));
    const int y0 = std::max(clip.y, pixel(std::floor(minY)));
    const int x1 = std::min(clip.x + clip.width, pixel(std::ceil(maxX)));
    const int y1 = std::min(clip.y + clip.height, pixel(std::ceil(maxY)));
    if (x1 <= x0 || y1 <= y0) {
        return picture;
    }
    picture.x = x0;
    picture.y = y0;
    picture.width = x1 - x0;
    picture.height = y1 - y0;
    picture.premultiplied.assign(static_cast<size_t>(picture.width) * picture.height * 4, 0);
    if (style.outline > 0.0f) {
        for (const Placed& p : placed) {
            Color ink = style.ink;
            ink.a *= style.tint.a * p.part->color.a;
            PaintPart(picture, p, style.outline, Clamped(ink), false);
        }
    }
    for (const Placed& p : placed) {
        const Color c = p.part->color;
        const Color t = style.tint;
        PaintPart(picture, p, 0.0f, Clamped({c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}),
                  style.shaded);
    }
    return picture;
}

FigurePicture RasteriseShape(Shape shape, int size) {
    PartDraw part;
    part.shape = shape;
    part.position = {static_cast<float>(size) * 0.5f, static_cast<float>(size) * 0.5f};
    part.size = {static_cast<float>(size), static_cast<float>(size)};
    FigureStyle style;
    style.outline = 0.0f;
    return RasteriseFigure({part}, style, {0, 0, size, size});
}

}  // namespace engine::skel
