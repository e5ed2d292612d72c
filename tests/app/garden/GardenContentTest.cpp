// The shipped garden data: every id one file names exists where it should,
// every garden text has its texts in both garden languages, each chapter holds
// the quests its scenes repair, all reachable one after another and chapter
// after chapter, and every story script reads, names only what exists and
// keeps the form the story engine relies on (one repair of its own quest,
// rising checkpoints that a drama can release, no held line a tap can cut
// short, the closing marker last). The bedroom chapter's scenes and scripts
// keep the counts and forms of their tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "app/garden/BirdActionManager.h"
#include "app/config/GardenConfig.h"
#include "app/garden/BuildEffectManager.h"
#include "app/garden/GardenFunc.h"
#include "app/garden/GardenManager.h"
#include "app/garden/ParticlePresets.h"
#include "app/garden/StoryLanguage.h"
#include "app/garden/StoryScriptReader.h"
#include "app/utils/utils.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/app/AppTest.h"

namespace {

using app::GardenJson;
using app::StoryCall;
using app::gardenIdText;
using Ids = std::set<std::string>;
namespace fs = std::filesystem;

// The scenes that a player never plays: the test scene, and the first spelling of
// a quest id that the quest table no longer holds.
const std::string TEST_SCENE = "ch1_test_complete";
const std::string LEFTOVER_QUEST = "ch1_upgrad_front_desk_and_workstation";

const Ids SPINE_EFFECTS = {"clean_star1", "clean_star2", "clean_star3", "water", "drip", "a_letter_c2",
                           "a_paper_c2", "a_small_shop_sign_fx_c1", "a_po_watertap_c1", "broken_watertap"};
// What a character script may do: talk, wait, walk, animate, be placed or leave.
const Ids CHARACTER_COMMANDS = {"ShowText",       "Wait",       "WalkToPoint", "PlayAnimation", "Spawn",
                                "SetBirdToPoint", "RemoveBird", "GetBird",     "AddLastAction"};

struct Script {
    std::string name;  // the path under its folder, without the extension
    std::vector<StoryCall> calls;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Script> readScripts(const std::string& folder) {
    std::vector<Script> scripts;
    const fs::path root = fs::path(GAME_SOURCE_DIR) / folder;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(entry.path().extension(), app::STORY_SCRIPT_EXTENSION) << entry.path();
        auto result = app::StoryScriptReader::parse(readFile(entry.path()), entry.path().string());
        EXPECT_TRUE(result.ok()) << result.error;
        std::string name = fs::relative(entry.path(), root).replace_extension().generic_string();
        scripts.push_back({std::move(name), std::move(result.calls)});
    }
    return scripts;
}

std::vector<std::string> textList(const engine::Value& list) {
    std::vector<std::string> out;
    for (size_t i = 1; i <= list.length(); ++i) out.push_back(list.get(double(i)).asString());
    return out;
}

class GardenContentTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({std::string(GAME_SOURCE_DIR) + "/res"});
        for (int chapter = 1; chapter <= app::GardenManager::OPEN_CHAPTER_ID; ++chapter) {
            if (!exists(chapterFile(chapter, "quest.json"))) continue;  // a chapter still to come
            ++chapters;
            for (const char* name : {"repair.json", "drama.json", "AI_Setting.json", "buildingList.json",
                                     "lan/language_en.json", "lan/language_zh.json"})
                EXPECT_TRUE(exists(chapterFile(chapter, name))) << chapter << " " << name;
            quests.update(read(chapterFile(chapter, "quest.json")));
            repairs.update(read(chapterFile(chapter, "repair.json")));
            elements.update(read(chapterFile(chapter, "buildingList.json")));
            dramas.update(read(chapterFile(chapter, "drama.json")));
            for (auto& [code, table] : texts) table.update(read(chapterFile(chapter, "lan/language_" + code + ".json")));
        }
        birds = read("json/garden/birdConfig.json");
        sounds = read("audio/config.json")["audio"];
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
    void expectText(const std::string& key, const std::string& where) const {
        for (const auto& [code, table] : texts)
            EXPECT_TRUE(table.contains(key) && !table[key].get<std::string>().empty())
                << "\"" << key << "\" (" << where << ") has no " << code << " text";
    }
    void expectElement(const GardenJson& id, const std::string& where) const {
        EXPECT_TRUE(elements.contains(gardenIdText(id))) << gardenIdText(id) << " named by " << where;
    }
    void expectElements(const engine::Value& list, const std::string& where) const {
        for (const auto& id : textList(list)) expectElement(id, where);
    }
    void expectBird(const StoryCall& call, const std::string& where) const {
        if (call.hasBird) { EXPECT_TRUE(birds.contains(call.bird)) << call.bird << " in " << where; }
    }
    /// The garden model of the shipped chapters, with the story scripts on the search path.
    std::shared_ptr<app::GardenManager> shippedGarden() {
        engine::FileUtils::getInstance()->setSearchPaths({std::string(GAME_SOURCE_DIR) + "/res",
                                                          std::string(GAME_SOURCE_DIR) + "/"});
        quiet = std::make_unique<engine::LogCapture>();  // chapters 2 to 5 are still to come
        auto garden = std::make_shared<app::GardenManager>();
        game().plugSeams({.gardenModel = garden});
        garden->init();
        return garden;
    }
    [[nodiscard]] int dramaLength(const std::string& id) const {
        return dramas.contains(id) ? int(dramas[id].size()) : 0;
    }

