// The shipped garden data: every id one file names exists where it should,
// every garden text has its texts in both garden languages, and chapter 1
// holds the quests its scenes repair, all reachable one after another.
#include <gtest/gtest.h>

#include <set>

#include "app/garden/GardenFunc.h"
#include "app/garden/GardenManager.h"
#include "app/utils/utils.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/app/AppTest.h"

namespace {

using app::GardenJson;
using app::gardenIdText;
using Ids = std::set<std::string>;

class GardenContentTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({std::string(GAME_SOURCE_DIR) + "/res"});
    }
    static GardenJson read(const std::string& file) {
        auto json = app::readGardenJsonFile(file);
        EXPECT_TRUE(json) << file;
        return json.value_or(GardenJson::object());
    }
    static std::string chapterFile(int chapter, const std::string& name) {
        return "json/garden/chapter" + std::to_string(chapter) + "/" + name;
    }
    static bool exists(const std::string& file) { return engine::FileUtils::getInstance()->isFileExist(file); }
};

TEST_F(GardenContentTest, EveryIdAChapterFileNamesExistsAndEveryTextHasBothLanguages) {
    GardenJson quests = GardenJson::object(), repairs = GardenJson::object(), elements = GardenJson::object();
    std::map<std::string, GardenJson> texts = {{"en", GardenJson::object()}, {"zh", GardenJson::object()}};
    int chapters = 0;
    for (int chapter = 1; chapter <= app::GardenManager::OPEN_CHAPTER_ID; ++chapter) {
        if (!exists(chapterFile(chapter, "quest.json"))) continue;  // a chapter still to come
        ++chapters;
        for (const char* name : {"repair.json", "drama.json", "AI_Setting.json", "buildingList.json",
                                 "lan/language_en.json", "lan/language_zh.json"})
            EXPECT_TRUE(exists(chapterFile(chapter, name))) << chapter << " " << name;
        quests.update(read(chapterFile(chapter, "quest.json")));
        repairs.update(read(chapterFile(chapter, "repair.json")));
        elements.update(read(chapterFile(chapter, "buildingList.json")));
        for (auto& [code, table] : texts) table.update(read(chapterFile(chapter, "lan/language_" + code + ".json")));
    }
    ASSERT_GE(chapters, 1);

    auto expectElement = [&](const GardenJson& id, const std::string& where) {
        EXPECT_TRUE(elements.contains(gardenIdText(id))) << gardenIdText(id) << " named by " << where;
    };
    auto expectText = [&](const std::string& key, const std::string& where) {
        for (const auto& [code, table] : texts)
            EXPECT_TRUE(table.contains(key) && !table[key].get<std::string>().empty())
                << key << " (" << where << ") has no " << code << " text";
    };
    for (auto it = quests.begin(); it != quests.end(); ++it) {
        const std::string& id = it.key();
        const GardenJson& quest = it.value();
        for (const auto& require : quest["require_quest"])
            EXPECT_TRUE(quests.contains(gardenIdText(require))) << id << " requires " << require;
        for (const auto& condition : quest.value("conditionQusetId", GardenJson::array()))
            EXPECT_TRUE(quests.contains(gardenIdText(condition))) << id;
        EXPECT_EQ(quest.value("repair_id", std::string()), id + "_repair");
        ASSERT_TRUE(repairs.contains(id + "_repair")) << id;
        const GardenJson& repair = repairs[id + "_repair"];
        EXPECT_TRUE(repair.contains("step_init_0")) << id;
        for (const char* state : {"state_init", "state_start", "state_finish", "state_complete"}) {
            if (!quest.contains(state)) continue;
            for (const auto& step : quest[state]["repair"]["step"])
                EXPECT_TRUE(repair.contains(gardenIdText(step))) << id << " " << state << " " << step;
        }
        EXPECT_TRUE(quest.contains("state_init") && quest.contains("state_complete")) << id;
        expectText(quest.value("desc", std::string()), id);
        for (auto step = repair.begin(); step != repair.end(); ++step)
            for (const char* list : {"add", "remove", "init_add", "replace"})
                for (const auto& element : step.value().value(list, GardenJson::array()))
                    expectElement(element, id + " " + step.key());
    }
    for (const auto& element : elements)
        if (element.contains("name")) expectText(element["name"].get<std::string>(), element["id"].get<std::string>());
    for (const auto& [code, table] : texts)
        for (auto it = table.begin(); it != table.end(); ++it) expectText(it.key(), "language_" + code);

    const GardenJson hidden = read("json/garden/hiddenInfo.json");
    for (const char* list : {"hideItems", "changeZItems"})
        for (const auto& element : hidden[list]) expectElement(element, "hiddenInfo.json");
    Ids inParts;
    for (const auto& part : read("json/gardenBuildParts.json"))
        for (const auto& quest : part) {
            EXPECT_TRUE(quests.contains(gardenIdText(quest))) << quest << " in gardenBuildParts.json";
            EXPECT_TRUE(inParts.insert(gardenIdText(quest)).second) << quest << " in two parts";
        }
    for (auto it = quests.begin(); it != quests.end(); ++it) EXPECT_TRUE(inParts.count(it.key())) << it.key();
    for (const auto& part : read("json/gardenBuildIDs.json"))
        for (const auto& element : part["remove"]) expectElement(element, "gardenBuildIDs.json");
    const GardenJson sizes = read("placeholder_sizes.json");
    for (const auto& element : elements)
        EXPECT_TRUE(sizes.contains(element["imageName"].get<std::string>() + ".png")) << element["id"];
}

