/*
 * A developer's screen that lists the level sets on the left and the chosen set's levels in a grid
 * beside them, with a column of tool buttons on the right. build reads the set names once, and
 * initMapBase turns them into list cells. Tapping a set goes through onSelectMapPackage, which
 * fills the grid; tapping a number goes through startLevel, which points MapFactory at the set and
 * switches to the level scene. m_mapMode is shared by both steps and changed by the mode button.
 * Callbacks hold the scene weakly, because the controls belong to it.
 */
#include "app/TempWorldMap.h"

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/LoadingLayer.h"
#include "app/LoadingScene.h"
#include "app/ModuleRegistry.h"
#include "app/SceneRoads.h"
#include "app/config/DevTools.h"
#include "app/StartScreenParts.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/network/ServerLocalHelpers.h"
#include "app/strel/StrelController.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Layer.h"
#include "engine/render/SpriteFrameCache.h"

namespace app {

using engine::Value;

namespace {

constexpr float SET_LIST_WIDTH = 330.f;
constexpr float GRID_WIDTH = 600.f;
constexpr engine::Size SET_CELL{300.f, 90.f};
constexpr engine::Size LEVEL_CELL{190.f, 110.f};
constexpr float BUTTON_X_FROM_RIGHT = 170.f;
constexpr float BUTTON_ROW = 82.f;
constexpr float BUTTON_TOP = 150.f;

engine::Size screenSize() { return engine::Director::getInstance()->getVisibleSize(); }

}  // namespace

void registerTempWorldMap(ModuleRegistry& registry) {
    registry.registerScene(TempWorldMap::MODULE, [](const Value& args) -> std::shared_ptr<engine::Scene> {
        // With the developer switch off the module stays registered but yields no scene, so
        // whoever creates it must expect null.
        if (!DevTools::switchedOn(TempWorldMap::MODULE)) return nullptr;
        return TempWorldMap::create(args);
    });
}

TempWorldMap::TempWorldMap()
    : m_setList({SET_LIST_WIDTH, screenSize().height}, SET_CELL, 1),
      m_levelGrid({GRID_WIDTH, screenSize().height}, LEVEL_CELL) {
    setName("TempWorldMap");
}

std::shared_ptr<TempWorldMap> TempWorldMap::create(const Value& args) {
    auto scene = std::make_shared<TempWorldMap>();
    // Kept for the GardenScene button, which hands it on; anything but a table becomes an empty
    // array.
    scene->m_params = args.isTable() ? args : Value::array();
    Game::current().attachScreen(scene, scene);
    // build needs shared_from_this for its callbacks, so it cannot run in the constructor.
    scene->build();
    return scene;
}

std::vector<std::string> TempWorldMap::readNameMap() {
    std::vector<std::string> names;
    const auto text = engine::FileUtils::getInstance()->getStringFromFile(MapFactory::NAME_MAP_FILE);
    // A missing file, or one with nothing after its header, gives an empty list rather than an
    // error.
    if (!text || text->size() <= MapFactory::NAME_MAP_HEADER) return names;
    const std::string list = text->substr(MapFactory::NAME_MAP_HEADER);
    size_t start = 0;
    // The equal sign lets a closing comma produce one last empty name, which is dropped after the
    // loop: "a,b," gives "a", "b", "" and then "a", "b". Empty names in the middle are kept.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    if (!names.empty() && names.back().empty()) names.pop_back();
    return names;
}

// The count may be stored as a number or as text: 12 and "12" both give 12. Unreadable text and
// other types give 0, which leaves the grid empty.
int TempWorldMap::countOf(const Value& count) {
    if (count.isNumber()) return static_cast<int>(count.asNumber());
    if (count.isString()) return static_cast<int>(Value::textToNumber(count.asString()).value_or(0));
    return 0;
}

void TempWorldMap::build() {
    m_mapData = readNameMap();
    auto base = engine::LayerColor::create({40, 40, 48, 255});
    addChild(base);

    // Comes before the set list, whose callbacks write to the m_mapLabel created there.
    showMapVersion();
    m_setList.view()->setPosition(0.f, 0.f);
    addChild(m_setList.view(), 1);
    m_levelGrid.view()->setPosition(SET_LIST_WIDTH, 0.f);
    addChild(m_levelGrid.view(), 1);
    initMapBase();

    std::weak_ptr<TempWorldMap> weak = std::static_pointer_cast<TempWorldMap>(shared_from_this());
    // Takes a plain function pointer, so the actions below can capture nothing and must reach the
    // scene through the reference they are given, which exists only while the scene lives.
    auto with = [weak](void (*action)(TempWorldMap&)) {
        return [weak, action] {
            if (auto self = weak.lock()) action(*self);
        };
    };
    addButton("ReloadMap", 0, with([](TempWorldMap& self) { self.reloadMap(); }));
    // Goes to the garden directly and not through switchToGarden, which under the house debug
    // switch would lead back to this browser. The locator is first put back on the default set in
    // normal mode.
    addButton("GardenScene", 1, with([](TempWorldMap& self) {
                  MapFactory::getInstance()->init(std::nullopt, "normal");
                  LoadingScene::getInstance()->replaceScene(LoadingScene::GARDEN_SCENE, self.m_params);
              }));
    addButton(m_mapMode, 2, with([](TempWorldMap& self) {
                  self.m_mapMode = self.m_mapMode == "normal" ? "dig" : "normal";
                  if (auto button = std::dynamic_pointer_cast<UIButton>(self.getChildByName("mode")))
                      button->setString(self.m_mapMode);
              }));
    // addButton names a button after its text, and this text changes with each tap. The fixed name
    // lets the callback above find the button afterwards.
    getChildByName(m_mapMode)->setName("mode");
    addButton("DEBUG 1", 3, [] { strel::StrelController::sendOpenGame(); });
    addButton("DEBUG 2", 4, [] {
        network::ServerLocalHelpers::plimmShareFB(
            "", "", "", "", "", [](const Value& result) { engine::logDebug("TempWorldMap DEBUG 2: ", result.toJsonText()); },
            "");
    });
    addButton("ACCE-5", 5, [] {
        auto* scheduler = engine::Director::getInstance()->getScheduler();
        // The scale is set on the director's shared scheduler, so it is not limited to this scene.
        scheduler->setTimeScale(ACCELERATED_SCALE);
        engine::logDebug("TempWorldMap: time scale ", scheduler->getTimeScale());
    });
    addButton("PopTestBox", 6, with([](TempWorldMap& self) {
                  auto scene = self.shared_from_this();
                  if (auto box = AdministrateFrame::getInstance()->newBox(POP_TEST_BOX, scene)) self.m_testBox = box;
              }));

    // Every touch no control takes: its end is logged, for placing things by hand.
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 at = touch->getLocation();
        engine::logDebug("TempWorldMap touch ended at ", at.x, ", ", at.y);
    };
    // Bound to the base layer, which lies below the list, the grid and the buttons, so by
    // scene-graph order they are offered a touch first.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, base.get());
    // Nothing waits for it: the sheet is warmed for later screens.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFileAsync("visit.plist", nullptr);
}

