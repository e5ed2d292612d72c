// The dialogue on the fixture dramas of tests/fixtures/garden/drama: a garden
// model loaded from them, the minimal story executor plugged as the story's
// action list and registered as "BirdActionManager", and a recorder of the
// messages the dialogue sends to "GardenScene".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/garden/DramaLayer.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/GardenManager.h"
#include "app/utils/utils.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "tests/app/garden/GardenMapTestSupport.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/MiniStoryExecutor.h"
#include "tests/support/engine/Input.h"

namespace garden_test {

using Story = testing_support::MiniStoryExecutor;

/// Every "CheckPoint" step that reaches the story, before the executor acts on it.
class CheckPointEar : public app::MessageReceiver {
public:
    explicit CheckPointEar(std::shared_ptr<Story> story) : m_story(std::move(story)) {}
    void checkMessage(const std::string& message, const engine::Value& data) override {
        if (message == "CheckPoint") heard.push_back(static_cast<int>(data.get("step").asInt()));
        m_story->checkMessage(message, data);
    }
    std::vector<int> heard;

private:
    std::shared_ptr<Story> m_story;
};

class DramaTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        log = std::make_unique<engine::LogCapture>();
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/garden/drama", true);
        app::utils::setLanguage("en");
        garden = std::make_shared<app::GardenManager>();
        story = std::make_shared<Story>();
        game().plugSeams({.gardenModel = garden, .storyActions = story});
        garden->init();
        ear = std::make_shared<CheckPointEar>(story);
        sceneMessages = std::make_shared<RecordingReceiver>();
        app::MessageCenter::getInstance()->RegisterMessageObject("BirdActionManager", ear);
        app::MessageCenter::getInstance()->RegisterMessageObject("GardenScene", sceneMessages);
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : log->lines()) std::fprintf(stderr, "%s\n", line.c_str());
        log.reset();
        AppTest::TearDown();
    }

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
    std::shared_ptr<Story> story;
    std::shared_ptr<CheckPointEar> ear;
    std::shared_ptr<RecordingReceiver> sceneMessages;
};

}  // namespace garden_test
