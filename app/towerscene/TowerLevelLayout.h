// The tower's fifteen floors: where each floor button stands and which look it
// takes, where its star strip and number image sit, the star animation files
// and names, and the three floor boxes. A constant table in map units; the
// number of `levels` rows is the event's floor count.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace app {

class TowerLevelLayout {
public:
    struct Level {
        float x = 0.f;
        float y = 0.f;
        int imageType = 1;  // 1..3, a row of levelImage
        float scale = 1.f;
    };
    /// An offset from the button's centre, with a scale.
    struct Offset {
        float x = 0.f;
        float y = 0.f;
        float scale = 1.f;
    };
    /// The three looks of an image type.
    struct Looks {
        std::string normal;
        std::string golden;
        std::string locked;
    };
    /// A floor box's gift on the map.
    struct Chest {
        int floor = 0;
        float x = 0.f;
        float y = 0.f;
        float scaleX = 1.f;
        float scaleY = 1.f;
        int z = 0;
        std::string skin;
        std::string animation;
        float rotation = 0.f;
        int tag = 0;
    };

    static constexpr const char* json = "threestar/threestar.json";
    static constexpr const char* atlas = "threestar/threestar.atlas";
    static constexpr const char* spinePng = "threestar/threestar.png";
    static constexpr float scaleTime = 2.f;
    static constexpr bool isLoop = false;

    [[nodiscard]] static const std::vector<Level>& levels();
    [[nodiscard]] static const std::vector<Offset>& stars();
    [[nodiscard]] static const std::vector<Offset>& textPos();
    /// "#text_1.png" .. "#text_15.png".
    [[nodiscard]] static const std::vector<std::string>& textImage();
    /// By image type 1..3 (index 0..2).
    [[nodiscard]] static const std::array<Looks, 3>& levelImage();
    /// By star count 0..3.
    [[nodiscard]] static const std::array<std::string, 4>& anim();
    [[nodiscard]] static const std::array<std::string, 4>& starsPng();
    [[nodiscard]] static const std::vector<Chest>& chests();
    /// Marker positions and touch rectangles: the table gives none, the floor map computes both.
    [[nodiscard]] static const std::vector<engine::Vec2>& avatars();
    [[nodiscard]] static const std::vector<engine::Rect>& rects();

    /// The number of `levels` rows: the tower's floor count.
    [[nodiscard]] static int floorCount() { return static_cast<int>(levels().size()); }
};

}  // namespace app
