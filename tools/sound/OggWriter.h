// Ogg Vorbis encoding of rendered sound, with a fixed stream serial number and no
// time or tool stamps, so the same samples always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

/// Interleaved stereo floats (-1..1) at `rate` as an Ogg Vorbis file; `quality` -0.1..1.
std::string encodeOgg(const std::vector<float>& left, const std::vector<float>& right, int rate, float quality,
                      int serial);

}  // namespace sound