    // The shipped chapters merged, as the garden model merges them.
    int chapters = 0;
    GardenJson quests = GardenJson::object(), repairs = GardenJson::object(), elements = GardenJson::object(),
               dramas = GardenJson::object(), birds, sounds;
    std::map<std::string, GardenJson> texts = {{"en", GardenJson::object()}, {"zh", GardenJson::object()}};
    std::unique_ptr<engine::LogCapture> quiet;
};

TEST_F(GardenContentTest, EveryIdAChapterFileNamesExistsAndEveryTextHasBothLanguages) {
    ASSERT_GE(chapters, 1);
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
    // Each element's picture is drawn by the art generator at its cells' size (tests/art).
}

// What each chapter's scenes repair: its quests, those with an opening scene, and the
// characters its scenes name.
struct ChapterQuests {
    int chapter;
    Ids quests;
    Ids opened;
    std::vector<const char*> birds;
};

const std::vector<ChapterQuests>& shippedChapters() {
    static const std::vector<ChapterQuests> chapters = {
        {1,
         {"ch1_arrange_a_bouquet_for_olivia", "ch1_choose_a_sign_and_name_for_the_shop", "ch1_choose_new_wall_design",
          "ch1_clean_up_the_shop", "ch1_comfort_olivia", "ch1_enter_the_shop", "ch1_fix_the_flower_display",
          "ch1_fix_the_steps", "ch1_fix_up_the_work_station", "ch1_install_lighting_around_the_room",
          "ch1_put_down_a_rug", "ch1_rebuild_the_shelves", "ch1_rebuild_the_shelves_half", "ch1_replace_the_floor",
          "ch1_replace_the_work_station", "ch1_see_who_is_at_the_door", "ch1_start_new_day",
          "ch1_stock_the_shelves_with_flowers", "ch1_unload_the_flowers", "ch1_upgrade_front_desk_and_workstation"},
         {"ch1_clean_up_the_shop", "ch1_fix_up_the_work_station", "ch1_replace_the_floor", "ch1_see_who_is_at_the_door",
          "ch1_start_new_day", "ch1_stock_the_shelves_with_flowers"},
         {"reza", "reza1", "lily", "kiko", "olivia", "bus", "lucas_car"}},
        {2,
         {"ch2_carpet_the_bedroom", "ch2_choose_a_wardrobe", "ch2_cover_the_floorboard_with_a_rug",
          "ch2_decorates_flower", "ch2_decorates_room", "ch2_fix_the_steps", "ch2_get_the_door", "ch2_open_the_gift",
          "ch2_patch_the_broken_floorboard", "ch2_pick_out_a_new_wardrobe", "ch2_refurbish_the_vanity",
          "ch2_refurbish_the_vanity_table", "ch2_repair_banister", "ch2_repair_the_banister",
          "ch2_repair_the_window", "ch2_replace_the_broken_bed", "ch2_replace_the_old_bed", "ch2_start_new_day",
          "ch2_tidy_up_the_bedroom", "ch2_uncover_the_bed", "ch2_unjam_drawer_of_vanity_tabale",
          "ch2_unjam_the_drawer"},
         {"ch2_carpet_the_bedroom", "ch2_fix_the_steps", "ch2_get_the_door", "ch2_repair_the_banister",
          "ch2_uncover_the_bed"},
         {"reza", "reza1", "lily", "kiko", "bear"}},
    };
    return chapters;
}

