/*
 * Tints a texel on the CPU: shade() takes its colour apart into hue, saturation and lightness,
 * shifts the first two, rebuilds the channels through channel() and then blends towards white or
 * black. The shifts are fixed when the program is built, so a new tint means a new program.
 */
#include "app/shader/HslTintProgram.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Node.h"

namespace app::shader {

namespace {

// One colour channel at hue position t, in turns; one correction is enough because shade() passes
// t between -1/3 and 4/3.
float channel(float p, float q, float t) {
    if (t < 0.f) t += 1.f;
    if (t > 1.f) t -= 1.f;
    if (t < 1.f / 6.f) return p + (q - p) * 6.f * t;
    if (t < 0.5f) return q;
    if (t < 2.f / 3.f) return p + (q - p) * 6.f * (2.f / 3.f - t);
    return p;
}

}  // namespace

engine::ColorProgram HslTintProgram::colorProgram(float dH, float dS, float dL) {
    engine::ColorProgram program;
    program.kind = engine::ColorProgram::Kind::Custom;
    program.custom = std::make_shared<HslTintProgram>(dH, dS, dL);
    return program;
}

engine::Color4F HslTintProgram::shade(const engine::Color4F& c) const {
    const float mx = std::max({c.r, c.g, c.b});
    const float mn = std::min({c.r, c.g, c.b});
    float h = 0.f;
    if (mx != mn) {
        const float range = mx - mn;
        if (mx == c.r)
            h = 60.f * (c.g - c.b) / range + (c.g >= c.b ? 0.f : 360.f);
        else if (mx == c.g)
            h = 60.f * (c.b - c.r) / range + 120.f;
        else
            h = 60.f * (c.r - c.g) / range + 240.f;
    }
    const float l = (mx + mn) / 2.f;
    float s = 0.f;
    if (l > 0.f && mx != mn) s = l <= 0.5f ? (mx - mn) / (2.f * l) : (mx - mn) / (2.f - 2.f * l);

    // Wrapped to one turn: with the hue left past 360, red's t stays above 1 after its one
    // correction and red drops to p.
    h = std::fmod(h + m_dH, 360.f);
    // fmod keeps the sign, so a hue of -30 becomes 330 here.
    if (h < 0.f) h += 360.f;
    s = std::clamp(s + m_dS, 0.f, 1.f);

    const float q = l < 0.5f ? l * (1.f + s) : l + s - l * s;
    const float p = 2.f * l - q;
    const float k = h / 360.f;
    engine::Color4F out{channel(p, q, k + 1.f / 3.f), channel(p, q, k), channel(p, q, k - 1.f / 3.f), c.a};

    // With m_dL 0.2 a channel of 0.5 becomes 0.6; a texel under 0.1 alpha takes the other branch,
    // so transparent edges gain no opacity.
    if (m_dL >= 0.f && out.a >= 0.1f) {
        out.r = out.r * (1.f - m_dL) + m_dL;
        out.g = out.g * (1.f - m_dL) + m_dL;
        out.b = out.b * (1.f - m_dL) + m_dL;
        out.a = out.a + m_dL;
    } else {
        out.r *= 1.f + m_dL;
        out.g *= 1.f + m_dL;
        out.b *= 1.f + m_dL;
    }
    return out;
}

void setshaderHSL(engine::Node& node, float dH, float dS, float dL) {
    node.setColorProgram(HslTintProgram::colorProgram(dH, dS, dL));
}

}  // namespace app::shader
