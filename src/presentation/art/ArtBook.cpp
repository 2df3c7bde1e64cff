/*
 * Paints the game's sprites in code and hands them out by name. ArtBook::Make looks the name up in
 * a table of whole names, then in a table of prefixes whose remainder carries an argument, and
 * last paints a plain panel marked as a fallback. A recipe opens a PixelCanvas, lays its shapes on
 * from back to front and turns the result into a SpriteArt; the backgrounds and maze boards go
 * through a banded path instead. No painted picture is kept between calls, so asking twice for a
 * name paints it twice.
 */
#include "presentation/art/ArtBook.h"

#include "engine/Log.h"
#include "engine/skeleton/FigureRaster.h"
#include "presentation/art/PixelCanvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace mightmaze::art {

using engine::SpriteArt;
namespace skel = engine::skel;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The ink every outline of the game is drawn in: a deep plum, softer than black.
const Color kInk = Rgb(0x3b2a4a);
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kShadow{0.1f, 0.05f, 0.15f, 0.35f};
const Paint kWhitePaint = Paint::Solid(kWhite);

// The substr clamps its length, so a text shorter than the prefix simply compares unequal and
// needs no size check.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The size test must come first: with a text shorter than the suffix the unsigned subtraction
// would wrap and substr would throw.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Small repeatable random numbers for scattering details over a picture.
class Scatter {
public:
    // The odd multiplier spreads neighbouring seeds far apart, and the added 1 gives seed 0 the
    // state 1. A state of zero would stay zero through the shifts below, and the numbers would all
    // come out as 0.
    explicit Scatter(uint32_t seed) : m_State(seed * 2654435761u + 1u) {}
    // One xorshift step, then the state's last four decimal digits as a fraction: a state ending
    // in 2500 gives 0.25. The result runs from 0 to 0.9999. Each call moves the state on, so the
    // numbers a picture gets depend on how many were drawn before them.
    float Next() {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return static_cast<float>(m_State % 10000u) / 10000.0f;
    }
    float Range(float min, float max) { return min + (max - min) * Next(); }

private:
    uint32_t m_State;
};

// Turns a painted canvas into the sprite's bytes. The slice is a border width in pixels, passed by
// the rounded boxes and bars; it stays 0 for pictures without such a border.
SpriteArt Finish(const PixelCanvas& canvas, int slice = 0) {
    SpriteArt art;
    art.width = canvas.width();
    art.height = canvas.height();
    art.rgba = canvas.ToRgba();
    art.slice = slice;
    return art;
}

// A large picture, painted a band of rows at a time: a canvas of the whole of it would hold
// sixteen bytes a pixel while it is painted.
SpriteArt FinishInBands(int width, int height, const std::function<void(PixelCanvas&)>& paint) {
    // At 96 rows a background 400 pixels wide needs 400 x 96 x 16 = 614,400 bytes of canvas while
    // it is painted, against 3,840,000 for its whole 600 rows. The paint function may run once for
    // each band, so it has to draw the same picture on every run; PaintBackground does so by
    // seeding its Scatter afresh inside.
    constexpr int kBandRows = 96;
    SpriteArt art;
    art.width = width;
    art.height = height;
    art.rgba = PaintInBands(width, height, kBandRows, paint);
    return art;
}

// A glossy casual button: drop shadow, dark rim, gradient body, a lighter top band.
SpriteArt Button(uint32_t light, uint32_t dark, uint32_t rim) {
    PixelCanvas c(160, 96);
    const float r = 30.0f;
    c.FillRoundRect(6, 12, 148, 80, r, Paint::Solid(kShadow), 0.0f, 4.0f);
    c.FillRoundRect(6, 6, 148, 80, r, Paint::Solid(Rgb(rim)), 0.0f);
    // The body is inset 4 pixels at the sides and 2 at the top but ends at y 80, while the rim
    // goes on to 86. The uneven inset leaves a thicker dark lip at the foot, which makes the
    // button look raised.
    c.FillRoundRect(10, 8, 140, 72, r - 4, Paint::Vertical(Rgb(light), Rgb(dark), 8, 80));
    c.FillRoundRect(18, 12, 124, 28, 14, Paint::Solid({1.0f, 1.0f, 1.0f, 0.28f}));
    return Finish(c, 34);
}

// Shadow, rim and gradient face, as in Button but without the gloss. The slice of 40 reaches past
// the rim's rounded corner, which ends at 6 + 30 = 36 pixels, so the whole curve lies inside the
// border; a larger radius needs a larger slice.
SpriteArt Panel(uint32_t top, uint32_t bottom, uint32_t rim, float shadowAlpha) {
    PixelCanvas c(128, 128);
    c.FillRoundRect(6, 12, 116, 112, 30, Paint::Solid({0.1f, 0.05f, 0.15f, shadowAlpha}), 0.0f,
                    6.0f);
    c.FillRoundRect(6, 6, 116, 112, 30, Paint::Solid(Rgb(rim)));
    c.FillRoundRect(11, 10, 106, 102, 26, Paint::Vertical(Rgb(top), Rgb(bottom), 10, 112));
    return Finish(c, 40);
}

// A coin of radius r around (cx, cy). Its proportions follow r, so CoinPicture can draw it at 40
// and the open chest at 9, but the growth of the rim and the softness of the shadow are fixed
// pixels. The visible rim is therefore about 5 pixels at radius 40 and still nearly 3 at radius 9.
void Coin(PixelCanvas& c, float cx, float cy, float r) {
    c.FillEllipse(cx, cy + r * 0.08f, r, r, Paint::Solid(kShadow), 0.0f, 3.0f);
    c.FillEllipse(cx, cy, r, r, Paint::Solid(Rgb(0xc9780c)), 2.0f);
    c.FillEllipse(cx, cy, r * 0.92f, r * 0.92f,
                  Paint::Vertical(Rgb(0xffe067), Rgb(0xf0a319), cy - r, cy + r));
    c.FillEllipse(cx, cy, r * 0.66f, r * 0.66f, Paint::Solid(Rgb(0xf5b52a)));
    // This gradient runs from darker to lighter, opposite to the outer ring's, so the middle of
    // the coin looks pressed in.
    c.FillEllipse(cx, cy, r * 0.6f, r * 0.6f,
                  Paint::Vertical(Rgb(0xffd23f), Rgb(0xffeb8a), cy - r, cy + r));
    c.FillPolygon(StarPoints({cx, cy}, 5, r * 0.42f, r * 0.18f), Paint::Solid(Rgb(0xf0a319)));
    c.FillEllipse(cx - r * 0.4f, cy - r * 0.45f, r * 0.22f, r * 0.14f,
                  Paint::Solid({1.0f, 1.0f, 1.0f, 0.7f}));
}

void Key(PixelCanvas& c, float s, Color top, Color bottom, Color rim) {
    // A key across the picture, ring at the upper left, teeth at the lower right.
    const Paint body = Paint::Vertical(top, bottom, 10 * s, 90 * s);
    // Coordinates are in a square of 100 units scaled by s. The shaft runs down the diagonal, and
    // the teeth leave it at right angles, towards the upper right.
    const Vec2 ringCentre{32 * s, 32 * s};
    const Vec2 tip{82 * s, 82 * s};
    // The four rim strokes come before the four body strokes. Painting each part's rim and body
    // together would draw dark lines across the joins of ring, shaft and teeth.
    c.StrokeLine(ringCentre, tip, 14 * s, Paint::Solid(rim), 1.0f);
    c.StrokeArc(ringCentre.x, ringCentre.y, 18 * s, 16 * s, 0, 360, Paint::Solid(rim));
    c.StrokeLine({64 * s, 64 * s}, {76 * s, 52 * s}, 12 * s, Paint::Solid(rim));
    c.StrokeLine({74 * s, 74 * s}, {86 * s, 62 * s}, 12 * s, Paint::Solid(rim));
    // The same parts again, narrower: 8 units on a rim of 14 leaves 3 units of rim on either side
    // of the shaft, and the stroke growth of 1 above adds a little more.
    c.StrokeLine(ringCentre, tip, 8 * s, body);
    c.StrokeArc(ringCentre.x, ringCentre.y, 18 * s, 9 * s, 0, 360, body);
    c.StrokeLine({64 * s, 64 * s}, {74 * s, 54 * s}, 6 * s, body);
    c.StrokeLine({74 * s, 74 * s}, {84 * s, 64 * s}, 6 * s, body);
    c.FillEllipse(26 * s, 22 * s, 5 * s, 3 * s, Paint::Solid({1.0f, 1.0f, 1.0f, 0.7f}));
}

