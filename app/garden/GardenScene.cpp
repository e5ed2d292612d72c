/*
 * Runs the garden screen: it takes over the loading curtain, gets the garden's data, builds map,
 * birds, buildings and HUD once, and then passes messages and key presses to the part concerned.
 * Entering leads through onEnter to enterGarden, directly or after a server pull and sheet
 * loading, so the scene can exist for a while with most of its members still null. That is why
 * many methods test a member before using it. Callbacks that may outlive the scene hold a weak
 * pointer or an alive handle. onExit stops the running checks and takes the scene off the message
 * centers again.
 */
#include "app/garden/GardenScene.h"
#ifdef FG_DEV_TOOLS
#include "app/garden/DebugHotUpdate.h"
#endif

#include "app/garden/GardenQuestCardLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/LoadingLayer.h"
#include "app/LoadingScene.h"
#include "app/ModuleRegistry.h"
#include "app/SceneRoads.h"
#include "app/common/popupview/LevelStartSwitch.h"
#include "app/garden/dev/FriendVisitSwitch.h"
#include "app/garden/dev/GardenBoxSwitch.h"
#include "app/garden/dev/QuestPageGo.h"
#include "app/garden/popupview/GardenFriendsPanel.h"
#include "app/towerscene/PigTowerScene.h"
#include "app/towerscene/TowerEntrySwitch.h"
#include "app/common/ui/BvBar.h"
#include "app/common/ui/TipLoading.h"
#include "app/common/ui/UIButton.h"
#include "app/config/GardenConfig.h"
#include "app/config/config.h"
#include "app/GlobalErrorHandler.h"
#include "app/data/MapFactory.h"
#include "app/data/piggyTowerData.h"
#include "app/data/UserData.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/BirdTalkBubble.h"
#include "app/garden/GardenManager.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/garden/effects/GardenSceneEffects.h"
#include "app/garden/QuestEffectLayer.h"
#include "app/garden/scene/GardenSceneStage.h"
#include "app/garden/scene/GardenSceneStoryOps.h"
#include "app/garden/story/StoryLanguage.h"
#include "app/garden/GardenTouchLayer.h"
#include "app/garden/astar/PathfindManager.h"
#include "app/garden/base/AreaMaskLayer.h"
#include "app/garden/base/BuildBase.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/base/TiledMapLayer.h"
#include "app/garden/base/TiledMapManager.h"
#include "app/network/PublisherSdk.h"
#include "app/seams/GardenCharacter.h"
#include "app/garden/GardenSceneMapUi.h"
#include "app/garden/GardenSceneUI.h"
#include "app/garden/TimeQuestUILayer.h"
#include "app/seams/GameServer.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/Log.h"
#include "engine/ui/ScrollView.h"
#include "engine/actions/Sequence.h"
#include "engine/render/SpriteFrameCache.h"
#include "velk/AppGameConfig.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"
#include "velk/VelkDevice.h"

