// The generator's PNG writer: the pixels cairo's own writer would give (unpremultiplied
// the same way, to the byte), as 8-bit RGBA whose rows are all unfiltered, which is what
// lets the game decode its sheets quickly at every scene switch.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tools/art/Canvas.h"

namespace {

// Draws one picture through the canvas and checks its PNG bytes from two sides. SDL_image decodes
// them to plain RGBA for comparison with a decode of cairo's own output, while a small chunk
// walker inflates the image data to reach the filter bytes, which a decoder hides. Both readers
// report a failure through default values instead of an error, so the checks on size, depth and
// row count are what expose an unreadable file.
struct Decoded {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

Decoded decode(const std::string& png) {
    Decoded out;
    SDL_Surface* loaded = IMG_LoadPNG_RW(SDL_RWFromConstMem(png.data(), int(png.size())));
    if (!loaded) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    out.w = rgba->w;
    out.h = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because a surface's pitch may be larger than width * 4,
        // and padding bytes must not enter the comparison.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        out.rgba.insert(out.rgba.end(), row, row + size_t(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return out;
}

uint32_t bigEndian(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
           uint32_t(uint8_t(s[at + 3]));
}

/// The colour type and each row's filter byte, from the file's own chunks.
struct Layout {
    int colourType = -1, bitDepth = -1;
    std::vector<int> rowFilters;
};

Layout layout(const std::string& png) {
    Layout out;
    std::string idat;
    uint32_t width = 0, height = 0;
    // Starts past the 8-byte signature. A chunk takes 12 bytes besides its data (length, type,
    // checksum), so a closing chunk with no data still meets the bound exactly.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = bigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        if (type == "IHDR") {
            width = bigEndian(png, at + 8);
            height = bigEndian(png, at + 12);
            out.bitDepth = uint8_t(png[at + 16]);
            out.colourType = uint8_t(png[at + 17]);
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so the parts are joined
            // before inflating.
            idat += png.substr(at + 8, length);
        }
        at += 12 + length;
    }
    // A filter byte precedes the pixels of each row: 37 pixels make 1 + 148 = 149 bytes, and 23
    // rows 3427. If inflating fails, rowFilters stays empty and cannot equal the 23 zeros the test
    // expects.
    const size_t rowBytes = 1 + size_t(width) * 4;
    std::vector<uint8_t> raw(rowBytes * height);
    uLongf size = uLongf(raw.size());
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), uLong(idat.size())) != Z_OK)
        return out;
    for (uint32_t y = 0; y < height; ++y) out.rowFilters.push_back(raw[y * rowBytes]);
    return out;
}

std::string cairoPng(cairo_surface_t* surface) {
    std::string out;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            // Cairo may deliver the file in several pieces, hence append; the lambda captures
            // nothing so that it converts to a C callback.
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    return out;
}

TEST(CanvasPng, GivesCairosPixelsAsRgbaWithUnfilteredRows) {
    // Opaque, half-transparent and clear pixels, with gradients so neighbouring rows differ
    // (where a filter would pay).
    art::Canvas canvas(37, 23);
    cairo_t* cr = canvas.cr();
    auto* gradient = cairo_pattern_create_linear(0, 0, 37, 23);
    cairo_pattern_add_color_stop_rgba(gradient, 0, 0.9, 0.2, 0.1, 1.0);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 0.1, 0.5, 0.9, 0.3);
    cairo_set_source(cr, gradient);
    cairo_arc(cr, 18, 11, 10, 0, 6.3);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    art::setColor(cr, art::palette::green, 0.55);
    cairo_rectangle(cr, 2, 2, 12, 19);
    cairo_fill(cr);

    const std::string ours = canvas.png();
    const Decoded mine = decode(ours), theirs = decode(cairoPng(canvas.surface()));
    ASSERT_EQ(mine.w, 37);
    ASSERT_EQ(mine.h, 23);
    EXPECT_TRUE(mine.rgba == theirs.rgba) << "the pixels differ from cairo's own writer";
    size_t translucent = 0;
    // Alpha is the fourth byte of a pixel, so the walk starts at 3; each comparison adds 0 or 1.
    for (size_t i = 3; i < mine.rgba.size(); i += 4) translucent += mine.rgba[i] > 0 && mine.rgba[i] < 255;
    EXPECT_GT(translucent, 50u) << "the picture tests the unpremultiplying";

    const Layout file = layout(ours);
    EXPECT_EQ(file.bitDepth, 8);
    EXPECT_EQ(file.colourType, 6) << "RGBA";
    EXPECT_EQ(file.rowFilters, std::vector<int>(23, 0)) << "every row unfiltered";
    EXPECT_EQ(canvas.png(), ours) << "the same pixels, the same bytes";
}

}  // namespace