// White, tinted by the image's colour: a gentle light from the top and a darker foot.
SpriteArt Backdrop() {
    PixelCanvas c(64, 128);
    c.FillRoundRect(0, 0, 64, 128, 0, Paint::Vertical(Rgb(0xffffff), Rgb(0xc4c4d0), 0, 128));
    c.FillEllipse(32, 10, 50, 40, Paint::Solid({1.0f, 1.0f, 1.0f, 0.5f}), 0.0f, 30.0f);
    return Finish(c);
}

// White rays from the centre, fading out towards their tips: a light behind a hero or a prize,
// tinted by the image. Each ray is laid three times, shorter each time, so that it is brightest
// near the centre and ends softly inside the picture.
SpriteArt Rays() {
    PixelCanvas c(256, 256);
    constexpr int kRays = 14;
    constexpr float kPi = 3.14159265f;
    for (int i = 0; i < kRays; ++i) {
        // The rays start 360 / 14, about 25.7, degrees apart. With a half angle of 0.45 x 180 /
        // 14, about 5.8 degrees, a ray fills 45 percent of its share of the circle and leaves the
        // rest as a gap.
        const float a = 2.0f * kPi * static_cast<float>(i) / kRays;
        const float half = kPi / kRays * 0.45f;
        // The longest ray stops 4 pixels short of the picture's edge, which lies 128 from the
        // centre. A greater length would cut the soft tips off in a straight line.
        for (const float length : {124.0f, 96.0f, 68.0f}) {
            c.FillPolygon(
                {{128.0f, 128.0f},
                 {128.0f + length * std::cos(a - half), 128.0f + length * std::sin(a - half)},
                 {128.0f + length * std::cos(a + half), 128.0f + length * std::sin(a + half)}},
                Paint::Solid({1.0f, 1.0f, 1.0f, 0.2f}), 0.0f, 5.0f);
        }
    }
    c.FillEllipse(128, 128, 56, 56, Paint::Solid({1.0f, 1.0f, 1.0f, 0.3f}), 0.0f, 40.0f);
    return Finish(c);
}

// The round stand a figure shows on, seen from a little above: a grassy top on an earthen side,
// with the kit's ink rim. Drawn at about the shape it is shown at (five times as wide as high).
SpriteArt Podium() {
    PixelCanvas c(256, 50);
    const Color ink = Rgb(0x3b2a4a);
    const Paint earth = Paint::Vertical(Rgb(0x9a6a3c), Rgb(0x6b4423), 18, 46);
    // Painted from the ground up: shadow, the ink of the side, the earth over it, then the ink and
    // grass of the top. The top has to come after the side, since its ellipse covers the side's
    // upper edge. An ink shape reaches 4 pixels further at the sides than the colour laid on it,
    // and that margin is the visible rim.
    c.FillEllipse(128, 36, 124, 12, Paint::Solid(kShadow), 0.0f, 3.0f);
    c.FillRoundRect(4, 18, 248, 18, 9, Paint::Solid(ink));
    c.FillEllipse(128, 34, 124, 13, Paint::Solid(ink));
    c.FillEllipse(128, 33, 120, 11, earth);
    c.FillRoundRect(8, 20, 240, 14, 7, earth);
    c.FillEllipse(128, 18, 124, 15, Paint::Solid(ink));
    c.FillEllipse(128, 17, 120, 13, Paint::Vertical(Rgb(0x9be15d), Rgb(0x4caf50), 4, 30));
    c.FillEllipse(100, 12, 56, 4, Paint::Solid({1.0f, 1.0f, 1.0f, 0.3f}));
    return Finish(c);
}

// Shares its size of 96 x 40 and its slice of 19 with BarFill, so that the two stretch alike when
// shown on the same rectangle. Two borders of 19 take 38 of the 40 rows, which leaves 2 rows
// between them.
SpriteArt BarSlot() {
    PixelCanvas c(96, 40);
    c.FillRoundRect(2, 2, 92, 36, 18, Paint::Solid(Rgb(0x1e1832)));
    c.FillRoundRect(5, 5, 86, 30, 15, Paint::Vertical(Rgb(0x2e2748), Rgb(0x4a3f6e), 5, 35));
    return Finish(c, 19);
}

// Begins 4 pixels in where BarSlot's dark rim begins at 2, so a full bar still shows an edge of
// the slot around it. Changing the size or the slice here calls for the same change there.
SpriteArt BarFill() {
    PixelCanvas c(96, 40);
    c.FillRoundRect(4, 4, 88, 32, 16, Paint::Vertical(Rgb(0xffe067), Rgb(0xff9f1c), 4, 36));
    c.FillRoundRect(12, 8, 72, 8, 4, Paint::Solid({1.0f, 1.0f, 1.0f, 0.45f}));
    return Finish(c, 19);
}

SpriteArt CoinPicture() {
    PixelCanvas c(96, 96);
    Coin(c, 48, 46, 40);
    return Finish(c);
}

// The gold key on a glow, or the dim slot of a key not yet found.
SpriteArt KeyPicture(bool found) {
    PixelCanvas c(100, 100);
    if (found) {
        c.FillEllipse(50, 50, 44, 44, Paint::Solid(Rgb(0xfff27a, 0.35f)), 0.0f, 12.0f);
        Key(c, 1.0f, Rgb(0xffe067), Rgb(0xf0a319), kInk);
    } else {
        Key(c, 1.0f, Rgb(0x5a5078, 0.8f), Rgb(0x4a4068, 0.8f), Rgb(0x2e2748, 0.8f));
    }
    return Finish(c);
}

SpriteArt JoystickBase() {
    PixelCanvas c(160, 160);
    c.FillEllipse(80, 80, 76, 76, Paint::Solid({0.1f, 0.05f, 0.2f, 0.35f}));
    c.StrokeArc(80, 80, 72, 6, 0, 360, Paint::Solid({1.0f, 1.0f, 1.0f, 0.6f}));
    // The four arrow tips lie 66 pixels from the centre, inside the ring, whose stroke covers the
    // radii from 69 to 75.
    const Paint arrow = Paint::Solid({1.0f, 1.0f, 1.0f, 0.75f});
    c.FillPolygon({{80, 14}, {68, 30}, {92, 30}}, arrow);
    c.FillPolygon({{80, 146}, {68, 130}, {92, 130}}, arrow);
    c.FillPolygon({{14, 80}, {30, 68}, {30, 92}}, arrow);
    c.FillPolygon({{146, 80}, {130, 68}, {130, 92}}, arrow);
    return Finish(c);
}

SpriteArt JoystickKnob() {
    PixelCanvas c(96, 96);
    c.FillEllipse(48, 52, 40, 40, Paint::Solid(kShadow), 0.0f, 5.0f);
    c.FillEllipse(48, 48, 40, 40, Paint::Solid(kInk));
    c.FillEllipse(48, 48, 36, 36, Paint::Vertical(Rgb(0xffffff), Rgb(0xc9d6ea), 12, 84));
    c.FillEllipse(40, 34, 14, 8, Paint::Solid({1.0f, 1.0f, 1.0f, 0.9f}));
    return Finish(c);
}

SpriteArt Logo() {
    PixelCanvas c(256, 96);
    c.FillRoundRect(8, 14, 240, 76, 30, Paint::Solid(kShadow), 0.0f, 6.0f);
    c.FillRoundRect(8, 8, 240, 76, 30, Paint::Solid(kInk));
    c.FillRoundRect(13, 12, 230, 66, 26, Paint::Vertical(Rgb(0xffe067), Rgb(0xff8a1e), 12, 78));
    c.FillRoundRect(28, 16, 200, 18, 9, Paint::Solid({1.0f, 1.0f, 1.0f, 0.3f}));
    return Finish(c, 40);
}

// The number at the end of a backdrop's name; 0 when there is none.
int ThemeNumber(std::string_view digits) {
    // Stays 0 when the text is empty, does not begin with a number or holds one too large for an
    // int, because from_chars leaves its target untouched on failure. From "bg_theme_2" the caller
    // passes "2", and characters after the digits are ignored.
    int theme = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), theme);
    return theme;
}

// White icon shapes with the ink outline, so that they read on every button colour.
struct IconPen {
    PixelCanvas& c;
    float s;  // pixels per unit of a 100-unit square
    Paint fill = Paint::Solid(kWhite);
    float outline = 5.0f;

