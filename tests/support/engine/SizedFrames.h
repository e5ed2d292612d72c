// A sprite frame of a given size for tests that need real sizes where the
// game's art is missing (a placeholder has a fixed size).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"

namespace testing_support {

/// Registers a white frame `name` (without "#") of width x height points.
inline void addSizedFrame(const std::string& name, float width, float height) {
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    auto texture = engine::Texture2D::create(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255));
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, {0, 0, width, height}), name);
}

}  // namespace testing_support
