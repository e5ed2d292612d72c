/*
 * Makes in-memory RGBA textures and replaces their pixels, keeping each buffer at exactly width *
 * height * 4 bytes so that reads inside the bounds can index it directly. The default format is
 * stamped on a new texture as a record; the bytes stay 8 bits a channel whatever it says.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>

#include "engine/Log.h"

namespace engine {
namespace {
std::atomic<PixelFormat> g_defaultFormat{PixelFormat::RGBA8888};
// Starts at 1, so the member's initial 0 is no created texture's id.
std::atomic<uint64_t> g_nextId{1};
}  // namespace

const char* pixelFormatName(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888: return "RGBA8888";
        case PixelFormat::RGB888: return "RGB888";
        case PixelFormat::RGBA4444: return "RGBA4444";
        case PixelFormat::RGB565: return "RGB565";
        case PixelFormat::RGB5A1: return "RGB5A1";
        case PixelFormat::A8: return "A8";
        case PixelFormat::AUTO: return "AUTO";
    }
    return "?";
}

void Texture2D::setDefaultPixelFormat(PixelFormat format) { g_defaultFormat = format; }
PixelFormat Texture2D::getDefaultPixelFormat() { return g_defaultFormat; }

std::shared_ptr<Texture2D> Texture2D::create(int width, int height, std::vector<uint8_t> rgba,
                                             const std::string& key) {
    std::shared_ptr<Texture2D> texture(new Texture2D());
    texture->m_id = g_nextId++;
    texture->m_key = key;
    texture->m_pixelFormat = g_defaultFormat;
    texture->setPixels(width, height, std::move(rgba));
    return texture;
}

void Texture2D::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Negative sides count as 0: 3 x 2 needs 24 bytes, -3 x 2 needs none.
    size_t expected = static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height)) * 4;
    if (rgba.size() != expected) {
        logError("Texture2D '", m_key, "': ", rgba.size(), " bytes given for ", width, " x ", height,
                 "; kept transparent");
        rgba.assign(expected, 0);
    }
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_pixels = std::move(rgba);
    // The count starts at 1, so create() returns a texture at version 2, ahead of a backendVersion
    // of 0.
    ++m_version;
}

Color4B Texture2D::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color4B::TRANSPARENT;
    // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    size_t i = (static_cast<size_t>(y) * m_width + x) * 4;
    return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3]};
}

}  // namespace engine
