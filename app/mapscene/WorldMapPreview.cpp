/*
 * Builds a scrollable world map screen from the loaded tables and runs it as the scene when a
 * development setting names a level. showWorldMapPreviewIfSwitched checks the setting, loads what
 * the screen needs and calls create, which has build add the map's layers under m_map and the
 * interface above them. onEnter adds the marker bird, to which button taps are passed. The scene
 * also serves as the host that the chests report to.
 */
#include "app/mapscene/WorldMapPreview.h"

#include <algorithm>
#include <cstdlib>

#include "app/Game.h"
#include "app/common/ui/TopBarBox.h"
#include "app/config/PropResUtils.h"
#include "app/config/resources.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/garden/dev/GardenMapPreview.h"
#include "app/language/Language.h"
#include "app/mapscene/CoinBox.h"
#include "app/mapscene/LineData.h"
#include "app/mapscene/MapSceneUI.h"
#include "app/mapscene/MovePanel.h"
#include "app/mapscene/SchedulerManager.h"
#include "app/mapscene/WorldLevelButton.h"
#include "app/mapscene/WorldMapTables.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ScrollView.h"
#include "velk/AppGameConfig.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

namespace app::mapscene {

namespace {

// Draw order of the layers inside m_map, apart from Z_UI, which orders the scene's own children. A
// tile's own z is added to Z_TILES, so a tile stays below the band while that z is under 30.
constexpr int Z_TILES = 0;
constexpr int Z_BAND = 30;
constexpr int Z_DECORATION = 40;
constexpr int Z_BUTTONS = 50;
constexpr int Z_CHEST = 60;
constexpr int Z_MARKER = 70;
constexpr int Z_UI = 100;
constexpr float CHEST_SIDE = 150.f;  // the preview's own chest stands beside level N
const engine::Color4F BAND_COLOR{0.93f, 0.82f, 0.58f, 0.85f};
constexpr const char* MISSION_IMAGE = "worldmap/btn_mission.png";
constexpr const char* HOUSE_IMAGE = "worldmap/btn_house.png";

}  // namespace

// Gives nullptr when a table is absent, so callers must test the result. A level beyond the table
// is clamped to the nearest one, which lets the rest of the class take the level as valid.
std::shared_ptr<WorldMapPreview> WorldMapPreview::create(int level) {
    const auto* levels = WorldMapTables::levelLayout();
    if (!levels || !WorldMapTables::layout()) {
        engine::logError("world map preview: the world map tables did not load");
        return nullptr;
    }
    auto scene = std::make_shared<WorldMapPreview>();
    scene->build(std::clamp(level, 1, levels->levelCount()));
    return scene;
}

// Runs after make_shared and not in a constructor, because shared_from_this, used here and in the
// helpers, needs an owning pointer.
void WorldMapPreview::build(int level) {
    m_level = level;
    const auto* layout = WorldMapTables::layout();
    const auto* levels = WorldMapTables::levelLayout();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    float top = layout->mapHeight();
    // The content is made tall enough for the highest level to stand mid-screen. With a map height
    // of 10000, a level at 9800 and a screen 1000 high, top becomes 10300.
    for (const auto& p : levels->levels()) top = std::max(top, p.y + visible.height / 2.f);

    auto content = engine::Node::create();
    m_scroll = engine::ScrollView::create(visible, content);
    m_scroll->setDirection(engine::ScrollView::Direction::Vertical);
    m_scroll->setBounceable(false);
    m_scroll->setInnerContainerSize({std::max(visible.width, layout->mapWidth()), top});
    addChild(m_scroll);
    // The map's 945 units stand in the middle of the wider screen.
    m_map = engine::Node::create();
    m_map->setContentSize({layout->mapWidth(), top});
    // On a screen 1200 wide a map of 945 starts at x 127.5. The shift sits on m_map, so its
    // children keep plain map units.
    m_map->setPosition((visible.width - layout->mapWidth()) / 2.f, 0.f);
    content->addChild(m_map);
    addTiles();
    addDecorations(level);
    addBand();
    addButtons();
    addChests(level);
    addInterface();

    const float y = levels->position(level).y;
    // The offset is the negative of the visible bottom. For a level at y 2000 on a screen 1000
    // high it is -1500, which shows 1500 to 2500 with the level in the middle.
    m_scroll->setContentOffset({0.f, visible.height / 2.f - y});
    std::weak_ptr<WorldMapPreview> weak = std::static_pointer_cast<WorldMapPreview>(shared_from_this());
    // The scene owns the scroll view, so the callback holds it weakly to avoid a cycle. It is set
    // after the first offset, and onEnter does the first culling itself.
    m_scroll->setScrollCallback([weak](engine::ScrollView&) {
        if (auto self = weak.lock()) self->cullButtons();
    });
}

void WorldMapPreview::onEnter() {
    engine::Scene::onEnter();
    // The bird needs the running scene for its blockers and panels.
    if (!m_marker) {
        m_marker = MovePanel::create();
        m_marker->setPanelPos(m_level);
        // button() finds a node here, since build clamped range and addButtons made one button per
        // table level.
        m_marker->setBirdScale(button(m_level));
        m_map->addChild(m_marker, Z_MARKER);
    }
    SchedulerManager::getInstance()->starts(TICK_SEC);
    cullButtons();
}

void WorldMapPreview::addTiles() {
    for (const auto& f : WorldMapTables::layout()->frame()) {
        auto tile = engine::Sprite::create(f.image);
        // The record's position is the tile's bottom-left corner, so the anchor moves there.
        tile->setAnchorPoint({0.f, 0.f});
        tile->setPosition(f.position);
        const engine::Size size = tile->getContentSize();
        // Stretches the picture to the record's size: one 512 wide with a recorded width of 256
        // gets scale 0.5. A picture without a size is left unscaled, which avoids dividing by 0.
        if (size.width > 0 && size.height > 0) tile->setScale(f.size.width / size.width, f.size.height / size.height);
        m_map->addChild(tile, Z_TILES + f.z);
    }
}

// The choice is made once, around the starting level; scrolling away does not add further
// decorations.
void WorldMapPreview::addDecorations(int level) {
    const auto* levels = WorldMapTables::levelLayout();
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    for (const auto* a : WorldMapTables::layout()->inWindow(levels->position(level).y, height)) {
        auto node = velk::SpineCache::getInstance()->getSpine(a->name + ".json", a->name + ".atlas", a->name + ".pvr.ccz");
        // posY is divided by ratioY just as in Animation::bottom(), so the node matches the extent
        // by which inWindow picked it.
        node->setPosition(a->posX, a->posY / a->ratioY);
        node->setTimeScale(2.f);
        node->setAnimation(0, "run", true);
        m_map->addChild(node, Z_DECORATION);
    }
}

void WorldMapPreview::addBand() {
    const auto line = LineData::load();
    // The band is optional: without line data the map is shown without it.
    if (!line) return;
    const auto& d = line->data();
    auto band = engine::DrawNode::create();
    // Reads the point whose x is at index i and y at i + 1. One step of the loop below uses
    // indexes i to i + 7, so the list's length has to be a multiple of 4. With 12 numbers, i takes
    // 0 and 4 and four triangles are drawn.
    auto at = [&d](size_t i) { return engine::Vec2(static_cast<float>(d[i]), static_cast<float>(d[i + 1])); };
    // The pairs as a triangle strip: each step from one pair to the next is two triangles.
    for (size_t i = 0; i + 4 < d.size(); i += 4) {
        band->drawTriangle(at(i), at(i + 2), at(i + 4), BAND_COLOR);
        band->drawTriangle(at(i + 2), at(i + 6), at(i + 4), BAND_COLOR);
    }
    m_map->addChild(band, Z_BAND);
}

void WorldMapPreview::addButtons() {
    const auto* levels = WorldMapTables::levelLayout();
    // With a top level of 7, levels 1 to 7 look passed, 8 is next and those from 9 on are locked.
    // If the top level is the table's last, no button has the next look.
    const int next = UserData::getInstance().getCurrentTopLevel() + 1;
    std::weak_ptr<WorldMapPreview> weak = std::static_pointer_cast<WorldMapPreview>(shared_from_this());
    for (int level = 1; level <= levels->levelCount(); ++level) {
        const auto look = level < next    ? WorldLevelButton::Look::passed
                          : level == next ? WorldLevelButton::Look::next
                                          : WorldLevelButton::Look::locked;
        auto b = WorldLevelButton::create(level, look);
        b->setPosition(levels->position(level));
        std::weak_ptr<WorldLevelButton> weakButton = b;
        // The button owns this callback, so holding the button or the scene strongly would keep
        // them alive in a cycle. m_marker is empty until onEnter, and a tap before that does
        // nothing.
        b->onTap = [weak, weakButton, level] {
            auto self = weak.lock();
            auto tapped = weakButton.lock();
            if (self && tapped && self->m_marker) self->m_marker->onClick(tapped, level);
        };
        m_map->addChild(b, Z_BUTTONS);
        // Buttons are stored in level order, level 1 at index 0, and button() relies on this.
        m_buttons.push_back(b);
    }
}

// Gives nullptr for a level outside the table, so a caller with an unchecked level must test the
// result.
std::shared_ptr<WorldLevelButton> WorldMapPreview::button(int level) const {
    if (level < 1 || level > static_cast<int>(m_buttons.size())) return nullptr;
    return m_buttons[static_cast<size_t>(level - 1)];
}

// A button is shown while its y lies within its own height of the visible range. With the bottom
// at 1500, a screen of 1000 and a button 100 high, that is y 1400 to 2600. Hidden buttons refuse
// touches too, as WorldLevelButton tests isVisible.
void WorldMapPreview::cullButtons() {
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    const float bottom = -m_scroll->getContentOffset().y;
    for (const auto& b : m_buttons) {
        const float y = b->getPositionY();
        b->setVisible(y + b->getContentSize().height >= bottom && y - b->getContentSize().height <= bottom + height);
    }
}

void WorldMapPreview::addChests(int level) {
    // The chests get the scene as a weak WorldMapHost, so they do not keep their own parent alive.
    std::weak_ptr<WorldMapHost> owner = std::static_pointer_cast<WorldMapPreview>(shared_from_this());
    auto add = [&](const engine::Value& row) {
        auto chest = CoinBox::create(row, owner);
        m_map->addChild(chest, Z_CHEST);
        m_chests.push_back(chest);
    };
    for (const auto& [index, row] : UserData::getInstance().getBoxConfig().numberMembers())
        if (row.isTable()) add(row);
    const engine::Vec2 at = WorldMapTables::levelLayout()->position(level);
    // The chest goes towards the middle of the map so that it stays on it. At a width of 945 the
    // middle is 472.5, so a level at x 300 and one at x 600 both put the chest at 450.
    const float x = at.x < WorldMapTables::layout()->mapWidth() / 2.f ? at.x + CHEST_SIDE : at.x - CHEST_SIDE;
    // The row is a list in the order tag, kind, x, y, built to pass through the same path as the
    // configured chests.
    add(engine::Value::list({engine::Value(PREVIEW_CHEST_TAG), engine::Value(PREVIEW_CHEST_KIND), engine::Value(x),
                             engine::Value(at.y)}));
}

void WorldMapPreview::addInterface() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto layer = engine::Node::create();
    // The layer is found by this name, so it must stay MapSceneUI::LAYER.
    layer->setName(MapSceneUI::LAYER);
    addChild(layer, Z_UI);
    auto mapUi = MapSceneUI::create();
    layer->addChild(mapUi);
    auto mission = engine::Sprite::create(MISSION_IMAGE);
    mission->setPosition(90.f, 90.f);
    mapUi->addChild(mission);
    // The sprites stand in for the interface's buttons, and setting these members is what makes
    // them reachable through mapUi.
    mapUi->btnMission = mission;
    auto house = engine::Sprite::create(HOUSE_IMAGE);
    house->setPosition(visible.width - 90.f, 90.f);
    mapUi->addChild(house);
    mapUi->houseBtn.node = house;
    // The app:: prefix matters: inside this namespace a bare CoinBox means the map chest, not the
    // top bar's coin display.
    m_topBar = app::CoinBox::create(std::vector<int>{app::CoinBox::GOLD});
    layer->addChild(m_topBar);
    m_ui = engine::Node::create();
    m_ui->setName("ui");
    // One step above the interface layer, so what is added to m_ui covers the buttons and the top
    // bar.
    addChild(m_ui, Z_UI + 1);
}