    // Takes the points by value because it scales them in place.
    void Poly(std::vector<Vec2> points) const {
        for (Vec2& p : points) {
            p = p * s;
        }
        // Half the outline is added on each side: 5 units at 1.28 pixels a unit show as a band of
        // 3.2 pixels. With an outline of 0 the ink has the same shape as the fill and is covered
        // by it.
        c.FillPolygon(points, Paint::Solid(kInk), outline * s * 0.5f);
        c.FillPolygon(points, fill);
    }
    void Ellipse(float x, float y, float rx, float ry) const {
        c.FillEllipse(x * s, y * s, rx * s, ry * s, Paint::Solid(kInk), outline * s * 0.5f);
        c.FillEllipse(x * s, y * s, rx * s, ry * s, fill);
    }
    void RoundRect(float x, float y, float w, float h, float r) const {
        c.FillRoundRect(x * s, y * s, w * s, h * s, r * s, Paint::Solid(kInk), outline * s * 0.5f);
        c.FillRoundRect(x * s, y * s, w * s, h * s, r * s, fill);
    }
    void Line(Vec2 a, Vec2 b, float w) const {
        // A stroke's width counts both sides, so adding the whole outline here gives the same band
        // as the half outline used for growing the filled shapes.
        c.StrokeLine(a * s, b * s, (w + outline) * s, Paint::Solid(kInk));
        c.StrokeLine(a * s, b * s, w * s, fill);
    }
    // Angles are in degrees from straight up, growing to the right. In DrawX2Icon the arc around
    // (64, 40) with radius 9 ends at 110 degrees, near x 72.5 and y 43, close to where the
    // diagonal of the figure 2 begins at (70, 47).
    void Arc(float x, float y, float r, float w, float from, float to) const {
        c.StrokeArc(x * s, y * s, r * s, (w + outline) * s, from, to, Paint::Solid(kInk));
        c.StrokeArc(x * s, y * s, r * s, w * s, from, to, fill);
    }
    // The red bar across an "off" switch.
    void Slash() const {
        c.StrokeLine(Vec2{22, 22} * s, Vec2{80, 80} * s, 16 * s, Paint::Solid(kInk));
        c.StrokeLine(Vec2{22, 22} * s, Vec2{80, 80} * s, 10 * s, Paint::Solid(Rgb(0xff4d4d)));
    }
};

// An icon in a square of 128 pixels, drawn by `draw` with the pen (units of a 100-unit square).
SpriteArt Icon(void (*draw)(IconPen&, std::string_view), std::string_view name) {
    PixelCanvas c(128, 128);
    // The scale is 128 pixels over 100 units; a canvas of another size needs another scale. The
    // name is handed on so that one drawing function can serve both the on and the off picture of
    // a switch.
    IconPen pen{c, 1.28f};
    draw(pen, name);
    return Finish(c);
}

void DrawSettingsIcon(IconPen& pen, std::string_view) {
    std::vector<Vec2> gear;
    // Walks clockwise from the top in 32 steps of 11.25 degrees. The points come in pairs, two at
    // radius 40 and two at radius 30, so four steps make one tooth with its gap and the whole
    // round makes eight teeth. The half step added to the angle keeps the points off the exact
    // vertical.
    for (int i = 0; i < 32; ++i) {
        const float a = static_cast<float>(i) * kPi / 16.0f + kPi / 32.0f;
        const float r = (i / 2) % 2 == 0 ? 40.0f : 30.0f;
        gear.push_back({50 + r * std::sin(a), 50 - r * std::cos(a)});
    }
    pen.Poly(gear);
    pen.fill = Paint::Solid(Rgb(0x6b7280));
    pen.Ellipse(50, 50, 12, 12);
}

void DrawShopIcon(IconPen& pen, std::string_view) {
    // A shirt: the skins are what the shop sells.
    pen.Poly({{34, 14},
              {42, 14},
              {50, 22},
              {58, 14},
              {66, 14},
              {92, 32},
              {80, 50},
              {72, 44},
              {72, 88},
              {28, 88},
              {28, 44},
              {20, 50},
              {8, 32}});
    // The star on the chest is small, so it gets a thinner outline than the shirt; the default of
    // 5 would crowd it.
    pen.fill = Paint::Solid(Rgb(0xffc04a));
    pen.outline = 3.0f;
    pen.Poly(StarPoints({50, 60}, 5, 14, 6));
}

void DrawBackIcon(IconPen& pen, std::string_view) {
    pen.Poly({{14, 50}, {48, 18}, {48, 36}, {86, 36}, {86, 64}, {48, 64}, {48, 82}});
}

void DrawRetryIcon(IconPen& pen, std::string_view) {
    // The arc leaves a gap of 80 degrees at the top, from 320 round to 40, and the arrowhead drawn
    // after it sits in that gap pointing right.
    pen.Arc(50, 52, 28, 12, 40, 320);
    pen.Poly({{52, 6}, {52, 42}, {74, 22}});
}

void DrawX2Icon(IconPen& pen, std::string_view) {
    // The disc's gradient is given in pixels, hence the factor s. Fill and outline are then set
    // again for the letter strokes, which would otherwise take the gold and the heavier ink.
    pen.fill = Paint::Vertical(Rgb(0xffe067), Rgb(0xff9f1c), 10 * pen.s, 90 * pen.s);
    pen.Ellipse(50, 50, 42, 42);
    pen.fill = Paint::Solid(kWhite);
    pen.outline = 3.0f;
    pen.Line({24, 38}, {44, 62}, 7);
    pen.Line({44, 38}, {24, 62}, 7);
    pen.Arc(64, 40, 9, 7, -80, 110);
    pen.Line({70, 47}, {55, 64}, 7);
    pen.Line({55, 64}, {76, 64}, 7);
}

void DrawAdBadgeIcon(IconPen& pen, std::string_view) {
    pen.fill = Paint::Vertical(Rgb(0xff7ab6), Rgb(0xe0397a), 20 * pen.s, 80 * pen.s);
    pen.RoundRect(10, 22, 80, 56, 16);
    pen.fill = Paint::Solid(kWhite);
    // The play triangle stands plain white on the pink badge. Without this line it would carry the
    // same ink band as the badge itself.
    pen.outline = 0.0f;
    pen.Poly({{40, 34}, {40, 66}, {66, 50}});
}

void DrawSoundIcon(IconPen& pen, std::string_view name) {
    pen.Poly({{14, 38}, {32, 38}, {54, 18}, {54, 82}, {32, 62}, {14, 62}});
    // Only the exact name "ui_sound_on" gets the waves; another name drawn with this function
    // would show the crossed-out speaker.
    if (name == "ui_sound_on") {
        pen.Arc(54, 50, 16, 6, 45, 135);
        pen.Arc(54, 50, 30, 6, 40, 140);
    } else {
        pen.Slash();
    }
}

void DrawMusicIcon(IconPen& pen, std::string_view name) {
    pen.Ellipse(30, 74, 13, 10);
    pen.Ellipse(70, 66, 13, 10);
    pen.Line({41, 72}, {41, 22}, 7);
    pen.Line({81, 64}, {81, 16}, 7);
    // The beam goes on after the two stems and covers their upper ends, so their rounded caps do
    // not show above it.
    pen.Poly({{38, 18}, {84, 10}, {84, 26}, {38, 34}});
    // Tests for the off name, the other way round from DrawSoundIcon: a name that is not
    // "ui_music_off" leaves the note without the bar.
    if (name == "ui_music_off") {
        pen.Slash();
    }
}

void DrawHapticIcon(IconPen& pen, std::string_view name) {
    pen.RoundRect(32, 12, 36, 76, 8);
    pen.fill = Paint::Solid(Rgb(0x8fb8e0));
    pen.outline = 0.0f;
    pen.RoundRect(37, 20, 26, 56, 4);
    // Brings back the outline and the white fill that the screen changed. The vibration lines
    // below would otherwise be pale blue and have no ink, and so would hardly show on a light
    // button.
    pen.outline = 5.0f;
    pen.fill = Paint::Solid(kWhite);
    if (name == "ui_haptic_on") {
        pen.Line({18, 34}, {18, 66}, 5);
        pen.Line({82, 34}, {82, 66}, 5);
        pen.Line({8, 42}, {8, 58}, 5);
        pen.Line({92, 42}, {92, 58}, 5);
    } else {
        pen.Slash();
    }
}

void DrawLockIcon(IconPen& pen, std::string_view) {
    pen.fill = Paint::Solid(Rgb(0xb8c0cc));
    // The shackle is drawn before the body. Its half circle ends at y 42, just where the body
    // begins, so the body hides the open ends.
    pen.Arc(50, 42, 20, 9, -90, 90);
    pen.fill = Paint::Vertical(Rgb(0xffd23f), Rgb(0xf0a319), 40 * pen.s, 90 * pen.s);
    pen.RoundRect(20, 42, 60, 46, 10);
    pen.fill = Paint::Solid(kInk);
    pen.outline = 0.0f;
    pen.Ellipse(50, 60, 7, 7);
    pen.Poly({{46, 62}, {54, 62}, {56, 76}, {44, 76}});
}