TEST_F(GardenContentTest, EachChapterHoldsTheQuestsItsScenesRepairAllReachableInTurn) {
    for (const auto& chapter : shippedChapters()) {
        SCOPED_TRACE("chapter " + std::to_string(chapter.chapter));
        const GardenJson file = read(chapterFile(chapter.chapter, "quest.json"));
        Ids found;
        for (auto it = file.begin(); it != file.end(); ++it) {
            found.insert(it.key());
            EXPECT_EQ(it.value()["state_complete"].value("story", std::string()), it.key() + "_complete");
            EXPECT_EQ(it.value()["state_init"].contains("story"), chapter.opened.count(it.key()) == 1) << it.key();
            if (chapter.opened.count(it.key())) {
                EXPECT_EQ(it.value()["state_init"]["story"], it.key() + "_init");
            }
        }
        EXPECT_EQ(found, chapter.quests);
        for (const char* bird : chapter.birds) EXPECT_TRUE(birds.contains(bird)) << bird;
    }

    engine::LogCapture quiet;  // chapters 3 to 5 are still to come
    app::utils::setLanguage("en");
    auto garden = std::make_shared<app::GardenManager>();
    game().plugSeams({.gardenModel = garden});
    garden->init();
    EXPECT_EQ(app::GText("BirdText_fix_up_the_work_station_1"), "Now I can work properly.");
    EXPECT_EQ(app::GText("BirdText_ch2_repalace_the_old_bed_1"), "Goodbye, wobbly old bed!");
    // A later chapter's first quests name no prerequisite in their file; loading chains them to the
    // last quests of the chapter before.
    for (const auto& chapter : shippedChapters()) {
        if (chapter.chapter == 1) continue;
        const auto first = app::GardenManager::getLastQuests(read(chapterFile(chapter.chapter, "quest.json"))).second;
        ASSERT_FALSE(first.empty());
        for (const auto& id : first) {
            std::vector<std::string> required;
            for (const auto& r : (*garden->getQuestById(id))["require_quest"]) required.push_back(gardenIdText(r));
            EXPECT_EQ(required, garden->lastQuests().at(chapter.chapter - 1)) << id;
        }
    }
    // Played as the quest page offers them: one road, each chapter whole before the next opens.
    auto chapterAt = shippedChapters().begin();
    Ids done;
    for (auto available = garden->getAllTriggerQuestIds(); !available.empty();
         available = garden->getAllTriggerQuestIds()) {
        ASSERT_EQ(available.size(), 1u) << "each chapter is one road";
        if (!chapterAt->quests.count(available[0])) {
            EXPECT_EQ(done, chapterAt->quests) << "a chapter opened before the one before it was done";
            done.clear();
            ++chapterAt;
            ASSERT_NE(chapterAt, shippedChapters().end()) << available[0];
        }
        EXPECT_EQ(garden->getCurChapterId(), chapterAt->chapter) << available[0];
        garden->updateQuestFinished(available[0], "complete", std::string("step_complete_0"));
        done.insert(available[0]);
    }
    EXPECT_EQ(done, chapterAt->quests);
    EXPECT_EQ(std::next(chapterAt), shippedChapters().end()) << "a chapter was never reached";
    EXPECT_EQ(garden->getCurChapterId(), 1);  // every last quest complete
}

