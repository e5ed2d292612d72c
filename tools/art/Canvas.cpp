/*
 * Draws cartoon-style shapes, text and shading through cairo and turns the finished surface into
 * PNG bytes held in memory. A canvas owns a surface and the drawing context on it, while the
 * helpers are free functions that work on a bare context. They communicate through the context's
 * current path and source colour: some build a path and leave painting to the caller, some paint
 * and keep the path for a further pass, and others paint and consume it. Cairo errors stick to the
 * context, so a bad drawing call surfaces when the PNG is requested.
 */
#include "tools/art/Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

#include "tools/common/OutputFiles.h"

namespace art {

Rgb hueByName(const std::string& name, const Rgb& fallback) {
    // Built once, on first use. Keys match exactly, so "Green" gets the fallback.
    static const std::map<std::string, Rgb> hues = {
        {"green", palette::green},   {"blue", palette::blue},     {"red", palette::red},
        {"pink", palette::pink},     {"yellow", palette::yellow}, {"orange", palette::orange},
        {"purple", palette::purple}, {"grey", palette::grey},     {"gray", palette::grey},
        {"white", palette::white},   {"black", palette::black},   {"cream", palette::cream},
        {"wood", palette::wood},     {"sky", palette::sky},       {"sea", palette::sea},
        {"paper", palette::paper},   {"leaf", palette::leaf},     {"sand", palette::sand}};
    auto it = hues.find(name);
    return it == hues.end() ? fallback : it->second;
}

// The seed comes from the name alone, so the same name replays the same sequence.
Random Random::forName(const std::string& name) { return Random(generated::fnv1a(name)); }

// SplitMix64: the state steps by an odd constant, wrapping modulo 2^64, and the shifts and
// multiplications scramble a copy of it. Changing a constant changes what each name generates.
uint64_t Random::next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The context is created from m_surface, so the class must declare m_surface before m_cr: members
// initialize in declaration order, not in the order written here.
Canvas::Canvas(int w, int h)
    : m_w(w), m_h(h), m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), m_cr(cairo_create(m_surface)) {
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

namespace {

// The picture as an 8-bit RGBA PNG, unpremultiplied as cairo's own writer does it. Written
// unfiltered at zlib's fastest level: flat-shaded art packs almost as small that way, and it
// decodes three times faster than with libpng's adaptive filters, which the game pays for at
// every scene switch.
std::string encodePng(cairo_surface_t* surface) {
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = data + size_t(y) * size_t(stride);
        unsigned char* out = rgba.data() + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x, out += 4) {
            uint32_t pixel;
            // ARGB32 pixels are native-endian 32-bit words, so reading a whole word keeps the
            // shifts below right on either byte order.
            std::memcpy(&pixel, row + size_t(x) * 4, sizeof pixel);
            const uint32_t alpha = pixel >> 24;
            // A fully transparent pixel has no colour to recover, and dividing by its alpha would
            // be a division by zero.
            if (alpha == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            // Cairo stores colour multiplied by alpha; this divides it out, with alpha / 2
            // rounding to nearest. Stored red 64 at alpha 128 gives (16320 + 64) / 128 = 128.
            out[0] = uint8_t((((pixel >> 16) & 0xff) * 255 + alpha / 2) / alpha);
            out[1] = uint8_t((((pixel >> 8) & 0xff) * 255 + alpha / 2) / alpha);
            out[2] = uint8_t(((pixel & 0xff) * 255 + alpha / 2) / alpha);
            out[3] = uint8_t(alpha);
        }
    }
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("writing a picture failed: out of memory");
    }
    // With no error handler supplied, libpng reports a failure by jumping back here. The buffers
    // are declared above this point, so the throw still destroys them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("writing a " + std::to_string(w) + "x" + std::to_string(h) + " picture failed");
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep bytes, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(bytes), length);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, rgba.data() + size_t(y) * size_t(w) * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