void TempWorldMap::addButton(const std::string& text, int row, std::function<void()> action) {
    const engine::Size screen = screenSize();
    auto button = UIButton::create(text);
    button->setNormalImage(BUTTON_IMAGE);
    // Row 0 lies 150 points below the top edge and each further row 82 lower, so row 2 is at 150 +
    // 164 = 314. Rows must be distinct, or buttons overlap.
    button->setItemPosition(screen.width - BUTTON_X_FROM_RIGHT, screen.height - BUTTON_TOP - row * BUTTON_ROW);
    button->setTouchFunc([action = std::move(action)](int, const std::shared_ptr<UIButtonItem>&) { action(); });
    button->setName(text);
    addChild(button, 2);
}

void TempWorldMap::onEnter() {
    engine::Scene::onEnter();
    m_isTouchMoved = false;
    // The curtain is taken over on the first entry only; a later onEnter just resets the touch
    // flag.
    if (m_entered) return;
    m_entered = true;
    auto curtain = LoadingLayer::current();
    if (!curtain || !curtain->getParent()) return;
    std::weak_ptr<LoadingLayer> weakCurtain = curtain;
    // The local shared pointer keeps the curtain alive between leaving its old parent and joining
    // this scene. The delayed end holds it weakly, as it may be gone by then.
    curtain->removeFromParent();
    addChild(curtain, LoadingLayer::Z_ON_NEXT_SCENE);
    runAfter(shared_from_this(), CURTAIN_DELAY_SEC, [weakCurtain] {
        if (auto c = weakCurtain.lock()) c->onEnd(nullptr);
    });
}

