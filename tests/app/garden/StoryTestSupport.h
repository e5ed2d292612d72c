// The story engine's fixture: the game's search order over the source tree's
// scripts, with the "garden_update/" folder of the test's writable folder
// first, a fake dialogue with its drama lengths, a
// recording "GardenScene" receiver, the story record registered as the
// garden does it, an empty garden model, and a main character whose
// controller the test sees.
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
#include "app/garden/StoryLanguage.h"
#include "app/garden/bird/BirdBase.h"
#include "app/seams/CharacterAI.h"
#include "app/seams/Dialogue.h"
#include "engine/FileUtils.h"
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

class FakeDialogue : public app::Dialogue {
public:
    std::map<std::string, int> lengths;
    std::vector<std::string> played;
    [[nodiscard]] int getDramaLength(const std::string& id) const override {
        auto it = lengths.find(id);
        return it == lengths.end() ? 0 : it->second;
    }
    void playStory(const std::string& id) override { played.push_back(id); }
};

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
    void randomState() override {}
    void doCustomerAction(bool) override {}
    void levelAI(bool) override {}
    void leaderAI() override {}
    void changeAvatar(const std::string&) override {}
    void clickBuilding(const std::string&) override {}
    void killCurrentState() override { state.reset(); }
    void createStateByActions(app::ActionList actions, bool main) override {
        handed.push_back(actions);
        mainThread.push_back(main);
        state = std::make_shared<State>();
        state->list = std::move(actions);
    }
    void excuteState() override {}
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
        dialogue = std::make_shared<FakeDialogue>();
        receiver = std::make_shared<RecordingReceiver>();
        app::MessageCenter::getInstance()->RegisterMessageObject("GardenScene", receiver);
        app::MessageCenter::getInstance()->RegisterMessageObject("BirdActionManager", game().birdActions());
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : log.lines()) std::fprintf(stderr, "%s\n", line.c_str());
        AppTest::TearDown();
    }

    /// Plugs the seams; with `recording` the characters get controllers the test reads.
    void plug(bool recording) {
        garden = std::make_shared<app::GardenManager>();
        app::Game::Seams seams;
        seams.gardenModel = garden;
        seams.dialogue = dialogue;
        if (recording) seams.characterAI = factory;
        game().plugSeams(std::move(seams));
    }
    /// The main character, standing on the running scene.
    std::shared_ptr<app::BirdBase> makeDovaz() {
        auto dovaz = app::BirdBase::create({{"id", "reza"}, {"spine", "reza"}, {"standName", "D_stand"}});
        scene->addChild(dovaz);
        game().birdActions()->setMainCharacter(dovaz);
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
    std::shared_ptr<FakeDialogue> dialogue;
    std::shared_ptr<app::GardenManager> garden;  // not loaded: a bird table the test fills
    std::shared_ptr<RecordingAIFactory> factory = std::make_shared<RecordingAIFactory>();
    std::shared_ptr<RecordingReceiver> receiver;
};

}  // namespace garden_test
