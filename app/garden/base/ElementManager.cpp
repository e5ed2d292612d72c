/*
 * Keeps the elements of a garden map: it reads chapter files into records, makes buildings and
 * birds from them on the map's element layer, and sorts them by depth in a repeating job. initData
 * fills the records and init fetches the layer and starts the job, so both come before
 * createElement. The layer is held weakly and looked up at each use, as it can go away before the
 * registry does. Creating, removing and reloading buildings share one count per blocked cell,
 * which tells when a cell can be freed on the path grid.
 */
#include "app/garden/base/ElementManager.h"

#include <algorithm>

#include "app/garden/GardenWorld.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/astar/PathfindManager.h"
#include "app/garden/base/BaseElement.h"
#include "app/garden/base/BuildBase.h"
#include "app/garden/base/TiledLayerUpdate.h"
#include "app/garden/base/TiledMapManager.h"
#include "app/seams/GardenCharacter.h"
#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace app {

namespace {

constexpr const char* DEPTH_JOB_KEY = "ElementManager.depth";

// Later in the draw order: a higher z, or the same z and a later arrival.
bool drawnAfter(const engine::Node& a, const engine::Node& b) {
    if (a.getLocalZOrder() != b.getLocalZOrder()) return a.getLocalZOrder() > b.getLocalZOrder();
    return a.getOrderOfArrival() > b.getOrderOfArrival();
}

}  // namespace

// Gives nullptr while no garden world is current, so callers must test the result.
ElementManager* ElementManager::getInstance() {
    auto* world = GardenWorld::current();
    return world ? &world->elements() : nullptr;
}

ElementManager::ElementManager(GardenWorld& world)
    : m_world(world), m_host(std::make_shared<GardenModelElementHost>(world)) {}

// Stops the depth job if it still runs; after an earlier onExit this does nothing.
ElementManager::~ElementManager() { onExit(); }

void ElementManager::setHost(std::shared_ptr<ElementHost> host) {
    // A null host brings back the world's own one, so the calls through m_host need no null test.
    m_host = host ? std::move(host) : std::make_shared<GardenModelElementHost>(m_world);
}

std::string ElementManager::elementFileOf(int chapter) {
    return "json/garden/chapter" + std::to_string(chapter) + "/buildingList.json";
}

void ElementManager::initData() {
    // Record pointers handed out by getElementData end here, so they must not be kept across a
    // reload.
    m_buildingList.clear();
    const int open = m_host->getOpenChapterId();
    for (int chapter = 1; chapter <= open; ++chapter) {
        const std::string file = elementFileOf(chapter);
        auto text = engine::FileUtils::getInstance()->getStringFromFile(file);
        if (!text) {
            // Read again at every garden entry: a chapter still to come is reported once.
            engine::logOnce(engine::LogLevel::Error,
                            "ElementManager: chapter " + std::to_string(chapter) + " skipped, " + file + " is missing");
            continue;
        }
        ElementFileResult read = ElementRecordReader::parse(*text);
        // A file that cannot be parsed costs the whole chapter, while a bad record inside a
        // readable file costs only itself.
        if (!read.ok()) {
            engine::logError("ElementManager: chapter ", chapter, " skipped, ", file, ": ", read.error);
            continue;
        }
        for (const auto& reason : read.skipped) engine::logError("ElementManager: ", file, ": record skipped, ", reason);
        // A later chapter's record replaces an earlier one with the same id.
        for (auto& [id, record] : read.records) m_buildingList[id] = std::move(record);
    }
}

void ElementManager::init() {
    m_elementLayer = m_world.maps().getElementLayer();
    // These counters and the lists below belong to the former layer's elements and start afresh
    // with the new one.
    m_birdsCount = m_buildsImageCount = m_buildsSpineCount = 0;
    m_obstaclesList.clear();
    m_inScreenBuild.clear();
    m_inScreenRaw.clear();
    m_lastChildren.clear();
    m_lastElements.clear();
    // A job that already runs is left alone: it looks the layer up on each run and so picks up the
    // new one.
    if (!m_checkZorder) startDepthJob();
}

void ElementManager::startDepthJob() {
    auto* director = engine::Director::instanceIfAlive();
    // m_checkZorder stays false here, so a later init tries again.
    if (!director) return;
    director->getScheduler()->schedule(
        // The scheduler runs the job only while this registry lives.
        [this](float) { updateElementZOrder(); }, this, DEPTH_INTERVAL_SEC, engine::Scheduler::REPEAT_FOREVER, 0.f,
        false, DEPTH_JOB_KEY, m_alive.handle());
    m_checkZorder = true;
}

