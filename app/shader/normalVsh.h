// The vertex program of the building tint: the projection alone (no model-view
// step), colour and texture coordinate passed on. Kept as the source a GPU
// backend would build; the renderers here run the tint's CPU form.
#pragma once

namespace app::shader {

inline constexpr const char* normalVsh = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif

void main() {
    gl_Position = CC_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

}  // namespace app::shader