TEST_F(GardenContentTest, EverySceneNamesWhatExistsAndKeepsTheRulesOfAScene) {
    const auto scenes = readScripts(app::STORY_PLAY_FOLDER);
    Ids names;
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.name);
        names.insert(scene.name);
        const bool opening = scene.name.ends_with("_init");
        ASSERT_TRUE(opening || scene.name.ends_with("_complete"));
        const std::string quest = scene.name.substr(0, scene.name.rfind('_'));
        ASSERT_FALSE(scene.calls.empty());
        EXPECT_EQ(scene.calls.back().command, "AddLastAction");

        int repairs = 0, lastStep = 0, endStep = 0, blackScreenStep = 0;
        std::string firstDrama;
        // A line that holds the queue until its bubble calls back never shows where a tap or the
        // dialogue's end can close the bubble first: the story would wait for ever.
        bool dialogueTakesTaps = false, dialogueEnding = false;
        for (const auto& call : scene.calls) {
            const auto& o = call.options;
            const std::string where = scene.name + ":" + std::to_string(call.line);
            expectBird(call, where);
            if (call.command == "ShowText" && o.has("delay")) {
                EXPECT_FALSE(dialogueTakesTaps || dialogueEnding) << "a held line while a dialogue shows at " << where;
            }
            if (call.command != "AddCheckPoint") dialogueEnding = false;
            if (call.command == "StartDrama" || call.command == "ShowDrama") dialogueTakesTaps = true;
            if (call.command == "HideDrama") dialogueTakesTaps = false;
            if (call.command == "AddCheckPoint" && o.get("info").asString() == "end") {
                dialogueTakesTaps = false;
                dialogueEnding = true;
            }
            if (call.command == "AddLastAction") { EXPECT_EQ(&call, &scene.calls.back()) << where; }
            if (call.command == "ExcuteRepair") {
                ++repairs;
                EXPECT_EQ(o.get("questId").asString(), quest) << where;
                EXPECT_EQ(o.get("state").asString(), opening ? "init" : "complete") << where;
            } else if (call.command == "StartDrama") {
                const std::string id = o.get("id").asString();
                EXPECT_GT(dramaLength(id), 0) << "drama " << id << " at " << where;
                if (firstDrama.empty()) firstDrama = id;
            } else if (call.command == "AddCheckPoint") {
                const int step = int(o.get("step").toNumber().value_or(0));
                if (o.get("event").asString() == "blackscreen") {
                    EXPECT_GT(step, blackScreenStep) << where;
                    EXPECT_LE(step, 3) << where;
                    blackScreenStep = step;
                    continue;
                }
                EXPECT_EQ(o.get("event").asString(), "drama") << where;
                EXPECT_FALSE(firstDrama.empty()) << "a drama checkpoint before any drama at " << where;
                EXPECT_EQ(endStep, 0) << "a checkpoint after the end marker at " << where;
                EXPECT_GT(step, lastStep) << where;
                lastStep = step;
                if (o.get("info").asString() == "end") endStep = step;
            } else if (call.command == "ShowText") {
                expectText(o.get("text").asString(), where);
            } else if (call.command == "PlayAudio") {
                EXPECT_TRUE(sounds.contains(o.get("id").asString())) << o.get("id").asString() << " at " << where;
            } else if (call.command == "PlayEffect") {
                const std::string name = o.get("name").asString();
                // Particle effects must be presets the quest effects know; skeletal ones are files.
                const bool known = o.get("type").asString() == "spine" ? SPINE_EFFECTS.count(name) > 0
                                                                       : app::findParticlePreset(name) != nullptr;
                EXPECT_TRUE(known) << name << " at " << where;
            } else if (call.command == "PlayBuildingEffect") {
                const auto& effects = o.get("effects");
                ASSERT_GT(effects.length(), 0u) << where;
                for (size_t i = 1; i <= effects.length(); ++i) {
                    const auto& entry = effects.get(double(i));
                    const std::string effect = entry.get("effect").asString();
                    EXPECT_TRUE(app::BuildEffectManager::hasPreset(effect)) << effect << " at " << where;
                    expectElements(entry.get("id"), where);
                }
            } else if (call.command == "ShowBuildingEffect") {
                expectElements(o.get("id"), where);
            } else if (call.command == "SetBuildingVisible") {
                expectElements(o.get("show"), where);
                expectElements(o.get("hide"), where);
            } else if (call.command == "BuildOn" || call.command == "RemoveOn") {
                expectElements(o.get(call.command == "BuildOn" ? "buildId" : "removeId"), where);
            }
        }
        if (!firstDrama.empty()) {
            // The engine's own end waits at the first drama's length + 1; a written one must not wait longer.
            const int end = dramaLength(firstDrama) + 1;
            if (endStep) { EXPECT_EQ(endStep, end) << firstDrama; }
            EXPECT_LE(lastStep, end) << firstDrama;
        } else {
            EXPECT_EQ(lastStep, 0) << "drama checkpoints without a drama";
        }
        if (scene.name == TEST_SCENE) {
            EXPECT_EQ(repairs, 0);
        } else if (opening) {
            EXPECT_LE(repairs, 1);  // the engine adds the opening's repair when the scene has none
        } else {
            EXPECT_EQ(repairs, 1);
        }
        if (scene.name != TEST_SCENE && quest != LEFTOVER_QUEST) { EXPECT_TRUE(quests.contains(quest)); }
    }
    EXPECT_FALSE(quests.contains(LEFTOVER_QUEST));
    EXPECT_TRUE(names.count(TEST_SCENE) && names.count(LEFTOVER_QUEST + "_complete"));

    // Every story a quest state names is a scene on the shelf.
    for (auto quest = quests.begin(); quest != quests.end(); ++quest)
        for (const char* state : {"state_init", "state_start", "state_finish", "state_complete"}) {
            const std::string story = quest.value().contains(state) ? quest.value()[state].value("story", "") : "";
            if (!story.empty()) { EXPECT_TRUE(names.count(story)) << quest.key() << " " << state << " " << story; }
        }
}