void DrawStarIcon(IconPen& pen, std::string_view) {
    pen.fill = Paint::Vertical(Rgb(0xfff07a), Rgb(0xffb21a), 8 * pen.s, 92 * pen.s);
    pen.Poly(StarPoints({50, 54}, 5, 44, 20));
    // The gloss is painted straight onto the canvas because the pen would put ink around it; its
    // numbers therefore need the factor s written out.
    pen.c.FillEllipse(38 * pen.s, 36 * pen.s, 7 * pen.s, 4 * pen.s,
                      Paint::Solid({1.0f, 1.0f, 1.0f, 0.6f}));
}

// The rating prompt's unlit star.
void DrawSilverStarIcon(IconPen& pen, std::string_view) {
    pen.fill = Paint::Vertical(Rgb(0xe4e8ee), Rgb(0x9aa3b0), 8 * pen.s, 92 * pen.s);
    // The same points as in DrawStarIcon, so a lit and an unlit star cover each other exactly when
    // one replaces the other. Change both together.
    pen.Poly(StarPoints({50, 54}, 5, 44, 20));
}

// The offline blocker's crossed-out signal.
void DrawWifiOffIcon(IconPen& pen, std::string_view) {
    pen.fill = Paint::Solid(Rgb(0xf4f6fb));
    // Three arcs around one centre, 18 units apart. Each is 9 wide with an outline of 5 in all, so
    // about 4 units stay open between neighbours; thicker strokes would soon run together.
    pen.Arc(50, 80, 54, 9, -50, 50);
    pen.Arc(50, 80, 36, 9, -50, 50);
    pen.Arc(50, 80, 18, 9, -50, 50);
    pen.Ellipse(50, 80, 7, 7);
    pen.Slash();
}

void DrawHandIcon(IconPen& pen, std::string_view) {
    // The hand is laid twice. The first round gives finger, palm and thumb their ink, and the
    // second repeats the same shapes without an outline, covering the ink lines where the parts
    // meet. A change to a shape in one round has to be made in the other as well.
    pen.Line({44, 16}, {44, 56}, 16);
    pen.RoundRect(30, 46, 50, 44, 16);
    pen.Line({30, 62}, {18, 48}, 14);
    pen.fill = Paint::Solid(Rgb(0xffe2c6));
    pen.outline = 0.0f;
    pen.Line({44, 16}, {44, 56}, 16);
    pen.RoundRect(30, 46, 50, 44, 16);
    pen.Line({30, 62}, {18, 48}, 14);
    pen.c.StrokeArc(44 * pen.s, 14 * pen.s, 16 * pen.s, 3 * pen.s, -60, 60,
                    Paint::Solid({1.0f, 1.0f, 1.0f, 0.9f}));
}

void DrawProgressMarkIcon(IconPen& pen, std::string_view) {
    pen.fill = Paint::Vertical(Rgb(0xfff07a), Rgb(0xffb21a), 8 * pen.s, 92 * pen.s);
    // A four-sided marker with its widest point at y 44, so the part below is longer than the part
    // above and it seems to point downwards.
    pen.Poly({{50, 92}, {22, 44}, {50, 8}, {78, 44}});
}

// A map of 40 x 60 world units at 10 pixels a unit: soft patches, small details (a tuft is
// about a third of a unit), and larger features in the margins the maze leaves free.
void PaintBackground(PixelCanvas& c, int theme) {
    // Seeded from the theme alone, so a theme comes out the same on each run, whatever was painted
    // before. Coordinates below are drawn in separate statements, which fixes the order of the
    // random numbers; adding or removing one moves all the details after it.
    Scatter scatter(static_cast<uint32_t>(theme) + 11u);
    struct Look {
        uint32_t top, bottom, patch, detail, accent;
    };
    // The row number is the theme number. The theme tests further down choose shapes by the same
    // numbers, so a new row needs its own branches there.
    const Look looks[] = {
        {0x86d35e, 0x5aab44, 0x74c451, 0x4e9a3c, 0xfff27a},  // meadow
        {0xf7d98f, 0xeab96a, 0xf2cb7a, 0xd7a258, 0x7fbf5a},  // dunes
        {0xf2f9ff, 0xcfe3f6, 0xffffff, 0xa9cbea, 0x5f9fd6},  // snowfield
        {0x5e4e8c, 0x3c3162, 0x6c5c9c, 0x2e2650, 0xff9f5a},  // dusk ruins
    };
    // A theme above 3 is painted in the colours of row 3, and the closing else branches below give
    // it the shapes of that row too. The upper bound has to grow with the table.
    const Look look = looks[std::clamp(theme, 0, 3)];
    c.FillRoundRect(0, 0, 400, 600, 0, Paint::Vertical(Rgb(look.top), Rgb(look.bottom), 0, 600));
    for (int i = 0; i < 70; ++i) {
        const float x = scatter.Range(0, 400);
        const float y = scatter.Range(0, 600);
        const float r = scatter.Range(12, 34);
        c.FillEllipse(x, y, r * 1.6f, r, Paint::Solid(Rgb(look.patch, 0.5f)), 0.0f, 10.0f);
    }
    for (int i = 0; i < 700; ++i) {
        const float x = scatter.Range(0, 400);
        const float y = scatter.Range(0, 600);
        const Color detail = Rgb(look.detail, 0.75f);
        if (theme == 0) {
            // Two short strokes lean apart from one root and make a tuft of grass 3.5 pixels high,
            // about a third of a world unit at 10 pixels a unit.
            c.StrokeLine({x, y}, {x - 1.2f, y - 3.5f}, 1.2f, Paint::Solid(detail));
            c.StrokeLine({x, y}, {x + 1.2f, y - 3.5f}, 1.2f, Paint::Solid(detail));
        } else if (theme == 1) {
            c.StrokeArc(x, y + 4, 5, 1.2f, -60, 60, Paint::Solid(detail));
        } else if (theme == 2) {
            c.FillEllipse(x, y, 1.3f, 1.3f, Paint::Solid({1.0f, 1.0f, 1.0f, 0.9f}));
        } else {
            c.FillRoundRect(x, y, 6, 3.5f, 1.5f, Paint::Solid(detail));
        }
        // Every ninth detail also gets a small accent star, 78 out of 700, but only in the two
        // themes that use it. The offset of (6, 5) keeps the star from covering the detail it
        // belongs to.
        if (i % 9 == 0 && (theme == 0 || theme == 3)) {
            c.FillPolygon(StarPoints({x + 6, y + 5}, 5, 2.6f, 1.2f),
                          Paint::Solid(Rgb(look.accent)));
        }
    }
    // Larger features in the margins, clear of the middle where the maze lies.
    for (int i = 0; i < 60; ++i) {
        // Features alternate between the sides. Centres on the left reach x 90 and those on the
        // right start at 310; with a radius of up to 20 the shapes stay outside about 112 to 288,
        // so some 17 world units in the middle remain free. Moving these ranges inwards would put
        // features under the maze.
        const bool left = i % 2 == 0;
        const float x = left ? scatter.Range(-10, 90) : scatter.Range(310, 410);
        const float y = scatter.Range(0, 600);
        const float r = scatter.Range(10, 20);
        // The flat shadow goes down first and is shared by the four themes, so a feature of a new
        // theme should stand around the same centre and radius.
        c.FillEllipse(x, y + r * 0.7f, r, r * 0.35f, Paint::Solid(kShadow), 0.0f, 4.0f);
        if (theme == 0) {
            c.FillEllipse(x, y, r, r, Paint::Solid(Rgb(0x2f7a2f)), 1.5f);
            c.FillEllipse(x, y, r, r, Paint::Vertical(Rgb(0x6fcf52), Rgb(0x3a8f35), y - r, y + r));
            c.FillEllipse(x - r * 0.3f, y - r * 0.35f, r * 0.35f, r * 0.25f,
                          Paint::Solid({1.0f, 1.0f, 1.0f, 0.25f}));
        } else if (theme == 1) {
            c.FillRoundRect(x - 3, y - r, 6, r * 1.6f, 3, Paint::Solid(Rgb(0x3f7f2a)), 1.2f);
            c.FillRoundRect(x - 3, y - r, 6, r * 1.6f, 3, Paint::Solid(Rgb(look.accent)));
            c.FillRoundRect(x - 9, y - r * 0.5f, 5, r * 0.6f, 2.5f, Paint::Solid(Rgb(look.accent)));
        } else if (theme == 2) {
            c.FillPolygon(
                {{x, y - r * 1.4f}, {x - r * 0.8f, y + r * 0.3f}, {x + r * 0.8f, y + r * 0.3f}},
                Paint::Vertical(Rgb(0x3f8f6a), Rgb(0x2a6a50), y - r, y + r));
            // The white cap lies along the slopes of the tree. At 0.8 r below the tip the tree's
            // half width is 0.8 x 0.8 / 1.7, about 0.38 r, and the cap's 0.4 r just covers it.
            c.FillPolygon(
                {{x, y - r * 1.4f}, {x - r * 0.4f, y - r * 0.6f}, {x + r * 0.4f, y - r * 0.6f}},
                Paint::Solid(kWhite));
        } else {
            c.FillRoundRect(x - r * 0.5f, y - r, r, r * 1.6f, 3, Paint::Solid(Rgb(0x2c2448)), 1.2f);
            c.FillRoundRect(x - r * 0.5f, y - r, r, r * 1.6f, 3,
                            Paint::Vertical(Rgb(0x8a7ab8), Rgb(0x5a4a86), y - r, y + r));
        }
    }
}