std::string Canvas::png() const {
    // Cairo turns a failure (memory above all) into a status and draws nothing after it; a
    // picture that failed is an error, never a blank file.
    auto check = [this](cairo_status_t status) {
        if (status != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("drawing a " + std::to_string(m_w) + "x" + std::to_string(m_h) +
                                     " picture failed: " + cairo_status_to_string(status));
    };
    check(cairo_status(m_cr));
    check(cairo_surface_status(m_surface));
    // Cairo requires a flush before pixels are read directly, as encodePng does; pending drawing
    // could otherwise be missed.
    cairo_surface_flush(m_surface);
    return encodePng(m_surface);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps opposite corners from overlapping: a 100 by 20 box asked for radius 15 gets 10, which
    // makes its ends half circles.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, the first arc would be joined by a line to any existing current
    // point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void setColor(cairo_t* cr, const Rgb& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Takes over the caller's reference to the pattern and releases it, so the caller must not use it
// afterwards. The path survives for a following outline.
void fillPattern(cairo_t* cr, cairo_pattern_t* pattern, const Rgb& from, const Rgb& to) {
    cairo_pattern_add_color_stop_rgb(pattern, 0, from.r, from.g, from.b);
    cairo_pattern_add_color_stop_rgb(pattern, 1, to.r, to.g, to.b);
    cairo_set_source(cr, pattern);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pattern);
}

void fillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
    fillPattern(cr, cairo_pattern_create_linear(0, y0, 0, y1), top, bottom);
}

void outline(cairo_t* cr, double width, const Rgb& color) {
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

// The wide dark stroke goes first and the narrower colour covers its middle, leaving (outer -
// inner) / 2 of border on either side: 6 inside 10 shows 2. The path is consumed.
void outlinedStroke(cairo_t* cr, const Rgb& color, double inner, double outer) {
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, outer);
    cairo_stroke_preserve(cr);
    setColor(cr, color);
    cairo_set_line_width(cr, inner);
    cairo_stroke(cr);
}

void dropShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    // A zero scale would put the context into an error state and make the whole picture fail.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Scaling the unit circle stretches the round gradient into an ellipse along with the shape.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.2, 0.1, 0.05, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.2, 0.1, 0.05, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Alpha holds steady out to inner, then fades to nothing at radius: with inner 10, radius 30 and
// alpha 0.8, it is 0.4 at distance 20. The gradient stays set as the source afterwards.
void softDisc(cairo_t* cr, double cx, double cy, double radius, const Rgb& color, double alpha, double inner) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, inner, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void gloss(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_save(cr);
    // Save and restore do not cover the path, so one still pending from the caller would be filled
    // with the highlight too.
    roundedRect(cr, x + w * 0.08, y + h * 0.08, w * 0.84, h * 0.38, r * 0.7);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void glyph(cairo_t* cr, const std::string& text, double cx, double cy, double size) {
    if (text.empty() || size <= 1) return;
    cairo_save(cr);
    cairo_select_font_face(cr, "Noto Color Emoji", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Emoji boxes are square; scale the drawn box to the asked size whatever the font's metrics.
    double scale = e.height > 0 ? size / e.height : 1.0;
    // Caps the width for wide glyphs. At size 100, a 120 by 80 box first scales by 1.25 to 150
    // wide, over the 130 limit, so the scale drops to about 1.08.
    if (e.width * scale > size * 1.3) scale = size * 1.3 / e.width;
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    // The origin is now the target centre, and the offsets are in unscaled units because the scale
    // applies to them as well.
    cairo_move_to(cr, -e.x_bearing - e.width / 2, -e.y_bearing - e.height / 2);
    setColor(cr, palette::black);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

void label(cairo_t* cr, const std::string& text, double cx, double cy, double size, const Rgb& fill, const Rgb& stroke,
           double strokeWidth) {
    if (text.empty()) return;
    cairo_save(cr);
    cairo_select_font_face(cr, "Comfortaa", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Centres the inked box rather than the baseline, so the bearings must be subtracted.
    cairo_move_to(cr, cx - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
    cairo_text_path(cr, text.c_str());
    if (strokeWidth > 0) {
        setColor(cr, stroke);
        // A stroke straddles the path and the fill then hides its inner half, so doubling the pen
        // leaves strokeWidth visible outside the letters.
        cairo_set_line_width(cr, strokeWidth * 2);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the upward tip and alternates radii: 5 points give 10 vertices 36 degrees
        // apart. A positive turn, in radians, rotates clockwise because y points down.
        double a = turn - M_PI / 2 + i * M_PI / points;
        double r = i % 2 == 0 ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    // Starts at the bottom tip, rises over the left lobe to the notch and returns by the mirrored
    // right lobe. With s = 100 the tip is 45 below cy and the notch 30 above.
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.05, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.05, cx, cy + s * 0.45);
    cairo_close_path(cr);
}

}  // namespace art