// The scenes of the bedroom chapter, counted as their table counts them.
TEST_F(GardenContentTest, ChapterTwoScenesKeepTheFactsOfTheirTable) {
    struct Tally {
        int completeRepairs = 0, initRepairs = 0, scenesWithDrama = 0, coinFlights = 0, scenesWithCoins = 0, texts = 0;
        Ids dramaIds, textKeys, staggers;
        std::map<std::string, Ids> staggersOf;  // scene -> the staggers of its effect entries
    } tally;
    Ids names;
    std::map<std::string, std::vector<StoryCall>> byName;
    for (auto& scene : readScripts(app::STORY_PLAY_FOLDER)) {
        if (scene.name.rfind("ch2_", 0) != 0) continue;
        names.insert(scene.name);
        bool drama = false;
        int coins = 0;
        for (const auto& call : scene.calls) {
            const auto& o = call.options;
            if (call.command == "ExcuteRepair") {
                ++(o.get("state").asString() == "init" ? tally.initRepairs : tally.completeRepairs);
            } else if (call.command == "StartDrama") {
                drama = true;
                tally.dramaIds.insert(o.get("id").asString());
            } else if (call.command == "MoneyStatus") {
                ++coins;
            } else if (call.command == "ShowText") {
                ++tally.texts;
                tally.textKeys.insert(o.get("text").asString());
            } else if (call.command == "PlayBuildingEffect") {
                const auto& effects = o.get("effects");
                for (size_t i = 1; i <= effects.length(); ++i)
                    tally.staggersOf[scene.name].insert(effects.get(double(i)).get("delay").asString());
            }
        }
        tally.scenesWithDrama += drama;
        tally.coinFlights += coins;
        tally.scenesWithCoins += coins > 0;
        byName[scene.name] = std::move(scene.calls);
    }
    Ids expected;
    for (const auto& chapter : shippedChapters())
        if (chapter.chapter == 2)
            for (const auto& quest : chapter.quests) {
                expected.insert(quest + "_complete");
                if (chapter.opened.count(quest)) expected.insert(quest + "_init");
            }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(names.size(), 27u);

    EXPECT_EQ(tally.completeRepairs, 22);
    EXPECT_EQ(tally.initRepairs, 4);  // the opening of the door gets its repair from the engine
    for (const auto& call : byName["ch2_get_the_door_init"]) EXPECT_NE(call.command, "ExcuteRepair");
    EXPECT_EQ(tally.scenesWithDrama, 20);
    EXPECT_EQ(tally.dramaIds.size(), 17u);
    EXPECT_EQ(tally.coinFlights, 25);
    EXPECT_EQ(tally.scenesWithCoins, 10);
    EXPECT_EQ(tally.texts, 10);
    EXPECT_EQ(tally.textKeys.size(), 8u);
    const std::map<std::string, std::string> otherStagger = {{"ch2_carpet_the_bedroom_complete", "0.8"},
                                                             {"ch2_repair_banister_complete", "0.8"},
                                                             {"ch2_fix_the_steps_complete", "1.6"}};
    for (const auto& [scene, staggers] : tally.staggersOf) {
        const auto other = otherStagger.find(scene);
        EXPECT_EQ(staggers, Ids{other == otherStagger.end() ? "0.4" : other->second}) << scene;
    }

    // Keys as they are written, misspellings and all.
    for (const char* drama : {"ch2_refurbish_vanity_tabale", "ch2_unjam_drawer_of_vanity_tabale", "ch2_answer_the_phone",
                              "ch2_answer_the_phone_init", "ch2_repair_banister", "ch2_repair_banister_init"})
        EXPECT_TRUE(tally.dramaIds.count(drama)) << drama;
    EXPECT_TRUE(tally.textKeys.count("BirdText_ch2_repalace_the_old_bed_1"));
    EXPECT_TRUE(quests.contains("ch2_unjam_drawer_of_vanity_tabale"));
    // The drawer's letter is ten lines long, so the end marker of the twin scene, at eleven, is its end.
    EXPECT_EQ(dramaLength("ch2_unjam_drawer_of_vanity_tabale"), 10);

    // The arrival waits for the curtain's second step; the door's opening waits half a second.
    auto indexOf = [&](const std::string& scene, const std::function<bool(const StoryCall&)>& match) {
        const auto& calls = byName[scene];
        const auto it = std::find_if(calls.begin(), calls.end(), match);
        return it == calls.end() ? -1 : int(it - calls.begin());
    };
    auto command = [](const char* name) { return [name](const StoryCall& c) { return c.command == name; }; };
    const int curtain = indexOf("ch2_carpet_the_bedroom_init", [](const StoryCall& c) {
        return c.command == "AddCheckPoint" && c.options.get("event").asString() == "blackscreen";
    });
    ASSERT_GE(curtain, 0);
    EXPECT_EQ(byName["ch2_carpet_the_bedroom_init"][size_t(curtain)].options.get("step").asString(), "2");
    EXPECT_LT(indexOf("ch2_carpet_the_bedroom_init", command("DarkNight")), curtain);
    EXPECT_GT(indexOf("ch2_carpet_the_bedroom_init", command("ExcuteRepair")), curtain);
    EXPECT_LT(indexOf("ch2_get_the_door_init", command("Wait")), indexOf("ch2_get_the_door_init", command("StartDrama")));
    // The new zone is celebrated after the steps' dialogue, before kiko goes and the coins fly.
    const std::string steps = "ch2_fix_the_steps_init";
    const int zone = indexOf(steps, command("CallWindows"));
    ASSERT_GE(zone, 0);
    EXPECT_EQ(byName[steps][size_t(zone)].options.get("name").asString(), "NewZoneUnlocked");
    EXPECT_LT(indexOf(steps, [](const StoryCall& c) { return c.options.get("info").asString() == "end"; }), zone);
    EXPECT_LT(zone, indexOf(steps, command("RemoveBird")));
    EXPECT_LT(zone, indexOf(steps, command("MoneyStatus")));
    // The day ends on a repaired quest: night and the black screen come after the repair.
    EXPECT_LT(indexOf("ch2_start_new_day_complete", command("ExcuteRepair")),
              indexOf("ch2_start_new_day_complete", command("DarkNight")));
    // The bedroom's hand-over hides and shows reza and the bear before the repair.
    const std::string tidy = "ch2_tidy_up_the_bedroom_complete";
    int hides = 0, shows = 0;
    for (const auto& call : byName[tidy])
        if (call.command == "SetRoleVisible") ++(call.options.get("visible").asString() == "false" ? hides : shows);
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(shows, 2);
    const int lastShow = [&] {
        int last = -1;
        for (size_t i = 0; i < byName[tidy].size(); ++i)
            if (byName[tidy][i].command == "SetRoleVisible") last = int(i);
        return last;
    }();
    EXPECT_LT(lastShow, indexOf(tidy, command("ExcuteRepair")));
}

