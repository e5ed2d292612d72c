// Sprite sheets: frames packed into one texture, with the frame list
// the engine's sprite-frame cache reads (property list, format 2).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/art/Looks.h"

namespace art {

/// Where each frame of a sheet lies in its texture.
struct PackedFrame {
    const Picture* picture = nullptr;
    int x = 0, y = 0;
};

struct Packing {
    int width = 0, height = 0;
    std::vector<PackedFrame> frames;
};

/// Skyline packing, tallest first (ties by name, so the layout never depends on input order).
Packing pack(const std::vector<Picture>& pictures, int padding = 2);

/// The sheet's files: the frame list at `plistPath` and its texture (PNG data) at `texturePath`.
std::map<std::string, std::string> buildSheet(const std::string& plistPath, const std::string& texturePath,
                                              const std::vector<Picture>& frames);

/// Draws one picture and returns its PNG bytes.
std::string renderPicture(const Picture& picture);

}  // namespace art
