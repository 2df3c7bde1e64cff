/*
 * Draws a difficulty curve into a pixel buffer in memory and then encodes the buffer as a PNG.
 * WriteRatingChart lays down the grid, then the line, then the markers and labels, and since later
 * shapes overwrite earlier ones, that order decides what stays visible. Shapes and glyphs all end
 * up as single clipped dots, so drawing past an edge loses pixels but never writes outside the
 * buffer. The output file is opened only once the picture is complete, and SavePng leaves closing
 * it to its caller.
 */
#include "levelcheck/RatingChart.h"

#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace mightmaze::levelcheck {

namespace {

// The margins leave a plot 860 wide (960 - 70 - 30) and 390 high (480 - 30 - 60).
constexpr int kWidth = 960;
constexpr int kHeight = 480;
constexpr int kLeft = 70;
constexpr int kRight = 30;
constexpr int kTop = 30;
constexpr int kBottom = 60;
// Every glyph of the labels: 3 x 5 cells, a row per line from the top, a bit per cell.
constexpr int kGlyphScale = 3;

// SavePng hands these structs to libpng as raw bytes, so the order r, g, b and the absence of
// padding both matter.
struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb kPaper{250, 248, 240};
constexpr Rgb kGrid{214, 210, 198};
constexpr Rgb kInk{60, 56, 50};
constexpr Rgb kLine{40, 110, 200};
constexpr Rgb kBonus{230, 150, 30};

// Built on the first call and shared afterwards. A label using a character without an entry here
// gets a blank space in its place.
const std::map<char, std::array<std::uint8_t, 5>>& Glyphs() {
    static const std::map<char, std::array<std::uint8_t, 5>> glyphs{
        {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}},
        {'3', {7, 1, 7, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
        {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}}, {'8', {7, 5, 7, 5, 7}},
        {'9', {7, 5, 7, 1, 7}}, {'b', {4, 4, 7, 5, 7}},
    };
    return glyphs;
}

class Canvas {
public:
    Canvas() : m_Pixels(static_cast<size_t>(kWidth * kHeight), kPaper) {}

    void Dot(int x, int y, Rgb colour) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
            m_Pixels[static_cast<size_t>(y * kWidth + x)] = colour;
        }
    }
    void Box(int x, int y, int w, int h, Rgb colour) {
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                Dot(i, j, colour);
            }
        }
    }
    // A line three pixels thick.
    void Line(int x0, int y0, int x1, int y1, Rgb colour) {
        // Stepping along the longer axis moves at most one pixel per step, so the line has no
        // gaps. Equal end points give zero steps, and the checks below then avoid dividing by zero
        // and draw one box.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int s = 0; s <= steps; ++s) {
            const int x = x0 + (steps == 0 ? 0 : (x1 - x0) * s / steps);
            const int y = y0 + (steps == 0 ? 0 : (y1 - y0) * s / steps);
            Box(x - 1, y - 1, 3, 3, colour);
        }
    }
    // Text centred on x, its top at y.
    void Text(const std::string& text, int x, int y, Rgb colour) {
        // Three cells of glyph and one of gap, 12 pixels per character, so "5b" starts 12 pixels
        // left of x.
        const int advance = 4 * kGlyphScale;
        int left = x - static_cast<int>(text.size()) * advance / 2;
        for (char c : text) {
            auto glyph = Glyphs().find(c);
            if (glyph != Glyphs().end()) {
                for (int row = 0; row < 5; ++row) {
                    for (int col = 0; col < 3; ++col) {
                        // The highest of the three bits is the leftmost cell, so column 0 tests
                        // bit 2.
                        if ((glyph->second[static_cast<size_t>(row)] >> (2 - col) & 1) != 0) {
                            Box(left + col * kGlyphScale, y + row * kGlyphScale, kGlyphScale,
                                kGlyphScale, colour);
                        }
                    }
                }
            }
            left += advance;
        }
    }

    const std::vector<Rgb>& pixels() const { return m_Pixels; }

private:
    std::vector<Rgb> m_Pixels;
};

// Higher ratings give smaller y: 100 maps to 30, 50 to 225 and 0 to 420. Ratings outside 0 to 100
// are drawn on the nearest edge.
int YOf(int rating) {
    const int plot = kHeight - kTop - kBottom;
    return kTop + plot - plot * std::clamp(rating, 0, 100) / 100;
}

bool SavePng(const Canvas& canvas, std::FILE* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports its faults by jumping back here; nothing with a destructor lives between.
    if (setjmp(png_jmpbuf(png)) != 0) {
        // Both pointers were set before setjmp and not changed since, so they still hold their
        // values after the jump.
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const Rgb* rows = canvas.pixels().data();
    for (int y = 0; y < kHeight; ++y) {
        // libpng takes rows as non-const bytes but only reads them.
        png_write_row(png, reinterpret_cast<png_bytep>(const_cast<Rgb*>(rows + y * kWidth)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

engine::Result<bool> WriteRatingChart(const std::vector<ChartPoint>& points,
                                      const std::filesystem::path& file) {
    // The row pointers are cast straight to bytes, which works only without padding.
    static_assert(sizeof(Rgb) == 3, "a row of the picture is packed RGB");
    Canvas canvas;
    for (int rating = 0; rating <= 100; rating += 25) {
        canvas.Box(kLeft, YOf(rating), kWidth - kLeft - kRight, 2, kGrid);
        canvas.Text(fmt::format("{}", rating), kLeft / 2, YOf(rating) - 7, kInk);
    }
    const int plot = kWidth - kLeft - kRight;
    // Centres each point in its own equal share of the width: of 4 points the first is at 70 + 860
    // / 8 = 177, the last at 822.
    const auto xOf = [&](size_t i) {
        return kLeft + static_cast<int>((2 * i + 1) * static_cast<size_t>(plot) /
                                        (2 * std::max<size_t>(1, points.size())));
    };
    // Written as i + 1 < size because size - 1 would wrap around for an empty list. A single point
    // gets a marker and no line.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        canvas.Line(xOf(i), YOf(points[i].rating), xOf(i + 1), YOf(points[i + 1].rating), kLine);
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const bool bonus = points[i].label.find('b') != std::string::npos;
        canvas.Box(xOf(i) - 6, YOf(points[i].rating) - 6, 13, 13, bonus ? kBonus : kLine);
        canvas.Text(points[i].label, xOf(i), kHeight - kBottom + 16, kInk);
    }
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    if (out == nullptr) {
        return engine::Error{fmt::format("\"{}\" cannot be written", file.string())};
    }
    const bool written = SavePng(canvas, out);
    // fclose flushes what is still buffered, so a full disk may show only here. It runs whether or
    // not SavePng succeeded.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        return engine::Error{fmt::format("\"{}\" could not be written whole", file.string())};
    }
    return true;
}

}  // namespace mightmaze::levelcheck
