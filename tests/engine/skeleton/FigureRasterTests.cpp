// The figure rasteriser: each shape covers its inside in its own colour and nothing outside, one
// ink outline goes around the silhouette (not between parts that overlap), the tint multiplies
// the parts, and the premultiplied picture comes back to the straight colours a texture takes.
#include "engine/skeleton/FigureRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::skel {
namespace {

PartDraw Part(Shape shape, Vec2 centre, Vec2 size, Color color, float rotation = 0.0f) {
    PartDraw part;
    part.shape = shape;
    part.position = centre;
    part.size = size;
    part.color = color;
    part.rotation = rotation;
    return part;
}

struct Texel {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

// The picture in straight colours, as a texture gets it.
class Straight {
public:
    explicit Straight(const FigurePicture& picture)
        : m_Picture(picture), m_Bytes(picture.premultiplied.size()) {
        picture.CopyStraight(m_Bytes.data(), picture.width * 4);
    }
    // The colour at (x, y) in clip pixels; empty outside the picture's box.
    Texel operator()(int x, int y) const {
        x -= m_Picture.x;
        y -= m_Picture.y;
        if (x < 0 || y < 0 || x >= m_Picture.width || y >= m_Picture.height) {
            return {};
        }
        const size_t i = (static_cast<size_t>(y) * m_Picture.width + x) * 4;
        return {m_Bytes[i], m_Bytes[i + 1], m_Bytes[i + 2], m_Bytes[i + 3]};
    }

private:
    const FigurePicture& m_Picture;
    std::vector<uint8_t> m_Bytes;
};

constexpr PixelBox kClip{0, 0, 100, 100};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

struct ShapeCase {
    std::string name;
    Shape shape;
    // Inside the shape, and inside its box but outside the shape (a corner).
    Vec2 inside;
    Vec2 outsideInBox;
};

class EveryShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(EveryShape, CoversItsInsideInItsColourAndLeavesItsCornersEmpty) {
    const ShapeCase& c = GetParam();
    FigureStyle style;
    style.outline = 0.0f;
    const FigurePicture picture =
        RasteriseFigure({Part(c.shape, {50, 50}, {40, 40}, kRed)}, style, kClip);
    ASSERT_FALSE(picture.empty());
    const Straight at(picture);
    const Texel in = at(static_cast<int>(c.inside.x), static_cast<int>(c.inside.y));
    EXPECT_EQ(in.a, 255);
    EXPECT_EQ(in.r, 255);
    EXPECT_EQ(in.g, 0);
    EXPECT_EQ(at(static_cast<int>(c.outsideInBox.x), static_cast<int>(c.outsideInBox.y)).a, 0);
    EXPECT_EQ(at(5, 5).a, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, EveryShape,
    testing::Values(ShapeCase{"Rect", Shape::Rect, {50, 50}, {30, 30}},
                    ShapeCase{"Ellipse", Shape::Ellipse, {50, 50}, {33, 33}},
                    // Apex at the top middle: the top corners are empty, the foot is filled.
                    ShapeCase{"Triangle", Shape::Triangle, {50, 66}, {32, 32}}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST(FigureRasterTest, OneInkOutlineGoesAroundTheSilhouetteNotBetweenParts) {
    FigureStyle style;
    style.outline = 4.0f;
    // Two overlapping bars; the second is drawn over the first.
    const FigurePicture picture = RasteriseFigure(
        {Part(Shape::Rect, {40, 50}, {40, 20}, kRed), Part(Shape::Rect, {60, 50}, {40, 20}, kRed)},
        style, kClip);
    const Straight at(picture);
    // Just outside the silhouette: the ink.
    const Texel ring = at(50, 38);
    EXPECT_GT(ring.a, 200);
    EXPECT_LT(ring.r, 100);
    // Where the first bar's right edge lies under the second: the part's red, no ink line.
    const Texel seam = at(60, 50);
    EXPECT_EQ(seam.r, 255);
    EXPECT_EQ(seam.a, 255);
    const Texel edge = at(59, 50);
    EXPECT_EQ(edge.r, 255);
}

TEST(FigureRasterTest, TheTintMultipliesThePartsAndTheirAlpha) {
    FigureStyle style;
    style.outline = 0.0f;
    style.tint = {0.5f, 1.0f, 1.0f, 0.5f};
    const FigurePicture picture = RasteriseFigure(
        {Part(Shape::Ellipse, {50, 50}, {30, 30}, {1.0f, 1.0f, 0.0f, 1.0f})}, style, kClip);
    const Texel centre = Straight(picture)(50, 50);
    EXPECT_NEAR(centre.r, 128, 2);
    EXPECT_NEAR(centre.g, 255, 1);
    EXPECT_EQ(centre.b, 0);
    EXPECT_NEAR(centre.a, 128, 2);
}

TEST(FigureRasterTest, SoftEdgesKeepTheirColourWhenMadeStraight) {
    FigureStyle style;
    style.outline = 0.0f;
    const Color teal{0.0f, 0.6f, 0.8f, 1.0f};
    const FigurePicture picture =
        RasteriseFigure({Part(Shape::Ellipse, {50, 50}, {41, 41}, teal, 30.0f)}, style, kClip);
    const Straight at(picture);
    int partial = 0;
    for (int y = picture.y; y < picture.y + picture.height; ++y) {
        for (int x = picture.x; x < picture.x + picture.width; ++x) {
            const Texel t = at(x, y);
            if (t.a > 20 && t.a < 235) {
                ++partial;
                EXPECT_EQ(t.r, 0);
                EXPECT_NEAR(t.g, 153, 12) << x << "," << y;
                EXPECT_NEAR(t.b, 204, 12) << x << "," << y;
            }
        }
    }
    EXPECT_GT(partial, 20);
}

TEST(FigureRasterTest, OnlyTheClipIsPaintedAndAPartThrownFarAwayIsCutOff) {
    FigureStyle style;
    const FigurePicture picture =
        RasteriseFigure({Part(Shape::Rect, {5, 5}, {30, 30}, kRed),
                         Part(Shape::Rect, {1e12f, -1e12f}, {4, 4}, kRed)},
                        style, {0, 0, 20, 20});
    EXPECT_EQ(picture.x, 0);
    EXPECT_EQ(picture.y, 0);
    EXPECT_EQ(picture.width, 20);
    EXPECT_EQ(picture.height, 20);
    EXPECT_TRUE(
        RasteriseFigure({Part(Shape::Rect, {500, 500}, {10, 10}, kRed)}, style, kClip).empty());
}

// Figures of every shape at every turn, from a hair to larger than the clip, opaque (the window's
// figures) and translucent, with and without ink and shading: each must come out byte for byte as
// the window has always drawn it. The digests are of the pictures the rasteriser made when every
// pixel of a part was worked out from its distance to the shape; painting an opaque part's inside
// in one go must not move a single byte.
TEST(FigureRasterTest, PicturesAreTheSameByteForByte) {
    uint64_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>(seed >> 40) / static_cast<float>(1 << 24);
    };
    const Shape shapes[] = {Shape::Rect, Shape::Ellipse, Shape::Triangle};
    const float turns[] = {0.0f, 90.0f, 180.0f, -45.0f};
    std::string digests;
    for (int figure = 0; figure < 24; ++figure) {
        std::vector<PartDraw> parts;
        const int count = 1 + static_cast<int>(next() * 5.0f);
        for (int i = 0; i < count; ++i) {
            const float w = 0.4f * std::pow(400.0f, next());
            const float h = 0.4f * std::pow(400.0f, next());
            const float turn =
                next() < 0.3f ? turns[static_cast<int>(next() * 4.0f)] : next() * 360.0f;
            const float alpha = figure % 4 == 3 ? 0.3f + next() * 0.6f : 1.0f;
            parts.push_back(Part(shapes[static_cast<int>(next() * 3.0f)],
                                 {next() * 200.0f - 20.0f, next() * 200.0f - 20.0f}, {w, h},
                                 {next(), next(), next(), alpha}, turn));
        }
        FigureStyle style;
        style.outline = figure % 3 == 0 ? 0.0f : 1.0f + next() * 3.0f;
        style.shaded = figure % 2 == 1;
        const FigurePicture picture = RasteriseFigure(parts, style, {0, 0, 180, 170});
        uint64_t hash = 14695981039346656037ULL;
        const auto mix = [&hash](uint64_t value) {
            hash ^= value;
            hash *= 1099511628211ULL;
        };
        for (const int v : {picture.x, picture.y, picture.width, picture.height}) {
            mix(static_cast<uint64_t>(static_cast<uint32_t>(v)));
        }
        for (const uint8_t byte : picture.premultiplied) {
            mix(byte);
        }
        digests += std::to_string(hash % 1000000007ULL) + " ";
    }
    EXPECT_EQ(digests,
              "209510618 260857340 906669669 608697004 482266902 817699358 290070835 369375757 "
              "666547948 865338958 731433535 140621741 685688327 822915833 603033218 178562021 "
              "492857357 500084774 641636894 80755511 890602518 155535617 804332905 526953232 ");
}

}  // namespace
}  // namespace engine::skel
