// The story engine's fixture: the game's search order over the source tree's
// scripts, with the "garden_update/" folder of the test's writable folder
// first, a recording "GardenScene" receiver, the story record of a garden
// world registered as the garden does it, an empty garden model (its dramas
// written by the test), and a main character whose controller the test sees.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/MyApp.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/GardenManager.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/story/StoryLanguage.h"
#include "app/garden/bird/BirdBase.h"
#include "app/garden/pluggableAI/CharacterAI.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/app/garden/GardenMapTestSupport.h"
#include "tests/support/app/AppTest.h"

namespace garden_test {

/// An options record from its members, as a story command gives it.
inline engine::Value record(std::initializer_list<std::pair<const char*, engine::Value>> members) {
    engine::Value out = engine::Value::table();
    for (const auto& [key, value] : members) out.set(key, value);
    return out;
}

/// A controller that keeps what it is handed: its state's list is live, and advancing it only
/// drops the head (nothing plays), as a test drives it.
class RecordingCharacterAI : public app::CharacterAI {
public:
    class State : public app::CharacterState {
    public:
        app::ActionList list;
        int advanced = 0;
        app::ActionList& actionList() override { return list; }
        void doNextAction() override {
            ++advanced;
            if (!list.empty()) list.pop_front();
        }
    };
    std::vector<app::ActionList> handed;
    std::vector<bool> mainThread;
    std::shared_ptr<State> state;
    int pauses = 0;
    int resumes = 0;

    void pause() override { ++pauses; }
    void resume() override { ++resumes; }
    void killCurrentState() override { state.reset(); }
    void createStateByActions(app::ActionList actions, bool main) override {
        handed.push_back(actions);
        mainThread.push_back(main);
        state = std::make_shared<State>();
        state->list = std::move(actions);
    }
    app::CharacterState* getCurState() override { return state.get(); }
};

class RecordingAIFactory : public app::CharacterAIFactory {
public:
    std::map<std::string, std::shared_ptr<RecordingCharacterAI>> controllers;
    std::shared_ptr<app::CharacterAI> createController(const std::weak_ptr<app::BirdBase>& bird,
                                                       const engine::Value&) override {
        auto controller = std::make_shared<RecordingCharacterAI>();
        controllers[bird.lock()->getBirdName()] = controller;
        return controller;
    }
};

class StoryTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The game's search order over the packaged roots and the source tree's scripts.
        auto* files = engine::FileUtils::getInstance();
        auto roots = files->getSearchPaths();
        roots.push_back(std::string(GAME_SOURCE_DIR) + "/");
        files->setSearchPaths(app::MyApp::searchPathOrder(app::MyApp::folders(), roots));
        updateDir = app::MyApp::folders().gardenUpdate;
        receiver = std::make_shared<RecordingReceiver>();
        (void)gardenWorld();
        app::MessageCenter::getInstance()->RegisterMessageObject("GardenScene", receiver);
        app::MessageCenter::getInstance()->RegisterMessageObject("BirdActionManager", gardenWorld().story());
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : log.lines()) std::fprintf(stderr, "%s\n", line.c_str());
        AppTest::TearDown();
    }

    /// Plugs the garden model; with `recording` the characters get controllers the test reads,
    /// else the story-only one.
    void plug(bool recording) {
        garden = std::make_shared<app::GardenManager>();
        app::Game::Seams seams;
        seams.gardenModel = garden;
        game().plugSeams(std::move(seams));
        m_recording = recording;
    }
    /// The dramas of the garden model: each id with that many steps (the chapter file in the
    /// update folder, then the model loaded).
    void giveDramas(const std::map<std::string, int>& lengths) const {
        nlohmann::json dramas = nlohmann::json::object();
        for (const auto& [id, steps] : lengths) {
            dramas[id] = nlohmann::json::array();
            for (int step = 1; step <= steps; ++step) dramas[id].push_back({{"name", "reza"}, {"text", "line"}});
        }
        const std::string path = updateDir + "json/garden/chapter1/drama.json";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << dramas.dump();
        garden->init();
    }
    /// The main character, standing on the running scene.
    std::shared_ptr<app::BirdBase> makeDovaz() {
        auto dovaz = app::BirdBase::create({{"id", "reza"}, {"spine", "reza"}, {"standName", "D_stand"}},
                                           m_recording ? factory.get() : nullptr);
        scene->addChild(dovaz);
        gardenWorld().story()->setMainCharacter(dovaz);
        return dovaz;
    }
    /// Writes a script into the update folder ("storyPlay/x" or "logic/x").
    void writeScript(const std::string& name, const std::string& body) const {
        const std::string path = updateDir + "garden_script/" + name + app::STORY_SCRIPT_EXTENSION;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "function RunScript()\n" << body << "\tAddLastAction()\nend\n";
    }
    /// Starts a quest scene as the garden scene does: in story, queue emptied, script run, handed over.
    void playScene(const std::string& sceneName, bool init = false) {
        auto& record = story();
        record.inStory = true;
        record.clear();
        record.isPlayInit = init;
        if (record.loadSceneScript(sceneName) != app::ScriptLoad::Refused) record.startBirdAction("reza");
        record.isPlayInit = false;
    }
    static void checkPoint(const std::string& event, const engine::Value& step) {
        engine::Value message = engine::Value::table();
        message.set("event", event);
        message.set("step", step);
        app::MessageCenter::getInstance()->SendMessage("BirdActionManager", "CheckPoint", message);
    }
    static app::BirdActionManager& story() { return *app::BirdActionManager::getInstance(); }
    [[nodiscard]] RecordingCharacterAI& dovazAI() { return *factory->controllers.at("reza"); }
    static std::vector<std::string> names(const app::ActionList& list) {
        std::vector<std::string> out;
        for (const auto& action : list) out.push_back(action.name);
        return out;
    }

    engine::LogCapture log;
    std::string updateDir;
    std::shared_ptr<app::GardenManager> garden;  // not loaded: a bird table the test fills
    bool m_recording = false;
    std::shared_ptr<RecordingAIFactory> factory = std::make_shared<RecordingAIFactory>();
    std::shared_ptr<RecordingReceiver> receiver;
};

}  // namespace garden_test