void WorldMapPreview::runHatchling(const std::shared_ptr<WorldLevelButton>& button, std::function<void()> done) {
    // Called back once: when the effect completes, or after 3 s at most, so that no blocker stays.
    auto once = std::make_shared<std::function<void()>>(std::move(done));
    // The animation listener and the delayed action share one stored callback. It is moved out and
    // cleared before the call, so the later of the two, or a call from within `done` itself, finds
    // it empty and returns.
    auto finish = [once] {
        if (!*once) return;
        auto f = std::move(*once);
        *once = nullptr;
        f();
    };
    const auto* effect = PropResUtils::entry("hatchlingEffect");
    if (button && effect && effect->spine) {
        auto node = velk::SpineCache::getInstance()->getSpine(effect->spine->json, effect->spine->atlas,
                                                             effect->spine->texture);
        std::weak_ptr<velk::SkeletonNode> weak = node;
        // The node owns this listener, so it refers to itself weakly. finish runs first, and the
        // node is taken off the map afterwards.
        node->setCompleteListener([finish, weak](const velk::SkeletonEvent&) {
            finish();
            if (auto n = weak.lock()) n->removeFromParent();
        });
        // Buttons and effect are both children of m_map, so the position carries over without
        // conversion.
        node->setPosition(button->getPosition());
        m_map->addChild(node, Z_MARKER + 1);
        const std::string animation = effect->spine->animations.empty() ? "run" : effect->spine->animations.front();
        node->setAnimation(0, animation, false);
    }
    // Started whether or not an effect was played, so `done` also arrives when the button or the
    // effect entry is absent, after the full delay.
    runAction(engine::Sequence::create({engine::DelayTime::create(HATCHLING_MAX_SEC), engine::CallFunc::create(finish)}));
}