void TempWorldMap::showMapVersion() {
    const engine::Size screen = screenSize();
    const std::string version = Language::getLocalString(VERSION_KEY) + UserData::getInstance().getAssetVersion();
    auto versionParams = utils::labelParams(version, LABEL_SIZE, std::nullopt, {screen.width / 2.f, 40.f}, shared_from_this());
    versionParams.z = 3;
    utils::createLabel(versionParams);
    auto params = utils::labelParams(NO_MAP_TEXT, LABEL_SIZE, std::nullopt, {screen.width - 20.f, screen.height - 20.f},
                                     shared_from_this());
    params.z = 3;
    params.anchor = engine::Vec2(1.f, 1.f);
    m_mapLabel = utils::createLabel(params);
}

void TempWorldMap::initMapBase() {
    m_setList.clear();
    std::weak_ptr<TempWorldMap> weak = std::static_pointer_cast<TempWorldMap>(shared_from_this());
    for (const auto& name : m_mapData) {
        auto descriptor = MapFactory::readSet(name);
        if (!descriptor) {
            engine::logError("TempWorldMap: the set \"", name, "\" has no readable descriptor; the list ends there");
            break;
        }
        const std::string userName = descriptor->get("userName").asString();
        // Each cell keeps its own copy of the descriptor, so a tap reads no file. The mode is read
        // at the tap and not when the list is filled.
        m_setList.add(BUTTON_IMAGE, userName, 1.f, [weak, set = *descriptor, userName](int) {
            auto self = weak.lock();
            if (!self) return;
            self->onSelectMapPackage(set, self->m_mapMode);
            self->m_mapLabel->setString(userName);
        });
    }
}

void TempWorldMap::onSelectMapPackage(const Value& descriptor, const std::string& mode) {
    // The previous set's cells go first, because add only appends.
    m_levelGrid.clear();
    const Value& counts = descriptor.get("maps_num");
    // A negative count is raised to 0. In \"dig\" mode the \"dig\" entry counts, in any other mode
    // \"common\"; a count of 12 gives cells 1 to 12.
    const int count = std::max(0, countOf(counts.get(mode == "dig" ? "dig" : "common")));
    m_maxLevel = count;
    m_level = 1;
    std::weak_ptr<TempWorldMap> weak = std::static_pointer_cast<TempWorldMap>(shared_from_this());
    for (int n = 1; n <= count; ++n)
        m_levelGrid.add(LEVEL_IMAGE, std::to_string(n), 1.f, [weak, descriptor, n](int) {
            if (auto self = weak.lock()) self->startLevel(descriptor, n);
        });
}

void TempWorldMap::startLevel(const Value& descriptor, int level) {
    auto* levels = MapFactory::getInstance();
    // The locator must be on this set and mode before setLevel and getLevelData, which take only a
    // number.
    levels->init(descriptor, m_mapMode);
    UserData::getInstance().setClickLevel(level);
    levels->setLevel(level);
    auto record = levels->getLevelData(level);
    // Without a record the browser stays open and only the log tells of it; the locator already
    // points at the chosen set.
    if (!record) {
        engine::logError("TempWorldMap: no level record for ", m_mapMode, " level ", level, " of ",
                         descriptor.get("userName").asString());
        return;
    }
    switchToLevel(*record);
}

void TempWorldMap::reloadMap() {
    LoadingScene::loadStartSceneRes([alive = std::weak_ptr<engine::Node>(shared_from_this())] {
        // The resources may finish loading after this scene has been left, and the title must not
        // then replace whatever is running.
        if (alive.expired()) return;
        UserData::getInstance().setCurrentScene(LoadingScene::START_SCENE);
        auto title = Game::current().modules().createScene(LoadingScene::START_SCENE, Value::array());
        if (title) engine::Director::getInstance()->replaceScene(title);
    });
}

// No popup of the game animates itself away, so both finish at once.
void TempWorldMap::hideOtherBtn(const std::function<void()>& done) {
    engine::logDebug("TempWorldMap:hideOtherBtn");
    // `done` may be empty; otherwise it is called before this returns, so a caller must be ready
    // for it at once.
    if (done) done();
}

void TempWorldMap::showOtherBtn(const std::function<void()>& done) {
    engine::logDebug("TempWorldMap:showOtherBtn");
    if (done) done();
}

}  // namespace app
