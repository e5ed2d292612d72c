// The dialogue on the fixture dramas of tests/fixtures/garden/drama: a garden
// model loaded from them, the dialogue plugged for the story record, a main
// character whose controller is the minimal story executor, the story record
// registered as "BirdActionManager" (behind an ear that records the
// checkpoints), and a recorder of the messages sent to "GardenScene".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/garden/BirdActionManager.h"
#include "app/garden/DramaLayer.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/GardenManager.h"
#include "app/garden/bird/BirdBase.h"
#include "app/utils/utils.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/app/garden/GardenMapTestSupport.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/MiniStoryExecutor.h"
#include "tests/support/engine/Input.h"

namespace garden_test {

inline app::StoryAction checkPoint(int step) {
    engine::Value data = engine::Value::table();
    data.set("event", "drama");
    data.set("step", step);
    return {"reza", "AddCheckPoint", data};
}
/// A checkpoint the story marks as its drama's end: the story record adds no end barrier then.
inline app::StoryAction endCheckPoint(int step) {
    app::StoryAction action = checkPoint(step);
    action.data.set("info", "end");
    return action;
}
inline app::StoryAction startDrama(const std::string& id) {
    engine::Value data = engine::Value::table();
    data.set("id", id);
    return {"reza", "StartDrama", data};
}
inline app::StoryAction wait(double seconds) {
    engine::Value data = engine::Value::table();
    data.set("time", seconds);
    return {"reza", "Wait", data};
}
inline app::StoryAction named(const std::string& name) { return {"reza", name, {}}; }

/// Stands before the story record as "BirdActionManager": every "CheckPoint" step that reaches
/// the story, and those that matched a checkpoint of its live list (released or passed).
class CheckPointEar : public app::MessageReceiver {
public:
    void checkMessage(const std::string& message, const engine::Value& data) override {
        auto* record = app::BirdActionManager::getInstance();
        if (message == "CheckPoint") {
            heard.push_back(static_cast<int>(data.get("step").asInt()));
            if (const app::ActionList* list = record->getStoryActionList())
                for (const auto& action : *list)
                    if (action.name == "AddCheckPoint" &&
                        action.data.get("event").asString() == data.get("event").asString() &&
                        action.data.get("step").asString() == data.get("step").asString()) {
                        released.push_back(heard.back());
                        break;
                    }
        }
        record->checkMessage(message, data);
    }
    std::vector<int> heard;
    std::vector<int> released;
};

class DramaTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        (void)gardenWorld();  // the story record, the dialogue and the registry, without a scene
        log = std::make_unique<engine::LogCapture>();
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/garden/drama", true);
        app::utils::setLanguage("en");
        garden = std::make_shared<app::GardenManager>();
        executors = std::make_shared<testing_support::MiniStoryAIFactory>();
        game().plugSeams({.gardenModel = garden});
        gardenWorld().setCharacterAI(executors);
        garden->init();
        ear = std::make_shared<CheckPointEar>();
        sceneMessages = std::make_shared<RecordingReceiver>();
        app::MessageCenter::getInstance()->RegisterMessageObject("BirdActionManager", ear);
        app::MessageCenter::getInstance()->RegisterMessageObject("GardenScene", sceneMessages);
        dovaz = app::BirdBase::create({{"id", "reza"}, {"spine", "reza"}, {"standName", "D_stand"}}, executors.get());
        scene->addChild(dovaz);
        record().setMainCharacter(dovaz);
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : log->lines()) std::fprintf(stderr, "%s\n", line.c_str());
        log.reset();
        AppTest::TearDown();
    }

    /// Plays a quest scene of these actions as the garden scene does: collected, then handed over.
    void play(const std::vector<app::StoryAction>& actions) {
        auto& story = record();
        story.inStory = true;
        story.clear();
        for (const auto& action : actions) story.addAction(action.bird, action.name, action.data);
        story.startBirdAction("reza");
    }
    static app::BirdActionManager& record() { return *app::BirdActionManager::getInstance(); }
    /// The running story's live list (empty once it has ended).
    [[nodiscard]] std::vector<std::string> storyList() const {
        std::vector<std::string> names;
        if (const app::ActionList* list = record().getStoryActionList())
            for (const auto& action : *list) names.push_back(action.name);
        return names;
    }
    [[nodiscard]] std::string head() const {
        auto names = storyList();
        return names.empty() ? "" : names.front();
    }
    [[nodiscard]] bool storyEnded() const { return !record().inStory; }
    [[nodiscard]] const std::vector<std::string>& ran() const { return executors->main->ran; }

    app::DramaMgr& dramas() { return *app::DramaMgr::getInstance(); }
    std::shared_ptr<app::DramaLayer> overlay() { return dramas().getStoryLayer(); }
    /// Lets the running entrance or exit end (the longest takes under 3 s).
    void settle() { advance(3.f); }
    /// A tap in the middle of the screen, once the step has entered.
    void tapOn() {
        settle();
        testing_support::tapPoint({667.f, 375.f});
    }
    [[nodiscard]] int shownStep() { return dramas().getCurSId(); }

    std::unique_ptr<engine::LogCapture> log;
    std::shared_ptr<app::GardenManager> garden;
    std::shared_ptr<testing_support::MiniStoryAIFactory> executors;
    std::shared_ptr<app::BirdBase> dovaz;
    std::shared_ptr<CheckPointEar> ear;
    std::shared_ptr<RecordingReceiver> sceneMessages;
};

}  // namespace garden_test