namespace app {

namespace {

// On this platform pullGardenData skips the server and builds from the local saves.
constexpr const char* DESKTOP_PLATFORM = "mac";
constexpr const char* DEBUG_BUTTON_IMAGE = "#furniture.png";
constexpr float DEBUG_ROW_FROM_TOP = 130.f;
constexpr float DEBUG_BUTTON_GAP = 150.f;
constexpr float DEBUG_HIDE_X = 50.f;
constexpr float DEBUG_HIDE_FROM_TOP = 150.f;
constexpr float DEBUG_LABEL_SIZE = 22.f;
constexpr int DEBUG_UNLOCKED_ALBUM_ROWS = 3;

// The flag may be stored as a number or a boolean; anything else, or no flag, counts as 0. Callers
// compare with exactly 1, so a stored 2 is not shown.
int birdShown(const GardenJson& bird) {
    auto show = bird.find("show");
    if (show == bird.end()) return 0;
    if (show->is_number()) return static_cast<int>(show->get<double>());
    if (show->is_boolean()) return show->get<bool>() ? 1 : 0;
    return 0;
}

// A bird without a position object gets a default point, and a single missing coordinate becomes
// 0.
MapPoint birdPosition(const GardenJson& bird) {
    auto pos = bird.find("pos");
    if (pos == bird.end() || !pos->is_object()) return {};
    return {pos->value("x", 0.f), pos->value("y", 0.f)};
}

/// Development: the switch "gardenChapter" stands in for the house-debug chapter choice, whose panel
/// nothing opens: the first garden entry of the run turns the house debug mode on and chooses the
/// chapter, so the garden loads with every quest of the chapters before it complete. True when a
/// chapter was chosen: the loading scene loaded the build sheets for the player's own progress.
bool chooseDevelopmentChapter() {
    const std::string chosen = velk::AppGameConfig::GetGardenChapter();
    auto& state = gameState();
    auto* garden = GardenManager::getInstance();
    if (chosen.empty() || state.gardenChapterChosen || !garden || !velk::AppGameConfig::GetIsDebugHotUpdate())
        return false;
    // Set before the value is checked, so an unusable one is reported once and later entries in
    // the same run do not try it again.
    state.gardenChapterChosen = true;
    const auto chapter = readPlainNumber(chosen);
    // Text that is no number, a fraction such as 2.5, and anything outside 1 to OPEN_CHAPTER_ID
    // are refused.
    if (!chapter || *chapter != std::floor(*chapter) || *chapter < 1 || *chapter > GardenManager::OPEN_CHAPTER_ID) {
        engine::logWarning("GardenScene: gardenChapter names no chapter: ", chosen);
        return false;
    }
    // The call flips the mode, so it is made only while the mode is off.
    if (!state.IsOpenHouseDebug) state.toggleOpenHouseDebug();
    garden->setSelectChapterId(static_cast<int>(*chapter));
    engine::logInfo("GardenScene: house debug, chapter ", static_cast<int>(*chapter));
    return true;
}

}  // namespace

void registerGardenModules(ModuleRegistry& registry) {
    // Argument lists count from 1, so this hands the first argument to the scene as its
    // parameters.
    registry.registerScene(LoadingScene::GARDEN_SCENE,
                           [](const engine::Value& args) { return GardenScene::create(args.get(1.0)); });
}

// The stage needs a shared pointer to the scene, which the constructor cannot supply yet, so the
// stage and the story operations built on it are added afterwards. A GardenScene made without this
// function would lack both.
std::shared_ptr<GardenScene> GardenScene::create(const engine::Value& params, const WorldPreparation& prepare) {
    auto scene = std::make_shared<GardenScene>(params, prepare);
    scene->m_stage = std::make_unique<GardenSceneStage>(scene);
    scene->m_storyOps = std::make_unique<GardenSceneStoryOps>(*scene->m_stage);
    Game::current().attachScreen(scene, scene);
    return scene;
}

// Parameters that are not a table are replaced by an empty Value, so later reads need not check
// the type.
GardenScene::GardenScene(const engine::Value& params, const WorldPreparation& prepare)
    : m_world(std::make_unique<GardenWorld>(Game::current())),
      m_sceneStory(std::make_unique<GardenSceneStory>(*this)),
      m_params(params.isTable() ? params : engine::Value()) {
    setName("GardenScene");
    m_world->attachScene(*this, *m_sceneStory);
    m_prepareWorld = prepare;
    // The hook runs with the scene already attached but before the element data is initialised, so
    // it can still change what the world starts from.
    if (prepare) prepare(*m_world);
    m_world->elements().initData();
    if (auto* garden = GardenManager::getInstance()) garden->manualData().loadData();
}

GardenScene::~GardenScene() {
    // The quest flows go before the scene's side they were given.
    m_friendWorld.reset();
    // The constructor attached the scene and its story object to the world; they are detached here
    // while both still exist.
    m_world->detachScene();
}

void GardenScene::onEnter() {
    world().makeCurrent();
    engine::Scene::onEnter();
    const bool chapterChosen = chooseDevelopmentChapter();
    // The curtain belongs to the scene that was left. Moving it here keeps the screen covered
    // during the build, and enterGarden lifts it only if this scene is still its parent.
    if (auto curtain = LoadingLayer::current(); curtain && curtain->getParent() != this) {
        curtain->removeFromParent();
        addChild(curtain, Z_CURTAIN);
    }
    // Runs at once or after the sheets have loaded, hence the check that the scene still exists.
    // Only the first entry of a run asks the server; later entries build straight from the saves.
    auto begin = [this, alive = m_alive.handle()] {
        if (alive.expired()) return;
        if (GardenManager::getIsFirstEnterGarden()) {
            GardenManager::setIsFirstEnterGarden(false);
            pullGardenData();
        } else {
            enterGarden();
        }
    };
    if (chapterChosen) {
        // The chosen chapter stands on every part's pieces, so every part's sheets load first.
        engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
        LoadingScene::getInstance()->loadRGBA8888(LoadingScene::getInstance()->getGardenBuildInfo(), begin);
    } else {
        begin();
    }
    auto* sound = velk::SoundPlayer::getInstance();
    sound->playBackgroundMusic("amb_bird_home");
    sound->playBackgroundMusic("amb_ocean", true);
    utils::registerKeyBack(std::static_pointer_cast<engine::Scene>(shared_from_this()));
}

void GardenScene::pullGardenData() {
    const auto& state = gameState();
    auto* garden = GardenManager::getInstance();
    // Without a manager, on the desktop platform and in both debug modes there is no pull, and the
    // garden is built at once.
    if (!garden || velk::VelkDevice::getPlatform() == DESKTOP_PLATFORM || state.IsOpenHouseDebug ||
        state.IsNoServerDebug) {
        enterGarden();
        return;
    }
    // The pull writes the server's garden into the saves on success; either way the garden
    // is built from the saves as they then are.
    garden->pullGardenData(
        [this, alive = m_alive.handle()](bool) {
            if (!alive.expired()) enterGarden();
        },
        GardenManager::UsedStars::Keep);
}

void GardenScene::enterGarden() {
    // Several paths lead here, some through callbacks. A second pass would add every layer again,
    // so only the first one counts.
    if (m_built) return;
    m_built = true;
    std::weak_ptr<GardenScene> weakSelf = std::static_pointer_cast<GardenScene>(shared_from_this());
    // The scene owns this action, so the callback holds the scene weakly; a strong pointer would
    // be a cycle. The delay is started before the build below, but its callback runs later and
    // finds the parts made.
    runAction(engine::Sequence::create(engine::DelayTime::create(CURTAIN_END_DELAY_SEC),
                                       engine::CallFunc::create([weakSelf] {
                                           auto self = weakSelf.lock();
                                           if (!self) return;
                                           // Development: the switched level-start panel, once the garden shows.
                                           auto shown = [weakSelf] {
                                               // The curtain may call this some time after it was
                                               // handed over, so the scene has to be locked a
                                               // second time.
                                               auto garden = weakSelf.lock();
                                               if (!garden) return;
                                               const engine::Node::Ptr hud = garden->getMapUiNode();
                                               openSwitchedLevelStart(hud ? hud : garden);
                                               openSwitchedGardenBox(*garden);
                                               QuestPageGo::start(*garden);
                                               enterSwitchedTower();
                                               startSwitchedFriendVisit(*garden);
                                           };
                                           // With no curtain, or with one that has already moved
                                           // to another scene, there is nothing to wait for and
                                           // the switches run directly.
                                           auto curtain = LoadingLayer::current();
                                           if (curtain && curtain->getParent() == self.get())
                                               curtain->onEnd(shown);
                                           else
                                               shown();
                                       })));
    // Registered before the parts are made, so messages can arrive while some members are still
    // null; checkMessage and the HUD methods test for that.
    registerAllMessage();

    m_actionNode = engine::Node::create();
    m_actionNode->setName("action_node");
    addChild(m_actionNode);
    m_world->story()->setActionNode(m_actionNode);

    m_rootLayer = engine::Layer::create();
    m_rootLayer->setPosition({0.f, 0.f});
    m_rootLayer->setAnchorPoint({0.f, 0.f});
    addChild(m_rootLayer);

    gameState().INIT_SCALE = START_ZOOM;
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    m_scrollView = engine::ScrollView::create(screen);
    m_scrollView->setName("scrollView");
    m_scrollView->setInnerContainerSize({GardenConfig::scrollViewWidth, GardenConfig::scrollViewHeight});
    m_scrollView->setDirection(engine::ScrollView::Direction::Both);
    m_scrollView->setMaxScale(MAX_ZOOM);
    m_scrollView->setMinScale(MIN_ZOOM);
    m_scrollView->setZoomScale(gameState().INIT_SCALE);
    m_scrollView->setContentOffset({0.f, 0.f});
    m_scrollView->setBounceable(false);
    m_rootLayer->addChild(m_scrollView);
    m_camera = std::make_unique<GardenCamera>(m_scrollView);

    m_tiledMapLayer = TiledMapLayer::create();
    m_scrollView->addChild(m_tiledMapLayer);
    // The scroll view keeps this callback, so it holds the map layer weakly and does not prolong
    // its life.
    m_scrollView->setScrollCallback([map = std::weak_ptr<TiledMapLayer>(m_tiledMapLayer)](engine::ScrollView&) {
        if (auto held = map.lock()) held->reloadMapBg();
    });
    auto* maps = TiledMapManager::getInstance();
    maps->init(m_tiledMapLayer);
    PathfindManager::getInstance()->init();

    m_questEffectLayer = m_world->effects().createQuestEffectLayer();
    m_questEffectLayer->setName("questEffectLayer");
    m_scrollView->addChild(m_questEffectLayer, Z_QUEST_EFFECTS);
    // The timed-quest layer stands switched off.
    m_timeQuestUILayer = TimeQuestUILayer::create(*m_world);
    m_scrollView->addChild(m_timeQuestUILayer, Z_TIME_QUEST_UI);
    m_cardLayer = GardenQuestCardLayer::create();
    addChild(m_cardLayer, Z_CARD_LAYER);

    // The element layer comes from the map manager, so maps->init() has to come first.
    maps->addElementLayer(maps->getTileElementLayer());
    ElementManager::getInstance()->init();
    initUI();
    auto touchLayer = GardenTouchLayer::create(m_scrollView, m_world->story());
    m_touchLayer = touchLayer;
    addChild(touchLayer);

    auto* garden = GardenManager::getInstance();
    if (garden) {
        // The saved garden is loaded before any view is built, because loadGardenView takes its
        // birds and open chapters from the manager.
        garden->loadGardenData(garden->getMyGardenData(), true);
        // A scene the last run cut short before its repair gives its cast back before it is built.
        m_world->story()->restoreInterruptedScene();
    }

    // This layer, the friends panel and the HUD are added without a z-order of their own, so the
    // order of these calls is what arranges them over the map.
    m_uiLayer = GardenSceneUI::create(*this);
    m_rootLayer->addChild(m_uiLayer);
    // Below the HUD, whose boxes stand above everything of the garden.
    applySwitchedGardenSeed(*m_world);
    m_friendsPanelLayer = GardenFriendsPanel::create(*this);
    m_rootLayer->addChild(m_friendsPanelLayer);
    if (gardenFriendsSwitched()) {
        m_friendsPanelLayer->initPastStop();
        m_uiLayer->build();
    }
    // Recorded before it enters: a box its entering chain opens at once hides the HUD's buttons too.
    m_mapUi = GardenSceneMapUi::create(*m_world, m_params);
    m_rootLayer->addChild(m_mapUi);

    m_fogLayer = AreaMaskLayer::create();
    m_fogLayer->setName("fogLayer");
    m_scrollView->addChild(m_fogLayer);

    // Needs the scroll view and the camera from above: initBirds uses both without testing them.
    loadGardenView();
    // Story and quest checks apply only to the player's own garden, and they start once its birds
    // and buildings stand.
    if (garden && garden->isMineGarden()) excuteMyGardenLogic();
    if (garden) garden->setOpenBuilSelectLayer(false);
    checkShowOrHideAreaMask();

    m_roof.showRooftopMask(FIRST_ROOF_MASK);
    m_roof.startRoofTopCheck();
}

void GardenScene::excuteMyGardenLogic() {
    m_world->effects().showShopName();
    m_storyOps->checkUnconfirmedShopName();
    m_world->quests()->startCheckTimeQuest();
    // The rest of a scene cut short after its repair comes first; its end runs the trigger check.
    if (!m_world->story()->resumeInterruptedScene()) m_world->checkTriggerStory();
}

void GardenScene::initUI() {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    // The cover is as large as the screen and starts at its right edge, so it lies wholly outside
    // the visible area and blacks out what is placed there.
    auto cover = engine::LayerColor::create({0, 0, 0, 255}, screen.width, screen.height);
    cover->setName("rightCover");
    cover->setPosition({screen.width, 0.f});
    addChild(cover, Z_RIGHT_COVER);
    if (gameState().IsOpenHouseDebug) initDebugUI();
}

// The buttons stand in a row around the middle: on a screen 1000 wide at x = 350, 500 and 650.
// Their actions hold the scene weakly, because the scene owns the buttons.
void GardenScene::initDebugUI() {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const float row = screen.height - DEBUG_ROW_FROM_TOP;
    std::weak_ptr<GardenScene> weakSelf = std::static_pointer_cast<GardenScene>(shared_from_this());
    auto reset = createButton(DEBUG_BUTTON_IMAGE, {screen.width / 2 - DEBUG_BUTTON_GAP, row}, [weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        // The replacement has both tables present but empty, so it carries no quest progress and
        // no birds.
        engine::Value empty = engine::Value::table();
        empty.set("quests", engine::Value::table());
        empty.set("birds", engine::Value::table());
        self->replaceGarden(empty, true);
    }, "Reset Data");
    auto test = createButton(DEBUG_BUTTON_IMAGE, {screen.width / 2, row}, [weakSelf] {
        if (auto self = weakSelf.lock()) AdministrateFrame::getInstance()->newBox("QuestTestPanel", self);
    }, "Test Quests");
    auto clean = createButton(DEBUG_BUTTON_IMAGE, {screen.width / 2 + DEBUG_BUTTON_GAP, row}, [] {
        if (auto* garden = GardenManager::getInstance()) garden->unFinishAllQuest();
    }, "Clean Quests");
    std::vector<std::weak_ptr<engine::Node>> others{reset, test, clean};
#ifdef FG_DEV_TOOLS
    others.push_back(DebugHotUpdate::create(shared_from_this()));
#endif
    // Each button's own visibility is flipped, so calling this twice restores the earlier state.
    // The "Hide" button is not in the list and stays reachable.
    auto toggle = [others] {
        for (const auto& weak : others)
            if (auto button = weak.lock()) button->setVisible(!button->isVisible());
    };
    createButton(DEBUG_BUTTON_IMAGE, {DEBUG_HIDE_X, screen.height - DEBUG_HIDE_FROM_TOP}, toggle, "Hide");
    // A chapter chosen by the development switch is there to be looked at: the row starts hidden.
    if (gameState().gardenChapterChosen) toggle();
    // The rows are unlocked in memory only. Nothing is saved here, but the next saveData of the
    // album writes these locks to the file as well.
    if (auto* garden = GardenManager::getInstance())
        for (int row = 1; row <= DEBUG_UNLOCKED_ALBUM_ROWS; ++row)
            if (auto* bird = garden->manualData().row(row)) bird->isLock = 1;
}

// The scene keeps the button as its child, so a caller may drop the returned pointer. An empty
// label leaves the button without text and names it after its image.
std::shared_ptr<UIButton> GardenScene::createButton(const std::string& image, const engine::Vec2& position,
                                                    std::function<void()> action, const std::string& label) {
    auto button = UIButton::create();
    button->setNormalImage(image);
    button->setItemPosition(position);
    button->setTouchFunc([action = std::move(action)](int, const std::shared_ptr<UIButtonItem>&) {
        if (action) action();
    });
    if (!label.empty()) {
        // The label is placed relative to the button's size, a little right of the middle: on a
        // 100 by 60 button at {54, 30}.
        const engine::Size size = button->getMenuItem()->getContentSize();
        auto params = utils::labelParams(label, DEBUG_LABEL_SIZE, engine::Color4B{128, 0, 0, 255},
                                         {size.width * 0.54f, size.height * 0.5f});
        params.additionalKerning = -1.f;
        button->updateLabel(params);
    }
    button->setName(label.empty() ? image : label);
    addChild(button);
    return button;
}

// Can run again on a scene already built. The scroll bounds come last because they are measured
// from the buildings that the loop has just placed. Without a manager the chapter count is 0 and
// no buildings are made.
void GardenScene::loadGardenView() {
    initBirds();
    const auto* garden = GardenManager::getInstance();
    const int open = garden ? garden->getOpenChapterId() : 0;
    for (int chapter = 1; chapter <= open; ++chapter) m_builds.initBuilds(chapter);
    if (m_tiledMapLayer) m_tiledMapLayer->reloadMapBg();
    checkShowOrHideAreaMask();
    updateScrollBounds();
}

void GardenScene::updateScrollBounds() {
    if (!m_scrollView) return;
    // Without it a drag could leave every building behind for empty tiles, with no way back.
    const engine::Node::Ptr& content = m_scrollView->getContainer();
    std::optional<engine::Rect> box;
    // Only buildings on the map count: other elements, and buildings without a parent, are passed
    // over.
    for (const auto& element : ElementManager::getInstance()->getAllElement()) {
        if (!std::dynamic_pointer_cast<BuildBase>(element) || !element->getParent()) continue;
        // A position is relative to the element's parent. Going through world space into the
        // scroll container makes the result independent of the current scroll and zoom.
        const engine::Vec2 p = content->convertToNodeSpace(element->getParent()->convertToWorldSpace(element->getPosition()));
        // Only the building's position counts, not its picture. Points {100, 50} and {300, 200}
        // give a box at {100, 50}, 200 wide and 150 high. With no buildings the box stays empty.
        const engine::Rect point{p, {}};
        box = box ? box->unionWithRect(point) : point;
    }
    m_scrollView->setKeepInView(box);
}

void GardenScene::initBirds() {
    auto* story = BirdActionManager::getInstance();
    // Cleared before the early return, so a friend's garden does not keep the main character of
    // the player's own.
    story->setMainCharacter(nullptr);
    auto* garden = GardenManager::getInstance();
    if (!garden || !garden->isMineGarden()) return;
    auto* elements = ElementManager::getInstance();
    bool metOpeningCharacter = false;
    for (auto it = garden->birds().begin(); it != garden->birds().end(); ++it) {
        // The key of the saved record is also the element's id; startRandomAction finds the birds
        // again by it.
        const std::string id = it.key();
        const GardenJson& record = it.value();
        const bool shown = birdShown(record) == 1;
        // The main character always stands, hidden while an opening story shows another.
        if (!shown && id != MAIN_CHARACTER) continue;
        const MapPoint pos = birdPosition(record);
        // The camera looks where she stands even when no character could be made for her.
        if ((id == MAIN_CHARACTER || id == OPENING_CHARACTER) && shown && !metOpeningCharacter) {
            m_camera->setCamera(pos);
            // The opening character wins whatever the order of the records. If the main character
            // comes first, the camera is moved again for the other; if she comes second, this flag
            // stops her from taking it back.
            metOpeningCharacter = id == OPENING_CHARACTER;
        }
        auto bird = elements->createBird(id);
        if (!bird) continue;
        // The bubble is a child of the scroll view, not of the bird, so it gets a z-order of its
        // own among the map's layers.
        auto bubble = BirdTalkBubble::create(id);
        m_scrollView->addChild(bubble, Z_TALK_BUBBLE);
        bird->setTalkBubble(bubble);
        if (id == MAIN_CHARACTER) story->setMainCharacter(bird);
        bird->setVisible(shown);
        const std::string skin = record.value("skin", std::string());
        // An absent or empty skin in the record means the skin named "default".
        bird->setSkin(skin.empty() ? "default" : skin);
        bird->setPoint(pos);
    }
}

// Birds not shown are left still. An id without an element, or with one that is no
// GardenCharacter, fails the cast and is skipped.
void GardenScene::startRandomAction() {
    auto* garden = GardenManager::getInstance();
    if (!garden) return;
    auto* elements = ElementManager::getInstance();
    for (auto it = garden->birds().begin(); it != garden->birds().end(); ++it) {
        if (birdShown(it.value()) != 1) continue;
        if (auto bird = std::dynamic_pointer_cast<GardenCharacter>(elements->getElement(it.key())))
            bird->doRandomAction();
    }
}

void GardenScene::onExit() {
    // A friend's sheets, shown or about to show, go with the scene.
    const ResourceList pending = std::exchange(m_nextFriendSheets, {});
    // The waiting sheets join the shown ones so that one call drops both. The waiting list was
    // emptied in the same step, so a second exit finds nothing to add.
    m_friendSheets.insert(m_friendSheets.end(), pending.begin(), pending.end());
    dropFriendSheets({});
    if (auto* quests = m_world->quests()) quests->stopCheckTimeQuest();
    m_roof.stopRoofTopCheck();
    // The camera is made in enterGarden, so it is still null if the scene is left during the
    // server pull.
    if (m_camera) m_camera->stop();
    ElementManager::getInstance()->onExit();
    // This flag lives in the shared game state and outlasts the scene, so it is put back to true
    // for whoever reads it next.
    gameState().AutoChangeArea = true;
    unRegisterAllMessage();
    engine::Scene::onExit();
}

// Registers with the message center of the world current at this moment. Scene and story have
// separate names, so a sender can address either one.
void GardenScene::registerAllMessage() {
    MessageCenter& center = world().messages();
    center.RegisterMessageObject(MESSAGE_NAME, std::static_pointer_cast<GardenScene>(shared_from_this()));
    center.RegisterMessageObject(STORY_MESSAGE_NAME, world().story());
}

// Goes through both worlds, because the current one may have changed since registration while a
// friend's garden was shown.
void GardenScene::unRegisterAllMessage() {
    for (GardenWorld* shown : {m_world.get(), m_friendWorld.get()}) {
        if (!shown) continue;
        shown->messages().UnRegisterMessageObject(MESSAGE_NAME);
        shown->messages().UnRegisterMessageObject(STORY_MESSAGE_NAME);
    }
}

// Messages for the camera, roof, map and top bar are handled here and go no further. Every other
// name is passed to the quests, "StoryFinished" too, after it has refreshed the scroll bounds.
void GardenScene::checkMessage(const std::string& message, const engine::Value& data) {
    if (message == "MoveCameraToPoint") {
        if (m_camera) m_camera->moveCamera(data);
    } else if (message == "ShowRooftopMask") {
        const std::string shade = data.get("shadeName").asString();
        // A message without a shade name shows the default mask.
        m_roof.showRooftopMask(shade.empty() ? GardenRoof::DEFAULT_MASK : shade);
    } else if (message == "RemoveElement") {
        if (m_tiledMapLayer) m_tiledMapLayer->resetLoadingBuilding(data);
    } else if (message == "BuildingVisible") {
        if (m_tiledMapLayer) m_tiledMapLayer->setObjVisibleLisener(data);
    } else if (message == "UpdateVipLevel" || message == "UpdateCoinIcon") {
        updateTopBarBox();
    } else {
        // A story's repairs may have put buildings further out.
        if (message == "StoryFinished") updateScrollBounds();
        if (auto* quests = world().quests()) quests->checkMessage(message, data);
    }
}

PopupHud* GardenScene::getMapUi() { return m_mapUi.get(); }

engine::Node::Ptr GardenScene::getMapUiNode() { return m_mapUi; }

// A touch layer that is gone or not yet made counts as not moved.
bool GardenScene::isTouchMoved() const {
    auto layer = m_touchLayer.lock();
    return layer && layer->isMoved();
}

void GardenScene::onKeyback() {
    // An open box gets the key first. Only when none takes it does the exit question follow: the
    // platform's own dialog where there is one, otherwise the game's box.
    if (AdministrateFrame::getInstance()->onKeyback()) return;
    if (network::PublisherSdk::hasExitDialog()) {
        network::PublisherSdk::strelExit();
        return;
    }
    AdministrateFrame::getInstance()->newBox("ExitGameTip", shared_from_this());
}

void GardenScene::completeQuest(const std::string& questId) {
    if (auto* quests = world().quests()) quests->completeQuest(questId);
}

// The argument is not used. The level has to be chosen beforehand, as checkEnterLevel1 does with
// setClickLevel and the map factory.
bool GardenScene::runBattleScene(int /*level*/) { return switchToCurrentLevel("GardenScene"); }

// The map factory is set up for the tower before the switch. A floor of 0 or less, as when none
// was chosen, becomes 1.
bool GardenScene::runPigTowerScene() {
    MapFactory::getInstance()->init(std::nullopt, "tower");
    const int floor = std::max(PiggyTowerData::getInstance().getClickLevel(), 1);
    return LoadingScene::getInstance()->replaceScene(PigTowerScene::NAME,
                                                     engine::Value::list({engine::Value(0), engine::Value(floor)}));
}

bool GardenScene::checkEnterLevel1() {
    auto& user = UserData::getInstance();
    // Applies only to a player with no level passed and the flag not yet set, so a successful
    // start happens once.
    if (user.getGuideSign(ENTER_LEVEL1_FLAG) || user.getCurrentTopLevel() != 0) return false;
    user.setClickLevel(1);
    MapFactory::getInstance()->setLevel(1);
    // Set once the level has started: a refused switch leaves the first level to start later.
    if (!runBattleScene(1)) return false;
    user.setGuideSign(ENTER_LEVEL1_FLAG, true);
    return true;
}

void GardenScene::showLoading() { showSceneWaitOverlay(*this, Z_WAIT_LAYER); }

void GardenScene::hideLoading() { hideSceneWaitOverlay(*this); }

// This method and the HUD forwarders below do nothing until enterGarden has made the HUD, so they
// may be called at any time.
void GardenScene::updateTopBarBox() {
    if (m_mapUi) m_mapUi->updateTopBarBox();
}

void GardenScene::updateMailBtn() {
    if (m_mapUi) m_mapUi->updateMailBtn();
}

void GardenScene::setMailBtn(bool flag) {
    if (m_mapUi) m_mapUi->setMailBtn(flag);
}

void GardenScene::setDailyDitVisible(bool flag) {
    if (m_mapUi) m_mapUi->setDailyDitVisible(flag);
}

void GardenScene::showUIBtns() {
    if (m_mapUi) m_mapUi->showUIBtns();
}

void GardenScene::hideUIBtns() {
    if (m_mapUi) m_mapUi->hideUIBtns();
}

void GardenScene::showTopBarBox() {
    if (m_mapUi) m_mapUi->showTopBarBox();
}

void GardenScene::hideTopBarBox() {
    if (m_mapUi) m_mapUi->hideTopBarBox();
}

// showBtnWhenSelectBuilding undoes this step by step, so the two have to change together. Without
// a HUD both stop after the quest buttons and leave the friends panel alone.
void GardenScene::hideBtnWhenSelectBuilding() {
    if (m_uiLayer) m_uiLayer->hideBtnWhenOpenQuestPanel();
    if (!m_mapUi) return;
    if (m_friendsPanelLayer) m_friendsPanelLayer->setVisible(false);
    m_mapUi->setBuildSelectButtonsVisible(false);
}

void GardenScene::showBtnWhenSelectBuilding() {
    if (m_uiLayer) m_uiLayer->showBtnWhenCloseQuestPanel();
    if (!m_mapUi) return;
    if (m_friendsPanelLayer) m_friendsPanelLayer->setVisible(true);
    m_mapUi->setBuildSelectButtonsVisible(true);
}

void GardenScene::checkRemoveBuildSelect() {
    auto strip = getChildByName(BUILD_SELECT);
    // Both the strip and its cancel action must be present; with only one of them nothing is
    // changed.
    if (!strip || !m_buildSelectCancel) return;
    // The stored action is taken out and cleared before it runs, so if it leads back here the
    // second call returns at once and the cancel is not repeated.
    auto cancel = std::move(m_buildSelectCancel);
    m_buildSelectCancel = nullptr;
    cancel();
    strip->removeFromParent();
}

void GardenScene::enableScrollView(bool flag) {
    if (m_scrollView) m_scrollView->setTouchEnabled(flag);
}

void GardenScene::hideChapterMask(int chapter) {
    // Only chapter 2 has mask pictures to take away; for any other chapter the call does nothing,
    // not even placing buildings.
    if (chapter != 2) return;
    if (m_scrollView)
        for (const char* mask : {"chapter2Mask_1", "chapter2Mask2"})
            if (auto child = m_scrollView->getContainer()->getChildByName(mask)) child->removeFromParent();
    // The mask nodes are removed before their frames leave the cache, so no mask on the map is
    // still using a frame when it is dropped.
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->removeSpriteFrameByName("garden/buildMask/c2cover_02.png");
    frames->removeSpriteFrameByName("garden/buildMask/c2cover_01.png");
    m_builds.initBuilds(chapter);
}

// Tells whether a chapter's reward is still due. Chapter 1 qualifies between two quests: the house
// finished, the tree not yet. Chapter 2 qualifies until its carpet quest begins. A reward already
// drawn, or any other chapter, gives false.
bool GardenScene::checkNeedRewardChapter(int chapter) {
    const GardenManager* garden = GardenManager::getInstance();
    if (!garden || GardenManager::isDrawChapterReward(chapter)) return false;
    if (chapter == 1) return garden->isQuestFinished("ch1_decorat_house1") && !garden->isQuestFinished("ch1_trim_tree1");
    if (chapter == 2) {
        const char* carpet = "ch2_carpet_the_bedroom";
        const GardenJson* quest = garden->getQuestById(carpet);
        if (!quest) return false;
        auto played = quest->find("initStoryPlay");
        // The quest counts as begun only when the stored mark is a number other than 0; a missing
        // mark or one of another type means not begun.
        const bool begun = played != quest->end() && played->is_number() && played->get<double>() != 0;
        return !garden->isQuestFinished(carpet) && !begun;
    }
    return false;
}

}  // namespace app
