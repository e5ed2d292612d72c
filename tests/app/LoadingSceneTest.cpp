/*
 * Drives scene switches through LoadingScene and its LoadingLayer curtain on a virtual clock, and
 * checks what has been loaded, freed, built and recorded along the way. Test scene builders note
 * their name, arguments and pixel format in one shared record that SetUp empties. A switch hangs
 * the curtain on the scene being left, loads resources, builds the next scene, and ends when that
 * scene takes the curtain over and finishes it. Tests either stop part way with advance, to look
 * between those stages, or call finishSwitch until the curtain has no parent, after which a
 * further switch is accepted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AdministrateFrame.h"
#include "app/LoadingLayer.h"
#include "app/LoadingScene.h"
#include "app/config/config.h"
#include "app/guide/GuideData.h"
#include "app/ModuleRegistry.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/mapscene/SchedulerManager.h"
#include "app/utils/utils_garden.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/app/ScenesTestSupport.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/FakeSeams.h"
#include "tests/support/engine/Input.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

using app::LoadingLayer;
using app::LoadingScene;
using app::ResourceEntry;

namespace {

// A successful build adds one entry to each of the three lists, so the same index speaks of the
// same build in all of them. The builder of test.Broken throws and adds nothing.
struct Builds {
    std::vector<std::string> names;
    std::vector<engine::Value> args;
    std::vector<engine::PixelFormat> formats;  // in force while each scene was built
};
// The record is a function-local static and outlives a single test, so SetUp has to clear it or
// names from an earlier test would be counted.
Builds& builds() {
    static Builds b;
    return b;
}

// Takes the curtain over 0.01 s after it enters, as the garden and tower scenes do.
class CurtainTakingScene : public engine::Scene {
public:
    void onEnter() override {
        engine::Scene::onEnter();
        // The scene runs this action itself, so a shared_ptr to the scene inside the callback
        // would form a cycle and could keep it alive. The weak pointer is locked when the callback
        // runs, and nothing happens if the scene or the curtain has gone by then.
        std::weak_ptr<engine::Node> weak = shared_from_this();
        runAction(engine::Sequence::create(engine::DelayTime::create(0.01f), engine::CallFunc::create([weak] {
            auto self = weak.lock();
            if (auto curtain = LoadingLayer::current(); self && curtain) curtain->takeOverAndFinish(self, nullptr);
        })));
    }
};

void registerTestScenes() {
    auto& registry = app::ModuleRegistry::getInstance();
    for (const char* name : {"test.Old", "test.Next", "test.Empty", "app.battlescene.BattleScene"}) {
        registry.registerScene(name, [name = std::string(name)](const engine::Value& args) {
            builds().names.push_back(name);
            builds().args.push_back(args);
            builds().formats.push_back(engine::Texture2D::getDefaultPixelFormat());
            return std::make_shared<CurtainTakingScene>();
        });
    }
    // The return type is written out because the body holds nothing but a throw: it would
    // otherwise be deduced as void and not fit a scene builder.
    registry.registerScene("test.Broken", [](const engine::Value&) -> std::shared_ptr<engine::Scene> {
        throw std::runtime_error("scene constructor failed");
    });
}

// Gives a profile to each scene the tests switch to. test.Unregistered has one here but no builder
// in registerTestScenes, which is how the tests reach a known profile without a scene behind it.
std::map<std::string, app::SceneProfile> testProfiles() {
    std::map<std::string, app::SceneProfile> p;
    p["app.StartAndUpdateScene"] = {};
    p["test.Empty"] = {};
    p["test.Broken"] = {};
    p["test.Unregistered"] = {};
    // kept.png stands in both lists, old.png in the load list alone. Leaving test.Old therefore
    // frees old.png and leaves kept.png in the cache.
    p["test.Old"].load = {ResourceEntry::image("img/old.png"), ResourceEntry::image("img/kept.png")};
    p["test.Old"].keep = {ResourceEntry::image("img/kept.png")};
    p["test.Next"].loadRGBA8888 = {ResourceEntry::image("img/a32.png")};
    // The list mixes an image, a sheet, a sound and an entry of kind 7, which the loader reports
    // as unknown. The switch must still complete, so an entry that cannot be loaded may not hold
    // up the rest.
    p["test.Next"].load = {ResourceEntry::image("img/b16.png"),
                           {1, {"img/sheet.plist", "img/sheet.png"}},
                           ResourceEntry::sound("three_files"),
                           {7, {"odd"}}};
    p["app.battlescene.BattleScene"] = {};
    return p;
}

class LoadingSceneTest : public testing_support::AppTest {
protected:
    // The order matters: the base fixture comes first, and the search path is added before the
    // sound configuration is read through it. A missing configuration ends SetUp at the assertion,
    // before the empty optional is dereferenced.
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/scenes", true);
        auto config = engine::FileUtils::getInstance()->getStringFromFile("audio/config.json");
        ASSERT_TRUE(config);
        velk::SoundPlayer::getInstance()->init(*config, false, false);
        registerTestScenes();
        scenes_test::registerTestPopups();
        LoadingScene::setSceneProfiles(testProfiles());
        builds() = {};
    }

    /// Steps until the curtain is gone (with a generous bound on the virtual clock).
    /// Loads on worker threads are waited for with zero-length steps.
    void finishSwitch() {
        // A finished curtain can still be returned by current(), so the lack of a parent is what
        // marks the end of a switch, not a null pointer alone.
        auto gone = [] { return !LoadingLayer::current() || !LoadingLayer::current()->getParent(); };
        // The bound is 600 steps of 1/60 s, so 10 s of virtual time. Running into it raises no
        // failure here; the caller's own checks have to notice that the curtain is still up.
        for (int i = 0; i < 600 && !gone(); ++i) {
            step(1.f / 60.f);
            auto switcher = LoadingScene::getInstance();
            // Worker threads run in real time, not on the virtual clock. Waiting here until
            // loading is over keeps a slow worker from using up the 600 steps.
            if (switcher->isLoading()) pumpUntil([&] { return !switcher->isLoading(); });
        }
    }
    // A file that is not cached gives AUTO, so comparing the result with a real format fails for a
    // missing texture as well as for a wrong one.
    engine::PixelFormat formatOf(const std::string& file) {
        auto texture = director->getTextureCache()->getTextureForKey(engine::TextureCache::keyForPath(file));
        return texture ? texture->getPixelFormat() : engine::PixelFormat::AUTO;
    }
    bool cached(const std::string& file) {
        return director->getTextureCache()->getTextureForKey(engine::TextureCache::keyForPath(file)) != nullptr;
    }
};

TEST_F(LoadingSceneTest, AnEmptySwitchBuildsTheSceneRightAfterTheCurtainsWait) {
    LoadingScene::getInstance()->replaceScene("test.Empty", engine::Value::list({5, "retry"}));
    auto curtain = LoadingLayer::current();
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->getParent(), scene.get());
    EXPECT_EQ(curtain->getLocalZOrder(), LoadingLayer::Z_ON_LEAVING_SCENE);
    // The two advances bracket the curtain's wait: at 1.05 s nothing is built and the old scene
    // still runs, at 1.15 s the builder has been called once.
    advance(1.05f);
    EXPECT_TRUE(builds().names.empty());
    EXPECT_EQ(director->getRunningScene(), scene);
    advance(0.1f);
    ASSERT_EQ(builds().names, std::vector<std::string>{"test.Empty"});
    EXPECT_EQ(builds().args.front(), engine::Value::list({5, "retry"}));
    EXPECT_EQ(app::UserData::getInstance().getCurrentScene(), "test.Empty");
    EXPECT_EQ(app::UserData::getInstance().getLastScene(), "app.StartAndUpdateScene");
    // Building the scene and making it the running one are separate moments. A zero-length step
    // lets the director change scenes without moving the clock on towards the end of the curtain.
    step(0);
    auto next = director->getRunningScene();
    EXPECT_NE(next, scene);
    EXPECT_NE(next, LoadingScene::getInstance());
    finishSwitch();
    EXPECT_EQ(curtain->getParent(), nullptr);
    EXPECT_FALSE(curtain->hasListener());
    EXPECT_EQ(builds().names.size(), 1u);
    // The two last-scene values differ: the switcher names the scene it has just entered, while
    // the user record above names the one that was left.
    EXPECT_EQ(LoadingScene::getInstance()->getLastScene(), "test.Empty");
}

TEST_F(LoadingSceneTest, ASwitchFreesTheOldProfileAndLoads32BitBeforeTheRest) {
    LoadingScene::getInstance()->replaceScene("test.Old");
    finishSwitch();
    ASSERT_EQ(builds().names.size(), 1u);
    EXPECT_TRUE(cached("img/old.png"));
    EXPECT_EQ(formatOf("img/old.png"), engine::PixelFormat::RGBA4444);

    // The capture starts after the first switch has finished, so the message about kind 7 has to
    // come from loading test.Next.
    engine::LogCapture capture;
    LoadingScene::getInstance()->replaceScene("test.Next");
    finishSwitch();
    ASSERT_EQ(builds().names, (std::vector<std::string>{"test.Old", "test.Next"}));
    EXPECT_FALSE(cached("img/old.png"));
    EXPECT_TRUE(cached("img/kept.png"));  // the profile left keeps it
    EXPECT_EQ(formatOf("img/a32.png"), engine::PixelFormat::RGBA8888);
    EXPECT_EQ(formatOf("img/b16.png"), engine::PixelFormat::RGBA4444);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("sheet_frame.png"), nullptr);
    // b16.png was loaded in RGBA4444 after the 32-bit list, so the default format must have been
    // put back before the builder ran.
    EXPECT_EQ(builds().formats.back(), engine::PixelFormat::RGBA8888);  // the scene builds in 32-bit
    EXPECT_TRUE(capture.contains("unknown kind 7"));
    EXPECT_EQ(LoadingLayer::current()->getParent(), nullptr);
}

// The garden lays every packaged piece of its map as it is built: the switch into it has them
// decoded (in 32-bit colour, as the garden's own loads would be) before the scene is built, asks
// for no piece that is not packaged, and the way out frees them again.
TEST_F(LoadingSceneTest, EnteringTheGardenDecodesItsPackagedMapPiecesBeforeTheGardenIsBuilt) {
    app::gameState().IsOpenCompressETC = false;  // no garden model here for the build sheets
    // Two pieces with a gap between their numbers are packaged. A switch that simply counted
    // through the map parts would ask for absent ones and leave them in the missing-art list
    // checked below.
    const std::string packaged[] = {"garden/mapBg/map_part_0.pvr.ccz", "garden/mapBg/map_part_17.pvr.ccz"};
    std::filesystem::create_directories(writable("pieces/garden/mapBg"));
    for (const auto& piece : packaged)
        std::filesystem::copy_file(std::string(TEST_FIXTURES_DIR) + "/sprites/rgb2x2.png", writable("pieces/" + piece));
    engine::FileUtils::getInstance()->addSearchPath(writable("pieces"), true);
    auto profiles = testProfiles();
    profiles[LoadingScene::GARDEN_SCENE] = {};
    LoadingScene::setSceneProfiles(profiles);
    // The cache is sampled inside the builder. A check after finishSwitch could not tell pieces
    // decoded before the build from pieces loaded by the scene itself.
    std::vector<bool> cachedAtBuild;
    app::ModuleRegistry::getInstance().replaceScene(LoadingScene::GARDEN_SCENE, [&](const engine::Value&) {
        for (const auto& piece : packaged) cachedAtBuild.push_back(cached(piece));
        return std::make_shared<CurtainTakingScene>();
    });

    LoadingScene::getInstance()->replaceScene(LoadingScene::GARDEN_SCENE);
    finishSwitch();
    EXPECT_EQ(cachedAtBuild, (std::vector<bool>{true, true}));
    for (const auto& piece : packaged) EXPECT_EQ(formatOf(piece), engine::PixelFormat::RGBA8888) << piece;
    for (const auto& missing : director->getTextureCache()->getMissingArt())
        EXPECT_EQ(missing.find("map_part"), std::string::npos) << missing << ": only packaged pieces are asked for";

    LoadingScene::getInstance()->replaceScene("test.Empty");
    finishSwitch();
    for (const auto& piece : packaged) EXPECT_FALSE(cached(piece)) << piece;
}

TEST_F(LoadingSceneTest, TheRecordsLastSceneIsTheSceneWhoseProfileWasFreed) {
    auto& record = app::UserData::getInstance();
    LoadingScene::getInstance()->replaceScene("test.Old");
    finishSwitch();
    EXPECT_EQ(record.getCurrentScene(), "test.Old");
    EXPECT_EQ(record.getLastScene(), "app.StartAndUpdateScene");
    // The title is entered without a switch (sign-out): the next switch still frees test.Old.
    record.setCurrentScene(LoadingScene::START_SCENE);
    LoadingScene::getInstance()->replaceScene("test.Next");
    finishSwitch();
    EXPECT_FALSE(cached("img/old.png"));
    EXPECT_EQ(record.getCurrentScene(), "test.Next");
    // The record named the title as current just before this switch, yet its last scene becomes
    // test.Old. The value follows the scene whose resources the switcher freed, not the record's
    // previous current scene.
    EXPECT_EQ(record.getLastScene(), "test.Old");
}

TEST_F(LoadingSceneTest, ASecondSwitchDuringASwitchIsIgnored) {
    auto switcher = LoadingScene::getInstance();
    EXPECT_TRUE(switcher->replaceScene("test.Empty"));
    EXPECT_FALSE(switcher->replaceScene("test.Old"));  // same frame
    // At 1.2 s test.Empty has been built but its curtain is still up, so this refusal covers a
    // later stage than the one in the same frame. The names checked afterwards show that a refused
    // request is dropped, not queued.
    advance(1.2f);
    EXPECT_FALSE(switcher->replaceScene("test.Old"));  // curtain still up on the next scene
    finishSwitch();
    EXPECT_EQ(builds().names, std::vector<std::string>{"test.Empty"});
    EXPECT_TRUE(switcher->replaceScene("test.Old"));  // the curtain is gone: accepted
    finishSwitch();
    EXPECT_EQ(builds().names, (std::vector<std::string>{"test.Empty", "test.Old"}));
}

TEST_F(LoadingSceneTest, ASwitchForgetsPopupsDropsTickJobsAndAllowsTheBackKey) {
    auto* frame = app::AdministrateFrame::getInstance();
    // Three things are left over on purpose: an open popup, a running tick job and a blocked back
    // key. They are checked at 1.15 s, without waiting for the curtain, so they must be cleared by
    // the time the next scene is built.
    ASSERT_NE(frame->newBox("PlainBox", scene), nullptr);
    app::SchedulerManager::getInstance()->setFun([] {});
    app::SchedulerManager::getInstance()->starts();
    app::UserData::getInstance().setStopBack(true);
    LoadingScene::getInstance()->replaceScene("test.Empty");
    advance(1.15f);
    EXPECT_TRUE(frame->getTab().empty());
    EXPECT_EQ(frame->getZOrder(), 50000);
    EXPECT_EQ(app::SchedulerManager::getInstance()->getJobCount(), 0u);
    EXPECT_FALSE(app::SchedulerManager::getInstance()->isRunning());
    EXPECT_FALSE(app::UserData::getInstance().isStopBack());
}

TEST_F(LoadingSceneTest, AFailingOrUnknownSceneReachesTheErrorHandlerAndFinishesTheCurtain) {
    std::vector<std::string> errors;
    engine::setErrorHandler([&](const std::string&, const std::string& what) { errors.push_back(what); });
    // The builder's exception must reach the handler once and still let the curtain finish.
    // Otherwise the switcher would stay busy and refuse the switches that follow in this test.
    LoadingScene::getInstance()->replaceScene("test.Broken");
    finishSwitch();
    EXPECT_EQ(errors, std::vector<std::string>{"scene constructor failed"});
    EXPECT_EQ(LoadingLayer::current()->getParent(), nullptr);

    engine::LogCapture capture;
    LoadingScene::getInstance()->replaceScene("test.Unregistered");
    finishSwitch();
    EXPECT_TRUE(capture.contains("test.Unregistered"));
    EXPECT_EQ(LoadingLayer::current()->getParent(), nullptr);
    LoadingScene::getInstance()->replaceScene("test.Empty");
    finishSwitch();
    EXPECT_EQ(builds().names, std::vector<std::string>{"test.Empty"});
}

TEST_F(LoadingSceneTest, LeavingALevelFreesItsElementResourcesAndEnteringOneLoadsThem) {
    auto level = engine::Value::table();
    level.set("data", engine::Value::list({engine::Value::list({engine::Value::list({"50:1"})})}));  // the pig
    auto switcher = LoadingScene::getInstance();
    switcher->replaceScene("app.battlescene.BattleScene", engine::Value::list({level}));
    advance(1.15f);
    // This is a copy, and it has to be: the switcher's own element resources are emptied by the
    // next switch, while the counts below are still compared with this one.
    const auto cur = switcher->getCurEleRes();
    ASSERT_FALSE(cur.effect.empty());
    EXPECT_EQ(cur.effect.front().arg(0), "effect/pig/skeleton.json");
    // The battle scene's profile is empty, so the load table holds just what the level's elements
    // need. The unload table has the same size on the way out: what was loaded for the level is
    // what gets freed.
    EXPECT_EQ(switcher->getLoadTable().size(), cur.effect.size());
    finishSwitch();
    ASSERT_EQ(LoadingLayer::current()->getParent(), nullptr);

    switcher->replaceScene("test.Empty");
    advance(1.15f);
    EXPECT_EQ(switcher->getUnloadTable().size(), cur.effect.size());
    EXPECT_TRUE(switcher->getCurEleRes().empty());
    finishSwitch();
}

TEST_F(LoadingSceneTest, ATutorialLevelLoadsItsVoicesUntilItsOwnTutorialIsFinished) {
    auto* sounds = velk::SoundPlayer::getInstance();
    // Level 2's entry hands the rocket on to its item tip, whose lines come along.
    const std::set<std::string> levelTwo = {"GuideData_100020_1", "GuideData_100021_1", "GuideData_100030_1",
                                            "GuideData_100031_1", "GuideData_100040_1", "GuideData_100041_1"};
    const std::set<std::string> levelThree = {"GuideData_100060_1"};
    // The voices have no files: each load attempt names its sound once.
    auto voicesLoaded = [&](const engine::LogCapture& log) {
        std::set<std::string> ids;
        // The log is searched for the id with its closing bracket, so an id cannot match as the
        // beginning of a longer one.
        for (const auto* group : {&levelTwo, &levelThree})
            for (const auto& id : *group)
                if (log.contains("(sound " + id + ")")) ids.insert(id);
        return ids;
    };

    struct Case {
        int level;
        bool finished;  // "guide100020" set
        std::set<std::string> voices;
    };
    // The finished case comes last because its flag stays set for the rest of the test. Level 2
    // would otherwise find its tutorial done and load no voices in the first case.
    for (const Case& c : {Case{2, false, levelTwo}, Case{3, false, levelThree}, Case{6, false, {}},
                          Case{2, true, {}}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.finished ? ", finished" : ""));
        if (c.finished) app::GuideData::getInstance().addFinishForID(2, 0);
        app::UserData::getInstance().setClickLevel(c.level);
        // Clears what an earlier case left in the player. The log capture starts after this, so
        // unloading cannot add to the voices counted.
        for (const auto* group : {&levelTwo, &levelThree})
            for (const auto& id : *group) sounds->unloadEffectForId(id);
        auto switcher = LoadingScene::getInstance();
        engine::LogCapture log;
        switcher->replaceScene("app.battlescene.BattleScene");
        finishSwitch();
        EXPECT_EQ(voicesLoaded(log), c.voices);
        // Leaves the battle scene and waits for the curtain, or the next case's switch would be
        // refused.
        switcher->replaceScene("test.Empty");
        finishSwitch();
    }
}

TEST_F(LoadingSceneTest, CurtainTextComesFromTheStringTableWithItsKeysOffsets) {
    app::utils::setLanguage("en");
    ASSERT_TRUE(app::Language::loadStringTable("scenes.curtain.strings"));
    ASSERT_TRUE(app::Language::loadPosOffsetTable("scenes.curtain.offsets"));
    auto curtain = LoadingLayer::getInstance();
    auto text = std::dynamic_pointer_cast<app::VelkLabelTTF>(curtain->getLoadBG()->getChildByName("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Loading the garden");
    EXPECT_FLOAT_EQ(text->getTTFConfig().fontSize, 58.f);
    EXPECT_EQ(text->getTTFConfig().fontFilePath, app::utils::LATIN_FONT);
    EXPECT_FLOAT_EQ(text->getAdditionalKerning(), 1.f);
    const engine::Size picture = curtain->getLoadBG()->getContentSize();
    // Counted from the picture's centre, the text ends up at minus 450 plus 7, so minus 443
    // across, and minus 260 minus 4, so minus 264 in height.
    EXPECT_EQ(text->getPosition(), engine::Vec2(picture.width / 2 - 450 + 7, picture.height / 2 - 260 - 4));
}

TEST_F(LoadingSceneTest, CurtainFinishWithoutBeginWaitsHalfASecondAtFull) {
    auto curtain = LoadingLayer::getInstance();
    int done = 0;
    curtain->onEnd([&] { ++done; });  // no parent yet, as the title scene does
    scene->addChild(curtain, LoadingLayer::Z_ON_NEXT_SCENE);
    // Fifty steps of 0.01 s fill the bar in 0.5 s and the wait takes 0.5 s more. At 0.6 s the
    // curtain is therefore waiting at full opacity; at 1.2 s both the wait and the short fade are
    // over.
    advance(0.6f, 0.01f);  // 50 steps of 2 % then the wait
    EXPECT_EQ(done, 0);
    EXPECT_EQ(curtain->getLoadBG()->getOpacity(), 255);
    advance(0.6f, 0.01f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(curtain->getParent(), nullptr);
}

TEST_F(LoadingSceneTest, CurtainFinishAbove98FadesAtOnceAndSwallowsTouchesUntilThen) {
    int below = 0;
    auto listener = engine::EventListenerTouchOneByOne::create();
    // Stands behind the curtain and counts the touches that get through. Returning true claims a
    // touch, but it is offered one only when the curtain has not swallowed it.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { ++below; return true; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    auto curtain = LoadingLayer::getInstance();
    scene->addChild(curtain, LoadingLayer::Z_ON_LEAVING_SCENE);
    curtain->onBegin(nullptr);
    advance(2.1f, 0.01f);  // the bar creeps to 100
    EXPECT_EQ(LoadingLayer::getCounter(), 100);
    testing_support::tapPoint({600, 300});
    EXPECT_EQ(below, 0);
    int done = 0;
    curtain->onEnd([&] { ++done; });
    // No half-second wait this time: the bar is already at 100, so the fade starts at once. The
    // callback comes between 0.09 s and 0.12 s after onEnd.
    advance(0.09f, 0.01f);
    EXPECT_EQ(done, 0);
    advance(0.03f, 0.01f);
    EXPECT_EQ(done, 1);
    testing_support::tapPoint({600, 300});
    EXPECT_EQ(below, 1);
    // The listener holds a reference to the local counter, so it must leave the dispatcher before
    // the test returns.
    director->getEventDispatcher()->removeEventListener(listener);
}

}  // namespace
