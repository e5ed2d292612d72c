/*
 * Defines the shared colour, blend and transform constants and the longer rectangle, colour and
 * matrix calculations. The constants are built from constant expressions, so they are ready before
 * any dynamic initialiser runs.
 */
#include "engine/Types.h"

#include <algorithm>

namespace engine {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::ORANGE{255, 127, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color3B Color3B::MAGENTA{255, 0, 255};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4B Color4B::TRANSPARENT{0, 0, 0, 0};

const BlendFunc BlendFunc::NORMAL{BlendFunc::Factor::SrcAlpha, BlendFunc::Factor::OneMinusSrcAlpha};
const BlendFunc BlendFunc::ADDITIVE{BlendFunc::Factor::SrcAlpha, BlendFunc::Factor::One};
const BlendFunc BlendFunc::ALPHA_PAIR{BlendFunc::Factor::SrcAlpha, BlendFunc::Factor::DstAlpha};
const BlendFunc BlendFunc::DISABLE{BlendFunc::Factor::One, BlendFunc::Factor::Zero};

const AffineTransform AffineTransform::IDENTITY{};

// The smaller ratio decides, so both sides fit: 100x50 in 200x200 gives scale 2, size 200x100 and
// origin (0, 50). Content without area has no shape to keep and gets the whole area.
Rect fitCentred(const Size& content, const Size& area) {
    if (content.width <= 0 || content.height <= 0) return {0, 0, area.width, area.height};
    const float scale = std::min(area.width / content.width, area.height / content.height);
    const Size fitted = content * scale;
    return {(area.width - fitted.width) / 2, (area.height - fitted.height) / 2, fitted.width, fitted.height};
}

Color4B Color4F::toColor4B() const {
    // Clamps first, because converting an out-of-range float to uint8_t is undefined; adding 0.5
    // rounds to nearest, so 0.5 becomes 128.
    auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {to8(r), to8(g), to8(b), to8(a)};
}

Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect Rect::intersection(const Rect& r) const {
    float minX = std::max(getMinX(), r.getMinX());
    float minY = std::max(getMinY(), r.getMinY());
    float maxX = std::min(getMaxX(), r.getMaxX());
    float maxY = std::min(getMaxY(), r.getMaxY());
    // Rectangles that merely touch pass this test and give a result with a zero side.
    if (maxX < minX || maxY < minY) return {minX, minY, 0, 0};
    return {minX, minY, maxX - minX, maxY - minY};
}

// Takes the bounds of all four corners, since after a rotation any of them can be the extreme one.
// A quarter turn (x' = -y, y' = x) takes {0, 0, 2, 1} to {-1, 0, 1, 2}.
Rect AffineTransform::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const auto& q : p) {
        minX = std::min(minX, q.x); maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y); maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; callers get the identity.
    if (det == 0.f) return IDENTITY;
    float inv = 1.f / det;
    // For scale 2 and tx 10, det is 4 and the result has scale 0.5 and tx -5, so 2 maps to 14 and
    // back to 2.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