// The bedroom chapter's character scripts are all reza's, with their keys formed as the chapter forms them.
TEST_F(GardenContentTest, ChapterTwoCharacterScriptsAreRezasWithTheirKeys) {
    auto baseOf = [](const std::string& id) { return id.substr(0, id.find_last_not_of("0123456789") + 1); };
    auto numberOf = [](const std::string& id) {
        const std::string digits = id.substr(id.find_last_not_of("0123456789") + 1);
        return digits.empty() ? std::string("1") : digits;
    };
    const Ids talkWithTalk = {"ch2_choose_a_new_wardrobe1", "ch2_repair_banister1", "ch2_tidy_up_the_room1"};
    const Ids withoutLine = {"ch2_random_fix_the_step2", "ch2_random_fix_the_step3"};
    const Ids withoutClosingWait = {"ch2_random_fix_the_step2", "ch2_random_fix_the_step3", "ch2_random_answer_the_door1"};
    std::map<std::string, int> families;
    Ids named;
    for (const auto& script : readScripts(app::STORY_LOGIC_FOLDER)) {
        if (script.name.rfind("ch2_", 0) != 0) continue;
        SCOPED_TRACE(script.name);
        named.insert(script.name);
        std::vector<std::string> keys;
        for (const auto& call : script.calls) {
            if (call.hasBird) { EXPECT_EQ(call.bird, "reza"); }
            if (call.command == "ShowText") keys.push_back(call.options.get("text").asString());
        }
        const std::string base = baseOf(script.name), k = numberOf(script.name);
        std::string family, key;
        if (base.rfind("ch2_random_", 0) == 0) {
            family = "walk-about";
            key = base == "ch2_random_fix_the_floor" ? "AiTalk_ch2_random_fix the floor_talk_" + k
                                                     : "AiTalk_" + base + "_talk_" + k;
        } else if (base == "ch2_task_win" || base == "ch2_task_lose") {
            family = base == "ch2_task_win" ? "won" : "lost";
            key = std::string("AiTalk_ch2_task_") + (base == "ch2_task_win" ? "win" : "fail") + "_talk_" + k;
        } else if (base == "ch2_whole_words") {
            family = "chatter";
            key = "AiTalk_ch2_whole_words_talk_" + k;
        } else {
            family = "quest talk";
            key = "AiTalk_" + base + (talkWithTalk.count(script.name) ? "_talk_" : "_") + k;
        }
        ++families[family];
        EXPECT_EQ(keys, withoutLine.count(script.name) ? std::vector<std::string>{} : std::vector<std::string>{key});
        const bool closingWait = script.calls.size() >= 2 && script.calls[script.calls.size() - 2].command == "Wait";
        EXPECT_EQ(closingWait, !withoutClosingWait.count(script.name));
    }
    EXPECT_EQ(families, (std::map<std::string, int>{
                            {"quest talk", 14}, {"walk-about", 26}, {"won", 6}, {"lost", 6}, {"chatter", 6}}));

    // Reza's settings name every one: level reactions by their outcome, the rest in her daily list,
    // each bounded by the chapter's quests.
    const GardenJson setting = read(chapterFile(2, "AI_Setting.json"));
    ASSERT_TRUE(setting.contains("reza"));
    for (auto bird = setting.begin(); bird != setting.end(); ++bird) {
        if (bird.key() == "reza") continue;
        for (const auto& list : bird.value())
            for (const auto& entry : list) { EXPECT_NE(entry.value("id", "").rfind("ch2_", 0), 0u) << bird.key(); }
    }
    Ids inSetting;
    for (auto list = setting["reza"].begin(); list != setting["reza"].end(); ++list)
        for (const auto& entry : list.value()) {
            const std::string id = entry.value("id", "");
            inSetting.insert(id);
            const bool reaction = id.rfind("ch2_task_", 0) == 0;
            EXPECT_EQ(list.key(), reaction ? "level" : "daily") << id;
            if (reaction) { EXPECT_EQ(entry.value("win", -1), id.rfind("ch2_task_win", 0) == 0 ? 1 : 0) << id; }
            const std::string end = entry.value("endCondition", ""), start = entry.value("startCondition", "");
            EXPECT_EQ(end.rfind("ch2_", 0), 0u) << id;
            EXPECT_TRUE(quests.contains(start) && quests.contains(end)) << id;
        }
    EXPECT_EQ(inSetting, named);
}

