// An image in memory: RGBA pixels (8 bits a channel, rows from the top) with
// the pixel format it was loaded under. The renderer uploads it on first draw
// and again whenever its version changes.
//
// The pixel format is process-wide state (the scene loader switches between
// 32-bit and 16-bit loads); every texture records the format it was made with.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

enum class PixelFormat { RGBA8888, RGB888, RGBA4444, RGB565, RGB5A1, A8, AUTO };

[[nodiscard]] const char* pixelFormatName(PixelFormat format);

class Texture2D : public std::enable_shared_from_this<Texture2D> {
public:
    /// `rgba` holds width*height*4 bytes. `key` is the cache key (usually the path).
    static std::shared_ptr<Texture2D> create(int width, int height, std::vector<uint8_t> rgba,
                                             const std::string& key = "");
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    /// The format new textures record (RGBA8888 at start).
    static void setDefaultPixelFormat(PixelFormat format);
    [[nodiscard]] static PixelFormat getDefaultPixelFormat();

    [[nodiscard]] int getPixelsWide() const { return m_width; }
    [[nodiscard]] int getPixelsHigh() const { return m_height; }
    /// Size in points (one point a pixel).
    [[nodiscard]] Size getContentSize() const { return {float(m_width), float(m_height)}; }
    [[nodiscard]] const std::vector<uint8_t>& getPixels() const { return m_pixels; }
    /// The colour at pixel (x, y), y from the top; transparent outside.
    [[nodiscard]] Color4B getPixel(int x, int y) const;
    [[nodiscard]] PixelFormat getPixelFormat() const { return m_pixelFormat; }
    [[nodiscard]] const std::string& getKey() const { return m_key; }
    /// Unique for the process; backends key their copies on it.
    [[nodiscard]] uint64_t getId() const { return m_id; }
    /// Grows whenever the pixels change.
    [[nodiscard]] uint64_t getVersion() const { return m_version; }
    /// How turned and scaled draws sample it: the nearest texel (the default) or bilinear.
    void setLinearFilter(bool linear) { m_linear = linear; }
    [[nodiscard]] bool isLinearFilter() const { return m_linear; }
    /// What texture coordinates outside 0..1 sample: the edge texel (the default) or the
    /// texture again, tiled.
    enum class Wrap { Clamp, Repeat };
    struct TexParams {
        bool minLinear = false;
        bool magLinear = false;
        Wrap wrapS = Wrap::Clamp;  // across (u)
        Wrap wrapT = Wrap::Clamp;  // down (v)
    };
    /// The filter (linear when either is: the backends filter both ways alike) and the wraps.
    void setTexParameters(const TexParams& params) {
        m_linear = params.minLinear || params.magLinear;
        m_wrapS = params.wrapS;
        m_wrapT = params.wrapT;
    }
    [[nodiscard]] Wrap getWrapS() const { return m_wrapS; }
    [[nodiscard]] Wrap getWrapT() const { return m_wrapT; }
    /// Replaces the pixels (same meaning as create()).
    void setPixels(int width, int height, std::vector<uint8_t> rgba);

    /// A backend's own copy of this texture; the backend alone reads and writes it.
    mutable std::shared_ptr<void> backendHandle;
    mutable uint64_t backendVersion = 0;

private:
    Texture2D() = default;

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
    PixelFormat m_pixelFormat = PixelFormat::RGBA8888;
    bool m_linear = false;
    Wrap m_wrapS = Wrap::Clamp;
    Wrap m_wrapT = Wrap::Clamp;
    std::string m_key;
    uint64_t m_id = 0;
    uint64_t m_version = 1;
};

}  // namespace engine