// The balance is raised before the label is refreshed. Which chest paid makes no difference here.
void WorldMapPreview::getBoxCoin(const std::shared_ptr<CoinBox>&, double amount) {
    UserData::getInstance().addGoldCoin(amount);
    if (m_topBar) m_topBar->updateGoldLabel();
}

// True means that the scene was started. An empty setting gives false without a log line, while a
// refused one is logged as a warning.
bool showWorldMapPreviewIfSwitched() {
    const std::string value = velk::AppGameConfig::GetWorldMapPreview();
    if (value.empty()) return false;
    if (!velk::AppGameConfig::GetIsDebugHotUpdate()) {
        engine::logWarning("worldMapPreview needs a development build (isDebugHotUpdate); ignored");
        return false;
    }
    char* end = nullptr;
    const long level = std::strtol(value.c_str(), &end, 10);
    // strtol stops at the first character that is not part of the number, so "12a" leaves end on
    // the 'a' and is refused. A number too big for long comes back as LONG_MAX and fails the upper
    // limit, which also makes the later cast to int fit.
    if (end == value.c_str() || *end != '\0' || level < 1 || level > 100000) {
        engine::logWarning("worldMapPreview: not a level number: ", value, "; ignored");
        return false;
    }
    Language::loadStringTable(Language::STRINGS_EN);
    Language::loadPosOffsetTable(Language::OFFSETS_EN);
    // A missing sound configuration is passed over, and the preview starts without setting up the
    // player.
    if (auto sounds = engine::FileUtils::getInstance()->getStringFromFile("audio/config.json"))
        velk::SoundPlayer::getInstance()->init(*sounds, false, false);
    loadPreviewSheets();
    MapFactory::getInstance()->init();
    // Must come before create, which reads both tables and gives up when one is absent.
    WorldMapTables::load();
    auto scene = WorldMapPreview::create(static_cast<int>(level));
    if (!scene) return false;
    engine::Director::getInstance()->runWithScene(scene);
    return true;
}

}  // namespace app::mapscene