TEST_F(GardenContentTest, EveryDramaShowsKnownPortraitsAndTexts) {
    Ids portraits;
    for (const auto& bird : birds) portraits.insert(bird.value("talkSpine", ""));
    for (auto drama = dramas.begin(); drama != dramas.end(); ++drama) {
        EXPECT_FALSE(drama.value().empty()) << drama.key();
        for (const auto& step : drama.value()) {
            ASSERT_TRUE(step.is_object()) << drama.key() << " has a gap";
            expectText(step.value("text", ""), drama.key());
            for (const char* slot : {"left", "left2", "right", "right2"})
                if (step.contains(slot)) { EXPECT_TRUE(portraits.count(step[slot].value("id", ""))) << drama.key(); }
        }
    }
}

TEST_F(GardenContentTest, EveryCharacterScriptIsAFlatListOfItsCommandsWithTexts) {
    const auto scripts = readScripts(app::STORY_LOGIC_FOLDER);
    ASSERT_FALSE(scripts.empty());
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.name);
        ASSERT_FALSE(script.calls.empty());
        EXPECT_EQ(script.calls.back().command, "AddLastAction");
        for (const auto& call : script.calls) {
            const std::string where = script.name + ":" + std::to_string(call.line);
            EXPECT_TRUE(CHARACTER_COMMANDS.count(call.command)) << call.command << " at " << where;
            expectBird(call, where);
            if (call.command == "ShowText") expectText(call.options.get("text").asString(), where);
        }
    }
}

TEST_F(GardenContentTest, EveryBehaviourTheAISettingsNameGivesItsCharacterSomethingToDo) {
    // A behaviour run by another character than the main one keeps only that character's actions,
    // so a line written for the wrong speaker would leave its entry empty, never drawn.
    auto garden = shippedGarden();
    auto& story = *game().birdActions();
    for (auto bird = garden->aiConfig().begin(); bird != garden->aiConfig().end(); ++bird)
        for (auto trigger = bird->begin(); trigger != bird->end(); ++trigger)
            for (const auto& entry : *trigger) {
                const std::string script = entry.value("id", "");
                EXPECT_FALSE(story.getActionListByStoryId(bird.key(), script).empty())
                    << bird.key() << " " << trigger.key() << " " << script;
            }
}

