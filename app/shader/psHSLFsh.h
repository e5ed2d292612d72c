// The fragment program of the building tint: the texel's hue and saturation
// shifted, then a lightness amount applied (HslTintProgram is its CPU form and
// must compute the same). The vertex colour is not read.
#pragma once

namespace app::shader {

inline constexpr const char* psHSLFsh = R"(
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform float u_dH;
uniform float u_dS;
uniform float u_dL;

float channel(float p, float q, float t) {
    if (t < 0.0) t += 1.0;
    if (t > 1.0) t -= 1.0;
    if (t < 1.0 / 6.0) return p + (q - p) * 6.0 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3.0) return p + (q - p) * 6.0 * (2.0 / 3.0 - t);
    return p;
}

void main() {
    vec4 c = texture2D(CC_Texture0, v_texCoord);
    float mx = max(c.r, max(c.g, c.b));
    float mn = min(c.r, min(c.g, c.b));
    float h = 0.0;
    if (mx != mn) {
        if (mx == c.r && c.g >= c.b) h = 60.0 * (c.g - c.b) / (mx - mn);
        else if (mx == c.r) h = 60.0 * (c.g - c.b) / (mx - mn) + 360.0;
        else if (mx == c.g) h = 60.0 * (c.b - c.r) / (mx - mn) + 120.0;
        else h = 60.0 * (c.r - c.g) / (mx - mn) + 240.0;
    }
    float l = (mx + mn) / 2.0;
    float s = 0.0;
    if (l > 0.0 && mx != mn) s = l <= 0.5 ? (mx - mn) / (2.0 * l) : (mx - mn) / (2.0 - 2.0 * l);

    // One turn is one turn: a shift past 360 degrees must not push a channel out of range.
    h = mod(h + u_dH, 360.0);
    s = clamp(s + u_dS, 0.0, 1.0);

    float q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
    float p = 2.0 * l - q;
    float k = h / 360.0;
    vec4 o = vec4(channel(p, q, k + 1.0 / 3.0), channel(p, q, k), channel(p, q, k - 1.0 / 3.0), c.a);

    if (u_dL >= 0.0 && o.a >= 0.1) {
        o.rgb = o.rgb * (1.0 - u_dL) + u_dL;
        o.a = o.a + u_dL;
    } else {
        o.rgb = o.rgb * (1.0 + u_dL);
    }
    gl_FragColor = o;
}
)";

}  // namespace app::shader