TEST_F(GardenContentTest, ChapterOneHoldsTheQuestsItsScenesRepairAllReachableInTurn) {
    const Ids expected = {"ch1_arrange_a_bouquet_for_olivia", "ch1_choose_a_sign_and_name_for_the_shop",
                          "ch1_choose_new_wall_design", "ch1_clean_up_the_shop", "ch1_comfort_olivia",
                          "ch1_enter_the_shop", "ch1_fix_the_flower_display", "ch1_fix_the_steps",
                          "ch1_fix_up_the_work_station", "ch1_install_lighting_around_the_room",
                          "ch1_put_down_a_rug", "ch1_rebuild_the_shelves", "ch1_rebuild_the_shelves_half",
                          "ch1_replace_the_floor", "ch1_replace_the_work_station", "ch1_see_who_is_at_the_door",
                          "ch1_start_new_day", "ch1_stock_the_shelves_with_flowers", "ch1_unload_the_flowers",
                          "ch1_upgrade_front_desk_and_workstation"};
    Ids found;
    const GardenJson quests = read(chapterFile(1, "quest.json"));
    for (auto it = quests.begin(); it != quests.end(); ++it) found.insert(it.key());
    EXPECT_EQ(found, expected);

    // The six quests with an opening scene name it; every quest names its completion scene.
    const Ids opened = {"ch1_clean_up_the_shop", "ch1_fix_up_the_work_station", "ch1_replace_the_floor",
                        "ch1_see_who_is_at_the_door", "ch1_start_new_day", "ch1_stock_the_shelves_with_flowers"};
    for (auto it = quests.begin(); it != quests.end(); ++it) {
        EXPECT_EQ(it.value()["state_complete"].value("story", std::string()), it.key() + "_complete");
        EXPECT_EQ(it.value()["state_init"].contains("story"), opened.count(it.key()) == 1) << it.key();
    }
    const GardenJson birds = read("json/garden/birdConfig.json");
    for (const char* bird : {"reza", "reza1", "lily", "kiko", "olivia", "bus", "lucas_car"})
        EXPECT_TRUE(birds.contains(bird)) << bird;

    engine::LogCapture quiet;  // chapters 2 to 5 are still to come
    app::utils::setLanguage("en");
    auto garden = std::make_shared<app::GardenManager>();
    game().plugSeams({.gardenModel = garden});
    garden->init();
    EXPECT_EQ(app::GText("BirdText_fix_up_the_work_station_1"), "Now I can work properly.");
    Ids done;
    for (auto available = garden->getAllTriggerQuestIds(); !available.empty();
         available = garden->getAllTriggerQuestIds()) {
        ASSERT_EQ(available.size(), 1u) << "chapter 1 is one road";
        garden->updateQuestFinished(available[0], "complete", std::string("step_complete_0"));
        done.insert(available[0]);
    }
    EXPECT_EQ(done, expected);
    EXPECT_EQ(garden->getCurChapterId(), 1);  // every last quest complete
}

}  // namespace
