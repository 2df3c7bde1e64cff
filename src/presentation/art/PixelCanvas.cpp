/*
 * Paints antialiased shapes into a float canvas of premultiplied RGBA and converts it to straight
 * 8-bit RGBA. A shape method describes its outline as a signed distance, negative inside, and
 * hands it with a bounding box to Fill, which turns distance into coverage and blends the paint. A
 * canvas may hold just a band of the picture's rows, yet coordinates stay those of the whole
 * picture. PaintInBands builds on this to paint a picture piece by piece, with the same result as
 * in one go.
 */
#include "presentation/art/PixelCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace mightmaze::art {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// A share in 0..1 as a byte, rounded to the nearest with halves away from zero, as std::lround
// rounds (the sum is exact in double for every float up to 255), without its library call: the
// pictures of a launch convert a few hundred thousand channels.
uint8_t ToByte(float share) {
    return static_cast<uint8_t>(static_cast<double>(Clamp01(share) * 255.0f) + 0.5);
}

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Projects p onto the line through a and b and clamps t to the segment, so past an end the
// distance is to that end: from (0,0) to (10,0), p = (13,4) gives t = 1.3, clamped to 1, and a
// distance of 5. When a equals b, t is 0, which avoids a division by zero.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const Vec2 ap = p - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    const float t = lengthSquared > 0.0f ? Clamp01((ap.x * ab.x + ap.y * ab.y) / lengthSquared) : 0;
    return Length(ap.x - ab.x * t, ap.y - ab.y * t);
}

}  // namespace

// A vertical gradient from top at y0 to bottom at y1, constant beyond them: with 10 and 30, y = 15
// mixes in a quarter of bottom. An empty or reversed range gives plain top and no division by
// zero.
Color Paint::At(float y) const {
    if (y1 <= y0) {
        return top;
    }
    return Mix(top, bottom, Clamp01((y - y0) / (y1 - y0)));
}

PixelCanvas::PixelCanvas(int width, int height) : PixelCanvas(width, height, 0, height) {}

// Later initialisers read earlier members, so the declaration order in the class must stay size,
// first row, rows, pixels. The clamps keep at least one row inside the picture: height 100 with
// firstRow 98 and rows 10 holds 2 rows.
PixelCanvas::PixelCanvas(int width, int height, int firstRow, int rows)
    : m_Width(std::max(width, 1)),
      m_Height(std::max(height, 1)),
      m_FirstRow(std::clamp(firstRow, 0, m_Height - 1)),
      m_Rows(std::clamp(rows, 1, m_Height - m_FirstRow)),
      m_Pixels(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Rows) * 4, 0.0f) {}

std::vector<uint8_t> PixelCanvas::ToRgba() const {
    const size_t count = m_Pixels.size() / 4;
    std::vector<uint8_t> bytes(m_Pixels.size());
    std::vector<uint8_t> empty(count);
    size_t emptyCount = 0;
    for (size_t i = 0; i < m_Pixels.size(); i += 4) {
        const float a = m_Pixels[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            // Undoes the premultiplication: a stored 0.25 at alpha 0.5 is a straight 0.5, byte
            // 128.
            bytes[i + c] = ToByte(a > 0.0f ? m_Pixels[i + c] / a : 0.0f);
        }
        bytes[i + 3] = ToByte(a);
        // Judged by the rounded byte, so a texel with a trace of alpha that rounds to 0 also takes
        // its neighbours' colour.
        empty[i / 4] = bytes[i + 3] == 0;
        emptyCount += empty[i / 4];
    }
    // Transparent texels take the colour of their painted neighbours, so that a picture scaled
    // or turned with filtering gets no dark fringe from blending towards transparent black.
    std::vector<uint8_t> filled;
    // One pass spreads colour by one texel. A picture with no transparent texel, or with nothing
    // else, has nothing to spread.
    for (int pass = 0; pass < 3 && emptyCount > 0 && emptyCount < count; ++pass) {
        // Marks go to a copy, so a texel filled in this pass becomes a source only in the next.
        // With a single array the colour would run on along the scan direction within one pass.
        filled = empty;
        for (int y = 0; y < m_Rows; ++y) {
            for (int x = 0; x < m_Width; ++x) {
                const size_t at = static_cast<size_t>(y) * m_Width + x;
                if (!empty[at]) {
                    continue;
                }
                int sum[3] = {0, 0, 0};
                int neighbours = 0;
                const auto take = [&](size_t n) {
                    if (!empty[n]) {
                        sum[0] += bytes[n * 4];
                        sum[1] += bytes[n * 4 + 1];
                        sum[2] += bytes[n * 4 + 2];
                        ++neighbours;
                    }
                };
                if (x > 0) {
                    take(at - 1);
                }
                if (x + 1 < m_Width) {
                    take(at + 1);
                }
                if (y > 0) {
                    take(at - m_Width);
                }
                if (y + 1 < m_Rows) {
                    take(at + m_Width);
                }
                if (neighbours > 0) {
                    for (int c = 0; c < 3; ++c) {
                        // Only the colour is written; alpha stays 0 and the texel stays invisible.
                        // The average is cut to a whole number: 100 and 201 give 150.
                        bytes[at * 4 + c] = static_cast<uint8_t>(sum[c] / neighbours);
                    }
                    filled[at] = 0;
                    --emptyCount;
                }
            }
        }
        empty.swap(filled);
    }
    return bytes;
}

