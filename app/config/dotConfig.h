// Layout of the decorative dots over some popup backgrounds: each row puts the
// frame "#yImg_4.png" at (x * width, y * height) of the covered area.
#pragma once

#include <array>

namespace app {

struct DotRow {
    float x;         // fraction of the covered width
    float y;         // fraction of the covered height
    float scale;
    float rotation;  // degrees
    bool FlipX;
    bool FlipY;
};

inline constexpr const char* DOT_FRAME = "#yImg_4.png";
/// The covered area is the node's size less this in each direction.
inline constexpr float DOT_AREA_INSET = 50.f;

inline constexpr std::array<DotRow, 14> dotConfig = {{
    {0.147f, 0.12f, 0.451f, 140.985f, false, false},
    {0.143f, 0.432f, 0.259f, -116.914f, false, false},
    {0.234f, 0.331f, 0.711f, 57.377f, false, false},
    {0.41f, 0.148f, 0.389f, -117.255f, false, false},
    {0.629f, 0.203f, 0.44f, 142.469f, true, false},
    {0.817f, 0.083f, 0.347f, 48.365f, false, false},
    {0.152f, 0.895f, 0.338f, -71.206f, false, true},
    {0.77f, 0.307f, 0.514f, -81.168f, false, false},
    {0.263f, 0.67f, 0.582f, -109.027f, false, false},
    {0.358f, 0.541f, 0.371f, 51.56f, false, false},
    {0.742f, 0.739f, 0.542f, 48.023f, false, false},
    {0.426f, 0.929f, 0.319f, 0.f, false, false},
    {0.715f, 0.936f, 0.536f, -90.183f, false, false},
    {0.86f, 0.545f, 0.402f, 0.f, false, false},
}};

}  // namespace app
