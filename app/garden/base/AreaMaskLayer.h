// The soft shadow over the parts of the garden map that belong to chapters
// not open yet: one blurred shape per stage of progress, cut from the rings
// of the map data table "json/garden/FogConfig.json" (a tile-map editor's
// export whose object layers 2 to 5 hold shadow levels 1 to 4) and
// triangulated by Poly.
//
// The garden scene makes one and keeps it as its fog layer; creating it
// loads the table. A missing or malformed table is logged and gives no
// shadow.
#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/nodes/Layer.h"

namespace engine {
class Sprite;
}

namespace app {

class AreaMaskLayer : public engine::Layer {
public:
    static constexpr const char* CONFIG_FILE = "json/garden/FogConfig.json";
    static constexpr float MAP_HEIGHT = 7740.f;  // 344 rows of 22.5 points
    static constexpr float REDUCTION = 4.f;      // the rings are blurred at a quarter size
    static constexpr float BLUR_SIZE = 2000.f;
    static constexpr float BLUR_RADIUS = 10.f;
    static constexpr int BLUR_SAMPLES = 7;
    static constexpr float FADE_SEC = 2.f;
    static constexpr uint8_t FADE_OPACITY = 60;
    static constexpr int NO_LEVEL = -1;

    /// One object of a shadow layer: its origin and its polyline, relative, y downward.
    struct RingPart {
        float x = 0, y = 0;
        std::vector<engine::Vec2> polyline;
    };

    using ShadowRings = std::vector<std::vector<RingPart>>;  // [level - 1]

    static std::shared_ptr<AreaMaskLayer> create();
    /// The rings of shadow levels 1..4 in a table (object layers 2 to 5); a table without
    /// layers gives none (logged).
    [[nodiscard]] static ShadowRings parseConfig(const nlohmann::ordered_json& config);

    /// Shows the shadow for that many open chapters (level 5 - count; 1..4 have a shadow).
    void loadShadowWithChpaterIds(const std::vector<int>& chapterIds);
    /// The shadow sprite of a level, centred at its point; nullptr when the level has no ring.
    std::shared_ptr<engine::Sprite> createClipBlur(int level);

    /// The triangle corners (six numbers a triangle) of a level's ring at a quarter size.
    [[nodiscard]] std::vector<float> shadowTriangles(int level) const;
    [[nodiscard]] int getCurrentLevel() const { return m_level; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& getShadow() const { return m_shadow; }
    /// Shadow opacity 0..1 of levels 1..4, 0 for others.
    [[nodiscard]] static float opacityOf(int level);

    AreaMaskLayer() = default;  // create() only

private:
    void loadConfig();

    ShadowRings m_levels;
    int m_level = NO_LEVEL;
    std::shared_ptr<engine::Sprite> m_shadow;
};

}  // namespace app