SpriteArt Background(int theme) {
    return FinishInBands(400, 600, [theme](PixelCanvas& c) { PaintBackground(c, theme); });
}

// The five colours of a maze board as 0xRRGGBB numbers: the stone rim and its dark base, the two
// ends of the floor's gradient, and the bright line at a room's top edge.
struct MazeLook {
    uint32_t wall, wallDark, floorLight, floorDark, trim;
};

MazeLook MazeTheme(std::string_view name) {
    // The first match wins, and a name is matched either by a word in it or by its last two
    // characters. "maze_3x3_1" takes these colours, while "maze_3x3_11" ends in "11" and falls
    // through to the default at the end.
    if (name.find("desert") != std::string_view::npos || EndsWith(name, "_1")) {
        return {0xc98a4a, 0x8f5a2a, 0xf8e2a8, 0xeec98a, 0xfff3cf};
    }
    if (name.find("snow") != std::string_view::npos || EndsWith(name, "_2")) {
        return {0x7ea7d6, 0x4d77a8, 0xf4faff, 0xd9eaf9, 0xffffff};
    }
    return {0x8a6a4a, 0x5a4030, 0xd8eeaa, 0xb9dd86, 0xf2ffd8};
}

// Pixels a cell of a maze board is painted at.
constexpr int kMazeCell = 80;

// The board under the rooms: one stone-rimmed room per cell, joined to each neighbour by a
// short corridor, on a dark base with a shadow.
void PaintMazeBoard(PixelCanvas& c, std::string_view name, int rows, int cols) {
    const MazeLook look = MazeTheme(name);
    const float cell = static_cast<float>(kMazeCell);
    const float inset = 8.0f;
    // With a cell of 80 and an inset of 8 a room is 64 pixels wide, and 16 pixels lie between
    // neighbouring rooms for the corridor to bridge.
    const float room = cell - inset * 2.0f;
    const auto cellX = [&](int col) { return static_cast<float>(col) * cell + inset; };
    // Row 0 is the bottom row of the world: the picture's last row.
    const auto cellY = [&](int row) { return static_cast<float>(rows - 1 - row) * cell + inset; };
    const float corridor = room * 0.34f;

    // The whole board is laid in the dark colour, grown by 5, before the wall colour goes on.
    // Doing both room by room would leave dark rims across the corridors already painted. The
    // growth has to stay below the inset of 8, or the base would be cut off at the picture's edge.
    for (int pass = 0; pass < 2; ++pass) {
        const float grow = pass == 0 ? 5.0f : 0.0f;
        const Paint paint =
            pass == 0 ? Paint::Solid(Rgb(look.wallDark)) : Paint::Solid(Rgb(look.wall));
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col) {
                c.FillRoundRect(cellX(col), cellY(row), room, room, 14, paint, grow);
                if (col + 1 < cols) {
                    // The corridor starts 4 pixels inside this room and is 24 long: with the room
                    // ending at x 72 it runs from 68 to 92, and the next room begins at 88. The
                    // overlap hides the rounded ends.
                    c.FillRoundRect(cellX(col) + room - 4, cellY(row) + (room - corridor) / 2,
                                    inset * 2 + 8, corridor, 4, paint, grow);
                }
                if (row + 1 < rows) {
                    // The room of row + 1 lies above this one in the picture, so the corridor
                    // starts at that room's lower edge and runs down to this one.
                    c.FillRoundRect(cellX(col) + (room - corridor) / 2, cellY(row + 1) + room - 4,
                                    corridor, inset * 2 + 8, 4, paint, grow);
                }
            }
        }
    }
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            // The floor is set 5 pixels inside the room, which leaves the wall colour showing as a
            // rim. At 54 pixels it is cut into four tiles of 13.5, and each painted tile keeps a
            // pixel clear on every side.
            const float x = cellX(col) + 5;
            const float y = cellY(row) + 5;
            const float size = room - 10;
            c.FillRoundRect(
                x, y, size, size, 10,
                Paint::Vertical(Rgb(look.floorLight), Rgb(look.floorDark), y, y + size));
            // A checker of floor tiles and a bright rim on the top edge.
            const float tile = size / 4.0f;
            for (int ty = 0; ty < 4; ++ty) {
                for (int tx = 0; tx < 4; ++tx) {
                    if ((tx + ty) % 2 == 0) {
                        c.FillRoundRect(x + tx * tile + 1, y + ty * tile + 1, tile - 2, tile - 2, 3,
                                        Paint::Solid(Rgb(look.floorDark, 0.45f)));
                    }
                }
            }
            c.FillRoundRect(x + 6, y + 2, size - 12, 4, 2, Paint::Solid(Rgb(look.trim, 0.8f)));
            if (col + 1 < cols) {
                // Opens the wall between two floors. The strip begins 2 pixels inside this floor,
                // at cellX + 57, and is 30 long, so it ends 2 pixels inside the next floor, which
                // begins at cellX + 85. It is 8 narrower than the corridor, which keeps 4 pixels
                // of wall along both sides.
                c.FillRoundRect(x + size - 2, cellY(row) + (room - corridor) / 2 + 4,
                                inset * 2 + 14, corridor - 8, 3, Paint::Solid(Rgb(look.floorDark)));
            }
            if (row + 1 < rows) {
                c.FillRoundRect(cellX(col) + (room - corridor) / 2 + 4, cellY(row + 1) + room - 6,
                                corridor - 8, inset * 2 + 14, 3, Paint::Solid(Rgb(look.floorDark)));
            }
        }
    }
}

SpriteArt MazeBoard(std::string_view name) {
    // The size used when the name gives none that can be read.
    int rows = 3;
    int cols = 3;
    if (StartsWith(name, "maze_")) {
        const std::string_view dims = name.substr(5);
        const size_t cross = dims.find('x');
        if (cross != std::string_view::npos) {
            int r = 0;
            int k = 0;
            // In "maze_3x4_1" the part after the prefix is "3x4_1". The rows are read up to the
            // cross, and the columns stop at the underscore, which gives 3 rows and 4 columns and
            // a picture 320 wide and 240 high.
            const auto rEnd = std::from_chars(dims.data(), dims.data() + cross, r);
            const auto kEnd =
                std::from_chars(dims.data() + cross + 1, dims.data() + dims.size(), k);
            // Both numbers are taken or neither. A zero, a negative number, a missing one or one
            // above 12 leaves the 3 x 3 board, so "maze_13x4" is painted as 3 x 3. The limit keeps
            // the picture to at most 960 x 960 pixels.
            if (rEnd.ec == std::errc() && kEnd.ec == std::errc() && r > 0 && k > 0 && r <= 12 &&
                k <= 12) {
                rows = r;
                cols = k;
            }
        }
    }
    return FinishInBands(kMazeCell * cols, kMazeCell * rows,
                         [&](PixelCanvas& c) { PaintMazeBoard(c, name, rows, cols); });
}

