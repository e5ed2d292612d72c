/*
 * Runs a scene switch as a chain of callbacks: replaceScene puts up the curtain, onCurtainShown
 * makes the switcher the running scene and settles the work lists, startLoading frees and loads,
 * and buildNextScene follows once three loads have reported. The lists are members refilled on
 * each switch by getLoadingProfiles, which reads the level resources and m_lastScene, so both must
 * be settled before it runs. The callbacks hold the switcher weakly and do nothing once it is
 * gone. The default pixel format is shared state that startLoading lowers and buildNextScene
 * raises again.
 */
#include "app/LoadingScene.h"

#include <algorithm>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/LoadingLayer.h"
#include "app/ModuleRegistry.h"
#include "app/ResourceBatchLoader.h"
#include "app/config/GardenConfig.h"
#include "app/config/config.h"
#include "app/config/gardenBuildResources.h"
#include "app/data/UserData.h"
#include "app/mapscene/SchedulerManager.h"
#include "app/mapscene/WorldMapTables.h"
#include "app/garden/GardenManager.h"
#include "app/guide/GuideData.h"
#include "app/utils/utils_garden.h"
#include "engine/actions/ActionInstant.h"
#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/io/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/render/Texture2D.h"

namespace app {

namespace {

SceneSwitchState& switcher() { return Game::current().sceneSwitch(); }

void setPixelFormat(engine::PixelFormat format) { engine::Texture2D::setDefaultPixelFormat(format); }

}  // namespace

LoadingScene::LoadingScene() { setName("LoadingScene"); }

std::shared_ptr<LoadingScene> LoadingScene::getInstance() {
    auto& s = switcher();
    if (!s.instance) s.instance = std::make_shared<LoadingScene>();
    s.instance->registerListener();
    return s.instance;
}

void LoadingScene::dropInstance() {
    // The listener goes first, while the instance that owns it can still be reached; the director
    // may already be gone when the game ends. Assigning a fresh state then clears the profile
    // override as well.
    auto& s = switcher();
    if (s.instance && s.instance->m_listener)
        if (auto* director = engine::Director::instanceIfAlive())
            director->getEventDispatcher()->removeEventListener(s.instance->m_listener);
    s = SceneSwitchState{};
}

void LoadingScene::setSceneProfiles(std::map<std::string, SceneProfile> profiles) {
    switcher().profileOverride = std::move(profiles);
}

// An override replaces the whole table and is not merged with it, so a scene it leaves out is
// logged and yields nullptr. With an override in place the pointer aims into it and must not be
// kept past setSceneProfiles or dropInstance.
const SceneProfile* LoadingScene::profileOf(const std::string& name) {
    const auto& table = switcher().profileOverride.empty() ? sceneResourceProfiles() : switcher().profileOverride;
    auto it = table.find(name);
    if (it == table.end()) {
        engine::logError("LoadingScene: no resource profile for ", name);
        return nullptr;
    }
    return &it->second;
}

// Does nothing while a listener is held, so it can be called at each step that needs one.
// Returning true from onTouchBegan claims the touch, which swallowing requires.
void LoadingScene::registerListener() {
    if (m_listener) return;
    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

void LoadingScene::onExit() {
    engine::Scene::onExit();
    if (m_listener)
        if (auto* director = engine::Director::instanceIfAlive())
            director->getEventDispatcher()->removeEventListener(m_listener);
    // The null pointer is what lets registerListener make a new listener the next time the
    // switcher is used.
    m_listener = nullptr;
}

bool LoadingScene::replaceScene(const std::string& name, const engine::Value& args) {
    auto curtain = LoadingLayer::current();
    // The curtain's parent serves as the busy flag: it has one from the start of a switch until
    // its finish removes it, so a second request in between is dropped, not queued.
    if (curtain && curtain->getParent()) {
        engine::logDebug("LoadingScene: a switch is under way, ", name, " ignored");
        return false;
    }
    auto* director = engine::Director::getInstance();
    auto running = director->getRunningScene();
    engine::Value param = engine::Value::table();
    // Either name makes getInstance build a new curtain; without a name the one from the previous
    // switch would be used again.
    param.set("name", name == BATTLE_SCENE ? "BattleScene" : "OtherScene");
    curtain = LoadingLayer::getInstance(param);
    if (running) running->addChild(curtain, LoadingLayer::Z_ON_LEAVING_SCENE);

    // shared_from_this needs the switcher to be owned by a shared_ptr, as getInstance makes it.
    // The name and arguments are captured by value because the callback runs after this call has
    // returned.
    std::weak_ptr<LoadingScene> weakSelf = std::static_pointer_cast<LoadingScene>(shared_from_this());
    curtain->onBegin([weakSelf, name, args] {
        if (auto self = weakSelf.lock()) self->onCurtainShown(name, args);
    });
    return true;
}

void LoadingScene::onCurtainShown(const std::string& name, const engine::Value& args) {
    AdministrateFrame::getInstance()->clear();
    auto curtain = LoadingLayer::current();
    // The curtain changes parent before the director replaces the leaving scene, so it does not go
    // away with that scene. The local pointer keeps it alive while it has no parent.
    if (curtain) {
        curtain->onLoop();
        curtain->removeFromParent();  // with clean-up: the bar stops where it stands
        addChild(curtain);
    }
    SchedulerManager::getInstance()->allStop();
    registerListener();
    // After a failed build the switcher is still the running scene: it is not replaced by itself.
    auto* director = engine::Director::getInstance();
    if (director->getRunningScene().get() != this)
        director->replaceScene(std::static_pointer_cast<LoadingScene>(shared_from_this()));

    m_currentScene = name;
    UserData::getInstance().setCurrentScene(name);
    m_args = args;

    // Must come before m_curEleRes is overwritten below: m_lastScene still names the scene being
    // left, and its level resources are needed to free them. From level to level, the old set
    // moves to m_lastEleRes and the new one takes its place.
    if (m_lastScene == BATTLE_SCENE)
        m_lastEleRes = m_curEleRes;
    else
        m_lastEleRes = {};
    if (name == BATTLE_SCENE) {
        // Entry 1 of the arguments describes the level. A level without element resources gets
        // empty lists, so only the battle scene's profile is loaded.
        const engine::Value level = args.get(1.0);  // a copy
        m_curEleRes = getElementResource(level).value_or(LevelElementResources{});
    } else {
        m_curEleRes = {};
    }
    getLoadingProfiles(args);

    std::weak_ptr<LoadingScene> weakSelf = std::static_pointer_cast<LoadingScene>(shared_from_this());
    runAction(engine::CallFunc::create([weakSelf] {
        if (auto self = weakSelf.lock()) self->startLoading();
    }));
}

void LoadingScene::startLoading() {
    m_loading = true;
    // Freeing comes before loading, so an entry in both the old and the new lists is freed and
    // loaded again unless the old profile keeps it. m_extraUnload does not pass through the keep
    // filter.
    unload(m_unloadTable);
    unload(m_extraUnload);
    checkUnloadGardenBg();
    // The 32-bit list is asked for first, then the rest in 16-bit colour; each request keeps the
    // format it was made in, so both lists decode side by side on the loader's workers, and the
    // scene is built once every entry of both (and the garden's map pieces) has reported.
    std::weak_ptr<LoadingScene> weakSelf = std::static_pointer_cast<LoadingScene>(shared_from_this());
    // Three is the number of load calls below, each of which must report once. An empty list
    // reports at once, so starting at 3 keeps an early report from building the scene before the
    // later lists are requested.
    auto owed = std::make_shared<int>(3);
    auto reported = [weakSelf, owed] {
        if (--*owed > 0) return;
        if (auto self = weakSelf.lock()) self->buildNextScene();
    };
    setPixelFormat(engine::PixelFormat::RGBA8888);
    loadRGBA8888(m_loadTable8888, reported);
    loadGardenBg(reported);
    setPixelFormat(engine::PixelFormat::RGBA4444);
    load(m_loadTable, reported);
}

void LoadingScene::buildNextScene() {
    m_loading = false;
    // The last load request left the default at 16-bit colour; textures made while the next scene
    // is built should get 32-bit colour again.
    setPixelFormat(engine::PixelFormat::RGBA8888);
    std::shared_ptr<engine::Scene> next;
    // The result tells two failures apart: an error has already gone to the error handler, while a
    // call that ended normally without a scene is logged here.
    const bool built = engine::guardedCall("building scene " + m_currentScene, [&] {
        next = ModuleRegistry::getInstance().createScene(m_currentScene, m_args);
    });
    if (!next) {
        if (built) engine::logError("LoadingScene: scene ", m_currentScene, " could not be built");
        // Nothing will take the curtain over: finish it here so that the game can switch again.
        if (auto curtain = LoadingLayer::current(); curtain && curtain->getParent() == this) curtain->onEnd(nullptr);
        return;
    }
    engine::Director::getInstance()->replaceScene(next);
}

void LoadingScene::getLoadingProfiles(const engine::Value& args) {
    (void)args;
    m_loadTable.clear();
    m_loadTable8888.clear();
    m_unloadTable.clear();
    m_keepTable.clear();
    m_extraUnload.clear();

    if (const auto* last = profileOf(m_lastScene)) {
        m_unloadTable = last->load;
        m_unloadTable.insert(m_unloadTable.end(), last->loadRGBA8888.begin(), last->loadRGBA8888.end());
        m_keepTable = last->keep;
        m_extraUnload = last->extraUnload;
    }
    // Stores the scene being left before m_lastScene moves on at the end; checkUnloadGardenBg
    // reads this stored name later.
    UserData::getInstance().setLastScene(m_lastScene);
    if (const auto* next = profileOf(m_currentScene)) {
        m_loadTable = next->load;
        m_loadTable8888 = next->loadRGBA8888;
    }

    if (gameState().IsOpenCompressETC) {
        // Entering the garden adds its build resources to the 32-bit list, leaving it adds them to
        // the unload list. From garden to garden only the first branch runs.
        if (m_currentScene == GARDEN_SCENE) {
            initGardenManage();
            auto build = getGardenBuildInfo();
            m_loadTable8888.insert(m_loadTable8888.end(), build.begin(), build.end());
        } else if (m_lastScene == GARDEN_SCENE) {
            auto build = getGardenBuildInfo();
            m_unloadTable.insert(m_unloadTable.end(), build.begin(), build.end());
        }
    }

    if (m_currentScene == BATTLE_SCENE) {
        m_loadTable.insert(m_loadTable.end(), m_curEleRes.effect.begin(), m_curEleRes.effect.end());
        for (const auto& id : m_curEleRes.sound) m_loadTable.push_back(ResourceEntry::sound(id));
        m_loadTable8888.insert(m_loadTable8888.end(), m_curEleRes.rgba8888.begin(), m_curEleRes.rgba8888.end());
    }
    if (m_lastScene == BATTLE_SCENE) {
        m_unloadTable.insert(m_unloadTable.end(), m_lastEleRes.effect.begin(), m_lastEleRes.effect.end());
        for (const auto& id : m_lastEleRes.sound) m_unloadTable.push_back(ResourceEntry::sound(id));
        m_unloadTable.insert(m_unloadTable.end(), m_lastEleRes.rgba8888.begin(), m_lastEleRes.rgba8888.end());
    }

    // The filter runs after the garden and level entries were added, so a kept entry is spared
    // whichever source it came from. Walking backwards keeps the remaining indices valid: erasing
    // entry 1 of 3 moves entry 2 to index 1, which has been checked already. The test before the
    // decrement stops the unsigned index at 0.
    if (!m_keepTable.empty()) {
        for (size_t i = m_unloadTable.size(); i-- > 0;) {
            const bool kept = std::any_of(m_keepTable.begin(), m_keepTable.end(),
                                          [&](const ResourceEntry& k) { return tabEqual(k, m_unloadTable[i]); });
            if (kept) m_unloadTable.erase(m_unloadTable.begin() + static_cast<long>(i));
        }
    }
    // From here on m_lastScene names the scene being entered. If building it fails, the next
    // switch still treats it as the scene left and frees what was loaded for it.
    m_lastScene = m_currentScene;
}

void LoadingScene::loadRGBA8888(const ResourceList& list, Callback done) {
    ResourceBatchLoader::load(list, false, std::move(done));
}

void LoadingScene::load(const ResourceList& listIn, Callback done) {
    // The voices go into a copy, so m_loadTable keeps only what getLoadingProfiles put there.
    ResourceList list = listIn;
    if (m_currentScene == BATTLE_SCENE) addGuideVoices(list);
    ResourceBatchLoader::load(list, true, std::move(done));
}

void LoadingScene::addGuideVoices(ResourceList& list) {
    const auto& guides = GuideData::getInstance();
    const int level = UserData::getInstance().getClickLevel();
    if (!guides.checkIsGuideLevel(level) || guides.checkIsFinish(GuideData::getId(level))) return;
    auto addVoices = [&](const GuideEntryPtr& entry) {
        if (!entry) return;
        for (const GuideStep& step : entry->action)
            if (!step.text.empty()) list.push_back(ResourceEntry::sound(step.text));
    };
    const GuideEntryPtr own = guides.getGuideData(level, 0);
    addVoices(own);
    // The step pointer belongs to the entry held by own, which therefore has to stay alive until
    // the check below is done. Item actions on step(2) are the sign that a follow-up entry exists,
    // stored under index 1.
    const GuideStep* second = own ? own->step(2) : nullptr;
    if (second && !second->itemActions.empty()) addVoices(guides.getGuideData(level, 1));
}

void LoadingScene::loadStartSceneRes(Callback done) {
    const auto* profile = profileOf(START_SCENE);
    // A missing profile gives an empty list, and the load still calls done, so the caller is not
    // left waiting.
    const ResourceList list = profile ? profile->load : ResourceList{};
    ResourceBatchLoader::load(list, true, std::move(done));
}

void LoadingScene::initGardenManage() {
    auto* model = Game::current().gardenModel();
    if (!model) return;
    // An empty part list is taken as a model that has not been loaded yet. It is also empty when
    // no quest is open, so init and the local save then run again on each call.
    if (model->getCurResBuildingPart().empty()) {
        model->init();
        model->loadLocalSave();
    }
}

ResourceList LoadingScene::getGardenBuildInfo() {
    initGardenManage();
    ResourceList result;
    auto* model = Game::current().gardenModel();
    if (!model) {
        engine::logError("LoadingScene: no garden model for the build resources");
        return result;
    }
    // Parts from the lowest open one upwards need their unrepaired look, parts up to the highest
    // open one their repaired look. With parts 3 and 5 open and maxPart 10, the before lists of 3
    // to 10 and the after lists of 1 to 5 are taken. With none open, min is 11 and max 10: no
    // before list, every after list.
    const auto parts = model->getCurResBuildingPart();
    const int maxPart = utils::getQuestMaxPart();
    // No quest open: every part is behind the player, so the garden stands as repaired.
    int min = parts.empty() ? maxPart + 1 : *std::min_element(parts.begin(), parts.end());
    int max = parts.empty() ? maxPart : *std::max_element(parts.begin(), parts.end());
    max = std::min(max, maxPart);
    // The model gets the real range; the debug switch below widens only the resource list, to both
    // looks of every part.
    model->minCurPart = min;
    model->maxCurPart = max;
    if (gameState().IsOpenHouseDebug) {
        min = 1;
        max = maxPart;
    }

    const auto& common = utils::getBuildCommonResources();
    result.insert(result.end(), common.begin(), common.end());
    for (int i = min; i <= maxPart; ++i) {
        auto before = utils::getBuildBeforeResources(i);
        result.insert(result.end(), before.begin(), before.end());
    }
    for (int i = 1; i <= max; ++i) {
        auto after = utils::getBuildAfterResources(i);
        result.insert(result.end(), after.begin(), after.end());
    }

    const auto& chapters = gardenBuildResources();
    const int cur = model->getCurChapterId();
    const int open = model->getOpenChapterId();
    // Chapter ids start at 1 and the table at 0. An id outside the table gives nullptr and is
    // skipped, so the loops below need no bounds of their own.
    auto chapter = [&](int id) -> const GardenChapterResources* {
        return id >= 1 && id <= static_cast<int>(chapters.size()) ? &chapters[static_cast<size_t>(id - 1)] : nullptr;
    };
    // With chapter 3 current and 4 open, this takes the remove lists of 2, 3 and 4, and the next
    // loop the keep lists of 1, 2 and 3. Chapter 1 has no predecessor, so it starts at itself.
    for (int id = (cur == 1 ? cur : cur - 1); id <= open; ++id)
        if (const auto* c = chapter(id)) result.insert(result.end(), c->gfx.remove.begin(), c->gfx.remove.end());
    for (int id = 1; id <= cur; ++id)
        if (const auto* c = chapter(id)) result.insert(result.end(), c->gfx.keep.begin(), c->gfx.keep.end());
    return result;
}

namespace {

LoadingScene::SpineLists spineLists(mapscene::WorldLayout::Lists lists) {
    return {std::move(lists.list), std::move(lists.rgba8888)};
}

}  // namespace

LoadingScene::SpineLists LoadingScene::setSpine() {
    const auto* layout = mapscene::WorldMapTables::layout();
    const auto* levels = mapscene::WorldMapTables::levelLayout();
    if (!layout || !levels) return {};
    const int level = std::max(1, UserData::getInstance().getClickLevel());
    const float screenHeight = engine::Director::getInstance()->getVisibleSize().height;
    // The window follows from the level's height on the map and the visible screen height, so a
    // taller screen is taken into account.
    return spineLists(layout->spineWindow(levels->position(level).y, screenHeight));
}

LoadingScene::SpineLists LoadingScene::setCloudSpine() {
    const auto* layout = mapscene::WorldMapTables::layout();
    if (!layout) return {};
    return spineLists(layout->cloudWindow(getCloudLevel(true)));
}

int LoadingScene::getCloudLevel(bool flag) {
    const int top = UserData::getInstance().getCurrentTopLevel();
    const int level = std::clamp(flag ? top : top + 1, 1, MaxMapUnlock);
    // Integer division rounds up to the chapter's end: with chapters of 10 levels, level 11 gives
    // 20 / 10 * 10 = 20, and level 20 gives 29 / 10 * 10 = 20 as well. The clamp comes before the
    // rounding, so the result can lie beyond MaxMapUnlock.
    const int chapterEnd = (level + ChapterLevelNums - 1) / ChapterLevelNums * ChapterLevelNums;
    return chapterEnd + ScrollLevelNum;
}

void LoadingScene::checkUnloadGardenBg() {
    // Reads the name stored by getLoadingProfiles, because m_lastScene already names the scene
    // being entered.
    if (UserData::getInstance().getLastScene() != GARDEN_SCENE) return;
    ResourceList parts;
    for (int n = 0; n < GARDEN_BG_PARTS; ++n) {
        const std::string base = "garden/mapBg/map_part_" + std::to_string(n);
        parts.push_back({1, {base + ".plist", base + ".pvr.ccz"}});
    }
    unload(parts);
}

void LoadingScene::loadGardenBg(Callback done) {
    ResourceList parts;
    // The garden lays every piece of its map as it is built: decoded here beside the sheets
    // rather than one by one on the frame that builds it. Pieces not packaged are left to the
    // map, which draws tinted tiles for them.
    if (m_currentScene == GARDEN_SCENE) {
        auto* files = engine::FileUtils::getInstance();
        for (int row = 1; row <= GardenConfig::mapBgMaxRow; ++row)
            for (int col = 1; col <= GardenConfig::mapBgMaxCol; ++col)
                if (const std::string file = GardenConfig::mapBgFile(row, col); files->isFileExist(file))
                    parts.push_back(ResourceEntry::image(file));
    }
    // Called for every scene, with an empty list outside the garden: startLoading counts this
    // report among its three, and without it the next scene would not be built.
    ResourceBatchLoader::load(parts, false, std::move(done));
}

}  // namespace app
