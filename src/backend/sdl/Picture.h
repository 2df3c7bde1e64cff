// A captured picture of the window (RGBA, rows top to bottom) and its PNG file.
#pragma once

#include "engine/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace engine::sdl {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    struct Pixel {
        uint8_t r = 0;
        uint8_t g = 0;
        uint8_t b = 0;
        uint8_t a = 0;
    };
    // (x, y) from the top left; clamped to the picture.
    Pixel At(int x, int y) const;
};

// Writes the picture as an 8-bit RGBA PNG; an error names the file and the fault.
Result<bool> WritePng(const Picture& picture, const std::filesystem::path& path);
// Fills `rgba` (4 bytes a pixel, rows top to bottom) with `rows` rows from `firstRow`; false
// when they cannot be read.
using PictureRows = std::function<bool(int firstRow, int rows, uint8_t* rgba)>;
// The same PNG of a `width` x `height` picture read a band of rows at a time, so that it is
// never held whole.
Result<bool> WritePng(int width, int height, const PictureRows& read,
                      const std::filesystem::path& path);
// Reads any PNG as RGBA.
Result<Picture> ReadPng(const std::filesystem::path& path);

}  // namespace engine::sdl