void ElementManager::onExit() {
    if (!m_checkZorder) return;
    // The key and this must be the pair given to schedule, or the job would not be found. The
    // director is asked for only if alive, so that leaving does not bring it back.
    if (auto* director = engine::Director::instanceIfAlive()) director->getScheduler()->unschedule(DEPTH_JOB_KEY, this);
    m_checkZorder = false;
}

std::shared_ptr<BuildBase> ElementManager::createElement(const std::string& id) {
    auto layer = m_elementLayer.lock();
    if (layer && layer->getChildByName(id)) {
        engine::logWarning("ElementManager: an element ", id, " is on the map already");
        return nullptr;
    }
    if (!m_host->checkBuildLoad(id)) {
        engine::logWarning("ElementManager: the resources of building ", id, " are not loaded");
        return nullptr;
    }
    const ElementRecord* record = getElementData(id);
    if (!record || !layer) return nullptr;
    // Making the building already blocks its cells and sends "BuildingVisible", so every reason to
    // refuse is tested before this point.
    auto building = BuildBase::create(*record);
    building->setPosition(record->pos);
    // Lookup, removal, touch tests and reloads all find the building, and its record, by this
    // name.
    building->setName(record->id);
    // Removal does not lower the counts, so within its kind a number is not given out again before
    // the next init.
    if (record->type == ElementRecord::Type::Image) building->setTag(ELEMENT_BUILD_IMAGE + ++m_buildsImageCount);
    else building->setTag(ELEMENT_BIRD_SPINE + ++m_buildsSpineCount);
    // The next depth pass places it; a fixed z order from the record stays.
    layer->addChild(building, building->isIgnoreZoder() ? building->getLocalZOrder() : 0);
    // BuildBase::create has blocked these cells on the path grid; counting them here is what lets
    // releaseObstacles free them later.
    countObstacles(*record);
    return building;
}

// A tile listed twice counts twice. The building's key list keeps its repeats as well, so counting
// and releasing stay in step.
void ElementManager::countObstacles(const ElementRecord& record) {
    for (const TileIndex& tile : record.obstacles) {
        const std::string key = WalkGrid::keyOf(mapcoords::tileToCell(tile));
        // The first use of a cell enters it with depth 1 and its tile; later uses only raise the
        // depth and leave that tile in place.
        auto [it, fresh] = m_obstaclesList.try_emplace(key, ObstacleCount{1, tile});
        if (!fresh) ++it->second.depth;
    }
}

std::shared_ptr<GardenCharacter> ElementManager::createBird(const std::string& name) {
    auto layer = m_elementLayer.lock();
    if (!layer) return nullptr;
    auto bird = m_host->createBird(name);
    if (!bird) return nullptr;
    // Counted only once the host has made the bird, so a failed attempt uses up no tag.
    ++m_birdsCount;
    // The flag makes checkIsTouchElement ask the character for its rectangles and makes
    // removeAllElement leave its cells alone.
    bird->setIsBird(true);
    bird->setName(name);
    bird->setTag(ELEMENT_BIRD + m_birdsCount);
    layer->addChild(bird);
    return bird;
}

void ElementManager::releaseObstacles(const BaseElement& element) {
    PathfindManager* paths = &m_world.paths();
    for (const std::string& key : element.getObstacles()) {
        auto it = m_obstaclesList.find(key);
        // A key that is not counted is passed over, and its cell is left as it is.
        if (it == m_obstaclesList.end()) continue;
        // Two buildings on one cell give depth 2: removing the first leaves 1 and the cell
        // blocked, removing the second reaches 0 and frees it.
        if (--it->second.depth <= 0) {
            m_obstaclesList.erase(it);
            paths->freeBlock(key);
        }
    }
}

void ElementManager::removeElement(const std::string& id) {
    engine::logDebug("ElementManager:removeElement id:", id);
    auto layer = m_elementLayer.lock();
    auto child = layer ? layer->getChildByName(id) : nullptr;
    if (!child) return;
    // The local handle keeps the element alive through the removal below. Children that are not
    // elements have no cells to release.
    if (auto element = std::dynamic_pointer_cast<BaseElement>(child)) releaseObstacles(*element);
    child->removeFromParent();
    // Sent once the node is off the layer, so a receiver finds the map as it is after the removal.
    engine::Value data = engine::Value::table();
    data.set("id", id);
    m_world.messages().SendMessage("GardenScene", "RemoveElement", data);
}

