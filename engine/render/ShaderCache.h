// The programs draws can ask for by name, built in once per process. Ours run
// on the CPU side as pixel programs (Renderer.h): "ShaderPositionTexture" draws
// the texel as it is, with no vertex colour (a position and a texture
// coordinate per vertex), for nodes that draw their own geometry.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class ShaderCache {
public:
    static constexpr const char* POSITION_TEXTURE = "ShaderPositionTexture";

    static ShaderCache& getInstance();
    /// The program of that name, or nullptr (logged once) for an unknown one.
    [[nodiscard]] std::shared_ptr<const PixelProgram> getProgram(const std::string& key) const;

private:
    ShaderCache();
    std::map<std::string, std::shared_ptr<const PixelProgram>> m_programs;
};

}  // namespace engine