SpriteArt Chest(bool open) {
    PixelCanvas c(140, 120);
    const Color wood = Rgb(0xc0702e);
    const Color woodDark = Rgb(0x8a4a1c);
    const Color band = Rgb(0xffcc33);
    c.FillEllipse(70, 108, 58, 10, Paint::Solid(kShadow), 0.0f, 4.0f);
    // Body.
    c.FillRoundRect(14, 52, 112, 58, 10, Paint::Solid(kInk), 3.0f);
    // The body stands at the same place in the same canvas for both states, so swapping the closed
    // picture for the open one does not make the chest jump.
    c.FillRoundRect(14, 52, 112, 58, 10, Paint::Vertical(wood, woodDark, 52, 110));
    c.FillRoundRect(20, 70, 100, 3, 1, Paint::Solid(Rgb(0x7a3f16, 0.6f)));
    c.FillRoundRect(20, 88, 100, 3, 1, Paint::Solid(Rgb(0x7a3f16, 0.6f)));
    if (open) {
        // Lid thrown back, the inside dark, coins heaped and glowing.
        c.FillRoundRect(18, 10, 104, 36, 12, Paint::Solid(kInk), 3.0f);
        c.FillRoundRect(18, 10, 104, 36, 12, Paint::Vertical(woodDark, Rgb(0x5a2e12), 10, 46));
        c.FillRoundRect(16, 44, 108, 14, 5, Paint::Solid(Rgb(0x3a1e0c)));
        c.FillEllipse(70, 48, 50, 16, Paint::Solid(Rgb(0xfff27a, 0.55f)), 0.0f, 10.0f);
        // Seven coins from x 34 to 106 in steps of 12, every second one 6 pixels higher, so that
        // they read as a heap. They are painted before the bands and the lock, which therefore lie
        // in front.
        for (int i = 0; i < 7; ++i) {
            Coin(c, 34.0f + static_cast<float>(i) * 12.0f, 46.0f - (i % 2) * 6.0f, 9.0f);
        }
    } else {
        c.FillRoundRect(14, 20, 112, 40, 16, Paint::Solid(kInk), 3.0f);
        c.FillRoundRect(14, 20, 112, 40, 16, Paint::Vertical(Lighter(wood, 0.15f), wood, 20, 60));
        c.FillRoundRect(26, 24, 88, 6, 3, Paint::Solid({1.0f, 1.0f, 1.0f, 0.25f}));
    }
    for (const float x : {30.0f, 102.0f}) {
        // On the closed chest the bands run over lid and body, from 20 to 110. With the lid open
        // they cover the body alone, from 52 to the same foot at 110.
        c.FillRoundRect(x - 6, open ? 52.0f : 20.0f, 12, open ? 58.0f : 90.0f, 3,
                        Paint::Vertical(Lighter(band, 0.3f), Darker(band, 0.2f), 20, 110));
    }
    c.FillRoundRect(58, open ? 54.0f : 46.0f, 24, 24, 6, Paint::Solid(kInk), 2.0f);
    c.FillRoundRect(58, open ? 54.0f : 46.0f, 24, 24, 6,
                    Paint::Vertical(Lighter(band, 0.3f), Darker(band, 0.2f), 46, 78));
    c.FillEllipse(70, open ? 64.0f : 56.0f, 4, 5, Paint::Solid(kInk));
    return Finish(c);
}

SpriteArt Potion() {
    PixelCanvas c(100, 100);
    c.FillEllipse(50, 92, 28, 6, Paint::Solid(kShadow), 0.0f, 3.0f);
    // Bulb and neck both get their ink before either gets its glass. Finishing the bulb first
    // would leave the neck's ink as a line across its top.
    c.FillEllipse(50, 62, 30, 30, Paint::Solid(kInk), 3.0f);
    c.FillRoundRect(40, 14, 20, 30, 4, Paint::Solid(kInk), 3.0f);
    c.FillEllipse(50, 62, 30, 30, Paint::Solid(Rgb(0xe8f6ff, 0.9f)));
    c.FillRoundRect(40, 14, 20, 30, 4, Paint::Solid(Rgb(0xe8f6ff, 0.9f)));
    // The liquid is a smaller ellipse set 4 pixels lower than the glass. It leaves 2 pixels of
    // glass below it and 10 above, so the bottle looks not quite full.
    c.FillEllipse(50, 66, 25, 24, Paint::Vertical(Rgb(0x9cff6a), Rgb(0x2fb34a), 42, 90));
    c.FillRoundRect(38, 8, 24, 12, 4, Paint::Solid(Rgb(0x9a5a2a)), 2.0f);
    c.FillRoundRect(38, 8, 24, 12, 4, Paint::Solid(Rgb(0xc98a4a)));
    c.FillEllipse(40, 52, 7, 10, Paint::Solid({1.0f, 1.0f, 1.0f, 0.6f}));
    c.FillEllipse(58, 72, 4, 4, Paint::Solid({1.0f, 1.0f, 1.0f, 0.5f}));
    c.FillEllipse(48, 80, 3, 3, Paint::Solid({1.0f, 1.0f, 1.0f, 0.5f}));
    return Finish(c);
}

SpriteArt DragonBall() {
    PixelCanvas c(100, 100);
    // The glow has to come first: it is wider than the ball, and only the part beyond the ball's
    // edge should show.
    c.FillEllipse(50, 52, 46, 46, Paint::Solid(Rgb(0xffb43a, 0.35f)), 0.0f, 10.0f);
    c.FillEllipse(50, 50, 38, 38, Paint::Solid(Rgb(0xb8520c)), 3.0f);
    c.FillEllipse(50, 50, 38, 38, Paint::Vertical(Rgb(0xffc14a), Rgb(0xff7a12), 12, 88));
    c.FillEllipse(46, 44, 28, 28, Paint::Solid(Rgb(0xffd77a, 0.5f)), 0.0f, 8.0f);
    c.FillPolygon(StarPoints({42, 52}, 5, 10, 4.5f), Paint::Solid(Rgb(0xe0262a)));
    c.FillPolygon(StarPoints({62, 44}, 5, 8, 3.5f), Paint::Solid(Rgb(0xe0262a)));
    c.FillPolygon(StarPoints({58, 66}, 5, 8, 3.5f), Paint::Solid(Rgb(0xe0262a)));
    c.FillEllipse(36, 30, 10, 6, Paint::Solid({1.0f, 1.0f, 1.0f, 0.85f}));
    return Finish(c);
}

SpriteArt Spikes() {
    PixelCanvas c(140, 100);
    c.FillEllipse(70, 80, 62, 16, Paint::Solid(kInk), 2.0f);
    c.FillEllipse(70, 80, 62, 16, Paint::Vertical(Rgb(0x6b6f80), Rgb(0x3f4250), 64, 96));
    c.FillEllipse(70, 78, 52, 10, Paint::Solid(Rgb(0x2c2e38)));
    const float xs[] = {28, 50, 70, 90, 112};
    const float hs[] = {40, 54, 64, 54, 40};
    // Spikes go on from left to right, so where two bases meet the right one lies in front. The
    // base line is y 80 and the tip is the height above it: the middle spike, 64 high, has its tip
    // at y 16.
    for (int i = 0; i < 5; ++i) {
        const float x = xs[i];
        const float top = 80 - hs[i];
        c.FillPolygon({{x, top}, {x - 11, 80}, {x + 11, 80}}, Paint::Solid(kInk), 2.0f);
        c.FillPolygon({{x, top}, {x - 11, 80}, {x + 11, 80}},
                      Paint::Vertical(Rgb(0xf2f4f8), Rgb(0x8a90a0), top, 80));
        c.FillPolygon({{x, top + 4}, {x - 4, 78}, {x + 1, 78}},
                      Paint::Solid({1.0f, 1.0f, 1.0f, 0.6f}));
        // The red tint starts 30 pixels below the tip whatever the spike's height, so it covers 34
        // rows of the middle spike and just 10 of the outer ones. A spike of 30 or less would turn
        // this triangle flat or upside down.
        c.FillPolygon({{x, top + 30}, {x - 7, 80}, {x + 7, 80}}, Paint::Solid(Rgb(0xd0342c, 0.5f)));
    }
    return Finish(c);
}

// White effect textures in a square of 64 pixels: the particle's colour tints them.
SpriteArt Effect(void (*draw)(PixelCanvas&, std::string_view), std::string_view name) {
    PixelCanvas c(64, 64);
    draw(c, name);
    return Finish(c);
}

// Serves "fx_slash" and "fx_axe", the axe with a stroke of 10 instead of 6. The second, wide and
// faint arc is the same for both and gives the stroke its trail of light.
void DrawSlashEffect(PixelCanvas& c, std::string_view name) {
    c.StrokeArc(32, 40, 24, name == "fx_axe" ? 10.0f : 6.0f, -70, 70, kWhitePaint, 2.0f);
    c.StrokeArc(32, 40, 24, 16, -50, 50, Paint::Solid({1.0f, 1.0f, 1.0f, 0.35f}), 6.0f);
}

// Painted for both "fx_smash" and "fx_burst", so a change here shows in both.
void DrawSmashEffect(PixelCanvas& c, std::string_view) {
    c.FillEllipse(32, 32, 26, 26, Paint::Solid({1.0f, 1.0f, 1.0f, 0.5f}), 0.0f, 10.0f);
    c.FillPolygon(StarPoints({32, 32}, 8, 28, 12), kWhitePaint, 0.0f, 1.5f);
}

void DrawSparkEffect(PixelCanvas& c, std::string_view) {
    c.FillPolygon(StarPoints({32, 32}, 4, 30, 7), kWhitePaint, 0.0f, 1.5f);
    c.FillEllipse(32, 32, 10, 10, Paint::Solid({1.0f, 1.0f, 1.0f, 0.8f}), 0.0f, 6.0f);
}

void DrawStarEffect(PixelCanvas& c, std::string_view) {
    c.FillPolygon(StarPoints({32, 34}, 5, 28, 12), kWhitePaint, 0.0f, 1.5f);
}