void ElementManager::removeAllElement() {
    PathfindManager* paths = &m_world.paths();
    for (const auto& child : getAllElement()) {
        auto element = std::dynamic_pointer_cast<BaseElement>(child);
        if (!element || element->isBird()) continue;
        // Every building goes, so the counts are not asked: a cell is freed whatever its depth.
        for (const std::string& key : element->getObstacles()) paths->freeBlock(key);
    }
    m_obstaclesList.clear();
    m_inScreenBuild.clear();
    m_inScreenRaw.clear();
    m_lastChildren.clear();
    m_lastElements.clear();
    // Takes birds and colour markers away too, and sends no "RemoveElement" messages.
    if (auto layer = m_elementLayer.lock()) layer->removeAllChildren();
}

std::shared_ptr<BaseElement> ElementManager::getElement(const std::string& id) const {
    auto layer = m_elementLayer.lock();
    // A child that is not a BaseElement, such as a marker from createColorPos, gives nullptr as
    // well.
    return layer ? std::dynamic_pointer_cast<BaseElement>(layer->getChildByName(id)) : nullptr;
}

const ElementRecord* ElementManager::getElementData(const std::string& id) const {
    auto it = m_buildingList.find(id);
    return it == m_buildingList.end() ? nullptr : &it->second;
}

engine::Node::Ptr ElementManager::getElementObj(const std::string& id) const {
    auto building = std::dynamic_pointer_cast<BuildBase>(getElement(id));
    // Also nullptr while the building stands on the map with its object hidden.
    return building ? building->getObject() : nullptr;
}

std::shared_ptr<engine::Label> ElementManager::getElementLabel(const std::string& id) const {
    auto building = std::dynamic_pointer_cast<BuildBase>(getElement(id));
    return building ? building->getElementLabel() : nullptr;
}

engine::Node::Ptr ElementManager::getBird(const std::string& name) const {
    auto layer = m_elementLayer.lock();
    return layer ? layer->getChildByName(name) : nullptr;
}

std::vector<engine::Node::Ptr> ElementManager::getAllElement() const {
    auto layer = m_elementLayer.lock();
    if (!layer) {
        engine::logWarning("self.elementLayer is nil");
        return {};
    }
    // Returned by value, so that updateBuildsData can remove children while it walks through the
    // result.
    return layer->getChildren();
}

std::vector<std::string> ElementManager::getAllElementName() const {
    std::vector<std::string> names;
    for (const auto& child : getAllElement()) names.push_back(child->getName());
    return names;
}

// The body of the depth job. It refreshes its cached lists only after a change but sorts on every
// run, since elements may have moved in between.
void ElementManager::updateElementZOrder() {
    auto layer = m_elementLayer.lock();
    static const std::vector<engine::Node::Ptr> none;
    const auto& children = layer ? layer->getChildren() : none;
    // Which children are elements is looked up again only when the children changed. The
    // handles kept are weak: a child seen last time cannot be mistaken for a new node at the
    // same address, because a handle keeps the old one's control block.
    bool sameChildren = children.size() == m_lastChildren.size();
    // Two handles belong to the same node when neither orders before the other, which needs no
    // lock. The sizes are compared first to keep the index in range, and the same children in
    // another order count as a change.
    for (size_t i = 0; sameChildren && i < children.size(); ++i)
        sameChildren = !m_lastChildren[i].owner_before(children[i]) && !children[i].owner_before(m_lastChildren[i]);
    // m_lastElements holds raw pointers. They may be used below only because the children were
    // just found unchanged, or because the list is filled again here.
    if (!sameChildren) {
        m_lastChildren.assign(children.begin(), children.end());
        m_lastElements.clear();
        for (const auto& child : children) m_lastElements.push_back(dynamic_cast<BaseElement*>(child.get()));
    }
    // Built anew on each run, because applyPlacement can switch the fixed z order on or off
    // without any change to the children.
    m_sortable.clear();
    for (BaseElement* element : m_lastElements)
        if (element && !element->isIgnoreZoder()) m_sortable.push_back(element);
    // Equal addresses alone would not prove that the elements are the same, since a new node can
    // take a removed one's address; so changed children force a refill too.
    if (!sameChildren || m_sortable != m_inScreenRaw) {
        m_inScreenBuild.clear();
        for (BaseElement* element : m_sortable)
            m_inScreenBuild.push_back(std::static_pointer_cast<BaseElement>(element->shared_from_this()));
        m_inScreenRaw = m_sortable;
    }
    m_depthSort.updateBuildingsZOrder(m_sortable);
}

