// Filters over a texture's pixels, done on the CPU; each returns a new texture
// and leaves the source as it is.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {

/// Box blur: each pixel becomes the mean of `2 * samples + 1` taps per axis spread evenly
/// over -radius..radius pixels (every pixel of the box when samples >= radius), repeated
/// `passes` times. Colours are weighted by alpha so transparent pixels do not darken edges;
/// edges repeat the border pixel. Radius or samples of 0 (or less) return a plain copy.
[[nodiscard]] std::shared_ptr<Texture2D> boxBlur(const Texture2D& source, float radius, int samples, int passes = 1);

/// The same on raw RGBA pixels (rows from the top).
[[nodiscard]] std::vector<uint8_t> boxBlurPixels(const std::vector<uint8_t>& rgba, int width, int height,
                                                 float radius, int samples, int passes = 1);

}  // namespace engine
