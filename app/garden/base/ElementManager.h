// The registry of every element on the garden map: it loads the element
// records of the open chapters, creates and removes buildings and characters
// on the element layer, counts the obstacle cells that several elements
// share, finds the element under a tap and runs the depth sort every 0.3 s.
//
// A cell stays blocked until the last element that lists it is removed (an
// element that lists a cell twice counts it twice). The element layer is the
// one TiledMapManager hands out at init(). Removing an element sends
// "RemoveElement" {id} to "GardenScene".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/garden/base/ElementHost.h"
#include "app/garden/base/ElementRecord.h"
#include "app/garden/base/TiledLayerUpdate.h"
#include "app/utils/AliveToken.h"
#include "engine/nodes/Node.h"

namespace engine {
class Label;
}

namespace app {

class BaseElement;
class BuildBase;
class GardenCharacter;
class GardenWorld;

class ElementManager {
public:
    static constexpr int ELEMENT_BIRD = 1000;
    static constexpr int ELEMENT_BUILD_IMAGE = 2000;
    static constexpr int ELEMENT_BIRD_SPINE = 6000;  // animated buildings, despite the name
    static constexpr float DEPTH_INTERVAL_SEC = 0.3f;

    /// How many existing elements block a cell, and the tile index the first one gave.
    struct ObstacleCount {
        int depth = 0;
        TileIndex pos;
    };

    /// The current garden world's registry; nullptr while no garden world stands.
    static ElementManager* getInstance();

    /// `world` owns the registry and outlives it.
    explicit ElementManager(GardenWorld& world);
    ~ElementManager();
    ElementManager(const ElementManager&) = delete;
    ElementManager& operator=(const ElementManager&) = delete;

    /// The garden model, characters and effects; the world's GardenModelElementHost until replaced
    /// (nullptr puts it back).
    void setHost(std::shared_ptr<ElementHost> host);
    [[nodiscard]] ElementHost& getHost() const { return *m_host; }

    /// Loads the records of chapters 1..open chapter; a chapter whose file is missing or does
    /// not parse is skipped with a logged error.
    void initData();
    /// Takes the element layer, zeroes the counters and counts, starts the depth job if idle.
    void init();
    /// Stops the depth job (the garden scene's exit).
    void onExit();
    [[nodiscard]] bool isDepthJobRunning() const { return m_checkZorder; }

    /// A new building at its record's anchor, or nullptr for a duplicate id, a building part that
    /// is not loaded or an id without a record.
    std::shared_ptr<BuildBase> createElement(const std::string& id);
    /// A new character from the host, tagged 1000 + counter; nullptr when the host makes none.
    std::shared_ptr<GardenCharacter> createBird(const std::string& name);
    void removeElement(const std::string& id);
    /// Frees every cell of the non-character elements and removes every child; sends nothing.
    void removeAllElement();

    [[nodiscard]] std::shared_ptr<BaseElement> getElement(const std::string& id) const;
    /// The record, or nullptr (also before initData).
    [[nodiscard]] const ElementRecord* getElementData(const std::string& id) const;
    [[nodiscard]] engine::Node::Ptr getElementObj(const std::string& id) const;
    [[nodiscard]] std::shared_ptr<engine::Label> getElementLabel(const std::string& id) const;
    [[nodiscard]] engine::Node::Ptr getBird(const std::string& name) const;
    /// Every child of the element layer (the roof shade too); empty, logged, without a layer.
    [[nodiscard]] std::vector<engine::Node::Ptr> getAllElement() const;
    [[nodiscard]] std::vector<std::string> getAllElementName() const;

    /// One depth pass now over the elements that do not keep a fixed z order.
    void updateElementZOrder();
    /// The id of the element under a screen point: of several, the frontmost (highest z order,
    /// then the one drawn last). Hidden elements are found too.
    [[nodiscard]] std::optional<std::string> checkIsTouchElement(const engine::Vec2& screenPoint) const;

    /// Reloads the records and re-applies position, z-order mode, obstacles and footprint to the
    /// existing buildings; buildings whose record is gone are removed.
    void updateBuildsData();
    /// Creates the elements and runs the named building effect on them; an unknown effect is
    /// logged and `done` is called at once.
    void createElementEffect(const std::vector<std::string>& ids, const std::string& effectName,
                             std::function<void()> done);
    void showElement(const std::string& id);
    void hideElement(const std::string& id);
    /// A 10 x 10 red marker at a map point on the element layer (a debugging aid).
    engine::Node::Ptr createColorPos(const MapPoint& point);

    [[nodiscard]] const ElementRecords& getBuildingList() const { return m_buildingList; }
    [[nodiscard]] const std::map<std::string, ObstacleCount>& getObstaclesList() const { return m_obstaclesList; }
    /// The elements the last pass sorted (held weakly: a removed element is not kept alive).
    [[nodiscard]] const std::vector<std::weak_ptr<BaseElement>>& getInScreenBuild() const { return m_inScreenBuild; }
    [[nodiscard]] int getBirdsCount() const { return m_birdsCount; }
    [[nodiscard]] int getBuildsImageCount() const { return m_buildsImageCount; }
    [[nodiscard]] int getBuildsSpineCount() const { return m_buildsSpineCount; }

    /// "json/garden/chapter<N>/buildingList.json".
    [[nodiscard]] static std::string elementFileOf(int chapter);

private:
    void startDepthJob();
    void countObstacles(const ElementRecord& record);
    void releaseObstacles(const BaseElement& element);

    GardenWorld& m_world;
    std::shared_ptr<ElementHost> m_host;
    ElementRecords m_buildingList;
    std::weak_ptr<engine::Node> m_elementLayer;
    int m_birdsCount = 0, m_buildsImageCount = 0, m_buildsSpineCount = 0;
    std::map<std::string, ObstacleCount> m_obstaclesList;
    std::vector<std::weak_ptr<BaseElement>> m_inScreenBuild;
    std::vector<BaseElement*> m_inScreenRaw;  // the same elements' addresses, compared only
    std::vector<BaseElement*> m_sortable;
    // The element layer's children at the last pass and which of them are elements.
    std::vector<std::weak_ptr<engine::Node>> m_lastChildren;
    std::vector<BaseElement*> m_lastElements;  // this pass's elements (non-owning: the layer holds them)
    TiledLayerUpdate m_depthSort;
    bool m_checkZorder = false;
    AliveToken m_alive;  // the depth job runs only while it holds
};

}  // namespace app
