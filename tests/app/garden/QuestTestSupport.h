// The quest flow's fixture: the quest chapter of tests/fixtures/garden/quest
// (five characters, quests with one and three design options, a 60 s timed
// quest, a quest with an empty repair and one whose story file is missing, and
// AI settings for every character) loaded into a fresh garden model, with the
// log captured and a fixed seed for the garden's random generator.
#pragma once

#include <memory>
#include <string>

#include "app/garden/GardenManager.h"
#include "app/garden/GardenRandom.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/app/AppTest.h"

namespace garden_test {

class QuestTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        logs = std::make_unique<engine::LogCapture>();
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/garden/quest", true);
        garden = std::make_shared<app::GardenManager>();
        game().plugSeams({.gardenModel = garden});
        garden->init();
        garden->loadLocalSave();
        app::GardenRandom::getInstance().setFixedSeed(7);
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : logs->lines()) std::fprintf(stderr, "%s\n", line.c_str());
        logs.reset();
        AppTest::TearDown();
    }
    [[nodiscard]] std::string state(const std::string& id) const {
        return garden->getQuestById(id)->value("state", std::string());
    }
    [[nodiscard]] const app::GardenJson* aiConfig(const std::string& birdId) const {
        auto it = garden->aiConfig().find(birdId);
        return it == garden->aiConfig().end() ? nullptr : &*it;
    }
    [[nodiscard]] bool logged(const std::string& part) const {
        for (const auto& line : logs->lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<engine::LogCapture> logs;
    std::shared_ptr<app::GardenManager> garden;
};

}  // namespace garden_test