Color PixelCanvas::PixelAt(int x, int y) const {
    x = std::clamp(x, 0, m_Width - 1);
    // Outside coordinates read the nearest held pixel, and on a band that means the band's rows,
    // not the picture's. The colour returned is straight, not premultiplied.
    y = std::clamp(y, m_FirstRow, m_FirstRow + m_Rows - 1);
    const float* p = &m_Pixels[(static_cast<size_t>(y - m_FirstRow) * m_Width + x) * 4];
    const float a = p[3];
    if (a <= 0.0f) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    return {p[0] / a, p[1] / a, p[2] / a, a};
}

// Source-over with a straight colour onto premultiplied pixels: white at alpha 0.5 over opaque
// black gives 0.5 grey and alpha 0.5 + 1 * 0.5 = 1. Fill clips x and y to the held rows before
// calling.
void PixelCanvas::Blend(int x, int y, Color color, float coverage) {
    const float a = Clamp01(color.a * coverage);
    if (a <= 0.0f) {
        return;
    }
    float* p = PixelPointer(x, y);
    const float keep = 1.0f - a;
    p[0] = color.r * a + p[0] * keep;
    p[1] = color.g * a + p[1] * keep;
    p[2] = color.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

// Samples the field at pixel centres. Positive grow moves the edge outwards, and feather is the
// width of the soft edge centred on it: with feather 2, a distance of -1 gives full coverage, 0
// gives a half, 0.5 a quarter and 1 none. The box must enclose the ungrown shape, or the shape is
// cut off.
template <class Field>
void PixelCanvas::Fill(const Field& field, Box bounds, const Paint& paint, float grow,
                       float feather) {
    // Keeps the division below finite; a feather of 0 gives a practically hard edge.
    feather = std::max(feather, 0.01f);
    const float margin = grow + feather + 1.0f;
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.minX - margin)));
    const int y0 = std::max(m_FirstRow, static_cast<int>(std::floor(bounds.minY - margin)));
    const int x1 = std::min(m_Width - 1, static_cast<int>(std::ceil(bounds.maxX + margin)));
    // Rows are clipped to the held band, so a shape wholly outside it leaves y1 below y0 and the
    // loop does not run.
    const int y1 =
        std::min(m_FirstRow + m_Rows - 1, static_cast<int>(std::ceil(bounds.maxY + margin)));
    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        // Paint varies only with y, so one colour serves the row.
        const Color color = paint.At(py);
        for (int x = x0; x <= x1; ++x) {
            const float d = field(static_cast<float>(x) + 0.5f, py) - grow;
            const float coverage = Clamp01(0.5f - d / feather);
            if (coverage > 0.0f) {
                Blend(x, y, color, coverage);
            }
        }
    }
}

void PixelCanvas::FillRoundRect(float x, float y, float w, float h, float radius,
                                const Paint& paint, float grow, float feather) {
    const float hx = w * 0.5f;
    const float hy = h * 0.5f;
    const float cx = x + hx;
    const float cy = y + hy;
    // A radius above half the shorter side is cut to it, which gives a capsule or a circle. The
    // size must not be negative, as clamp needs its upper limit at 0 or more.
    const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    Fill(
        [=](float px, float py) {
            // Symmetry folds the point into one quarter, measured from the centre of the corner's
            // circle. The first term counts outside the straight parts, the second inside: for 20
            // by 10 with radius 3, the middle has q = (-7, -2) and a distance of -5, its depth
            // below the nearest side.
            const float qx = std::fabs(px - cx) - hx + r;
            const float qy = std::fabs(py - cy) - hy + r;
            return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                   std::min(std::max(qx, qy), 0.0f) - r;
        },
        {x, y, x + w, y + h}, paint, grow, feather);
}

