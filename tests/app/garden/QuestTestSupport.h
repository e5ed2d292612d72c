// The quest flow's fixture: the garden map of the map tests with the quest
// chapter of tests/fixtures/garden/quest in front (five characters, quests
// with one and three design options, a 60 s timed quest, a quest with an empty
// repair, one whose story file is missing and the game's first quest, and AI
// settings for every character), loaded into a fresh garden model, with a fixed seed for the
// garden's random generator.
#pragma once

#include <memory>
#include <string>

#include "app/garden/GardenManager.h"
#include "app/garden/story/GardenRandom.h"
#include "engine/io/FileUtils.h"
#include "tests/app/garden/GardenMapTestSupport.h"

namespace garden_test {

class QuestTest : public GardenMapTest {
protected:
    void SetUp() override {
        GardenMapTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/garden/quest", true);
        host->openChapter = 1;
        garden = std::make_shared<app::GardenManager>();
        game().plugSeams({.gardenModel = garden});
        garden->init();
        garden->loadLocalSave();
        app::GardenRandom::getInstance().setFixedSeed(7);
    }
    [[nodiscard]] std::string state(const std::string& id) const {
        return garden->getQuestById(id)->value("state", std::string());
    }
    [[nodiscard]] const app::GardenJson* aiConfig(const std::string& birdId) const {
        auto it = garden->aiConfig().find(birdId);
        return it == garden->aiConfig().end() ? nullptr : &*it;
    }
    [[nodiscard]] bool logged(const std::string& part) const {
        for (const auto& line : log.lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<app::GardenManager> garden;
};

}  // namespace garden_test
