// The building tint as a colour program of the renderer: the CPU form of
// psHSLFsh, which the renderers run per texel and the tests read directly.
// The node's colour and opacity do not reach the result.
//
//     node->setColorProgram(HslTintProgram::colorProgram(30.f, 0.f, 0.2f));
#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace engine {
class Node;
}

namespace app::shader {

/// The name the tint is known by where programs are registered.
inline constexpr const char* USER_SHADER_PROGRAM = "UserShaderProgram";

class HslTintProgram : public engine::PixelProgram {
public:
    /// `dH` degrees added to the hue (any number of turns), `dS` added to the saturation
    /// (the sum kept in 0..1), `dL` the lightness amount (>= 0 towards white and more opaque,
    /// < 0 towards black).
    HslTintProgram(float dH, float dS, float dL) : m_dH(dH), m_dS(dS), m_dL(dL) {}

    /// A Custom colour program running a new tint.
    [[nodiscard]] static engine::ColorProgram colorProgram(float dH, float dS, float dL);

    [[nodiscard]] engine::Color4F shade(const engine::Color4F& texel) const override;
    [[nodiscard]] bool usesVertexColor() const override { return false; }

    [[nodiscard]] float dH() const { return m_dH; }
    [[nodiscard]] float dS() const { return m_dS; }
    [[nodiscard]] float dL() const { return m_dL; }

private:
    float m_dH, m_dS, m_dL;
};

/// Gives `node` the tint with these shifts (what a building's setshaderHSL does).
void setshaderHSL(engine::Node& node, float dH, float dS, float dL);

}  // namespace app::shader