void PixelCanvas::FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint,
                              float grow, float feather) {
    rx = std::max(rx, 0.01f);
    ry = std::max(ry, 0.01f);
    const float scale = std::min(rx, ry);
    Fill(
        [=](float px, float py) {
            const float nx = (px - cx) / rx;
            const float ny = (py - cy) / ry;
            const float k0 = Length(nx, ny);
            // The first-order distance: exact for circles, close for the mild ellipses drawn here.
            const float k1 = Length(nx / rx, ny / ry);
            // For a circle of radius 5 and a point 8 from its centre, k0 is 1.6 and k1 0.32, so
            // the distance is 3. At the exact centre k1 is 0, and the smaller radius stands in as
            // the depth.
            return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -scale;
        },
        {cx - rx, cy - ry, cx + rx, cy + ry}, paint, grow, feather);
}

void PixelCanvas::FillPolygon(const std::vector<Vec2>& points, const Paint& paint, float grow,
                              float feather) {
    if (points.size() < 3) {
        return;
    }
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Vec2& p : points) {
        box.minX = std::min(box.minX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxX = std::max(box.maxX, p.x);
        box.maxY = std::max(box.maxY, p.y);
    }
    Fill(
        [&points](float px, float py) {
            const Vec2 p{px, py};
            float distance = 1e9f;
            bool inside = false;
            // j trails i and starts at the last point, which closes the outline. The distance is
            // to the nearest edge; its sign comes from the even-odd rule, so a region the outline
            // encloses twice is a hole.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const Vec2 a = points[i];
                const Vec2 b = points[j];
                distance = std::min(distance, SegmentDistance(p, a, b));
                // Comparing both ends with the same strict test counts a shared corner once and
                // skips horizontal edges, so the division by b.y - a.y is never by zero.
                if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
                    inside = !inside;
                }
            }
            return inside ? -distance : distance;
        },
        box, paint, grow, feather);
}

// Taking half the width off the distance to the segment gives round ends; equal points give a dot.
void PixelCanvas::StrokeLine(Vec2 a, Vec2 b, float width, const Paint& paint, float feather) {
    const float half = width * 0.5f;
    Fill(
        [=](float px, float py) {
            return SegmentDistance({px, py}, a, b) - half;
        },
        {std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
         std::max(a.y, b.y) + half},
        paint, 0.0f, feather);
}

// Angles run clockwise in degrees from the top: 0 is up, 90 is right. A span of 360 or more is a
// whole ring without end caps.
void PixelCanvas::StrokeArc(float cx, float cy, float radius, float width, float startDeg,
                            float endDeg, const Paint& paint, float feather) {
    const float half = width * 0.5f;
    const bool full = endDeg - startDeg >= 360.0f;
    const auto toPoint = [=](float deg) {
        const float rad = deg * std::numbers::pi_v<float> / 180.0f;
        return Vec2{cx + radius * std::sin(rad), cy - radius * std::cos(rad)};
    };
    const Vec2 start = toPoint(startDeg);
    const Vec2 end = toPoint(endDeg);
    Fill(
        [=](float px, float py) {
            const float ring = std::fabs(Length(px - cx, py - cy) - radius) - half;
            if (full) {
                return ring;
            }
            float deg = std::atan2(px - cx, -(py - cy)) * 180.0f / std::numbers::pi_v<float>;
            // atan2 gives -180 to 180, so the angle is raised by whole turns until it reaches
            // startDeg: for an arc from 300 to 420, a point at 30 becomes 390 and lies on it. It
            // is only raised, so startDeg must be -180 or more.
            while (deg < startDeg) {
                deg += 360.0f;
            }
            if (deg <= endDeg) {
                return ring;
            }
            // Beyond the arc's span the nearer end point counts, which rounds the ends.
            return std::min(Length(px - start.x, py - start.y), Length(px - end.x, py - end.y)) -
                   half;
        },
        {cx - radius - half, cy - radius - half, cx + radius + half, cy + radius + half}, paint,
        0.0f, feather);
}

