// The tower map's tiles and ambient animations: a constant table in map units
// of the 945 x 3072 map (origin at the bottom left, y upwards). The tower
// scene draws the tiles in row order and starts every animation row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace app {

class TowerLayout {
public:
    /// A tile's pixel format flag: 1 sixteen-bit RGB565, 0 sixteen-bit RGBA4444, anything else 32-bit.
    static constexpr int FORMAT_RGBA4444 = 0;
    static constexpr int FORMAT_RGB565 = 1;
    static constexpr int FORMAT_RGBA8888 = 2;

    struct Frame {
        std::string image;
        engine::Vec2 position;  // the tile's bottom-left corner
        int z = 0;
        int format = FORMAT_RGBA8888;
        float unused = 0.8f;    // carried by the table; nothing reads it
    };

    struct Animation {
        std::string name;               // file stem: name + ".json", ".atlas", ".pvr.ccz"
        std::vector<std::string> run;   // one name, or a list played from its last entry back
        bool runIsList = false;
        float posX = 0.f;
        float posY = 0.f;
        int z = 1;
        float scale = 1.f;
        std::string skin = "default";
        float time = 2.f;               // time scale
        float rotation = 0.f;
        std::string setName;            // node name, "" none
        std::optional<float> sX;
        std::optional<float> sY;
        bool randomX = false;
        // Carried but not read by the tower.
        std::optional<float> width, height, oriX, oriY, runLevel;
        bool tap = false;
    };

    static constexpr float mapWidth = 945.f;
    static constexpr float mapHeight = 3072.f;

    /// The 21 tiles: 13 tower tiles (z 2, RGBA4444), then 8 water tiles (z -1, RGB565).
    [[nodiscard]] static const std::vector<Frame>& frame();
    /// The 8 ambient animations.
    [[nodiscard]] static const std::vector<Animation>& animation();
};

}  // namespace app
