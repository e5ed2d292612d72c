/*
 * Builds its table of named pixel programs in the constructor and only reads it afterwards,
 * handing out shared ownership of the entries.
 */
#include "engine/render/ShaderCache.h"

#include "engine/Log.h"

namespace engine {

namespace {

class PositionTextureProgram : public PixelProgram {
public:
    [[nodiscard]] Color4F shade(const Color4F& texel) const override { return texel; }
    [[nodiscard]] bool usesVertexColor() const override { return false; }
};

}  // namespace

ShaderCache& ShaderCache::getInstance() {
    // Constructed on the first call, and once only even if several threads arrive together.
    static ShaderCache cache;
    return cache;
}

ShaderCache::ShaderCache() { m_programs[POSITION_TEXTURE] = std::make_shared<PositionTextureProgram>(); }

std::shared_ptr<const PixelProgram> ShaderCache::getProgram(const std::string& key) const {
    auto it = m_programs.find(key);
    if (it != m_programs.end()) return it->second;
    // A miss adds no entry, so callers must handle null.
    logOnce(LogLevel::Error, "ShaderCache: no program \"" + key + "\"");
    return nullptr;
}

}  // namespace engine
