// The shipped AI settings: every character of the bird table has a daily
// behaviour it can reach for good (an "idle" one, which costs no power, from
// the quest that brings the character onto the map if any, with no end),
// every behaviour names a script that exists, and each customer lists its
// arrival and departure first, as entries it never draws for itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/config/config.h"
#include "app/garden/GardenManager.h"
#include "engine/io/FileUtils.h"
#include "tests/support/app/AppTest.h"

namespace {

using app::GardenJson;

class AISettingContentTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({std::string(GAME_SOURCE_DIR) + "/res"});
    }
};

TEST_F(AISettingContentTest, EveryCharacterReachesADailyBehaviourAndEveryScriptExists) {
    auto garden = std::make_shared<app::GardenManager>();
    game().plugSeams({.gardenModel = garden});
    garden->init();
    const GardenJson& ai = garden->aiConfig();
    ASSERT_FALSE(garden->birds().empty());
    for (auto bird = garden->birds().begin(); bird != garden->birds().end(); ++bird) {
        SCOPED_TRACE(bird.key());
        ASSERT_TRUE(ai.contains(bird.key()));
        bool reachable = false;
        for (const auto& entry : ai[bird.key()].value("daily", GardenJson::array()))
            reachable = reachable || (entry.value("type", "") == "idle" && entry.value("endCondition", "").empty());
        EXPECT_TRUE(reachable);
    }
    for (auto bird = ai.begin(); bird != ai.end(); ++bird) {
        EXPECT_TRUE(garden->birds().contains(bird.key())) << bird.key();
        for (auto trigger = bird->begin(); trigger != bird->end(); ++trigger)
            for (const auto& entry : *trigger) {
                const std::string script = entry.value("id", "");
                EXPECT_TRUE(std::filesystem::exists(std::string(GAME_SOURCE_DIR) + "/garden_script/logic/" + script +
                                                    ".story"))
                    << bird.key() << " " << trigger.key() << " " << script;
                for (const char* quest : {"startCondition", "endCondition", "condition"}) {
                    const std::string id = entry.value(quest, "");
                    if (!id.empty()) {
                        EXPECT_TRUE(garden->getQuestById(id)) << id;
                    }
                }
            }
    }
    // The rota comes with the first entry and goes with the second. "complete" entries cost more power
    // than a character other than the main one ever has, so a customer never draws them on its own.
    const std::map<std::string, std::pair<std::string, std::string>> rota = {
        {"customer", {"ch3_customer1_1", "ch3_customer1_2"}}, {"olivia", {"ch3_olivia1_1", "ch3_olivia1_2"}}};
    ASSERT_EQ(rota.size(), app::CUSTOMER_NAME_LIST.size());
    for (const auto& name : app::CUSTOMER_NAME_LIST) {
        const auto& daily = ai[name]["daily"];
        ASSERT_GE(daily.size(), 2u) << name;
        EXPECT_EQ(daily[0]["id"], rota.at(name).first);
        EXPECT_EQ(daily[1]["id"], rota.at(name).second);
        for (int i : {0, 1}) EXPECT_EQ(daily[i].value("type", ""), "complete") << name;
    }
}

}  // namespace
