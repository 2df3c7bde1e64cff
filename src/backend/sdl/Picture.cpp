/*
 * Moves RGBA pictures between memory and PNG files through libpng. The WritePng for a whole
 * picture checks its buffer and then calls the banded one, which pulls rows through a callback and
 * so needs only one band in memory. ReadPng goes the other way and returns the picture whole.
 * Faults come back as an Error that starts with the path.
 */
#include "backend/sdl/Picture.h"

#include "engine/TextFile.h"

#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace engine::sdl {

Picture::Pixel Picture::At(int x, int y) const {
    // An empty picture must return before the clamps, whose upper bound would be -1, below the
    // lower one. Otherwise outside points read the nearest edge: at width 10, x = -3 gives column
    // 0 and x = 12 gives column 9.
    if (width <= 0 || height <= 0) {
        return {};
    }
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Result<bool> WritePng(const Picture& picture, const std::filesystem::path& path) {
    // The exact size test is what keeps the row copies below inside the buffer.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
        return Error{fmt::format("{}: the picture is empty", path.string())};
    }
    const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
    return WritePng(
        picture.width, picture.height,
        [&picture, rowBytes](int firstRow, int rows, uint8_t* rgba) {
            std::copy_n(picture.rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * firstRow),
                        rowBytes * static_cast<size_t>(rows), rgba);
            return true;
        },
        path);
}

Result<bool> WritePng(int width, int height, const PictureRows& read,
                      const std::filesystem::path& path) {
    if (width <= 0 || height <= 0) {
        return Error{fmt::format("{}: the picture is empty", path.string())};
    }
    // The first band is read before the file is touched: a picture that cannot be read at all
    // leaves what the file held.
    constexpr int kBandRows = 64;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // The buffer depends on the width alone: at 1080 pixels a row is 4320 bytes and the band
    // 276480, however tall the picture is.
    std::vector<uint8_t> band(rowBytes * kBandRows);
    if (!read(0, std::min(kBandRows, height), band.data())) {
        return Error{fmt::format("{}: the picture cannot be read", path.string())};
    }
    auto opened = OpenFileForWriting(path, WriteMode::Replace);
    if (!opened) {
        return Error{fmt::format("{}: cannot be written: it {}", path.string(), opened.error())};
    }
    UniqueFile file = std::move(opened.value());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Covers both failures: with no png there is no info either, and destroying a null png does
    // nothing.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return Error{fmt::format("{}: the PNG writer cannot start", path.string())};
    }
    // libpng reports its faults by jumping back here; nothing with a destructor is made between.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Error{fmt::format("{}: writing the PNG failed", path.string())};
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    bool readable = true;
    for (int first = 0; first < height && readable; first += kBandRows) {
        const int rows = std::min(kBandRows, height - first);
        // Band 0 is already in the buffer from the check before the file was opened, so it is not
        // read twice. A height of 150 gives bands of 64, 64 and 22 rows.
        readable = first == 0 || read(first, rows, band.data());
        for (int y = 0; y < rows && readable; ++y) {
            png_write_row(png, band.data() + rowBytes * static_cast<size_t>(y));
        }
    }
    // The PNG is finished only when every row has been written; after a failed read it stays
    // incomplete and is removed below.
    if (readable) {
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    if (!readable) {
        // Closed before it is removed, as some platforms refuse to delete an open file.
        file.reset();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return Error{fmt::format("{}: the picture cannot be read", path.string())};
    }
    return true;
}

Result<Picture> ReadPng(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.string().c_str()) == 0) {
        return Error{fmt::format("{}: not a readable PNG ({})", path.string(), image.message)};
    }
    // Set after the header is read and before the size is taken: libpng converts grey, palette or
    // 16-bit images to this format, and PNG_IMAGE_SIZE is worked out from it.
    image.format = PNG_FORMAT_RGBA;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, the layout At relies on.
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return Error{fmt::format("{}: the PNG is damaged ({})", path.string(), image.message)};
    }
    return picture;
}

}  // namespace engine::sdl