void PixelCanvas::Desaturate(float brightness) {
    for (size_t i = 0; i < m_Pixels.size(); i += 4) {
        // The weights sum to 1 and work on premultiplied channels, so the grey comes out
        // premultiplied too and alpha needs no change. A brightness above 1 can push values past
        // 1; ToRgba clamps them.
        const float grey =
            (0.30f * m_Pixels[i] + 0.59f * m_Pixels[i + 1] + 0.11f * m_Pixels[i + 2]) * brightness;
        m_Pixels[i] = m_Pixels[i + 1] = m_Pixels[i + 2] = grey;
    }
}

// Scales colour along with alpha, as premultiplied pixels need: 0.4 at alpha 0.8 becomes 0.2 at
// 0.4 for a factor of 0.5, still a straight 0.5.
void PixelCanvas::FadeAlpha(float factor) {
    for (float& value : m_Pixels) {
        value *= factor;
    }
}

void PixelCanvas::Draw(const engine::skel::FigurePicture& figure) {
    for (int y = 0; y < figure.height; ++y) {
        const int py = figure.y + y;
        if (py < m_FirstRow || py >= m_FirstRow + m_Rows) {
            continue;
        }
        for (int x = 0; x < figure.width; ++x) {
            const int px = figure.x + x;
            if (px < 0 || px >= m_Width) {
                continue;
            }
            const uint8_t* in =
                &figure.premultiplied[(static_cast<size_t>(y) * figure.width + x) * 4];
            if (in[3] == 0) {
                continue;
            }
            float* p = PixelPointer(px, py);
            const float keep = 1.0f - static_cast<float>(in[3]) / 255.0f;
            for (int c = 0; c < 4; ++c) {
                // The figure's colour is already multiplied by its alpha, so it is added as it is;
                // multiplying again would darken soft edges.
                p[c] = static_cast<float>(in[c]) / 255.0f + p[c] * keep;
            }
        }
    }
}

// Calls paint once for each band, on a canvas holding only that band's rows, so paint must draw
// the same whole picture on every call and keep no state that changes it.
std::vector<uint8_t> PaintInBands(int width, int height, int bandRows,
                                  const std::function<void(PixelCanvas&)>& paint) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    bandRows = std::max(bandRows, 1);
    // ToRgba's three passes over transparent texels reach three rows: a band is painted with
    // that many rows more on each side, so that its own rows come out as in the whole picture.
    constexpr int kReach = 3;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> rgba(rowBytes * static_cast<size_t>(height));
    for (int first = 0; first < height; first += bandRows) {
        const int from = std::max(0, first - kReach);
        const int to = std::min(height, first + bandRows + kReach);
        PixelCanvas band(width, height, from, to - from);
        paint(band);
        const std::vector<uint8_t> bytes = band.ToRgba();
        const int rows = std::min(bandRows, height - first);
        // Skips the extra rows above the band and leaves out those below. With height 100 and
        // bands of 40, the second band is painted from row 37 to 82, and 40 rows are copied from
        // its fourth row on.
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(rowBytes * (first - from)),
                    rowBytes * static_cast<size_t>(rows),
                    rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * first));
    }
    return rgba;
}

// Outer and inner corners alternate clockwise, starting with an outer one straight up: 5 points
// give 10 corners, 36 degrees apart. With no points the list is empty, which FillPolygon ignores.
std::vector<Vec2> StarPoints(Vec2 centre, int points, float outer, float inner) {
    std::vector<Vec2> star;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / points;
        const float r = i % 2 == 0 ? outer : inner;
        star.push_back({centre.x + r * std::sin(angle), centre.y - r * std::cos(angle)});
    }
    return star;
}

Color Rgb(uint32_t hex, float alpha) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f,
            static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f,
            alpha};
}

// Mixes alpha as well, and does not clamp t: a share outside 0..1 runs past the two colours.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color Lighter(Color c, float amount) {
    // White is given c's own alpha, so that only the colour moves.
    return Mix(c, {1.0f, 1.0f, 1.0f, c.a}, amount);
}

Color Darker(Color c, float amount) {
    return Mix(c, {0.0f, 0.0f, 0.0f, c.a}, amount);
}

}  // namespace mightmaze::art