// Also the texture of "fx_pow_aura". The wide soft edge matters for overlapping particles, where a
// hard one would show as separate discs.
void DrawSmokeEffect(PixelCanvas& c, std::string_view) {
    c.FillEllipse(32, 32, 22, 22, Paint::Solid({1.0f, 1.0f, 1.0f, 0.85f}), 0.0f, 16.0f);
}

void DrawPowEffect(PixelCanvas& c, std::string_view) {
    c.FillPolygon({{32, 4}, {56, 30}, {42, 30}, {42, 58}, {22, 58}, {22, 30}, {8, 30}}, kWhitePaint,
                  0.0f, 1.5f);
}

void DrawCoinEffect(PixelCanvas& c, std::string_view) {
    c.FillEllipse(32, 32, 26, 26, Paint::Solid(Rgb(0xd9d9d9)));
    c.FillEllipse(32, 32, 20, 20, kWhitePaint);
    c.FillPolygon(StarPoints({32, 32}, 5, 11, 5), Paint::Solid(Rgb(0xcfcfcf)));
}

void DrawDragonballEffect(PixelCanvas& c, std::string_view) {
    c.FillEllipse(32, 32, 28, 28, Paint::Solid({1.0f, 1.0f, 1.0f, 0.4f}), 0.0f, 12.0f);
    c.FillEllipse(32, 32, 14, 14, kWhitePaint, 0.0f, 2.0f);
}

// Where the parts of a figure reach, in skeleton units.
Box FigureBounds(const std::vector<skel::PartDraw>& parts) {
    // Starts inside out, so that the first part sets all four sides. With no parts it stays that
    // way, which is why FigurePicture turns an empty list away before it comes here.
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const skel::PartDraw& part : parts) {
        // Half the diagonal is the furthest a part can reach from its centre at any angle, so its
        // rotation need not be known: a part of 3 by 4 reaches 2.5. The box can come out a little
        // too large but does not cut a part off.
        const float reach = std::sqrt(part.size.x * part.size.x + part.size.y * part.size.y) * 0.5f;
        box.minX = std::min(box.minX, part.position.x - reach);
        box.maxX = std::max(box.maxX, part.position.x + reach);
        box.minY = std::min(box.minY, part.position.y - reach);
        box.maxY = std::max(box.maxY, part.position.y + reach);
    }
    return box;
}

// A skin's or pet's portrait: the figure in its setup pose on a soft glow, outlined in ink, by
// the same rasteriser that draws the figures in play.
SpriteArt Portrait(const std::vector<skel::PartDraw>& parts, int width, int height, bool gray,
                   uint32_t glow) {
    PixelCanvas c(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    c.FillEllipse(w / 2, h / 2, w * 0.42f, h * 0.42f, Paint::Solid(Rgb(glow, 0.55f)), 0.0f,
                  w * 0.12f);
    const Box box = FigureBounds(parts);
    // The floor of 0.1 keeps the division below from dividing by zero when a figure has no width
    // or height.
    const float spanX = std::max(box.maxX - box.minX, 0.1f);
    const float spanY = std::max(box.maxY - box.minY, 0.1f);
    // The smaller of the two scales lets the figure fill at most 80 percent of the picture in both
    // directions without distorting it.
    const float scale = std::min(w * 0.8f / spanX, h * 0.8f / spanY);
    // The skeleton's y grows upwards and the picture's downwards, hence the changed sign. For a
    // box from (0, 0) to (2, 4) in a picture of 128 x 128 the scale is 25.6 and the origin (38.4,
    // 115.2): the feet land at y 115.2 and the head at 12.8, centred on 64.
    const Vec2 origin{w / 2 - (box.minX + box.maxX) / 2 * scale,
                      h / 2 + (box.minY + box.maxY) / 2 * scale};
    c.FillEllipse(w / 2, origin.y - box.minY * scale - scale * 0.02f, spanX * scale * 0.3f,
                  h * 0.04f, Paint::Solid(kShadow), 0.0f, 3.0f);
    std::vector<skel::PartDraw> placed = parts;
    for (skel::PartDraw& part : placed) {
        part.position = {origin.x + part.position.x * scale, origin.y - part.position.y * scale};
        part.size = part.size * scale;
    }
    skel::FigureStyle style;
    // The outline grows with the picture, 3.2 pixels at a width of 192, and does not fall below 2
    // for small ones.
    style.outline = std::max(2.0f, w / 60.0f);
    style.ink = kInk;
    style.shaded = true;
    c.Draw(skel::RasteriseFigure(placed, style, {0, 0, width, height}));
    // Greying comes after the figure is drawn, so it takes the colour from the glow and the shadow
    // as well.
    if (gray) {
        c.Desaturate(0.8f);
    }
    return Finish(c);
}

// The background glow by a word in the figure's name. The order decides when several words fit: a
// name with both "boss" and "viking" gets the boss's red. Pets and plain skins without one of
// these words get the green at the end.
uint32_t GlowOf(std::string_view skin) {
    if (skin.find("boss") != std::string_view::npos) {
        return 0xff7a6a;
    }
    if (skin.find("hero") != std::string_view::npos ||
        skin.find("joker") != std::string_view::npos) {
        return 0xffd23f;
    }
    if (skin.find("female") != std::string_view::npos) {
        return 0xff9fd8;
    }
    if (skin.find("viking") != std::string_view::npos) {
        return 0x8fd8ff;
    }
    return 0xa8f08a;
}

SpriteArt Fallback(std::string_view name) {
    PixelCanvas c(96, 96);
    // The colour comes from the name, so a sprite without art keeps its colour from run to run,
    // and different names can usually be told apart on the screen.
    const Color colour = Rgb(HashedColour(name));
    c.FillRoundRect(4, 8, 88, 84, 20, Paint::Solid(kShadow), 0.0f, 4.0f);
    c.FillRoundRect(4, 4, 88, 84, 20, Paint::Solid(Darker(colour, 0.35f)));
    c.FillRoundRect(8, 7, 80, 76, 17, Paint::Vertical(Lighter(colour, 0.2f), colour, 7, 83));
    SpriteArt art = Finish(c, 28);
    art.fallback = true;
    return art;
}

// A skin's icon or progress picture ("icon_noob_blue_color", "unlock_viking_ice_gray") or a
// pet's ("icon_Pets/Pet_Cat"): the figure the rest of the name points to, grey when it ends in
// "_gray". Empty when the figure is not known.
SpriteArt FigurePicture(std::string_view name, const FigureSource& figures) {
    // Without a figure source there is nothing to draw. The empty picture returned here, with a
    // width of 0, sends Make on to the fallback.
    if (!figures) {
        return {};
    }
    const bool icon = StartsWith(name, "icon_");
    // Takes for granted that the name begins with "icon_" or "unlock_", which Make has checked by
    // way of the family table. A family with another prefix would have its name cut in the wrong
    // place.
    std::string_view rest = name.substr(icon ? 5 : 7);
    bool gray = false;
    if (EndsWith(rest, "_gray")) {
        gray = true;
        rest.remove_suffix(5);
    } else if (EndsWith(rest, "_color")) {
        rest.remove_suffix(6);
    }
    // A pet's icon names the pet; a skin's names the skin without its "skin_".
    std::string key(rest);
    // Tries the name as it stands and then with "skin_" before it. "icon_noob_blue_color" loses
    // prefix and ending, is looked up as "noob_blue" and, when that is unknown, as
    // "skin_noob_blue". A pet such as "Pets/Pet_Cat" is found under its own name at the first try.
    auto parts = figures(key);
    if (!parts || parts->empty()) {
        key = "skin_" + key;
        parts = figures(key);
    }
    if (!parts || parts->empty()) {
        return {};
    }
    // Icons are square, and unlock pictures are larger and upright. The glow is chosen by the key
    // that found the figure.
    return icon ? Portrait(*parts, 128, 128, gray, GlowOf(key))
                : Portrait(*parts, 192, 256, gray, GlowOf(key));
}

using Recipe = SpriteArt (*)(std::string_view name, const FigureSource& figures);

// One line of either table below. In the first the name is a sprite's whole name, in the second
// the beginning of it. The recipe is a plain function pointer, so the lambdas in the tables cannot
// capture anything; they get what they need through their two arguments.
struct NamedRecipe {
    std::string_view name;
    Recipe paint;
};

// Every sprite by its whole name. A new sprite is a line here.
constexpr NamedRecipe kRecipes[] = {
    {"ui_button_green", [](auto, auto&) { return Button(0x9cf05a, 0x3fb02e, 0x2b7a1d); }},
    {"ui_button_blue", [](auto, auto&) { return Button(0x6fd2ff, 0x2a86e8, 0x1d5aa8); }},
    {"ui_button_orange", [](auto, auto&) { return Button(0xffc85a, 0xff8a1e, 0xc2590f); }},
    {"ui_button_red", [](auto, auto&) { return Button(0xff8a7a, 0xe5393a, 0xa3232b); }},
    {"ui_button_grey", [](auto, auto&) { return Button(0x5f6878, 0x3e4552, 0x2a2f38); }},
    {"ui_panel", [](auto, auto&) { return Panel(0xfffaf0, 0xffe9c8, 0xd9b27a, 0.3f); }},
    {"ui_panel_dark", [](auto, auto&) { return Panel(0x4a3f6e, 0x2e2748, 0x1e1832, 0.35f); }},
    {"ui_backdrop", [](auto, auto&) { return Backdrop(); }},
    {"ui_bar_bg", [](auto, auto&) { return BarSlot(); }},
    {"ui_rays", [](auto, auto&) { return Rays(); }},
    {"ui_podium", [](auto, auto&) { return Podium(); }},
    {"ui_progress_slot", [](auto, auto&) { return BarSlot(); }},
    {"ui_bar_fill", [](auto, auto&) { return BarFill(); }},
    {"ui_coin", [](auto, auto&) { return CoinPicture(); }},
    {"ui_key", [](auto, auto&) { return KeyPicture(true); }},
    {"key_gold", [](auto, auto&) { return KeyPicture(true); }},
    {"ui_key_empty", [](auto, auto&) { return KeyPicture(false); }},
    {"ui_joystick_base", [](auto, auto&) { return JoystickBase(); }},
    {"ui_joystick_knob", [](auto, auto&) { return JoystickKnob(); }},
    {"ui_logo", [](auto, auto&) { return Logo(); }},
    {"ui_settings", [](auto name, auto&) { return Icon(DrawSettingsIcon, name); }},
    {"ui_shop", [](auto name, auto&) { return Icon(DrawShopIcon, name); }},
    {"ui_back", [](auto name, auto&) { return Icon(DrawBackIcon, name); }},
    {"ui_retry", [](auto name, auto&) { return Icon(DrawRetryIcon, name); }},
    {"ui_x2", [](auto name, auto&) { return Icon(DrawX2Icon, name); }},
    {"ui_ad_badge", [](auto name, auto&) { return Icon(DrawAdBadgeIcon, name); }},
    // The house native ad's textures.
    {"native_house_icon", [](auto, auto&) { return Logo(); }},
    {"native_house_adchoices", [](auto name, auto&) { return Icon(DrawAdBadgeIcon, name); }},
    {"ui_sound_on", [](auto name, auto&) { return Icon(DrawSoundIcon, name); }},
    {"ui_sound_off", [](auto name, auto&) { return Icon(DrawSoundIcon, name); }},
    {"ui_music_on", [](auto name, auto&) { return Icon(DrawMusicIcon, name); }},
    {"ui_music_off", [](auto name, auto&) { return Icon(DrawMusicIcon, name); }},
    {"ui_haptic_on", [](auto name, auto&) { return Icon(DrawHapticIcon, name); }},
    {"ui_haptic_off", [](auto name, auto&) { return Icon(DrawHapticIcon, name); }},
    {"ui_lock", [](auto name, auto&) { return Icon(DrawLockIcon, name); }},
    {"ui_star", [](auto name, auto&) { return Icon(DrawStarIcon, name); }},
    {"ui_star_silver", [](auto name, auto&) { return Icon(DrawSilverStarIcon, name); }},
    {"ui_wifi_off", [](auto name, auto&) { return Icon(DrawWifiOffIcon, name); }},
    {"ui_hand", [](auto name, auto&) { return Icon(DrawHandIcon, name); }},
    {"ui_progress_mark", [](auto name, auto&) { return Icon(DrawProgressMarkIcon, name); }},
    {"chest_closed", [](auto, auto&) { return Chest(false); }},
    {"chest_open", [](auto, auto&) { return Chest(true); }},
    {"item_power_potion", [](auto, auto&) { return Potion(); }},
    {"item_dragon_ball", [](auto, auto&) { return DragonBall(); }},
    {"trap_spikes", [](auto, auto&) { return Spikes(); }},
    {"fx_slash", [](auto name, auto&) { return Effect(DrawSlashEffect, name); }},
    {"fx_axe", [](auto name, auto&) { return Effect(DrawSlashEffect, name); }},
    {"fx_smash", [](auto name, auto&) { return Effect(DrawSmashEffect, name); }},
    {"fx_burst", [](auto name, auto&) { return Effect(DrawSmashEffect, name); }},
    {"fx_spark", [](auto name, auto&) { return Effect(DrawSparkEffect, name); }},
    {"fx_star", [](auto name, auto&) { return Effect(DrawStarEffect, name); }},
    {"fx_smoke", [](auto name, auto&) { return Effect(DrawSmokeEffect, name); }},
    {"fx_pow_aura", [](auto name, auto&) { return Effect(DrawSmokeEffect, name); }},
    {"fx_pow", [](auto name, auto&) { return Effect(DrawPowEffect, name); }},
    {"fx_coin", [](auto name, auto&) { return Effect(DrawCoinEffect, name); }},
    {"fx_dragonball", [](auto name, auto&) { return Effect(DrawDragonballEffect, name); }},
    {"fx_dragonball_glow", [](auto name, auto&) { return Effect(DrawDragonballEffect, name); }},
};

// Families of sprites whose name carries the recipe's argument: the theme number, the maze's
// size and theme, the skin or pet whose figure is painted.
constexpr NamedRecipe kFamilies[] = {
    {"bg_theme_", [](auto name, auto&) { return Background(ThemeNumber(name.substr(9))); }},
    {"maze_", [](auto name, auto&) { return MazeBoard(name); }},
    {"icon_", FigurePicture},
    {"unlock_", FigurePicture},
};

}  // namespace