// The AI draws a character's behaviours whenever no story directs it: a behaviour whose
// characters the story has hidden or parked off the map would play where nobody sees it (or bring
// a character back that the story sent away). Walking the chapter's road, each scene's cast
// changes are played as the story engine plays them, and every behaviour the AI can draw at each
// point of the road must find its characters on the map.
TEST_F(GardenContentTest, NoAIEntryCanBeDrawnWhileItsCharacterIsHiddenOrParkedByTheStory) {
    auto garden = shippedGarden();
    std::vector<std::string> road;  // the quests in the order the chapters offer them
    for (auto offered = garden->getAllTriggerQuestIds(); !offered.empty(); offered = garden->getAllTriggerQuestIds()) {
        road.push_back(offered[0]);
        garden->updateQuestFinished(offered[0], "complete", std::string("step_complete_0"));
    }
    ASSERT_FALSE(road.empty());

    std::map<std::string, std::vector<StoryCall>> scenes, behaviours;
    for (auto& script : readScripts(app::STORY_PLAY_FOLDER)) scenes[script.name] = std::move(script.calls);
    for (auto& script : readScripts(app::STORY_LOGIC_FOLDER)) behaviours[script.name] = std::move(script.calls);

    struct Member {
        bool shown = false;
        double x = 0, y = 0;
    };
    std::map<std::string, Member> cast;
    for (auto it = birds.begin(); it != birds.end(); ++it)
        cast[it.key()] = {it.value().value("show", 0) == 1, it.value()["pos"].value("x", 0.0),
                          it.value()["pos"].value("y", 0.0)};
    const auto onMap = [&](const std::string& id) {
        const Member& m = cast[id];
        const engine::Size map = app::GardenConfig::mapScrollSize();
        return m.shown && m.x >= 0 && m.y >= 0 && m.x <= map.width && m.y <= map.height;
    };
    const auto play = [&](const std::string& sceneName) {
        for (const auto& call : scenes[sceneName]) {
            if (!call.hasBird || !cast.count(call.bird)) continue;
            Member& m = cast[call.bird];
            // The executor brings every other character a command names onto the map first.
            if (call.bird != "reza" && call.command != "GetBird") m.shown = true;
            if (call.command == "SetRoleVisible") m.shown = call.options.get("visible").asString() != "false";
            if (call.command == "RemoveBird") m.shown = false;
            if (call.command == "AddBird") m.shown = true;
            if (call.command == "SetBirdToPoint" || call.command == "WalkToPoint") {
                m.x = call.options.get("x").toNumber().value_or(m.x);
                m.y = call.options.get("y").toNumber().value_or(m.y);
            }
        }
    };
    const auto sceneOf = [&](const std::string& questId, const char* state) {
        return quests[questId].contains(state) ? quests[questId][state].value("story", "") : std::string();
    };

    std::set<std::string> complete;
    const auto done = [&](const std::string& id) { return !id.empty() && complete.count(id) > 0; };
    const auto requiredByADoneQuest = [&](const std::string& id) {
        for (const auto& q : complete)
            for (const auto& require : quests[q]["require_quest"])
                if (gardenIdText(require) == id) return true;
        return false;
    };
    // The characters a behaviour shows, as `bird` runs it (another character keeps only its own lines).
    const auto performers = [&](const std::string& bird, const std::string& script) {
        Ids who;
        for (const auto& call : behaviours[script]) {
            if (!call.hasBird || call.command == "Wait" || call.command == "Spawn") continue;
            if (bird == "reza" || call.bird == bird) who.insert(call.bird);
        }
        return who;
    };
    for (size_t k = 0; k <= road.size(); ++k) {
        // After the k-th quest's scene and the next quest's opening, which the trigger check plays.
        if (k > 0) play(sceneOf(road[k - 1], "state_complete"));
        if (k < road.size()) play(sceneOf(road[k], "state_init"));
        const std::string lastDone = k > 0 ? road[k - 1] : "";
        const std::string where = k > 0 ? "after " + lastDone : "at the first entry";
        for (auto bird = garden->aiConfig().begin(); bird != garden->aiConfig().end(); ++bird) {
            const std::string id = bird.key();
            // A character's controller runs while it is shown; the main character's always.
            if (id != "reza" && !cast[id].shown) continue;
            std::vector<std::string> drawable;
            for (const auto& entry : bird.value().value("daily", GardenJson::array())) {
                const std::string type = entry.value("type", "none"), start = entry.value("startCondition", "");
                // Only the main character draws "complete" entries, right after the story of their quest.
                if (type == "complete" && (id != "reza" || (!start.empty() && start != lastDone))) continue;
                if ((start.empty() || done(start)) && !done(entry.value("endCondition", ""))) drawable.push_back(entry["id"]);
            }
            for (const auto& entry : bird.value().value("level", GardenJson::array())) {
                const bool started = entry.contains("startCondition") &&
                                     (entry["startCondition"] == "" || done(entry["startCondition"]));
                const std::string end = entry.value("endCondition", "");
                if (started && !(!end.empty() && requiredByADoneQuest(end))) drawable.push_back(entry["id"]);
            }
            // A tap draws the "leader" entries: a character hidden or off the map gets none.
            for (const auto& script : drawable)
                for (const auto& who : performers(id, script))
                    EXPECT_TRUE(onMap(who)) << id << " can draw " << script << " " << where << ", while " << who
                                            << " is " << (cast[who].shown ? "parked off the map" : "hidden");
        }
        if (k < road.size()) complete.insert(road[k]);
    }
}

}  // namespace