// Collects the touch rectangles of each child, tests the point against them with the edges counted
// as inside, and answers the name of the hit child that is drawn last.
std::optional<std::string> ElementManager::checkIsTouchElement(const engine::Vec2& screenPoint) const {
    auto layer = m_elementLayer.lock();
    if (!layer) return std::nullopt;
    const engine::Vec2 point = layer->convertToNodeSpace(screenPoint);
    const engine::Node* best = nullptr;
    for (const auto& child : layer->getChildren()) {
        std::vector<engine::Rect> rects;
        // Rectangles from a record come first, a character's own are asked for only without them,
        // and a child with neither cannot be hit.
        if (const ElementRecord* record = getElementData(child->getName()); record && !record->rectArr.empty()) {
            // The record's anchor counts, not where the node stands now.
            const engine::Vec2 anchor = mapcoords::mapToNode(record->pos);
            // The record gives a rectangle by its top edge, so the height is taken off to get the
            // bottom: anchor y 1000, origin y 50 and height 80 reach from 970 to 1050.
            for (const engine::Rect& r : record->rectArr)
                rects.push_back({anchor.x + r.origin.x, anchor.y + r.origin.y - r.size.height, r.size.width,
                                 r.size.height});
        } else if (auto element = std::dynamic_pointer_cast<BaseElement>(child); element && element->isBird()) {
            rects = element->getTouchRects();
        }
        const bool hit = std::any_of(rects.begin(), rects.end(), [&](const engine::Rect& r) {
            return point.x >= r.getMinX() && point.x <= r.getMaxX() && point.y >= r.getMinY() && point.y <= r.getMaxY();
        });
        if (hit && (!best || drawnAfter(*child, *best))) best = child.get();
    }
    if (!best) return std::nullopt;
    return best->getName();
}

// Reads the files again and brings the standing buildings into line with them. Records that have
// no building on the map do not get one here.
void ElementManager::updateBuildsData() {
    initData();
    PathfindManager* paths = &m_world.paths();
    for (const auto& child : getAllElement()) {
        auto building = std::dynamic_pointer_cast<BuildBase>(child);
        if (!building) continue;
        const ElementRecord* record = getElementData(building->getName());
        // The building's record is gone from the files, so it leaves the map with its cells
        // released and the usual message sent.
        if (!record) {
            removeElement(building->getName());
            continue;
        }
        // Only the position, placement and blocked cells follow the new record; the object, scale,
        // skin and animation names stay as they were made.
        building->setPosition(record->pos);
        building->applyPlacement(*record);
        // Released before they are blocked again, so that a cell the building still lists stays blocked.
        releaseObstacles(*building);
        // Replaces the key list that releaseObstacles has just read. Set any earlier, the old
        // cells could no longer be found and would keep their counts.
        building->setObstacles(paths->addObstaclesBlock(record->obstacles));
        countObstacles(*record);
    }
}

void ElementManager::createElementEffect(const std::vector<std::string>& ids, const std::string& effectName,
                                         std::function<void()> done) {
    // Ids that createElement turns down are left out, and the effect runs on the rest.
    std::vector<std::shared_ptr<BaseElement>> made;
    for (const auto& id : ids)
        if (auto building = createElement(id)) made.push_back(building);
    // The callback is passed as a copy because it may still be needed: on false the host has not
    // called it, so it is called here and the caller is not left waiting.
    if (!m_host->runBuildEffect(effectName, made, done)) {
        engine::logWarning("ElementManager: no build effect named ", effectName);
        if (done) done();
    }
}

void ElementManager::showElement(const std::string&) {}
void ElementManager::hideElement(const std::string&) {}

engine::Node::Ptr ElementManager::createColorPos(const MapPoint& point) {
    auto layer = m_elementLayer.lock();
    if (!layer) return nullptr;
    // The marker is not a BaseElement, so the depth pass skips it and it keeps its z order; it
    // stays until its node is removed or the layer is emptied.
    auto marker = engine::LayerColor::create({255, 0, 0, 255}, 10, 10);
    marker->setPosition(mapcoords::mapToNode(point));
    layer->addChild(marker);
    return marker;
}

}  // namespace app
