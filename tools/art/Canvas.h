// Drawing helpers over cairo in the game's one style: flat warm colours, a dark
// outline, a soft top highlight and a drop shadow; rounded Latin type and colour
// picture glyphs. Everything here is deterministic: the same calls give the same
// pixels and the same PNG bytes.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace art {

struct Rgb {
    double r = 0, g = 0, b = 0;
    [[nodiscard]] Rgb mix(const Rgb& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
    }
    [[nodiscard]] Rgb lighter(double t) const { return mix({1, 1, 1}, t); }
    [[nodiscard]] Rgb darker(double t) const { return mix({0, 0, 0}, t); }
};

/// The palette every picture draws from.
namespace palette {
inline constexpr Rgb outline{0.36, 0.20, 0.10};
inline constexpr Rgb cream{1.00, 0.96, 0.86};
inline constexpr Rgb paper{0.99, 0.91, 0.74};
inline constexpr Rgb wood{0.78, 0.52, 0.30};
inline constexpr Rgb green{0.40, 0.74, 0.27};
inline constexpr Rgb leaf{0.28, 0.60, 0.24};
inline constexpr Rgb blue{0.27, 0.62, 0.90};
inline constexpr Rgb sky{0.56, 0.82, 0.96};
inline constexpr Rgb red{0.92, 0.30, 0.27};
inline constexpr Rgb pink{0.97, 0.55, 0.70};
inline constexpr Rgb yellow{1.00, 0.80, 0.22};
inline constexpr Rgb orange{0.98, 0.58, 0.20};
inline constexpr Rgb purple{0.62, 0.42, 0.85};
inline constexpr Rgb grey{0.66, 0.66, 0.64};
inline constexpr Rgb white{1.0, 1.0, 1.0};
inline constexpr Rgb black{0.22, 0.20, 0.24};
inline constexpr Rgb sea{0.20, 0.60, 0.78};
inline constexpr Rgb sand{0.96, 0.86, 0.62};
}  // namespace palette

/// A named hue of the palette ("green", "red", ...); `fallback` for an unknown name.
Rgb hueByName(const std::string& name, const Rgb& fallback);

/// A small deterministic generator (SplitMix64), seeded from a name.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    static Random forName(const std::string& name);
    uint64_t next();
    /// 0..1
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int pick(int count) { return static_cast<int>(next() % static_cast<uint64_t>(count)); }

private:
    uint64_t m_state;
};

/// A transparent ARGB picture of `w` x `h` pixels with its context.
class Canvas {
public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    [[nodiscard]] cairo_t* cr() const { return m_cr; }
    [[nodiscard]] cairo_surface_t* surface() const { return m_surface; }
    [[nodiscard]] int width() const { return m_w; }
    [[nodiscard]] int height() const { return m_h; }
    /// The PNG file's bytes.
    [[nodiscard]] std::string png() const;

private:
    int m_w, m_h;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// Paths and fills on a context.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void setColor(cairo_t* cr, const Rgb& c, double alpha = 1.0);
/// Fills the current path (kept) with `pattern` blending from `from` to `to`; takes the pattern.
void fillPattern(cairo_t* cr, cairo_pattern_t* pattern, const Rgb& from, const Rgb& to);
/// Fills the current path top-to-bottom from `top` to `bottom`, keeping the path.
void fillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom);
/// Strokes the current path with the outline colour, keeping the path.
void outline(cairo_t* cr, double width, const Rgb& color = palette::outline);
/// Strokes the current path twice: `outer` wide in the outline colour, then `inner` wide in
/// `color` over it (ticks, crosses, bars, arrows); the path is consumed.
void outlinedStroke(cairo_t* cr, const Rgb& color, double inner, double outer);
/// A soft dark ellipse under a shape.
void dropShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.25);
/// A disc fading from `alpha` at `inner` (pixels from the centre) to clear at `radius`.
void softDisc(cairo_t* cr, double cx, double cy, double radius, const Rgb& color, double alpha, double inner = 0);
/// A glossy white band over the upper part of the current clip.
void gloss(cairo_t* cr, double x, double y, double w, double h, double r);

/// A colour picture glyph (an emoji) centred at (cx, cy), `size` pixels tall.
void glyph(cairo_t* cr, const std::string& text, double cx, double cy, double size);
/// Rounded bold text centred at (cx, cy), with an outline `stroke` pixels wide.
void label(cairo_t* cr, const std::string& text, double cx, double cy, double size, const Rgb& fill, const Rgb& stroke,
           double strokeWidth);

/// Regular star path with `points` tips.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);

}  // namespace art
