// The garden's map node: the background picture in 13 x 17 parts and the
// layer `map` with seven named sub-layers, of which "elementLayer" carries the
// buildings and characters and "effectsBLayer" the effects drawn under them.
//
// It stands at (3000, -3048) in the garden scroll view's content. Each
// background part is a texture drawn at scale 2, so that it covers 1024 x 1024
// points; without art a part draws as a tinted tile of that size. Building a
// map node sets the map's global size records in TiledMapManager.
//
// The building culling pass (reloadBuilding and its helpers) is kept ready but
// nothing runs it: every building keeps its image or skeleton.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/config/GardenConfig.h"
#include "engine/nodes/Node.h"
#include "engine/render/Texture2D.h"
#include "engine/Value.h"

namespace engine {
class ScrollView;
}

namespace app {

class TiledMapLayer : public engine::Node {
public:
    static constexpr const char* BG_B_LAYER = "bgBLayer";
    static constexpr const char* OBSTACLES_LAYER = "obstacles";
    static constexpr const char* EFFECTS_B_LAYER = "effectsBLayer";
    static constexpr const char* ELEMENT_LAYER = "elementLayer";
    static constexpr const char* BG_F_LAYER = "bgFLayer";
    static constexpr const char* EFFECTS_F_LAYER = "effectsFLayer";
    static constexpr const char* MASK_LAYER = "maskLayer";
    static constexpr int BACKGROUND_Z_ORDER = -1;
    static constexpr float BACKGROUND_SCALE = 2.f;
    /// Points a background part reaches into its right and lower neighbours, so that no seam
    /// opens between them at any zoom; its top-left corner stays on its square.
    static constexpr float SEAM_OVERLAP = 4.f;
    /// Parts a culling pass may bring back, and how many passes go by before removed ones are forgotten.
    static constexpr int CULL_LOADS_PER_PASS = 20;
    static constexpr int CULL_FORGET_EVERY = 21;

    /// A map node with its sub-layers, placed at TiledMapOff; sets the global size records.
    static std::shared_ptr<TiledMapLayer> create();

    /// Loads every background part not loaded yet (all 221 on the first call, none later).
    void reloadMapBg();
    /// c + (r - 1) * 17, rows and columns counted from 1.
    [[nodiscard]] static int getMapBgIdx(int row, int col) { return GardenConfig::mapBgIndex(row, col); }
    /// Loads and places one part, named "bg_" + index, unless it is loaded.
    void loadImage(int row, int col);
    /// The part's top-left corner as a node point: ((col - 1) 1024 - 3000, 15333 - (row - 1) 1024).
    [[nodiscard]] static engine::Vec2 getMapBgPos(int row, int col) { return GardenConfig::mapBgPosition(row, col); }

    [[nodiscard]] const engine::Node::Ptr& getMap() const { return m_map; }
    /// scrollViewHeight - TiledMapOff.y = 15333.
    [[nodiscard]] float getTiledMapHeight() const { return m_tiledMapHeight; }
    [[nodiscard]] bool isMapBgLoaded(int idx) const { return m_loadedBg.count(idx) != 0; }
    [[nodiscard]] size_t getLoadedMapBgCount() const { return m_loadedBg.size(); }

    // Building culling (not run in this build).
    /// Removes the object of each building whose 400 x 400 box lies outside the view grown by 100
    /// points, brings back at most 20 inside it, and every 21st pass forgets the removed ones.
    void reloadBuilding(const engine::ScrollView& scrollView);
    /// A building's box on the screen: 400 x 400, centred on posX, bottom edge at posY, scaled by the zoom.
    [[nodiscard]] static engine::Rect getRect(const engine::ScrollView& scrollView, float posX, float posY);
    void loadBuilding(const std::string& id);
    void unLoadBuilding(const std::string& id);
    /// Drops the cached image or skeleton data of a removed building.
    void removeBuildingResCache(const std::string& id);
    /// The sprite frame or skeleton file a building's object is made from ("" without a record).
    [[nodiscard]] static std::string getBuildingResPath(const std::string& id);
    void addToUnlaodList(const std::string& id);
    void resetIngoreBuildings();
    /// "BuildingVisible" {id, visible}: keeps the set of shown buildings current.
    void setObjVisibleLisener(const engine::Value& data);
    /// "RemoveElement" {id}: the building is gone from both sets.
    void resetLoadingBuilding(const engine::Value& data);
    [[nodiscard]] const std::set<std::string>& getShownBuildings() const { return m_shownBuildings; }
    [[nodiscard]] const std::set<std::string>& getUnloadedBuildings() const { return m_unloadList; }

    TiledMapLayer();

private:
    void initTMX();
    void initMapLayer();
    /// The texture of a part, or a tinted tile of the same size when the part has no art.
    static std::shared_ptr<engine::Texture2D> partTexture(int row, int col);

    engine::Node::Ptr m_map;
    float m_tiledMapHeight = 0.f;
    std::set<int> m_loadedBg;
    std::set<std::string> m_shownBuildings;  // buildings whose object exists
    std::set<std::string> m_unloadList;      // removed by culling, not yet forgotten
    int m_cullPasses = 0;
};

}  // namespace app