// Hashes the name with 32-bit FNV-1a and turns the hash into a hue, returned as 0xRRGGBB. It
// depends on nothing but the bytes of the name.
uint32_t HashedColour(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char ch : name) {
        // The cast to an unsigned byte makes characters above 127 hash alike whether or not the
        // platform's char is signed.
        hash = (hash ^ static_cast<uint8_t>(ch)) * 16777619u;
    }
    // A hue from the hash at fixed saturation and lightness, so no name comes out muddy.
    const float hue = static_cast<float>(hash % 360u) / 60.0f;
    // The hue lies from 0 to just under 6, one unit for each sixth of the colour circle. One
    // channel is full, one is empty, and x is the third, rising and falling between them. At 90
    // degrees the hue is 1.5 and x is 0.5, so case 1 gives r 0.5, g 1 and b 0.
    const float x = 1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f);
    float r = 0;
    float g = 0;
    float b = 0;
    switch (static_cast<int>(hue)) {
        case 0:
            r = 1;
            g = x;
            break;
        case 1:
            r = x;
            g = 1;
            break;
        case 2:
            g = 1;
            b = x;
            break;
        case 3:
            g = x;
            b = 1;
            break;
        case 4:
            r = x;
            b = 1;
            break;
        default:
            r = 1;
            b = x;
            break;
    }
    const auto channel = [](float v) {
        // Squeezes a channel from 0 to 1 into 0.35 to 0.9, that is 89 to about 230. The 90 degree
        // hue above becomes red 159, green about 230 and blue 89.
        return static_cast<uint32_t>(std::lround((0.35f + v * 0.55f) * 255.0f));
    };
    return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

// The figure source may be empty; the skin and pet pictures then come out as fallback panels, and
// the other sprites are not affected.
ArtBook::ArtBook(FigureSource figures) : m_Figures(std::move(figures)) {}

// Whole names are tried before prefixes, so a line in the first table can override a family for
// one sprite. The search is linear and the painting is done on the spot, so a caller that needs a
// sprite often should hold on to the result.
SpriteArt ArtBook::Make(std::string_view name) const {
    for (const NamedRecipe& recipe : kRecipes) {
        if (recipe.name == name) {
            return recipe.paint(name, m_Figures);
        }
    }
    for (const NamedRecipe& family : kFamilies) {
        if (StartsWith(name, family.name)) {
            // A family may decline by returning a picture without width, as FigurePicture does for
            // an unknown figure. The search then goes on and ends at the warning and the fallback.
            if (SpriteArt art = family.paint(name, m_Figures); art.width > 0) {
                return art;
            }
        }
    }
    spdlog::warn("No art is painted for the sprite \"{}\"; it is drawn as a plain panel", name);
    return Fallback(name);
}

engine::SpriteArtSource ArtBook::Source() const {
    // The returned function holds its own copy of the book, so it stays usable after this ArtBook
    // is gone.
    return [book = *this](std::string_view name) { return book.Make(name); };
}

}  // namespace mightmaze::art
