// The shipped garden data: every id one file names exists where it should,
// every garden text has its texts in both garden languages, each chapter holds
// the quests its scenes repair, all reachable one after another and chapter
// after chapter, and every story script reads, names only what exists and
// keeps the form the story engine relies on (one repair of its own quest,
// rising checkpoints that a drama can release, no held line a tap can cut
// short, the closing marker last). The bedroom chapter's scenes and scripts
// keep the counts and forms of their tables, the garden and the island
// chapters' scenes and scripts the facts of theirs, and the storm chapter's
// scenes their table's facts, spots and order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "app/garden/BirdActionManager.h"
#include "app/config/GardenConfig.h"
#include "app/garden/BuildEffectManager.h"
#include "app/garden/GardenAudioConfig.h"
#include "app/garden/GardenFunc.h"
#include "app/garden/GardenManager.h"
#include "app/garden/effects/ParticlePresets.h"
#include "app/garden/story/StoryLanguage.h"
#include "app/garden/story/StoryScriptReader.h"
#include "app/utils/utils.h"
#include "devserver/SeedFriends.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/app/AppTest.h"

namespace {

using app::GardenJson;
using app::StoryCall;
using app::gardenIdText;
using Ids = std::set<std::string>;
namespace fs = std::filesystem;

// The scenes that a player never plays: the test scene, the first spelling of a quest id that the
// quest table no longer holds, the first draft of the garden's sprinkler scene (the quest names the
// one that builds by itself), the island's first copy of its fire scene under a doubled prefix, and
// the island's placeholder for what comes next. A quest for a scene without a repair (the garden's
// fence painting, the island's placeholder) could never leave "init", and the chapter after it
// would never open.
const std::string TEST_SCENE = "ch1_test_complete";
const Ids SCENES_WITHOUT_QUEST = {TEST_SCENE,
                                  "ch1_upgrad_front_desk_and_workstation_complete",
                                  "ch3_turn_on_sprinklers_complete",
                                  "ch3_paint_new_fence_complete",
                                  "ch4_ch4_put_it_out_complete",
                                  "ch4_to_be_continue_complete"};
// This list is shorter than the one above: the front desk and sprinkler scenes have no quest but
// still run one repair. They are therefore held to the usual rule for completion scenes, one
// repair whose questId is the scene's own name without "_complete", even though no quest table
// holds that id.
const Ids SCENES_WITHOUT_REPAIR = {TEST_SCENE, "ch3_paint_new_fence_complete", "ch4_ch4_put_it_out_complete",
                                   "ch4_to_be_continue_complete"};
// The garden chapter's oldest pair stages characters by ids of an older draft, which the bird table lacks.
const Ids LEGACY_SCENES = {"ch3_repair_fence_complete", "ch3_repair_fence_init"};
// The empty string is listed because a command can carry a character field that is empty. The
// exemption needs both conditions, a script from LEGACY_SCENES and an id from this set, so the
// same id in another script is still reported as unknown.
const Ids LEGACY_BIRDS = {"", "Murrow", "Dovaz"};
// The island's report to the animal shelter is filed twice; the second run awards nothing.
const std::string TWICE_REPAIRED_SCENE = "ch4_file_report_with_the_animal_shelter_complete";

// Skeletal effects are files with no table that the test can ask, unlike particle effects, which
// are looked up through findParticlePreset. This closed list takes the place of that lookup, so a
// scene that plays a new skeletal effect fails until the name is added here.
const Ids SPINE_EFFECTS = {"clean_star1", "clean_star2", "clean_star3", "water", "drip", "a_letter_c2",
                           "a_paper_c2", "a_small_shop_sign_fx_c1", "a_po_watertap_c1", "broken_watertap"};
// What a character script may do: talk, wait, walk, animate, be placed or leave.
const Ids CHARACTER_COMMANDS = {"ShowText",       "Wait",       "WalkToPoint", "PlayAnimation", "Spawn",
                                "SetBirdToPoint", "RemoveBird", "GetBird",     "AddLastAction"};

// One parsed script file. The tests compare the name with quest ids and with the ids in the AI
// settings, so it carries no folder root and no extension.
struct Script {
    std::string name;  // the path under its folder, without the extension
    std::vector<StoryCall> calls;
};

// The file is read in binary mode, so the parser gets the bytes as they are stored, line endings
// included, and the line numbers in failure messages match the file on every platform. A file that
// cannot be opened gives an empty string here, the same as an empty file.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads and parses every file below the folder, subfolders included. The order is whatever the
// directory iterator gives, which no standard fixes, so callers must key the result by name or
// collect it in sets and must not rely on positions in the vector. A missing folder makes the
// iterator throw, which fails the test.
std::vector<Script> readScripts(const std::string& folder) {
    std::vector<Script> scripts;
    const fs::path root = fs::path(GAME_SOURCE_DIR) / folder;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        // Both this check and the parse check below are expectations, not assertions. One bad file
        // is therefore reported with its path while the remaining files are still read, and the
        // bad one joins the result with whatever calls the parser returned.
        EXPECT_EQ(entry.path().extension(), app::STORY_SCRIPT_EXTENSION) << entry.path();
        auto result = app::StoryScriptReader::parse(readFile(entry.path()), entry.path().string());
        EXPECT_TRUE(result.ok()) << result.error;
        // The name is taken relative to the root, with its extension dropped and with forward
        // slashes on every platform. A script at "a/b" plus the extension becomes "a/b", so
        // comparisons with ids written in the data do not depend on where the source tree lies.
        std::string name = fs::relative(entry.path(), root).replace_extension().generic_string();
        // The calls are moved out of the parse result, so the result's error must be read before
        // this point, as it is.
        scripts.push_back({std::move(name), std::move(result.calls)});
    }
    return scripts;
}

// Script lists count from 1 and are indexed by a number key, which is why the loop runs from 1 up
// to and including length() and converts the index to double. The texts keep their order and their
// duplicates; callers that want a set build one themselves.
std::vector<std::string> textList(const engine::Value& list) {
    std::vector<std::string> out;
    for (size_t i = 1; i <= list.length(); ++i) out.push_back(list.get(double(i)).asString());
    return out;
}

// The base of the content tests. SetUp loads the shipped JSON afresh for every test, so a test may
// change the merged tables without affecting another one. The expect helpers all take a "where"
// text that only serves the failure message; they report and let the test go on.
class GardenContentTest : public testing_support::AppTest {
protected:
    // The search path must stand before the first exists() or read(), because both resolve their
    // short names through FileUtils. The chapters are then merged in rising order, and a key that
    // occurs in two chapters ends with the later chapter's value.
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({std::string(GAME_SOURCE_DIR) + "/res"});
        for (int chapter = 1; chapter <= app::GardenManager::OPEN_CHAPTER_ID; ++chapter) {
            // quest.json alone decides whether a chapter counts as shipped. Once it exists, the
            // six files listed below must exist too, so a half-delivered chapter fails here by
            // name instead of producing a flood of missing ids later.
            if (!exists(chapterFile(chapter, "quest.json"))) continue;  // a chapter still to come
            ++chapters;
            for (const char* name : {"repair.json", "drama.json", "AI_Setting.json", "buildingList.json",
                                     "lan/language_en.json", "lan/language_zh.json"})
                EXPECT_TRUE(exists(chapterFile(chapter, name))) << chapter << " " << name;
            // update() merges at the top level only: an id that is already there has its whole
            // record replaced, not blended field by field.
            quests.update(read(chapterFile(chapter, "quest.json")));
            repairs.update(read(chapterFile(chapter, "repair.json")));
            elements.update(read(chapterFile(chapter, "buildingList.json")));
            dramas.update(read(chapterFile(chapter, "drama.json")));
            // The language code is the key of the texts map and also part of the file name, so
            // "zh" reads lan/language_zh.json. A further language needs an entry in that map and
            // one in the file list above.
            for (auto& [code, table] : texts) table.update(read(chapterFile(chapter, "lan/language_" + code + ".json")));
        }
        // Characters and sounds are shared by all chapters, so they are read once, outside the
        // loop, and assigned instead of merged.
        birds = read("json/garden/birdConfig.json");
        sounds = read("audio/config.json")["audio"];
    }
    // A file that cannot be read is reported, and an empty object is returned in its place, so the
    // lookups that follow fail as ordinary expectations. The result is returned by value; a caller
    // that wants a reference to something inside it must first keep it in a variable.
    static GardenJson read(const std::string& file) {
        auto json = app::readGardenJsonFile(file);
        EXPECT_TRUE(json) << file;
        return json.value_or(GardenJson::object());
    }
    // The name may contain a folder: chapter 2 with "lan/language_en.json" gives
    // "json/garden/chapter2/lan/language_en.json". The result is relative to the resource root
    // that SetUp puts on the search path.
    static std::string chapterFile(int chapter, const std::string& name) {
        return "json/garden/chapter" + std::to_string(chapter) + "/" + name;
    }
    static bool exists(const std::string& file) { return engine::FileUtils::getInstance()->isFileExist(file); }
    // The key must exist in each language and have a non-empty text. contains() has to come first
    // in the condition, because the tables are const in this method and indexing a const JSON
    // object with a missing key is undefined; the short circuit keeps the lookup from being
    // reached.
    void expectText(const std::string& key, const std::string& where) const {
        for (const auto& [code, table] : texts)
            EXPECT_TRUE(table.contains(key) && !table[key].get<std::string>().empty())
                << "\"" << key << "\" (" << where << ") has no " << code << " text";
    }
    // The id comes as JSON and is turned into text by gardenIdText before the lookup, so callers
    // can pass an entry of a data file as it stands. Plain strings from scripts convert to JSON on
    // the call, which is how expectElements uses it.
    void expectElement(const GardenJson& id, const std::string& where) const {
        EXPECT_TRUE(elements.contains(gardenIdText(id))) << gardenIdText(id) << " named by " << where;
    }
    // Every id of the list is checked on its own, so one failure message appears for each missing
    // element and they all share the same place name. An empty list passes; callers that need at
    // least one entry assert the length themselves.
    void expectElements(const engine::Value& list, const std::string& where) const {
        for (const auto& id : textList(list)) expectElement(id, where);
    }
    // Commands without a character pass at once, and so do characters in the bird table. Whatever
    // is left must be one of the legacy pairs of script and id, so the message names the character
    // and the script line.
    void expectBird(const StoryCall& call, const std::string& script, const std::string& where) const {
        if (!call.hasBird || birds.contains(call.bird)) return;
        EXPECT_TRUE(LEGACY_SCENES.count(script) && LEGACY_BIRDS.count(call.bird)) << call.bird << " in " << where;
    }
    /// An animation the garden plays a sound for names a sound of the sound table.
    void expectAnimationSound(const StoryCall& call, const std::string& where) const {
        // The scene test and the character script test pass every command through here, so the
        // filter on the command sits inside the helper. Animations for which gardenAudioFor gives
        // nothing are silent and need no entry in the sound table.
        if (call.command != "PlayAnimation") return;
        if (auto sound = app::gardenAudioFor(call.options.get("animation").asString())) {
            EXPECT_TRUE(sounds.contains(*sound)) << *sound << " at " << where;
        }
    }
    /// The garden model of the shipped chapters, with the story scripts on the search path.
    std::shared_ptr<app::GardenManager> shippedGarden() {
        // This replaces the search path from SetUp and adds the source root, because the story
        // folders are named relative to that root while the JSON files are named relative to res.
        // A test that lets the game itself load story scripts has to go through this helper.
        engine::FileUtils::getInstance()->setSearchPaths({std::string(GAME_SOURCE_DIR) + "/res",
                                                          std::string(GAME_SOURCE_DIR) + "/"});
        // The log capture is stored in the fixture, not in a local variable, so it outlives this
        // call and also covers messages logged later in the test, until the fixture is destroyed.
        quiet = std::make_unique<engine::LogCapture>();  // the chapters still to come
        auto garden = std::make_shared<app::GardenManager>();
        // The model is plugged into the game before init() runs, and the same shared object is
        // returned. Finishing a quest through the returned pointer therefore changes the garden
        // that the running game sees.
        game().plugSeams({.gardenModel = garden});
        garden->init();
        return garden;
    }
    // An unknown drama and a drama without lines both give 0, so a test that expects more than 0
    // covers the two cases at once. The count is returned as int because it is compared with
    // checkpoint steps, which are signed.
    [[nodiscard]] int dramaLength(const std::string& id) const {
        return dramas.contains(id) ? int(dramas[id].size()) : 0;
    }

    // The shipped chapters merged, as the garden model merges them.
    int chapters = 0;
    // The merged tables start as empty objects so that the first update() has something to merge
    // into. They are not const: indexing one of them with a missing key in a test body inserts a
    // null entry, which is why the tests assert contains() before they index.
    GardenJson quests = GardenJson::object(), repairs = GardenJson::object(), elements = GardenJson::object(),
               dramas = GardenJson::object(), birds, sounds;
    // The keys drive the whole language check: SetUp derives the file names from them and
    // expectText walks over them, so each text is demanded in as many languages as this map has
    // entries.
    std::map<std::string, GardenJson> texts = {{"en", GardenJson::object()}, {"zh", GardenJson::object()}};
    std::unique_ptr<engine::LogCapture> quiet;
};

TEST_F(GardenContentTest, EveryIdAChapterFileNamesExistsAndEveryTextHasBothLanguages) {
    // Without this assertion a wrong resource path would leave every table empty, and all the
    // loops below would pass without checking anything.
    ASSERT_GE(chapters, 1);
    for (auto it = quests.begin(); it != quests.end(); ++it) {
        const std::string& id = it.key();
        const GardenJson& quest = it.value();
        // require_quest is read with plain indexing on a const record, so each quest must carry
        // the list, even if it is empty as in a chapter's first quests. The condition list below
        // is optional and falls back to an empty array.
        for (const auto& require : quest["require_quest"])
            EXPECT_TRUE(quests.contains(gardenIdText(require))) << id << " requires " << require;
        // The key is spelled here exactly as the data spells it. Correcting the spelling on one
        // side alone would make the lookup return the empty default, and the check would pass
        // without looking at a single condition.
        for (const auto& condition : quest.value("conditionQusetId", GardenJson::array()))
            EXPECT_TRUE(quests.contains(gardenIdText(condition))) << id;
        // The repair's name is fixed by the quest id: "ch1_enter_the_shop" must name
        // "ch1_enter_the_shop_repair". Other tests in this suite build the key by this rule
        // without reading repair_id, so they depend on this expectation.
        EXPECT_EQ(quest.value("repair_id", std::string()), id + "_repair");
        // This has to be an assertion. The next line indexes a table that is not const, so a
        // missing repair would be inserted as null and the following checks would then run on that
        // null.
        ASSERT_TRUE(repairs.contains(id + "_repair")) << id;
        const GardenJson& repair = repairs[id + "_repair"];
        EXPECT_TRUE(repair.contains("step_init_0")) << id;
        // A quest may leave out states, so absent ones are skipped in this loop. Each step that a
        // present state runs must be a key of the quest's own repair record. The first and last
        // states are demanded separately after the loop.
        for (const char* state : {"state_init", "state_start", "state_finish", "state_complete"}) {
            if (!quest.contains(state)) continue;
            for (const auto& step : quest[state]["repair"]["step"])
                EXPECT_TRUE(repair.contains(gardenIdText(step))) << id << " " << state << " " << step;
        }
        EXPECT_TRUE(quest.contains("state_init") && quest.contains("state_complete")) << id;
        expectText(quest.value("desc", std::string()), id);
        // The steps are walked from the repair record, not from the quest states, so the elements
        // of a step that no state runs are checked as well. All four lists are optional.
        for (auto step = repair.begin(); step != repair.end(); ++step)
            for (const char* list : {"add", "remove", "init_add", "replace"})
                for (const auto& element : step.value().value(list, GardenJson::array()))
                    expectElement(element, id + " " + step.key());
    }
    // Only elements with a name need texts. The walk is over the values of the merged table, so
    // the id for the message is taken from the record itself and not from its key.
    for (const auto& element : elements)
        if (element.contains("name")) expectText(element["name"].get<std::string>(), element["id"].get<std::string>());
    // Each key of one table is looked up in both tables. A key that exists only in English is met
    // while the English table is walked and fails for "zh"; a key that exists only in Chinese
    // fails the other way round. Empty texts are found by the same pass.
    for (const auto& [code, table] : texts)
        for (auto it = table.begin(); it != table.end(); ++it) expectText(it.key(), "language_" + code);

    // The document is kept in a variable because the loop below ranges over hidden[list]. Ranging
    // over read(...)[list] directly would hold a reference into a temporary that may be gone
    // before the first step of the loop.
    const GardenJson hidden = read("json/garden/hiddenInfo.json");
    for (const char* list : {"hideItems", "changeZItems"})
        for (const auto& element : hidden[list]) expectElement(element, "hiddenInfo.json");
    // Together with the two checks below this set proves that the build parts divide the quests: a
    // quest of a part must exist, insert() reports a quest that was already seen in any part, and
    // the loop after it demands that every quest was seen.
    Ids inParts;
    for (const auto& part : read("json/gardenBuildParts.json"))
        for (const auto& quest : part) {
            EXPECT_TRUE(quests.contains(gardenIdText(quest))) << quest << " in gardenBuildParts.json";
            EXPECT_TRUE(inParts.insert(gardenIdText(quest)).second) << quest << " in two parts";
        }
    // This is the direction that catches a newly added quest: it exists in its chapter's file, but
    // no part of gardenBuildParts.json holds it yet.
    for (auto it = quests.begin(); it != quests.end(); ++it) EXPECT_TRUE(inParts.count(it.key())) << it.key();
    for (const auto& part : read("json/gardenBuildIDs.json"))
        for (const auto& element : part["remove"]) expectElement(element, "gardenBuildIDs.json");
    // Each element's picture is drawn by the art generator at its cells' size (tests/art).
}

// What each chapter's scenes repair: its quests, those with an opening scene, and the
// characters its scenes name.
struct ChapterQuests {
    int chapter;
    // Quest ids without the "_init" or "_complete" ending. The set must equal the keys of the
    // chapter's quest.json, so adding or removing a quest there needs the same change here.
    Ids quests;
    // This has to be a subset of quests. A quest in it must name the opening story "<id>_init",
    // and a quest outside it must name no opening story at all.
    Ids opened;
    // The characters must exist in the bird table. The list is not compared with the characters
    // that the scenes really use, so it sets a minimum for the table and says nothing about
    // completeness.
    std::vector<const char*> birds;
};

// The entries must stay in chapter order, since the road test uses std::prev and std::next on them
// to find the neighbouring chapters. The table is built on the first call and shared by all tests,
// which get it as a const reference.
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
        {3,
         {"ch3_build_a_small_flowerbed", "ch3_build_an_archway", "ch3_call_george", "ch3_call_jasmine",
          "ch3_catch_the_piglet", "ch3_construct_a_pigpen", "ch3_customer0", "ch3_customer1", "ch3_customer1_1",
          "ch3_customer2", "ch3_customer2_2", "ch3_decorate_the_wedding_arch", "ch3_design_a_new_sign",
          "ch3_feed_the_piglet", "ch3_greet_the_new_client", "ch3_have_tea_with_jaz",
          "ch3_help_george_repair_sprinklers", "ch3_landscape_the_flower_beds",
          "ch3_landscape_the_remaining_flower_beds", "ch3_lay_a_new_walkway", "ch3_mend_the_fence", "ch3_name_piglet",
          "ch3_offer_tea_and_umbrella", "ch3_place_a_mailbox", "ch3_place_flower_displays", "ch3_rebuild_the_bridge",
          "ch3_rebuild_the_sunken_dock", "ch3_repair_fence", "ch3_replace_fence_around_garden",
          "ch3_replace_the_awning", "ch3_set_up_the_seating_area", "ch3_turn_on_the_sprinklers"},
         {"ch3_greet_the_new_client", "ch3_lay_a_new_walkway", "ch3_mend_the_fence", "ch3_place_a_mailbox",
          "ch3_repair_fence"},
         {"reza", "lily", "george", "pig", "jasmine", "jasmine_car", "customer", "customer2", "olivia"}},
        {4,
         {"ch4_add_a_centerpiece", "ch4_blow_up_some_balloons", "ch4_clean_the_platform", "ch4_clear_the_overgrowth",
          "ch4_commence_wedding_ceremony", "ch4_decorate_the_gazebo", "ch4_decorate_the_gazebo_two",
          "ch4_decorate_the_platform_one", "ch4_decorate_the_platform_three", "ch4_decorate_the_platform_two",
          "ch4_design_some_flower_sculptures", "ch4_file_report_with_the_animal_shelter", "ch4_get_some_shuteye",
          "ch4_give_George_a_call", "ch4_give_the_piglet_some_pineapple", "ch4_greet_Jaz", "ch4_grow_more_flowers_one",
          "ch4_grow_more_flowers_two", "ch4_grow_the_flowers", "ch4_hang_up_some_lights", "ch4_lay_a_carpet",
          "ch4_make_new_dress_out_of_flowers", "ch4_open_and_watch_it", "ch4_place_the_flower_arrangements",
          "ch4_place_the_vases", "ch4_put_booties_back_on_piglet", "ch4_put_it_out", "ch4_reconstruct_the_gazebo",
          "ch4_reconstruct_the_gazebo_two", "ch4_reconstruct_the_platform", "ch4_regrow_the_trees",
          "ch4_repave_the_paths", "ch4_restore_the_archway", "ch4_restore_the_fountain", "ch4_roll_out_a_carpet",
          "ch4_see_what_lucas_wants", "ch4_set_up_guest_chairs", "ch4_set_up_table_and_seating",
          "ch4_set_up_the_tables", "ch4_shape_special_topiaries", "ch4_shape_special_topiaries_two",
          "ch4_spread_rose_petals", "ch4_table_cake", "ch4_tend_to_the_foliage", "ch4_tidy_up_the_island",
          "ch4_try_the_bootie_on_the_piglet"},
         {"ch4_blow_up_some_balloons", "ch4_clear_the_overgrowth", "ch4_commence_wedding_ceremony",
          "ch4_decorate_the_gazebo", "ch4_get_some_shuteye", "ch4_open_and_watch_it", "ch4_repave_the_paths",
          "ch4_restore_the_fountain", "ch4_see_what_lucas_wants", "ch4_set_up_table_and_seating",
          "ch4_tidy_up_the_island"},
         {"reza", "george", "pig", "jasmine", "lucas", "lily", "kiko", "olivia"}},
        {5,
         {"ch5_add_a_birdbath_to_the_house", "ch5_add_compost_bins", "ch5_add_fish_to_the_pond",
          "ch5_attach_nose_to_tiki", "ch5_build_a_birdhouse", "ch5_call_an_exterminator", "ch5_check_the_shed",
          "ch5_clean_the_greenhouse", "ch5_clear_the_overgrowth", "ch5_clear_the_roots_from_pathway",
          "ch5_construct_the_new_greenhouse", "ch5_decorate_the_pond", "ch5_decorate_with_sturdy_plants",
          "ch5_dismantle_Greenhouse", "ch5_exit_the_greenhouse", "ch5_fill_the_compost_bins",
          "ch5_fill_the_greenhouse_with_flowers", "ch5_fill_the_greenhouse_with_flowers_half", "ch5_fix_up_the_shed",
          "ch5_give_the_piglet_a_bath", "ch5_help_Kiko_out_of_the_pond", "ch5_move_the_nest_to_the_birdhouse",
          "ch5_pick_up_after_the_storm", "ch5_place_a_couch", "ch5_put_down_a_table", "ch5_recover_buried_treasure",
          "ch5_remove_the_hornet_hive", "ch5_repair_the_well", "ch5_replace_the_fence",
          "ch5_restore_backup_generator", "ch5_see_what_happened_outside", "ch5_set_up_a_seating_area",
          "ch5_spread_compost_around_plants", "ch5_start_new_day", "ch5_toss_a_coin_in_the_wishing_well",
          "ch5_unblock_the_water_flow"},
         {"ch5_add_fish_to_the_pond", "ch5_attach_nose_to_tiki", "ch5_build_a_birdhouse",
          "ch5_construct_the_new_greenhouse", "ch5_exit_the_greenhouse", "ch5_see_what_happened_outside",
          "ch5_start_new_day"},
         {"reza", "george", "kiko", "lucas", "pig", "lily", "olivia"}},
    };
    return chapters;
}

TEST_F(GardenContentTest, TheStandInsSeededFriendsHaveGardensOfRealQuestsAndNamesOfTheirOwn) {
    const engine::Value seeds = devserver::builtInSeedFriends();
    // The length is asserted because the later checks on uniqueness and on the number of different
    // sizes both count on exactly seven friends.
    ASSERT_EQ(seeds.length(), 7u);
    std::set<std::string> names, uuids;
    std::set<size_t> sizes;
    for (size_t i = 1; i <= seeds.length(); ++i) {
        const engine::Value& f = seeds.get(static_cast<double>(i));
        SCOPED_TRACE(f.get("uuid").asString());
        // The ids count from 1 like the list, so the entries must read "standin-friend-1" to
        // "standin-friend-7" in that order. Inserting a friend in the middle shifts all the ids
        // after it.
        EXPECT_EQ(f.get("uuid").asString(), "standin-friend-" + std::to_string(i));
        EXPECT_TRUE(names.insert(f.get("username").asString()).second) << "names unique";
        EXPECT_TRUE(uuids.insert(f.get("uuid").asString()).second);
        const double ico = f.get("ico").asNumber();
        EXPECT_TRUE(ico >= 1 && ico <= 5);
        const engine::Value& list = f.get("quests");
        // Only the number of quests is collected. Seven different sizes for seven friends means
        // that no two gardens have equally many quests, and one of those sizes must be 0.
        sizes.insert(list.length());
        for (size_t q = 1; q <= list.length(); ++q) {
            const engine::Value& record = list.get(static_cast<double>(q));
            const std::string id = record.get("questId").asString();
            // The assertion guards the next line, which indexes a table that is not const and
            // would otherwise insert a null quest under the unknown id.
            ASSERT_TRUE(quests.contains(id)) << id;
            const std::string repair = quests[id].value("repair_id", std::string());
            // A record names a quest and a step, and that step has to exist in the quest's repair.
            // The repair is looked up through the quest's own repair_id here, and the short
            // circuit keeps an unknown repair from being indexed.
            EXPECT_TRUE(repairs.contains(repair) && repairs[repair].contains(record.get("step").asString()))
                << id << " " << record.get("step").asString();
        }
    }
    EXPECT_TRUE(sizes.count(0)) << "one friend is new";
    EXPECT_EQ(sizes.size(), 7u) << "each garden at its own point of the story";
}

TEST_F(GardenContentTest, EachChapterHoldsTheQuestsItsScenesRepairAllReachableInTurn) {
    for (const auto& chapter : shippedChapters()) {
        SCOPED_TRACE("chapter " + std::to_string(chapter.chapter));
        // The chapter's file is read by itself instead of using the merged table, because the set
        // compared below must hold this chapter's quests and no others.
        const GardenJson file = read(chapterFile(chapter.chapter, "quest.json"));
        Ids found;
        for (auto it = file.begin(); it != file.end(); ++it) {
            found.insert(it.key());
            EXPECT_EQ(it.value()["state_complete"].value("story", std::string()), it.key() + "_complete");
            // The two sides are compared as booleans, so both errors show: an opening story on a
            // quest that the table does not list as opened, and a listed quest that names none.
            // The story's name is checked below only where one is expected, because the file is
            // const and a missing key must not be indexed.
            EXPECT_EQ(it.value()["state_init"].contains("story"), chapter.opened.count(it.key()) == 1) << it.key();
            if (chapter.opened.count(it.key())) {
                EXPECT_EQ(it.value()["state_init"]["story"], it.key() + "_init");
            }
        }
        EXPECT_EQ(found, chapter.quests);
        for (const char* bird : chapter.birds) EXPECT_TRUE(birds.contains(bird)) << bird;
    }

    // The language is chosen before the model loads, since the texts looked up just below are
    // compared with their English wording. The three samples come from chapters 1, 2 and 5, and
    // two of their keys keep the spelling that the data uses.
    app::utils::setLanguage("en");
    auto garden = shippedGarden();  // the chapters still to come are skipped
    EXPECT_EQ(app::GText("BirdText_fix_up_the_work_station_1"), "Now I can work properly.");
    EXPECT_EQ(app::GText("BirdText_ch2_repalace_the_old_bed_1"), "Goodbye, wobbly old bed!");
    EXPECT_EQ(app::GText("BirdText_ch5_clean_the_roots_from_pathway_1"),
              "The path is clear! Now I can finally get through.");
    // A later chapter's first quests name no prerequisite in their file; loading chains them to the
    // last quests of the chapter before (a chapter still to come passes the chain on).
    for (auto chapter = std::next(shippedChapters().begin()); chapter != shippedChapters().end(); ++chapter) {
        // getLastQuests returns a pair: first holds the quests at the end of the chapter and
        // second those at its start. It is given the raw file here, because in the loaded model
        // the starting quests already have prerequisites and would no longer look like a start.
        const auto first = app::GardenManager::getLastQuests(read(chapterFile(chapter->chapter, "quest.json"))).second;
        // An empty list would let the loop below pass without comparing anything, so the test
        // stops here instead.
        ASSERT_FALSE(first.empty());
        for (const auto& id : first) {
            std::vector<std::string> required;
            for (const auto& r : (*garden->getQuestById(id))["require_quest"]) required.push_back(gardenIdText(r));
            // The comparison is between vectors, so the order of the prerequisites counts as well
            // as their ids. The expected value comes from the entry just before this one in the
            // table, for example chapter 1's last quests for the first quest of chapter 2.
            EXPECT_EQ(required, garden->lastQuests().at(std::prev(chapter)->chapter)) << id;
        }
    }
    // Played as the quest page offers them: one road, each chapter whole before the next opens
    // (a scene-setup quest, the customer tap's, is never offered).
    const auto offered = [&](const ChapterQuests& chapter) {
        // Quests with a non-zero init_scene are left out because the loop below waits for quests
        // that the model offers. In chapter 3 this drops ch3_customer0; including it would make
        // the comparison at the chapter's end fail although nothing is wrong.
        Ids ids;
        for (const auto& id : chapter.quests)
            if (garden->getQuestById(id)->value("init_scene", 0) == 0) ids.insert(id);
        return ids;
    };
    // This iterator is the chapter that the road is in at the moment, and done holds the quests
    // finished in that chapter alone. Both change together when the first quest of another chapter
    // is offered.
    auto chapterAt = shippedChapters().begin();
    Ids done;
    for (auto available = garden->getAllTriggerQuestIds(); !available.empty();
         available = garden->getAllTriggerQuestIds()) {
        // The road may not branch. Exactly one offered quest at each stop is what makes
        // available[0] the right choice and the order of the walk reproducible.
        ASSERT_EQ(available.size(), 1u) << "each chapter is one road";
        // A quest from outside the current chapter's set marks the border. At that moment the
        // finished quests must equal everything the old chapter offers; then done is cleared and
        // the iterator moves on, with the assertion stopping the walk before it reads past the
        // last chapter.
        if (!chapterAt->quests.count(available[0])) {
            EXPECT_EQ(done, offered(*chapterAt)) << "a chapter opened before the one before it was done";
            done.clear();
            ++chapterAt;
            ASSERT_NE(chapterAt, shippedChapters().end()) << available[0];
        }
        EXPECT_EQ(garden->getCurChapterId(), chapterAt->chapter) << available[0];
        // This assertion also bounds the loop. If finishing a quest did not take it off the offer,
        // the same id would come back, the second insert would return false and the test would end
        // instead of running for ever.
        ASSERT_TRUE(done.insert(available[0]).second) << available[0] << " is offered again";
        // Finishing is reported with the state and the step that a completed repair leaves behind.
        // The loop header then asks the model again, so the next quest depends on what the model
        // made of this call.
        garden->updateQuestFinished(available[0], "complete", std::string("step_complete_0"));
    }
    // The loop compares a chapter when the next one opens, so the last chapter has no such moment
    // and is compared here. The line after it makes sure the walk really ended in the last entry
    // of the table.
    EXPECT_EQ(done, offered(*chapterAt));
    EXPECT_EQ(std::next(chapterAt), shippedChapters().end()) << "a chapter was never reached";
    EXPECT_EQ(garden->getCurChapterId(), 1);  // every last quest complete
}

TEST_F(GardenContentTest, EverySceneNamesWhatExistsAndKeepsTheRulesOfAScene) {
    const auto scenes = readScripts(app::STORY_PLAY_FOLDER);
    Ids names;
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.name);
        names.insert(scene.name);
        // The ending decides most of what follows: which state the repair must carry and how many
        // repairs are allowed. A name with any other ending stops the test, since neither set of
        // rules would apply to it.
        const bool opening = scene.name.ends_with("_init");
        ASSERT_TRUE(opening || scene.name.ends_with("_complete"));
        // Cutting at the last underscore removes the ending in both cases:
        // "ch5_start_new_day_init" and "ch5_start_new_day_complete" both give "ch5_start_new_day".
        const std::string quest = scene.name.substr(0, scene.name.rfind('_'));
        // back() on an empty vector is undefined, so an empty script has to end the test before
        // the next line.
        ASSERT_FALSE(scene.calls.empty());
        EXPECT_EQ(scene.calls.back().command, "AddLastAction");

        // The local repairs counts the scene's repairs and hides the fixture's JSON table of the
        // same name inside this loop. The step trackers start at 0, so the first checkpoint of
        // either kind has to be at least 1, and a step that is missing or no number reads as 0 and
        // fails.
        int repairs = 0, lastStep = 0, endStep = 0, blackScreenStep = 0;
        std::string firstDrama;
        // A line that holds the queue until its bubble calls back never shows where a tap or the
        // dialogue's end can close the bubble first: the story would wait for ever.
        bool dialogueTakesTaps = false, dialogueEnding = false;
        for (const auto& call : scene.calls) {
            const auto& o = call.options;
            const std::string where = scene.name + ":" + std::to_string(call.line);
            expectBird(call, scene.name, where);
            expectAnimationSound(call, where);
            // The check stands before the flags are updated for this command, and that order
            // matters. A held line directly after the end marker still sees dialogueEnding set and
            // fails, whereas with a Wait between them the Wait clears the flag first and the line
            // is allowed.
            if (call.command == "ShowText" && o.has("delay")) {
                EXPECT_FALSE(dialogueTakesTaps || dialogueEnding) << "a held line while a dialogue shows at " << where;
            }
            // The dialogue counts as still closing until the next command that is not a
            // checkpoint. Checkpoints leave the flag alone, so a held line cannot slip past by
            // having another checkpoint between it and the end marker.
            if (call.command != "AddCheckPoint") dialogueEnding = false;
            if (call.command == "StartDrama" || call.command == "ShowDrama") dialogueTakesTaps = true;
            if (call.command == "HideDrama") dialogueTakesTaps = false;
            // The end marker turns one danger into the other: taps no longer reach the dialogue,
            // but its closing can still take a bubble with it. HideDrama, by contrast, ends the
            // first without starting the second.
            if (call.command == "AddCheckPoint" && o.get("info").asString() == "end") {
                dialogueTakesTaps = false;
                dialogueEnding = true;
            }
            // The addresses are compared, not the contents. As the last command is already known
            // to be AddLastAction, this means that no earlier one exists, so the scene has a
            // single closing marker.
            if (call.command == "AddLastAction") { EXPECT_EQ(&call, &scene.calls.back()) << where; }
            // The command is spelled as the scripts spell it. A repair must belong to the scene's
            // own quest and carry the state of the scene's ending; otherwise playing the scene
            // would move another quest on, or put this one into the wrong state.
            if (call.command == "ExcuteRepair") {
                ++repairs;
                EXPECT_EQ(o.get("questId").asString(), quest) << where;
                EXPECT_EQ(o.get("state").asString(), opening ? "init" : "complete") << where;
            } else if (call.command == "StartDrama") {
                // Every dialogue that is started needs at least one line, but only the first one
                // is remembered. The end and the limits checked after the loop are measured
                // against that first dialogue.
                const std::string id = o.get("id").asString();
                EXPECT_GT(dramaLength(id), 0) << "drama " << id << " at " << where;
                if (firstDrama.empty()) firstDrama = id;
            } else if (call.command == "AddCheckPoint") {
                const int step = int(o.get("step").toNumber().value_or(0));
                // Black screen checkpoints form a series of their own, apart from the dialogue's.
                // Steps 1, 2, 3 pass, while 2, 2 or a 4 fails. The tracker is not reset within a
                // scene, so a scene can have at most three of them. The continue skips the
                // dialogue rules below.
                if (o.get("event").asString() == "blackscreen") {
                    EXPECT_GT(step, blackScreenStep) << where;
                    EXPECT_LE(step, 3) << where;
                    blackScreenStep = step;
                    continue;
                }
                EXPECT_EQ(o.get("event").asString(), "drama") << where;
                EXPECT_FALSE(firstDrama.empty()) << "a drama checkpoint before any drama at " << where;
                // Once the end marker has been seen, no further dialogue checkpoint may follow.
                // Before it the steps must rise strictly, so 1, 3, 4 is fine and 2, 2 is not; a
                // repeated step would ask for a moment that the dialogue has already passed.
                EXPECT_EQ(endStep, 0) << "a checkpoint after the end marker at " << where;
                EXPECT_GT(step, lastStep) << where;
                lastStep = step;
                if (o.get("info").asString() == "end") endStep = step;
            } else if (call.command == "ShowText") {
                expectText(o.get("text").asString(), where);
            } else if (call.command == "PlayAudio") {
                EXPECT_TRUE(sounds.contains(o.get("id").asString())) << o.get("id").asString() << " at " << where;
            } else if (call.command == "PlayEffect") {
                // The type selects the list to look in. Anything that is not "spine", a missing
                // type included, is treated as a particle effect and must be known to
                // findParticlePreset.
                const std::string name = o.get("name").asString();
                // Particle effects must be presets the quest effects know; skeletal ones are files.
                const bool known = o.get("type").asString() == "spine" ? SPINE_EFFECTS.count(name) > 0
                                                                       : app::findParticlePreset(name) != nullptr;
                EXPECT_TRUE(known) << name << " at " << where;
            } else if (call.command == "PlayBuildingEffect") {
                const auto& effects = o.get("effects");
                // An effect command without entries would pass the loop below untouched, so an
                // empty list stops the test here.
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
                // The two commands keep their ids under different names, buildId and removeId.
                // Reading the wrong one would check nothing that the command really builds or
                // removes.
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
        // The exempt scenes are tested first because their names carry an ordinary ending and
        // would otherwise fall under the rules below. After them an opening may have one repair or
        // none, and a completion needs exactly one, or two for the report that is filed twice.
        if (SCENES_WITHOUT_REPAIR.count(scene.name)) {
            EXPECT_EQ(repairs, 0);
        } else if (opening) {
            EXPECT_LE(repairs, 1);  // the engine adds the opening's repair when the scene has none
        } else {
            EXPECT_EQ(repairs, scene.name == TWICE_REPAIRED_SCENE ? 2 : 1);
        }
        // The equality covers both mistakes with one line: a scene whose quest is missing from the
        // tables, and a listed exception that has gained a quest in the meantime.
        EXPECT_EQ(quests.contains(quest), !SCENES_WITHOUT_QUEST.count(scene.name));
    }
    for (const auto& scene : SCENES_WITHOUT_QUEST) EXPECT_TRUE(names.count(scene)) << scene;

    // Every story a quest state names is a scene on the shelf.
    for (auto quest = quests.begin(); quest != quests.end(); ++quest)
        for (const char* state : {"state_init", "state_start", "state_finish", "state_complete"}) {
            // A state that is absent, or that names no story, becomes an empty string and is
            // skipped. Stories are therefore optional here; what is refused is a name without a
            // script behind it.
            const std::string story = quest.value().contains(state) ? quest.value()[state].value("story", "") : "";
            if (!story.empty()) { EXPECT_TRUE(names.count(story)) << quest.key() << " " << state << " " << story; }
        }
}

// The scenes of the bedroom chapter, counted as their table counts them.
TEST_F(GardenContentTest, ChapterTwoScenesKeepTheFactsOfTheirTable) {
    // The totals for the whole chapter, gathered in one pass over its scenes. The sets count
    // distinct keys while the integers count occurrences, and the expectations below use both to
    // show how often a dialogue or a text is shared.
    struct Tally {
        int completeRepairs = 0, initRepairs = 0, scenesWithDrama = 0, coinFlights = 0, scenesWithCoins = 0, texts = 0;
        Ids dramaIds, textKeys, staggers;
        std::map<std::string, Ids> staggersOf;  // scene -> the staggers of its effect entries
    } tally;
    Ids names;
    std::map<std::string, std::vector<StoryCall>> byName;
    for (auto& scene : readScripts(app::STORY_PLAY_FOLDER)) {
        // Looking for the prefix with rfind at position 0 is a starts-with test: it can match only
        // at the very beginning and does not search the rest of the name.
        if (scene.name.rfind("ch2_", 0) != 0) continue;
        names.insert(scene.name);
        bool drama = false;
        int coins = 0;
        for (const auto& call : scene.calls) {
            const auto& o = call.options;
            if (call.command == "ExcuteRepair") {
                // The conditional picks the counter and the increment is applied to it. Any state
                // other than "init" counts as a completion; the scene rules test has already
                // limited the states to those two.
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
        // A bool adds 0 or 1, so a scene with several coin flights raises coinFlights by their
        // number but scenesWithCoins by one.
        tally.scenesWithDrama += drama;
        tally.coinFlights += coins;
        tally.scenesWithCoins += coins > 0;
        // The calls are moved away last, after every count that needed them. The scene list is a
        // temporary, so from here on byName is the only place where the chapter's calls can be
        // found.
        byName[scene.name] = std::move(scene.calls);
    }
    // The expected names are derived from the shared chapter table, not written out again: 22
    // quests give 22 completions, and the 5 opened ones add their openings, which makes the 27
    // checked below.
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
    // Twenty scenes start a dialogue but there are only 17 different ids, so some scenes share
    // one. The same holds for the texts, ten lines with eight keys. A new scene that reuses a
    // dialogue changes the first number and not the second.
    EXPECT_EQ(tally.scenesWithDrama, 20);
    EXPECT_EQ(tally.dramaIds.size(), 17u);
    EXPECT_EQ(tally.coinFlights, 25);
    EXPECT_EQ(tally.scenesWithCoins, 10);
    EXPECT_EQ(tally.texts, 10);
    EXPECT_EQ(tally.textKeys.size(), 8u);
    const std::map<std::string, std::string> otherStagger = {{"ch2_carpet_the_bedroom_complete", "0.8"},
                                                             {"ch2_repair_banister_complete", "0.8"},
                                                             {"ch2_fix_the_steps_complete", "1.6"}};
    // The whole set is compared with a set of one value, so every effect entry of a scene must
    // have the same stagger. One entry with "0.4" among others with "0.8" fails, whichever of the
    // two the table expects.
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
        // Gives the position of the first matching call, or -1 when there is none; an unknown
        // scene name gives an empty list and so -1 too. Positions that are later used as an index
        // are asserted to be at least 0 first.
        const auto& calls = byName[scene];
        const auto it = std::find_if(calls.begin(), calls.end(), match);
        return it == calls.end() ? -1 : int(it - calls.begin());
    };
    // Builds a matcher for a command name. The inner function keeps only the pointer, which is
    // fine for the string literals passed here, as they live as long as the program.
    auto command = [](const char* name) { return [name](const StoryCall& c) { return c.command == name; }; };
    // The first black screen checkpoint of the arrival scene is the hinge of this check: night has
    // to be set before it and the repair has to come after it, so that the change of the room
    // happens while the curtain hides it.
    const int curtain = indexOf("ch2_carpet_the_bedroom_init", [](const StoryCall& c) {
        return c.command == "AddCheckPoint" && c.options.get("event").asString() == "blackscreen";
    });
    ASSERT_GE(curtain, 0);
    // Options are compared as text here, so the step must be written in a way that reads back as
    // "2".
    EXPECT_EQ(byName["ch2_carpet_the_bedroom_init"][size_t(curtain)].options.get("step").asString(), "2");
    EXPECT_LT(indexOf("ch2_carpet_the_bedroom_init", command("DarkNight")), curtain);
    EXPECT_GT(indexOf("ch2_carpet_the_bedroom_init", command("ExcuteRepair")), curtain);
    EXPECT_LT(indexOf("ch2_get_the_door_init", command("Wait")), indexOf("ch2_get_the_door_init", command("StartDrama")));
    // The new zone is celebrated after the steps' dialogue, before kiko goes and the coins fly.
    const std::string steps = "ch2_fix_the_steps_init";
    // The celebration's position is used three times below: the dialogue's end marker comes before
    // it, and both the character's removal and the coins come after it. All of these look at the
    // first match in the scene.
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
    // Two hides and two shows are counted over the whole scene, with every value other than
    // "false" taken as a show. The counts do not tell whom they concern; they only ensure that
    // nothing more is hidden than shown again.
    int hides = 0, shows = 0;
    for (const auto& call : byName[tidy])
        if (call.command == "SetRoleVisible") ++(call.options.get("visible").asString() == "false" ? hides : shows);
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(shows, 2);
    // The function is called on the spot and yields the last SetRoleVisible, whereas indexOf gives
    // the first. The last one is needed because all four changes have to be over before the repair
    // starts.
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
    // Splits off the trailing digits: "ch2_repair_banister1" has the base "ch2_repair_banister"
    // and the number "1". Digits inside the name, such as the 2 in "ch2", stay, because the search
    // looks for the last character that is not a digit.
    auto baseOf = [](const std::string& id) { return id.substr(0, id.find_last_not_of("0123456789") + 1); };
    // The counterpart of baseOf. A script without a trailing number counts as the first of its
    // family, so it is expected to show the line that ends in 1.
    auto numberOf = [](const std::string& id) {
        const std::string digits = id.substr(id.find_last_not_of("0123456789") + 1);
        return digits.empty() ? std::string("1") : digits;
    };
    // Quest talks normally form their key without "_talk_"; these three have it.
    // ch2_repair_banister1 shows "AiTalk_ch2_repair_banister_talk_1", while a quest talk outside
    // the set would show "AiTalk_<base>_1". The set is matched by full script name, number
    // included.
    const Ids talkWithTalk = {"ch2_choose_a_new_wardrobe1", "ch2_repair_banister1", "ch2_tidy_up_the_room1"};
    // These scripts must contain no ShowText at all. Both are also in the set below, as they have
    // no closing wait either.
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
        // The order of the branches sorts each script into one family by its prefix, and the last
        // branch takes whatever is left as a quest talk. A new family with its own key form needs
        // a branch before that one, or its scripts are measured by the quest talk rule.
        if (base.rfind("ch2_random_", 0) == 0) {
            family = "walk-about";
            key = base == "ch2_random_fix_the_floor" ? "AiTalk_ch2_random_fix the floor_talk_" + k
                                                     : "AiTalk_" + base + "_talk_" + k;
        } else if (base == "ch2_task_win" || base == "ch2_task_lose") {
            // The scripts say "lose" but the text keys say "fail", so ch2_task_lose3 must show
            // "AiTalk_ch2_task_fail_talk_3". Winning scripts use the same word on both sides.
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
        // The complete list of shown keys is compared, so a second line in a script fails just
        // like a wrong one.
        EXPECT_EQ(keys, withoutLine.count(script.name) ? std::vector<std::string>{} : std::vector<std::string>{key});
        // The last call is AddLastAction, so the closing wait is the one before it. The size check
        // comes first because size() - 2 would wrap around for a script with fewer than two calls.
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
        // No other character may have an entry of this chapter, which together with the set
        // comparison at the end makes reza the only one who draws these scripts.
        if (bird.key() == "reza") continue;
        for (const auto& list : bird.value())
            for (const auto& entry : list) { EXPECT_NE(entry.value("id", "").rfind("ch2_", 0), 0u) << bird.key(); }
    }
    Ids inSetting;
    for (auto list = setting["reza"].begin(); list != setting["reza"].end(); ++list)
        for (const auto& entry : list.value()) {
            const std::string id = entry.value("id", "");
            inSetting.insert(id);
            // Reactions to a level are recognised by their prefix and must stand in the "level"
            // list with win set to 1 or 0 to match their name. The fallback of -1 equals neither,
            // so an entry without the field fails.
            const bool reaction = id.rfind("ch2_task_", 0) == 0;
            EXPECT_EQ(list.key(), reaction ? "level" : "daily") << id;
            if (reaction) { EXPECT_EQ(entry.value("win", -1), id.rfind("ch2_task_win", 0) == 0 ? 1 : 0) << id; }
            // Both conditions must be real quests. The end has to belong to this chapter, but the
            // start may come from another one, since the chapter's first entries can begin with
            // the last quest of the chapter before.
            const std::string end = entry.value("endCondition", ""), start = entry.value("startCondition", "");
            EXPECT_EQ(end.rfind("ch2_", 0), 0u) << id;
            EXPECT_TRUE(quests.contains(start) && quests.contains(end)) << id;
        }
    // The equality closes the circle: a script that no setting names would never be drawn, and a
    // setting without a script would have nothing to play. Each of the two shows up as a
    // difference between the sets.
    EXPECT_EQ(inSetting, named);
}

TEST_F(GardenContentTest, EveryDramaShowsKnownPortraitsAndTexts) {
    // The portraits are the talkSpine values of the bird table, not the bird ids. A dialogue slot
    // therefore names the picture of a speaker, and several characters may share one.
    Ids portraits;
    for (const auto& bird : birds) portraits.insert(bird.value("talkSpine", ""));
    for (auto drama = dramas.begin(); drama != dramas.end(); ++drama) {
        EXPECT_FALSE(drama.value().empty()) << drama.key();
        for (const auto& step : drama.value()) {
            // Reading a field with a fallback works on objects only and throws on anything else,
            // so a hole in the list has to stop the test here with the dialogue's name instead of
            // ending in an exception.
            ASSERT_TRUE(step.is_object()) << drama.key() << " has a gap";
            expectText(step.value("text", ""), drama.key());
            for (const char* slot : {"left", "left2", "right", "right2"})
                if (step.contains(slot)) { EXPECT_TRUE(portraits.count(step[slot].value("id", ""))) << drama.key(); }
            // A quest card shows a quest of the drama's own chapter.
            for (const auto& card : step.value("card", GardenJson::array())) {
                // The card's quest must exist, and its chapter must match the chapter of the
                // dialogue. Both chapters are worked out from the names by the same function, so
                // the dialogue's key has to begin like a quest id.
                const std::string quest = card.value("taskIcon", "");
                EXPECT_TRUE(quests.contains(quest)) << drama.key() << " names the card " << quest;
                EXPECT_EQ(app::GardenManager::getChapterIdByQuestName(quest),
                          app::GardenManager::getChapterIdByQuestName(drama.key()))
                    << drama.key() << " names the card " << quest;
            }
        }
    }
}

TEST_F(GardenContentTest, EveryCharacterScriptIsAFlatListOfItsCommandsWithTexts) {
    const auto scripts = readScripts(app::STORY_LOGIC_FOLDER);
    // An empty folder would satisfy the loop below without a single check, so at least one script
    // is demanded first.
    ASSERT_FALSE(scripts.empty());
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.name);
        ASSERT_FALSE(script.calls.empty());
        EXPECT_EQ(script.calls.back().command, "AddLastAction");
        for (const auto& call : script.calls) {
            const std::string where = script.name + ":" + std::to_string(call.line);
            // The command is checked against a closed list. Scene commands such as repairs or
            // camera moves are refused, so a behaviour that the AI draws at any time cannot change
            // quests or take over the view.
            EXPECT_TRUE(CHARACTER_COMMANDS.count(call.command)) << call.command << " at " << where;
            expectBird(call, script.name, where);
            expectAnimationSound(call, where);
            if (call.command == "ShowText") expectText(call.options.get("text").asString(), where);
        }
    }
}

TEST_F(GardenContentTest, EveryBehaviourTheAISettingsNameGivesItsCharacterSomethingToDo) {
    // A behaviour run by another character than the main one keeps only that character's actions,
    // so a line written for the wrong speaker would leave its entry empty, never drawn.
    auto garden = shippedGarden();
    // The world's story object loads scripts by their id, which needs the search path and the
    // garden model that shippedGarden() has just put in place. Calling it earlier would leave the
    // story without the shipped scripts.
    auto& story = *gardenWorld().story();
    for (auto bird = garden->aiConfig().begin(); bird != garden->aiConfig().end(); ++bird)
        for (auto trigger = bird->begin(); trigger != bird->end(); ++trigger)
            for (const auto& entry : *trigger) {
                // The entry's script is asked for in the name of the character that owns the
                // entry. An unknown script and a script whose lines all belong to others both give
                // an empty list, so this one check covers the two cases.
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
    // The road is found by playing the garden through to its end. Afterwards the model has every
    // quest completed, so the walk below keeps its own record of what is done and uses the model
    // only for the AI settings.
    std::vector<std::string> road;  // the quests in the order the chapters offer them
    for (auto offered = garden->getAllTriggerQuestIds(); !offered.empty(); offered = garden->getAllTriggerQuestIds()) {
        road.push_back(offered[0]);
        garden->updateQuestFinished(offered[0], "complete", std::string("step_complete_0"));
    }
    ASSERT_FALSE(road.empty());

    // Both script folders are loaded once and keyed by name. The lookups below use [] on these
    // maps, so a name without a script gives an empty list and simply does nothing.
    std::map<std::string, std::vector<StoryCall>> scenes, behaviours;
    for (auto& script : readScripts(app::STORY_PLAY_FOLDER)) scenes[script.name] = std::move(script.calls);
    for (auto& script : readScripts(app::STORY_LOGIC_FOLDER)) behaviours[script.name] = std::move(script.calls);

    // What the walk knows about a character at a given moment: whether the story shows it and
    // where it was last put. Only the target of a walk counts; the way there is not followed.
    struct Member {
        bool shown = false;
        double x = 0, y = 0;
    };
    std::map<std::string, Member> cast;
    // The cast begins as the bird table describes it, before any scene has run. A character
    // without a show field starts hidden, and a missing coordinate counts as 0.
    for (auto it = birds.begin(); it != birds.end(); ++it)
        cast[it.key()] = {it.value().value("show", 0) == 1, it.value()["pos"].value("x", 0.0),
                          it.value()["pos"].value("y", 0.0)};
    // A character counts as visible when it is shown and stands within the map, borders included.
    // Parking somebody at a negative coordinate or beyond the map's size therefore makes it
    // unusable without hiding it.
    const auto onMap = [&](const std::string& id) {
        const Member& m = cast[id];
        const engine::Size map = app::GardenConfig::mapScrollSize();
        return m.shown && m.x >= 0 && m.y >= 0 && m.x <= map.width && m.y <= map.height;
    };
    // Applies one scene to the cast, command by command, and leaves the result for the next scene.
    // The scenes must therefore be played in road order; the state at any point is the sum of
    // everything before it.
    const auto play = [&](const std::string& sceneName) {
        for (const auto& call : scenes[sceneName]) {
            // Characters outside the bird table are skipped, because indexing the cast with them
            // would create a new member that no table describes.
            if (!call.hasBird || !cast.count(call.bird)) continue;
            Member& m = cast[call.bird];
            // The executor brings every other character a command names onto the map first.
            if (call.bird != "reza" && call.command != "GetBird") m.shown = true;
            // These lines come after the general rule that a named character is brought onto the
            // map, and have to, because they override it. A RemoveBird first sets the character to
            // shown through that rule and then to hidden; in the opposite order nobody would ever
            // leave.
            if (call.command == "SetRoleVisible") m.shown = call.options.get("visible").asString() != "false";
            if (call.command == "RemoveBird") m.shown = false;
            if (call.command == "AddBird") m.shown = true;
            if (call.command == "SetBirdToPoint" || call.command == "WalkToPoint") {
                // A coordinate that is missing or not a number keeps its old value, so a command
                // that gives only one of the two moves the character along that axis.
                m.x = call.options.get("x").toNumber().value_or(m.x);
                m.y = call.options.get("y").toNumber().value_or(m.y);
            }
        }
    };
    // A quest without the state, or a state without a story, gives an empty name. play() finds no
    // calls for it and leaves the cast as it is, so callers need no test of their own.
    const auto sceneOf = [&](const std::string& questId, const char* state) {
        return quests[questId].contains(state) ? quests[questId][state].value("story", "") : std::string();
    };

    std::set<std::string> complete;
    // An empty id counts as not done. An entry without an end condition therefore stays open for
    // good, while for the start condition the callers treat the empty case separately.
    const auto done = [&](const std::string& id) { return !id.empty() && complete.count(id) > 0; };
    // Tells whether some finished quest lists this one as its prerequisite, in other words whether
    // the road has already gone one step further than the quest itself. The level reactions below
    // end by this rule.
    const auto requiredByADoneQuest = [&](const std::string& id) {
        for (const auto& q : complete)
            for (const auto& require : quests[q]["require_quest"])
                if (gardenIdText(require) == id) return true;
        return false;
    };
    // The characters a behaviour shows, as `bird` runs it (another character keeps only its own lines).
    const auto performers = [&](const std::string& bird, const std::string& script) {
        // Waits and Spawn commands show nobody, so they are left out. The main character runs a
        // script with all of its roles and needs every one of them on the map; any other character
        // keeps only its own actions and depends on itself alone.
        Ids who;
        for (const auto& call : behaviours[script]) {
            if (!call.hasBird || call.command == "Wait" || call.command == "Spawn") continue;
            if (bird == "reza" || call.bird == bird) who.insert(call.bird);
        }
        return who;
    };
    // The loop has one round more than the road has quests. Round 0 is the state before anything
    // is done, with only the first opening played; the last round plays the final completion and
    // has no further opening. In between, a round plays the completion of quest k-1 and then the
    // opening of quest k.
    for (size_t k = 0; k <= road.size(); ++k) {
        // After the k-th quest's scene and the next quest's opening, which the trigger check plays.
        if (k > 0) play(sceneOf(road[k - 1], "state_complete"));
        if (k < road.size()) play(sceneOf(road[k], "state_init"));
        // This is the quest whose completion was just played, or empty in round 0. It is also the
        // last one in the complete set, because each quest is added at the end of the round
        // before.
        const std::string lastDone = k > 0 ? road[k - 1] : "";
        const std::string where = k > 0 ? "after " + lastDone : "at the first entry";
        for (auto bird = garden->aiConfig().begin(); bird != garden->aiConfig().end(); ++bird) {
            const std::string id = bird.key();
            // A character's controller runs while it is shown; the main character's always.
            if (id != "reza" && !cast[id].shown) continue;
            // Collects the scripts that could be drawn at this point of the road from both lists,
            // so that the check on the performers has to be written only once.
            std::vector<std::string> drawable;
            for (const auto& entry : bird.value().value("daily", GardenJson::array())) {
                // A missing start condition becomes an empty text here, which makes a daily entry
                // drawable from the beginning. The level list below handles the same case
                // differently.
                const std::string type = entry.value("type", "none"), start = entry.value("startCondition", "");
                // Only the main character draws "complete" entries, right after the story of their quest.
                if (type == "complete" && (id != "reza" || (!start.empty() && start != lastDone))) continue;
                // The entry is open from the moment its start quest is done until its end quest is
                // done. With the start at the second quest of the road and the end at the fourth,
                // it can be drawn in rounds 2 and 3 and no longer in round 4.
                if ((start.empty() || done(start)) && !done(entry.value("endCondition", ""))) drawable.push_back(entry["id"]);
            }
            for (const auto& entry : bird.value().value("level", GardenJson::array())) {
                // A level entry needs the field to be present: an empty start condition means from
                // the beginning, but an entry without the field is not drawn at all. That is why
                // contains() is asked here instead of using a fallback.
                const bool started = entry.contains("startCondition") &&
                                     (entry["startCondition"] == "" || done(entry["startCondition"]));
                const std::string end = entry.value("endCondition", "");
                // A reaction lasts one quest longer than a daily entry with the same end. If the
                // end is quest 3 of a chapter and quest 4 requires it, the daily entry closes once
                // quest 3 is done, the reaction only when quest 4 is done as well.
                if (started && !(!end.empty() && requiredByADoneQuest(end))) drawable.push_back(entry["id"]);
            }
            // A tap draws the "leader" entries: a character hidden or off the map gets none.
            for (const auto& script : drawable)
                for (const auto& who : performers(id, script))
                    EXPECT_TRUE(onMap(who)) << id << " can draw " << script << " " << where << ", while " << who
                                            << " is " << (cast[who].shown ? "parked off the map" : "hidden");
        }
        // The quest joins the finished ones only now, after the checks of this round. Doing it
        // earlier would close or open entries one round too soon, before the quest's completion
        // scene has changed the cast.
        if (k < road.size()) complete.insert(road[k]);
    }
}

// ---- Chapter 4: the wedding on the island

// An id list written with ranges: "4_764-4_775" stands for every id with a number between.
std::vector<std::string> expandIds(const std::vector<std::string>& items) {
    // Unfolds the short form of the tables below. Single ids pass through unchanged, ranges
    // include both ends, and the order of the items is kept, because the result is compared with a
    // script's list position by position.
    std::vector<std::string> ids;
    for (const auto& item : items) {
        const auto dash = item.find('-');
        if (dash == std::string::npos) {
            ids.push_back(item);
            continue;
        }
        // The offsets assume a one-digit chapter followed by an underscore. In "4_764-4_775" the
        // dash is at position 5, so three characters from position 2 give 764, and skipping the
        // dash and the second "4_" gives 775, which makes twelve ids.
        const int from = std::stoi(item.substr(2, dash - 2)), to = std::stoi(item.substr(dash + 3));
        for (int n = from; n <= to; ++n) {
            char id[16];
            // The number is padded to three digits, as the chapter's ids are written: 7 becomes
            // "4_007". Without the padding a range starting below 100 would produce ids that no
            // element has.
            std::snprintf(id, sizeof id, "4_%03d", n);
            ids.emplace_back(id);
        }
    }
    return ids;
}

// One row of the chapter's table.
struct IslandScene {
    std::string name;
    // "engine" and "none" both mean that the script contains no repair. They are told apart
    // because an "engine" scene belongs to a quest that must name it as a story, while a "none"
    // scene has no quest behind it.
    std::string repair;  // "complete", "twice", "init", "engine" (appended by the engine) or "none"
    std::string drama;   // "" without a dialogue
    // The steps of the written dialogue checkpoints apart from the end marker, in script order. An
    // empty list means that the scene starts its dialogue and goes on without waiting for a
    // particular line.
    std::vector<int> waits;
    int end = 0;  // the end marker's step; 0 when the engine appends the end
    // The number of HideDrama commands. ShowDrama must occur equally often, so a dialogue that is
    // put aside in the scene also comes back; there is no separate column for it.
    int hides = 0;
    int coins = 0;
    // One count per effect, with "clean_star1" at index 0. {0, 2, 0} means two of "clean_star2"
    // and none of the others.
    std::array<int, 3> sparkles{};     // "clean_star1" to "clean_star3"
    std::vector<std::string> texts{};  // "<bird>:<key>"
};

// One row for each scene file of the chapter, 59 in all. Fields left out at the end of a row take
// their defaults. The centrepiece row, for example, has no waits, its end marker at 2, nothing
// hidden, one coin flight, one "clean_star2" and one line by reza.
const std::vector<IslandScene>& islandScenes() {
    static const std::vector<IslandScene> scenes = {
        {"ch4_add_a_centerpiece_complete", "complete", "ch4_add_a_centerpiece_to_the_fountain", {}, 2, 0, 1, {0, 1, 0},
         {"reza:BirdText_ch4_add_a_centerpiece_to_the_fountain_1"}},
        {"ch4_blow_up_some_balloons_complete", "complete", "ch4_festoon_the_fountain_with_balloons", {}, 4, 0, 4, {0, 0, 4}},
        {"ch4_blow_up_some_balloons_init", "init", "ch4_blow_up_some_balloons_init"},
        {"ch4_ch4_put_it_out_complete", "none", "ch4_put_it_out", {}, 0, 0, 0, {}, {"reza:BirdText_ch4_put_it_out_1"}},
        {"ch4_clean_the_platform_complete", "complete", "", {}, 0, 0, 1, {2, 2, 0}},
        {"ch4_clear_the_overgrowth_complete", "complete", "ch4_clear_the_overgrowth"},
        {"ch4_clear_the_overgrowth_init", "engine", "ch4_clear_the_overgrowth_init"},
        {"ch4_commence_wedding_ceremony_complete", "complete", "ch4_commence_wedding_ceremony", {}, 4, 0, 1},
        {"ch4_commence_wedding_ceremony_init", "engine", "ch4_commence_wedding_ceremony_init"},
        {"ch4_decorate_the_gazebo_complete", "complete", "", {}, 0, 0, 1, {1, 0, 0}},
        {"ch4_decorate_the_gazebo_init", "init", "ch4_decorate_the_gazebo_init"},
        {"ch4_decorate_the_gazebo_two_complete", "complete", "ch4_decorate_the_gazebo", {}, 4, 0, 1, {3, 0, 0}},
        {"ch4_decorate_the_platform_one_complete", "complete", "", {}, 0, 0, 1},
        {"ch4_decorate_the_platform_three_complete", "complete", ""},
        {"ch4_decorate_the_platform_two_complete", "complete", "ch4_decorate_the_platform_three", {}, 2, 0, 1, {2, 0, 0}},
        {"ch4_design_some_flower_sculptures_complete", "complete", "ch4_add_a_centerpiece_to_the_fountain"},
        {"ch4_file_report_with_the_animal_shelter_complete", "twice", "ch4_file_report_with_the_animal_shelter", {1}, 6},
        {"ch4_get_some_shuteye_complete", "complete", "ch4_get_some_shuteye", {1, 2, 7}, 8},
        {"ch4_get_some_shuteye_init", "init", "ch4_get_some_shuteye_init", {}, 2, 0, 1},
        {"ch4_give_George_a_call_complete", "complete", "ch4_give_George_a_call", {}, 0, 1},
        {"ch4_give_the_piglet_some_pineapple_complete", "complete", "ch4_give_the_piglet_some_pineapple"},
        {"ch4_greet_Jaz_complete", "complete", "ch4_greet_Jaz", {}, 0, 0, 0, {}, {"reza:BirdText_ch4_greet_Jaz_1"}},
        {"ch4_grow_more_flowers_one_complete", "complete", "", {}, 0, 0, 1, {0, 2, 0}},
        {"ch4_grow_more_flowers_two_complete", "complete", "", {}, 0, 0, 1, {0, 5, 0}},
        {"ch4_grow_the_flowers_complete", "complete", "ch4_grow_the_flowers", {}, 2, 0, 1, {0, 3, 0}},
        {"ch4_hang_up_some_lights_complete", "complete", "", {}, 0, 0, 0, {},
         {"reza:BirdText_ch4_string_up_lights_1", "george:BirdText_ch4_string_up_lights_2"}},
        {"ch4_lay_a_carpet_complete", "complete", "", {}, 0, 0, 1},
        {"ch4_make_new_dress_out_of_flowers_complete", "complete", "ch4_make_new_dress_out_of_flowers"},
        {"ch4_open_and_watch_it_complete", "complete", "ch4_open_and_watch_it", {2, 3}, 6, 1, 1, {0, 1, 0}},
        {"ch4_open_and_watch_it_init", "init", "ch4_open_the_package_init", {2}, 0, 1},
        {"ch4_place_the_flower_arrangements_complete", "complete", "", {}, 0, 0, 1, {0, 0, 6}},
        {"ch4_place_the_vases_complete", "complete", "ch4_place_the_flower_arrangements", {}, 2, 0, 1, {0, 2, 0}},
        {"ch4_put_booties_back_on_piglet_complete", "complete", "ch4_put_booties_back_on_piglet", {4, 8, 10}, 12, 2, 0, {},
         {"reza:BirdText_ch4_make_new_dress_out_of_flowers_3"}},
        {"ch4_put_it_out_complete", "complete", "", {}, 0, 0, 1, {0, 0, 1}, {"reza:BirdText_ch4_put_it_out_1"}},
        {"ch4_reconstruct_the_gazebo_complete", "complete", "", {}, 0, 0, 1, {2, 0, 0}},
        {"ch4_reconstruct_the_gazebo_two_complete", "complete", "ch4_build_the_gazebo", {}, 3, 0, 1, {2, 2, 0}},
        {"ch4_reconstruct_the_platform_complete", "complete", "ch4_reconstruct_the_platform", {}, 4, 0, 1, {2, 2, 0}},
        {"ch4_regrow_the_trees_complete", "complete", "", {}, 0, 0, 1, {2, 0, 0}, {"reza:BirdText_ch4_regrow_the_trees_1"}},
        {"ch4_repave_the_paths_complete", "complete", ""},
        {"ch4_repave_the_paths_init", "engine", "ch4_repave_the_paths_init"},
        {"ch4_restore_the_archway_complete", "complete", ""},
        {"ch4_restore_the_fountain_complete", "complete", "ch4_remodel_large_fountain", {}, 3, 0, 1, {0, 2, 0},
         {"reza:BirdText_ch4_remodel_large_fountain_1"}},
        {"ch4_restore_the_fountain_init", "init", "ch4_remodel_the_fountain_init", {1, 2}, 5, 1},
        {"ch4_roll_out_a_carpet_complete", "complete", "ch4_roll_carpet_down_aisle"},
        {"ch4_see_what_lucas_wants_complete", "complete", "ch4_see_what_lucas_wants"},
        {"ch4_see_what_lucas_wants_init", "engine", "ch4_see_what_lucas_wants_init", {1}, 0, 1},
        {"ch4_set_up_guest_chairs_complete", "complete", "ch4_set_up_guest_chairs", {}, 2, 0, 1, {2, 0, 0}},
        {"ch4_set_up_table_and_seating_complete", "complete", "", {}, 0, 0, 0, {},
         {"reza:BirdText_ch4_set_up_table_and_seating_1"}},
        {"ch4_set_up_table_and_seating_init", "init", "ch4_set_up_table_and_seating_init"},
        {"ch4_set_up_the_tables_complete", "complete", "", {}, 0, 0, 2, {3, 0, 0}, {"reza:BirdText_ch4_set_up_the_tables_1"}},
        {"ch4_shape_special_topiaries_complete", "complete", "", {}, 0, 0, 3, {3, 0, 0}},
        {"ch4_shape_special_topiaries_two_complete", "complete", "", {}, 0, 0, 3, {3, 0, 0}},
        {"ch4_spread_rose_petals_complete", "complete", "ch4_spread_rose_petals", {}, 2, 0, 1, {0, 0, 6}},
        {"ch4_table_cake_complete", "complete", "", {}, 0, 0, 1},
        {"ch4_tend_to_the_foliage_complete", "complete", "ch4_tend_to_the_foliage", {}, 2, 0, 4, {5, 0, 0}},
        {"ch4_tidy_up_the_island_complete", "complete", "", {}, 0, 0, 1, {5, 0, 0},
         {"reza:BirdText_ch4_tidy_up_the_island_1"}},
        {"ch4_tidy_up_the_island_init", "init", "ch4_tidy_up_the_island_init", {1}, 3},
        {"ch4_to_be_continue_complete", "none", ""},
        {"ch4_try_the_bootie_on_the_piglet_complete", "complete", "ch4_try_the_bootie_on_the_piglet"},
    };
    return scenes;
}

// The building effects of the table, one entry per `PlayBuildingEffect` in scene order: its effects
// (name, ids, stagger; "" where the table gives none), whether it stands before the scene's repair,
// and its own `delay` (-1 without).
struct IslandEffect {
    // Each tuple holds the effect's name, its ids in the short range form, and the stagger. An
    // empty stagger means that the table makes no statement and the script's value is not
    // compared, whatever it is.
    std::vector<std::tuple<std::string, std::vector<std::string>, std::string>> entries;
    // True only when the scene has a written repair and the effect stands ahead of it. In a scene
    // whose repair is added by the engine the value stays false.
    bool before = false;
    // This is the delay of the whole command and not the stagger between the pieces of an entry,
    // which is the third part of the tuple.
    double delay = -1;
};

// Scenes that are not in this map must play no building effect at all; the test compares them with
// an empty list. The vectors are in script order, and so are the ids within an entry.
const std::map<std::string, std::vector<IslandEffect>>& islandEffects() {
    using V = std::vector<std::string>;
    static const std::map<std::string, std::vector<IslandEffect>> effects = {
        {"ch4_tidy_up_the_island_init",
         {{{{"dynamicDisappear", {"4_633-4_637", "4_642", "4_799", "4_801", "4_803", "4_805"}, ""}}, true},
          {{{"dynamicScaleDisappearDelay", {"4_639-4_642"}, "0.2"}}, true},
          {{{"dynamicScaleDisappearDelay", {"4_100", "4_620-4_623", "4_778-4_798"}, "0.1"}}, true},
          {{{"dynamicDisappear", {"4_638"}, "0.1"}}, true}}},
        {"ch4_tidy_up_the_island_complete", {{{{"dynamicDisappear", {"4_201", "4_811", "4_812"}, ""}}, true}}},
        {"ch4_tend_to_the_foliage_complete",
         {{{{"dynamicDisappear", {"4_613"}, ""}}, true}, {{{"dynamicDisappear", {"4_614"}, ""}}, true}}},
        {"ch4_clean_the_platform_complete", {{{{"dynamicScaleDisappearDelay", {"4_794-4_797"}, ""}}, true}}},
        {"ch4_repave_the_paths_complete",
         {{{{"dynamicDisappear", {"4_200", "4_007"}, "0.3"}}, true}, {{{"dynamicDropFadeIn", {"4_201"}, ""}}}}},
        {"ch4_regrow_the_trees_complete", {{{{"dynamicDropFadeIn", {"4_693-4_695"}, ""}}}}},
        {"ch4_restore_the_fountain_complete", {{{{"dynamicDropFadeIn", {"4_696", "4_698", "4_700", "4_703"}, ""}}}}},
        {"ch4_add_a_centerpiece_complete", {{{{"dynamicDrop", {"4_697", "4_699", "4_701"}, ""}}}}},
        {"ch4_grow_the_flowers_complete", {{{{"dynamicDropFadeIn", {"4_702"}, ""}}}}},
        {"ch4_reconstruct_the_platform_complete",
         {{{{"dynamicDropFadeIn", V{"4_643", "4_644", "4_646", "4_648", "4_653", "4_655", "4_657", "4_662", "4_664",
                                    "4_666", "4_806", "4_807"}, ""}}, false, 1}}},
        {"ch4_decorate_the_platform_one_complete",
         {{{{"dynamicDropFadeIn", V{"4_645", "4_647", "4_649-4_651", "4_654", "4_656", "4_658-4_660", "4_663", "4_665",
                                    "4_667-4_669", "4_798", "4_800", "4_802", "4_804", "4_813", "4_814"}, "0.2"}}}}},
        {"ch4_decorate_the_platform_two_complete", {{{{"dynamicDropFadeIn", {"4_652", "4_661", "4_670"}, ""}}}}},
        {"ch4_reconstruct_the_gazebo_complete", {{{{"dynamicDropFadeIn", {"4_818"}, ""}}}}},
        {"ch4_reconstruct_the_gazebo_two_complete",
         {{{{"dynamicDrop", {"4_681", "4_683", "4_685"}, ""}, {"dynamicDropFadeIn", {"4_682", "4_684", "4_686"}, ""}}}}},
        {"ch4_decorate_the_gazebo_complete", {{{{"dynamicDropFadeIn", {"4_677", "4_687-4_692"}, ""}}}}},
        {"ch4_decorate_the_gazebo_two_complete", {{{{"dynamicDropFadeIn", {"4_677"}, ""}}}}},
        {"ch4_open_and_watch_it_init", {{{{"dynamicDrop", {"4_761"}, ""}}}}},
        {"ch4_open_and_watch_it_complete",
         {{{{"dynamicDisappear", {"4_761"}, ""}}, true}, {{{"dynamicDropFadeIn", {"4_776"}, ""}}}}},
        {"ch4_put_it_out_complete",
         {{{{"dynamicScaleDisappear", {"4_776"}, ""}}, true}, {{{"dynamicDrop", {"4_762"}, ""}}}}},
        {"ch4_make_new_dress_out_of_flowers_complete", {{{{"dynamicDropFadeIn", {"4_763"}, ""}}}}},
        {"ch4_grow_more_flowers_one_complete", {{{{"dynamicDrop", {"4_624-4_626"}, "0.6"}}, false, 0.3}}},
        {"ch4_grow_more_flowers_two_complete", {{{{"dynamicDrop", {"4_627-4_629"}, ""}}}}},
        {"ch4_shape_special_topiaries_complete",
         {{{{"dynamicDropFadeIn", {"4_630-4_632"}, "0.6"}, {"dynamicAppear", {"4_851-4_853"}, "0"}}},
          {{{"dynamicAppear", {"4_848-4_850"}, ""}}}}},
        {"ch4_shape_special_topiaries_two_complete", {{{{"dynamicAppear", {"4_854-4_856"}, "0"}}}}},
        {"ch4_set_up_the_tables_complete",
         {{{{"dynamicAppear", {"4_847", "4_857"}, ""}}}, {{{"dynamicAppear", {"4_674-4_676", "4_858-4_860"}, ""}}}}},
        {"ch4_set_up_guest_chairs_complete", {{{{"dynamicAppear", {"4_671-4_673", "4_820-4_846"}, "0.2"}}}}},
        {"ch4_place_the_vases_complete",
         {{{{"dynamicAppear", {"4_704", "4_705", "4_723", "4_724", "4_742", "4_743"}, ""}}}}},
        {"ch4_place_the_flower_arrangements_complete",
         {{{{"dynamicAppear", {"4_706-4_722", "4_725-4_741", "4_744-4_760"}, ""}}}}},
        {"ch4_lay_a_carpet_complete", {{{{"dynamicDropFadeIn", {"4_815-4_817"}, ""}}}}},
        {"ch4_spread_rose_petals_complete", {{{{"dynamicDropFadeIn", {"4_678-4_680", "4_808-4_810"}, ""}}}}},
        {"ch4_blow_up_some_balloons_complete", {{{{"dynamicDropFadeIn", {"4_764-4_775"}, ""}}}}},
        {"ch4_table_cake_complete", {{{{"dynamicDropFadeIn", {"4_819"}, ""}}}}},
    };
    return effects;
}

// Adds the chapter's parsed scenes to the merged tables of the base. Because scenes is an ordered
// map keyed by name, loops over it run alphabetically and not in the order of the story; the tests
// that need the story's order build a road first.
class ChapterFourContentTest : public GardenContentTest {
protected:
    void SetUp() override {
        // The base runs first because it prepares the merged data. The scripts do not depend on
        // its search path, as readScripts builds full paths from the source folder.
        GardenContentTest::SetUp();
        for (auto& scene : readScripts(app::STORY_PLAY_FOLDER))
            if (scene.name.starts_with("ch4_")) scenes[scene.name] = std::move(scene.calls);
    }
    /// The index of the first call of the scene that matches, or -1.
    int indexOf(const std::string& scene, const std::function<bool(const StoryCall&)>& match) const {
        // at() throws for a scene name that does not exist, so a misspelled name in a test ends
        // that test with an error and is not mistaken for a scene without a match.
        const auto& calls = scenes.at(scene);
        const auto it = std::find_if(calls.begin(), calls.end(), match);
        return it == calls.end() ? -1 : int(it - calls.begin());
    }
    // The name is captured by value, so the matcher stays valid after a temporary string passed to
    // it is gone.
    static std::function<bool(const StoryCall&)> command(const std::string& name) {
        return [name](const StoryCall& c) { return c.command == name; };
    }
    // Matches one dialogue checkpoint by its step. The step is compared as an optional number, so
    // a missing or unreadable step equals nothing, and black screen checkpoints with the same step
    // are kept out by the event.
    static std::function<bool(const StoryCall&)> dramaCheckpoint(int step) {
        return [step](const StoryCall& c) {
            return c.command == "AddCheckPoint" && c.options.get("event").asString() == "drama" &&
                   c.options.get("step").toNumber() == double(step);
        };
    }
    // A missing or unreadable value gives -1. That lies below the lower limit of every range
    // checked in these tests, so a command without the option fails the range instead of passing
    // it silently.
    static double number(const StoryCall& call, const char* key) {
        return call.options.get(key).toNumber().value_or(-1);
    }
    /// The repair step's list of the quest (empty when absent).
    Ids stepList(const std::string& questId, const std::string& step, const char* list) const {
        Ids ids;
        // The repair is found by the naming rule that the first test of this suite checks. The
        // method is const, so the quest must exist here; only the step and the list inside it may
        // be absent, and both cases give an empty set.
        const GardenJson& repair = repairs[questId + "_repair"];
        if (repair.contains(step))
            for (const auto& id : repair[step].value(list, GardenJson::array())) ids.insert(gardenIdText(id));
        return ids;
    }

    std::map<std::string, std::vector<StoryCall>> scenes;
};

TEST_F(ChapterFourContentTest, TheScenesRepairPlayTheirDialoguesAndShowTheirTextsAsTheTableSays) {
    Ids names;
    for (const auto& [name, calls] : scenes) names.insert(name);
    // These sets collect what the rows and the scripts say, so that whole groups can be compared
    // after the loop: all scene names, the quests repaired, the scenes without a repair, those
    // repaired by the engine and those that show texts.
    Ids tabled, repaired, withoutRepair, engineRepaired, textScenes;
    int completions = 0, openings = 0, texts = 0;
    for (const auto& row : islandScenes()) {
        SCOPED_TRACE(row.name);
        tabled.insert(row.name);
        // The assertion gives a readable failure for a row without a script; the at() on the next
        // line would throw instead.
        ASSERT_TRUE(scenes.count(row.name));
        const auto& calls = scenes.at(row.name);
        const bool opening = row.name.ends_with("_init");
        ++(opening ? openings : completions);
        const std::string quest = row.name.substr(0, row.name.rfind('_'));

        int repairsRun = 0, hides = 0, shows = 0, coins = 0, end = 0;
        std::array<int, 3> sparkles{};
        // Each dialogue checkpoint writes its step to one of two places: the end marker to end,
        // any other to a new entry appended here. Only the chosen side of the conditional is
        // evaluated, so an end marker does not leave an empty entry behind.
        std::vector<int> waits;
        std::vector<std::string> dramas, shown;
        for (const auto& call : calls) {
            const auto& o = call.options;
            if (call.command == "ExcuteRepair") {
                // Repairs are counted for openings as well, but only completions put their quest
                // into the repaired set. That set must later equal the chapter's quests, and an
                // opening must not be able to stand in for a missing completion.
                ++repairsRun;
                EXPECT_EQ(o.get("auto").asString(), "true");
                if (!opening) repaired.insert(o.get("questId").asString());
            } else if (call.command == "StartDrama") {
                dramas.push_back(o.get("id").asString());
            } else if (call.command == "AddCheckPoint" && o.get("event").asString() == "drama") {
                (o.get("info").asString() == "end" ? end : waits.emplace_back()) = int(number(call, "step"));
            } else if (call.command == "HideDrama") {
                ++hides;
            } else if (call.command == "ShowDrama") {
                ++shows;
            } else if (call.command == "MoneyStatus") {
                ++coins;
            } else if (call.command == "PlayEffect") {
                const std::string effect = o.get("name").asString();
                // The name is asserted first, because the index below is taken from its last
                // character: "clean_star3" gives '3' - '1', which is 2. A digit outside 1 to 3
                // makes at() throw.
                ASSERT_TRUE(effect.starts_with("clean_star")) << effect;
                EXPECT_EQ(o.get("type").asString(), "spine");
                EXPECT_EQ(o.get("animation").asString(), "run");
                ++sparkles.at(size_t(effect.back() - '1'));
            } else if (call.command == "ShowText") {
                shown.push_back(call.bird + ":" + o.get("text").asString());
            }
        }
        const std::map<std::string, int> repairsOf = {{"complete", 1}, {"twice", 2}, {"init", 1}, {"engine", 0}, {"none", 0}};
        EXPECT_EQ(repairsRun, repairsOf.at(row.repair));
        if (row.repair == "none") withoutRepair.insert(row.name);
        if (row.repair == "engine") engineRepaired.insert(row.name);
        // The list of started dialogues must hold exactly the one of the row or be empty. A second
        // dialogue in the same scene fails, even if the first is right.
        EXPECT_EQ(dramas, row.drama.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.drama});
        EXPECT_EQ(waits, row.waits);
        EXPECT_EQ(end, row.end);
        EXPECT_EQ(hides, row.hides);
        EXPECT_EQ(shows, row.hides);
        EXPECT_EQ(coins, row.coins);
        EXPECT_EQ(sparkles, row.sparkles);
        EXPECT_EQ(shown, row.texts);
        texts += int(shown.size());
        if (!shown.empty()) textScenes.insert(row.name);
        // A scene with a repair is a quest's, and the quest names it.
        if (row.repair != "none") {
            // The assertion protects the lookup that follows. The quest must name this scene as
            // the story of the state that fits its ending, which proves that the scene can be
            // reached in play and does not merely exist.
            ASSERT_TRUE(quests.contains(quest));
            EXPECT_EQ(quests[quest][opening ? "state_init" : "state_complete"].value("story", ""), row.name);
        }
    }
    // Each row was already found among the scripts, so what this comparison adds is the other
    // direction: a script without a row. The counts below it, 48 and 11, then fix how the 59
    // scenes are split.
    EXPECT_EQ(names, tabled);
    EXPECT_EQ(completions, 48);
    EXPECT_EQ(openings, 11);
    EXPECT_EQ(withoutRepair, (Ids{"ch4_ch4_put_it_out_complete", "ch4_to_be_continue_complete"}));
    EXPECT_EQ(engineRepaired, (Ids{"ch4_clear_the_overgrowth_init", "ch4_commence_wedding_ceremony_init",
                                   "ch4_repave_the_paths_init", "ch4_see_what_lucas_wants_init"}));
    // Twelve lines in eleven scenes means that one scene has two, which is the one with the
    // lights, where reza and george each say one.
    EXPECT_EQ(texts, 12);
    EXPECT_EQ(textScenes.size(), 11u);
    EXPECT_FALSE(quests.contains("ch4_ch4_put_it_out") || quests.contains("ch4_to_be_continue"));
    // The quests are taken from the merged table by prefix and must equal the quests that the
    // completions repair. A quest whose scene repaired something else would remain unfinished and
    // block the road.
    Ids chapterQuests;
    for (auto it = quests.begin(); it != quests.end(); ++it)
        if (it.key().starts_with("ch4_")) chapterQuests.insert(it.key());
    EXPECT_EQ(chapterQuests, repaired) << "a quest for every scene with a repair, and none else";

    // The dialogues named after another quest, as the table lists them.
    std::multiset<std::string> otherDramas;
    // Gathers the dialogues whose name differs from what the scene's own name suggests. An opening
    // is compared by its full name, ending included, a completion by its quest id. The result is a
    // multiset because the centrepiece dialogue is used by two scenes and has to be counted twice.
    for (const auto& row : islandScenes()) {
        const std::string own = row.name.ends_with("_init") ? row.name : row.name.substr(0, row.name.rfind('_'));
        if (!row.drama.empty() && row.drama != own) otherDramas.insert(row.drama);
    }
    EXPECT_EQ(otherDramas, (std::multiset<std::string>{
                               "ch4_add_a_centerpiece_to_the_fountain", "ch4_add_a_centerpiece_to_the_fountain",
                               "ch4_festoon_the_fountain_with_balloons", "ch4_put_it_out", "ch4_decorate_the_gazebo",
                               "ch4_decorate_the_platform_three", "ch4_open_the_package_init",
                               "ch4_place_the_flower_arrangements", "ch4_build_the_gazebo", "ch4_remodel_large_fountain",
                               "ch4_remodel_the_fountain_init", "ch4_roll_carpet_down_aisle"}));
    for (const char* key : {"BirdText_ch4_add_a_centerpiece_to_the_fountain_1", "BirdText_ch4_string_up_lights_1",
                            "BirdText_ch4_string_up_lights_2", "BirdText_ch4_remodel_large_fountain_1",
                            "BirdText_ch4_make_new_dress_out_of_flowers_3"})
        expectText(key, "chapter 4");

    // The chapter's forms: nothing builds by itself, no sound, name, letter, night or hidden character.
    for (const auto& [name, calls] : scenes)
        for (const auto& call : calls)
            for (const char* banned : {"BuildOn", "RemoveOn", "PlayAudio", "SetBirdName", "SetUserName",
                                       "ShowLetterInStory", "DarkNight", "SetRoleVisible", "ShowBuildingEffect"})
                EXPECT_NE(call.command, banned) << name << ":" << call.line;
}

TEST_F(ChapterFourContentTest, TheEffectsNameTheTablesPiecesAndFindThemOnTheIslandAsTheRoadGoes) {
    // The effects of each scene, in order, with their place before or after the repair.
    for (const auto& [name, calls] : scenes) {
        SCOPED_TRACE(name);
        // The first repair of the scene, or -1 when the engine adds it. Only this position decides
        // whether an effect counts as standing before or after the repair.
        const int repair = indexOf(name, command("ExcuteRepair"));
        std::vector<IslandEffect> found;
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].command != "PlayBuildingEffect") continue;
            IslandEffect effect;
            const auto& list = calls[i].options.get("effects");
            for (size_t k = 1; k <= list.length(); ++k) {
                const auto& entry = list.get(double(k));
                // The script's data is brought into the form of the table, including effects with
                // several entries that start together. The ids are complete in the script, so only
                // the table's side needs expandIds.
                effect.entries.emplace_back(entry.get("effect").asString(), textList(entry.get("id")),
                                            entry.get("delay").asString());
            }
            effect.before = repair >= 0 && int(i) < repair;
            // has() separates a command without the option from one with a value, so an absent
            // delay becomes the table's -1.
            effect.delay = calls[i].options.has("delay") ? number(calls[i], "delay") : -1;
            found.push_back(std::move(effect));
        }
        const auto tabled = islandEffects().find(name);
        // An empty list that scenes outside the table can be compared with. It is a variable of
        // the same const type as the table's lists, so the conditional below can bind a reference
        // to either without a copy.
        const std::vector<IslandEffect> none;
        const auto& expected = tabled == islandEffects().end() ? none : tabled->second;
        // The sizes are asserted because the loops below use one index for both lists.
        ASSERT_EQ(found.size(), expected.size());
        for (size_t i = 0; i < found.size(); ++i) {
            ASSERT_EQ(found[i].entries.size(), expected[i].entries.size()) << "effect " << i;
            for (size_t k = 0; k < found[i].entries.size(); ++k) {
                const auto& [effect, ids, stagger] = expected[i].entries[k];
                EXPECT_EQ(std::get<0>(found[i].entries[k]), effect);
                EXPECT_EQ(std::get<1>(found[i].entries[k]), expandIds(ids));
                // The stagger is compared only where the table gives one, and as text, so "0" and
                // an absent value are different things.
                if (!stagger.empty()) { EXPECT_EQ(std::get<2>(found[i].entries[k]), stagger) << effect; }
            }
            EXPECT_EQ(found[i].before, expected[i].before) << "effect " << i;
            EXPECT_EQ(found[i].delay, expected[i].delay) << "effect " << i;
        }
    }

    // Along the road: what the island shows (every quest's waiting look, then what each scene's repair
    // changes). Every effect finds pieces to animate, what a scene fades its repair takes away, and what
    // a waiting look shows is gone or kept on purpose once its quest is complete.
    Ids standing;
    // The road is built from the raw chapter file and not through the garden model, so this test
    // needs no running garden. It relies on each quest after the first requiring exactly one
    // other.
    std::vector<std::string> road;
    const GardenJson chapter = read(chapterFile(4, "quest.json"));
    for (auto it = chapter.begin(); it != chapter.end(); ++it) {
        // Every quest's init step is in force before the chapter is played, so all of their "add"
        // lists stand at the beginning, including those of quests that come much later.
        const Ids look = stepList(it.key(), "step_init_0", "add");
        standing.insert(look.begin(), look.end());
    }
    // second holds the chapter's starting quests. Each round then looks for the quest whose
    // prerequisites are exactly the one just added, and when none is found next stays empty and
    // the loop ends.
    std::string next = app::GardenManager::getLastQuests(chapter).second.at(0);
    while (!next.empty()) {
        road.push_back(next);
        const std::string done = next;
        next.clear();
        for (auto it = chapter.begin(); it != chapter.end(); ++it)
            if (it.value()["require_quest"] == GardenJson::array({done})) next = it.key();
    }
    // The length proves that the chain did not break early. Had a quest named two prerequisites,
    // the exact comparison above would have missed it and the road would stop before its end.
    ASSERT_EQ(road.size(), 46u);
    for (const auto& questId : road) {
        // The opening comes before the completion for each quest, as in play. Quests without an
        // opening skip the first round; their waiting look is already part of what stands.
        for (const bool opening : {true, false}) {
            const std::string name = questId + (opening ? "_init" : "_complete");
            if (!scenes.count(name)) continue;
            SCOPED_TRACE(name);
            const std::string step = opening ? "step_init_0" : "step_complete_0";
            const Ids removed = stepList(questId, step, "remove");
            bool repaired = false;
            // Applies the scene's repair to the standing pieces: an opening brings its "init_add"
            // list, a completion its "add" list, and then the removed pieces go. The flag keeps
            // the report scene, which has two repairs, from applying its step twice.
            auto repair = [&] {
                for (const auto& id : stepList(questId, step, opening ? "init_add" : "add")) standing.insert(id);
                for (const auto& id : removed) standing.erase(id);
                repaired = true;
            };
            for (const auto& call : scenes.at(name)) {
                // The repair is applied at its own position among the calls. Effects before it
                // therefore still see the old pieces, which they can fade, and effects after it
                // already see the new ones.
                if (call.command == "ExcuteRepair" && !repaired) repair();
                if (call.command != "PlayBuildingEffect") continue;
                const auto& list = call.options.get("effects");
                for (size_t k = 1; k <= list.length(); ++k) {
                    const auto& entry = list.get(double(k));
                    const std::string effect = entry.get("effect").asString();
                    // Only pieces that stand at this moment count as animated. A list may name
                    // others, which is accepted as long as at least one is there.
                    Ids animated;
                    for (const auto& id : textList(entry.get("id")))
                        if (standing.count(id)) animated.insert(id);
                    EXPECT_FALSE(animated.empty()) << effect << " finds nothing on the island";
                    // Effects that bring pieces end here. For the fading ones each animated piece
                    // must be in the repair's "remove" list; otherwise it would fade out and still
                    // belong to the island afterwards.
                    if (effect.find("Disappear") == std::string::npos) continue;
                    for (const auto& id : animated) EXPECT_TRUE(removed.count(id)) << id << " fades but stays";
                }
            }
            if (!repaired) repair();  // the engine's, behind the scene's last action
        }
        // The look of a waiting quest is its "add" list plus "init_add" minus "remove", all from
        // the init step. The completion must then account for each piece, either by adding it
        // again, which keeps it, or by removing it. A piece in neither list would remain by
        // oversight.
        Ids look = stepList(questId, "step_init_0", "add");
        const Ids kept = stepList(questId, "step_complete_0", "add"), gone = stepList(questId, "step_complete_0", "remove");
        for (const auto& id : stepList(questId, "step_init_0", "init_add")) look.insert(id);
        for (const auto& id : stepList(questId, "step_init_0", "remove")) look.erase(id);
        for (const auto& id : look) EXPECT_TRUE(kept.count(id) || gone.count(id)) << id << " of " << questId;
    }
    // The road's last quest must also be the one that getLastQuests finds as the chapter's end, so
    // the walk made here and the garden model's own view of the chapter agree.
    EXPECT_EQ(road.back(), "ch4_commence_wedding_ceremony");
    EXPECT_EQ(app::GardenManager::getLastQuests(chapter).first, std::vector<std::string>{road.back()});
    for (const auto& questId : road) EXPECT_EQ(quests[questId].value("day", 0), 3) << questId;

    // Hidden pieces come back within their scene; the hiding is the three scenes' of the table.
    Ids hiding;
    for (const auto& [name, calls] : scenes) {
        // Follows the pieces hidden by one scene. Shown ids are taken out before hidden ones are
        // put in, so a command that names a piece in both lists counts as hiding it. After the
        // last call nothing may be left, since no later scene would bring it back.
        Ids hidden;
        for (const auto& call : calls) {
            if (call.command != "SetBuildingVisible") continue;
            for (const auto& id : textList(call.options.get("show"))) hidden.erase(id);
            for (const auto& id : textList(call.options.get("hide"))) hidden.insert(id), hiding.insert(name);
        }
        EXPECT_TRUE(hidden.empty()) << name << " leaves " << *hidden.begin() << " hidden";
    }
    EXPECT_EQ(hiding, (Ids{"ch4_open_and_watch_it_init", "ch4_set_up_the_tables_complete",
                           "ch4_shape_special_topiaries_complete"}));
}

TEST_F(ChapterFourContentTest, TheScenesStageTheIslandWithinTheirRangesAndHandTheCastOn) {
    // The part of an animation name behind the direction. The split is at the first underscore, so
    // "DL_look_around" gives "DL" and "look_around", and entries may themselves contain
    // underscores.
    const Ids actions = {"breath", "look", "look1", "look_around", "applause", "applause2", "consider1", "consider2",
                         "consider3", "wave", "happy", "joy", "surprised", "perspiration1", "perspiration2",
                         "perspiration3", "phone1", "phone2", "phone3", "phone_take", "ringup1", "ringup2", "ringup3",
                         "counting_money", "clean1", "clean2", "clean3", "weeding1", "weeding2", "sleep", "pineapple",
                         "holdpig", "holdpig_loop"};
    // In these scenes reza is placed without a skin option, in the others always with "apron". A
    // scene listed here that gains the option fails as well, so the list has to follow the
    // scripts.
    const Ids unskinned = {"ch4_lay_a_carpet_complete", "ch4_set_up_the_tables_complete", "ch4_table_cake_complete",
                           "ch4_tend_to_the_foliage_complete", "ch4_tidy_up_the_island_init"};
    // Each character except reza is mapped to the scenes that name it in any command, a removal
    // included. The counts below are therefore numbers of scenes and not of commands.
    std::map<std::string, Ids> castOf;  // bird -> the scenes that name it
    Ids rezaSkins;
    // Starts above the largest zoom allowed, so the first camera command replaces it. After the
    // loop it must be exactly 0.3, which means that the lower limit is really used and is not just
    // a generous bound.
    double smallestZoom = 1;
    for (const auto& [name, calls] : scenes) {
        SCOPED_TRACE(name);
        std::string lastRezaSkin;
        for (const auto& call : calls) {
            const auto& o = call.options;
            const std::string where = name + ":" + std::to_string(call.line);
            if (call.hasBird && call.bird != "reza") castOf[call.bird].insert(name);
            // The check applies to every command that has an x, whether it concerns the camera or
            // a character. Such a command must have a y too, because a missing one reads as -1 and
            // falls out of the range.
            if (o.has("x")) {
                EXPECT_TRUE(number(call, "x") >= 3154 && number(call, "x") <= 9495) << where;
                EXPECT_TRUE(number(call, "y") >= 2208 && number(call, "y") <= 7942.5) << where;
            }
            if (o.has("canvScale")) {
                EXPECT_TRUE(number(call, "canvScale") >= 0.3 && number(call, "canvScale") <= 0.75) << where;
                smallestZoom = std::min(smallestZoom, number(call, "canvScale"));
            }
            if (call.command == "MoveCameraToPoint") {
                EXPECT_TRUE(number(call, "time") >= 0.4 && number(call, "time") <= 2.5) << where;
            }
            // Besides the speed, the walk's animation decides the "straight" option: the stairs
            // are walked in a straight line with "1", everything else has "0". A walk that names
            // no animation is allowed.
            if (call.command == "WalkToPoint") {
                EXPECT_TRUE(number(call, "speed") >= 150 && number(call, "speed") <= 240) << where;
                const std::string walk = o.get("animation").asString();
                EXPECT_TRUE(walk.empty() || walk == "stair1" || walk == "pig") << walk << " at " << where;
                EXPECT_EQ(o.get("straight").asString(), walk == "stair1" ? "1" : "0") << where;
            }
            if (call.command == "PlayAnimation") {
                const std::string animation = o.get("animation").asString();
                const auto cut = animation.find('_');
                // Without an underscore the two substr calls below would cut at npos, so a name
                // without a direction stops the test here.
                ASSERT_NE(cut, std::string::npos) << animation;
                EXPECT_TRUE((Ids{"DL", "DR", "UL", "UR"}.count(animation.substr(0, cut))) &&
                            actions.count(animation.substr(cut + 1)))
                    << animation << " at " << where;
                if (call.bird == "reza") lastRezaSkin = o.get("skin").asString();
                // Any skin other than "default" marks the scene, an empty one included. For the
                // scenes marked in this way the last of reza's animations must have "apron",
                // because the skin set last is the one that remains after the scene.
                if (call.bird == "reza" && lastRezaSkin != "default") rezaSkins.insert(name);
            }
            if (call.command == "SetBirdToPoint" && call.bird == "reza") {
                EXPECT_EQ(o.get("skin").asString(), unskinned.count(name) ? "" : "apron") << where;
            }
        }
        if (rezaSkins.count(name)) { EXPECT_EQ(lastRezaSkin, "apron") << "her last animation keeps the apron"; }
    }
    EXPECT_DOUBLE_EQ(smallestZoom, 0.3);
    for (const auto& call : scenes.at("ch4_repave_the_paths_complete"))
        if (call.command == "MoveCameraToPoint") { EXPECT_DOUBLE_EQ(number(call, "canvScale"), 0.3); }
    EXPECT_EQ(rezaSkins, (Ids{"ch4_file_report_with_the_animal_shelter_complete", "ch4_give_George_a_call_complete",
                              "ch4_restore_the_fountain_complete"}));

    // The cast: george in 25 scenes, three of which only send him away first; the pig in 8, jasmine
    // in 7, lucas in 2; lily, kiko and olivia at the wedding only.
    EXPECT_EQ(castOf["george"].size(), 25u);
    for (const char* scene : {"ch4_decorate_the_platform_one_complete", "ch4_decorate_the_platform_three_complete",
                              "ch4_place_the_vases_complete"}) {
        // The three scenes begin by sending george away, and one mention in all proves that he has
        // no other part in them. That is why they are counted among his 25 scenes without his
        // being staged there.
        EXPECT_EQ(indexOf(scene, command("RemoveBird")), 0) << scene;
        EXPECT_EQ(scenes.at(scene).front().bird, "george") << scene;
        int named = 0;
        for (const auto& call : scenes.at(scene)) named += call.bird == "george";
        EXPECT_EQ(named, 1) << scene;
    }
    EXPECT_EQ(castOf["pig"].size(), 8u);
    EXPECT_EQ(castOf["jasmine"].size(), 7u);
    EXPECT_EQ(castOf["lucas"], (Ids{"ch4_put_booties_back_on_piglet_complete", "ch4_see_what_lucas_wants_complete"}));
    for (const char* guest : {"lily", "kiko", "olivia"})
        EXPECT_EQ(castOf[guest], Ids{"ch4_commence_wedding_ceremony_complete"}) << guest;
    const std::string booties = "ch4_put_booties_back_on_piglet_complete";
    EXPECT_EQ(indexOf(booties, command("RemoveBird")), 0);
    EXPECT_EQ(scenes.at(booties).front().bird, "pig");
    // Collects who leaves after the end marker, in order. If the marker were missing, its position
    // of -1 would turn into a very large index, the loop would not run, and the comparison below
    // would fail on an empty list.
    std::vector<std::string> leaving;
    for (size_t i = size_t(indexOf(booties, [](const StoryCall& c) { return c.options.get("info").asString() == "end"; }));
         i < scenes.at(booties).size(); ++i)
        if (scenes.at(booties)[i].command == "RemoveBird") leaving.push_back(scenes.at(booties)[i].bird);
    EXPECT_EQ(leaving, (std::vector<std::string>{"lucas", "jasmine"}));

    // The pig's skins: "noshoes" persists wherever he animates; the nap shows "noshoe" until its second line.
    for (const auto& scene : castOf["pig"]) {
        // In every scene that animates the pig the last skin must be "noshoes", so the next scene
        // finds him unchanged. The scene that puts his booties back on names him but plays no
        // animation of his, so it is expected to give an empty list.
        std::vector<std::string> skins;
        for (const auto& call : scenes.at(scene))
            if (call.bird == "pig" && call.command == "PlayAnimation") skins.push_back(call.options.get("skin").asString());
        if (scene == booties) {
            EXPECT_TRUE(skins.empty());
            continue;
        }
        ASSERT_FALSE(skins.empty()) << scene;
        EXPECT_EQ(skins.back(), "noshoes") << scene;
    }
    const std::string nap = "ch4_get_some_shuteye_complete";
    const int secondLine = indexOf(nap, dramaCheckpoint(2));
    // The position divides the scene into two halves, so it has to exist; with -1 every animation
    // would be judged as lying after the second line.
    ASSERT_GT(secondLine, 0);
    for (size_t i = 0; i < scenes.at(nap).size(); ++i) {
        const auto& call = scenes.at(nap)[i];
        if (call.bird == "pig" && call.command == "PlayAnimation") {
            // The two skin names differ by one letter, and both are intended: "noshoe" up to the
            // checkpoint and "noshoes" from there on.
            EXPECT_EQ(call.options.get("skin").asString(), int(i) < secondLine ? "noshoe" : "noshoes") << call.line;
        }
    }
}

TEST_F(ChapterFourContentTest, TheWeddingAndTheChaptersOtherMomentsComeInTheTablesOrder) {
    // The wedding: its repair first, then the five cut-ins, the storm's with the wait beside it; the
    // camera and the guests come after.
    const std::string wedding = "ch4_commence_wedding_ceremony_complete";
    const auto& calls = scenes.at(wedding);
    EXPECT_EQ(calls.front().command, "ExcuteRepair");
    std::vector<std::string> cutIns;
    for (const auto& [name, sceneCalls] : scenes)
        for (const auto& call : sceneCalls) {
            // The search goes over all scenes of the chapter, not just the wedding, so that a
            // cut-in elsewhere is reported with its scene's name. Each one becomes a line of name,
            // animation and delay, with "-" where no delay is written.
            if (call.command != "setAsideSpine") continue;
            EXPECT_EQ(name, wedding);
            EXPECT_EQ(call.options.get("spineSkin").asString(), "default");
            cutIns.push_back(call.options.get("spineName").asString() + " " + call.options.get("spineAni").asString() +
                             " " + (call.options.has("delay") ? call.options.get("delay").asString() : "-"));
        }
    EXPECT_EQ(cutIns, (std::vector<std::string>{"aside_part2 run -", "aside_party run -", "aside_farewell run 3",
                                                 "aside_farewell stop 0.3", "aside_storm run -"}));
    const int storm = indexOf(wedding, [](const StoryCall& c) { return c.options.get("spineName").asString() == "aside_storm"; });
    ASSERT_GT(storm, 0);
    // The calls right behind the storm cut-in are checked by position: a Wait of 3.5, a Spawn with
    // a length of 2, then the camera. Anything inserted between them breaks the block, even if
    // their order stays the same.
    EXPECT_EQ(calls[size_t(storm) + 1].command, "Wait");
    EXPECT_DOUBLE_EQ(number(calls[size_t(storm) + 1], "delay"), 3.5);
    EXPECT_EQ(calls[size_t(storm) + 2].command, "Spawn");
    EXPECT_DOUBLE_EQ(number(calls[size_t(storm) + 2], "len"), 2);
    EXPECT_EQ(calls[size_t(storm) + 3].command, "SetCameraToPoint");
    EXPECT_GT(indexOf(wedding, command("SetBirdToPoint")), storm);

    // The cake comes up as the package's dialogue reaches its second line, and only there.
    const std::string package = "ch4_open_and_watch_it_complete";
    const int cake = indexOf(package, command("WriteAnimation"));
    ASSERT_GT(cake, 0);
    EXPECT_EQ(scenes.at(package)[size_t(cake)].options.get("animationStr").asString(), "CakeAnimation");
    // The checkpoint must be the call directly before the cake, so no other command can run
    // between the second line and its appearance.
    EXPECT_EQ(cake - 1, indexOf(package, dramaCheckpoint(2)));
    // The island opens with its celebration, 1 s after the opening's dialogue.
    const std::string opening = "ch4_tidy_up_the_island_init";
    const auto& open = scenes.at(opening);
    // The next lines count back from the end, which needs at least four calls. The tail must read:
    // end marker, Wait of 1, CallWindows, and the closing marker.
    ASSERT_GE(open.size(), 4u);
    EXPECT_EQ(open[open.size() - 2].command, "CallWindows");
    EXPECT_EQ(open[open.size() - 2].options.get("name").asString(), "NewZoneUnlocked");
    EXPECT_EQ(open[open.size() - 3].command, "Wait");
    EXPECT_DOUBLE_EQ(number(open[open.size() - 3], "delay"), 1);
    EXPECT_EQ(open[open.size() - 4].options.get("info").asString(), "end");
    for (const auto& [name, sceneCalls] : scenes) {
        // Both special commands are searched for in every scene and compared with the one scene
        // that may have them. This finds a missing one and a stray one alike.
        const bool written = indexOf(name, command("WriteAnimation")) >= 0, celebrated = indexOf(name, command("CallWindows")) >= 0;
        EXPECT_EQ(written, name == package) << name;
        EXPECT_EQ(celebrated, name == opening) << name;
    }

    // The black screens, and the repairs they hide.
    const std::map<std::string, double> blackScreens = {{opening, 1},
                                                         {"ch4_tend_to_the_foliage_complete", 1},
                                                         {"ch4_get_some_shuteye_complete", 1.5},
                                                         {"ch4_repave_the_paths_init", 1.5},
                                                         {"ch4_restore_the_fountain_init", 1}};
    for (const auto& [name, sceneCalls] : scenes) {
        const int black = indexOf(name, command("BlackScreen"));
        // Equality is asserted, so a black screen in a scene outside the map fails and so does a
        // listed scene without one. Scenes that have none and are not listed leave the loop on the
        // next line.
        ASSERT_EQ(black >= 0, blackScreens.count(name) == 1) << name;
        if (black < 0) continue;
        EXPECT_DOUBLE_EQ(number(sceneCalls[size_t(black)], "stayTime"), blackScreens.at(name)) << name;
        // The checkpoint with step 1 of the black screen. The repair has to come after it, so that
        // the pieces change behind the dark and not in view.
        const int closed = indexOf(name, [](const StoryCall& c) {
            return c.command == "AddCheckPoint" && c.options.get("event").asString() == "blackscreen" &&
                   c.options.get("step").toNumber() == 1.0;
        });
        EXPECT_GT(closed, black) << name;
        // The path scene is left out because its script has no repair; the engine adds that one,
        // and the search for it would give -1.
        if (name != "ch4_repave_the_paths_init") { EXPECT_GT(indexOf(name, command("ExcuteRepair")), closed) << name; }
    }
    // Openings that build before their dialogue, right after it starts, or after it ends.
    for (const char* name : {"ch4_blow_up_some_balloons_init", "ch4_decorate_the_gazebo_init", "ch4_set_up_table_and_seating_init"})
        EXPECT_LT(indexOf(name, command("ExcuteRepair")), indexOf(name, command("StartDrama"))) << name;
    // Here the repair has to be the very next call after the dialogue's start. In the groups
    // around this line it is enough that one comes before or after the other.
    EXPECT_EQ(indexOf("ch4_open_and_watch_it_init", command("ExcuteRepair")),
              indexOf("ch4_open_and_watch_it_init", command("StartDrama")) + 1);
    for (const char* name : {"ch4_get_some_shuteye_init", "ch4_restore_the_fountain_init"})
        EXPECT_GT(indexOf(name, command("ExcuteRepair")),
                  indexOf(name, [](const StoryCall& c) { return c.options.get("info").asString() == "end"; }))
            << name;
    EXPECT_GT(indexOf(opening, command("ExcuteRepair")), indexOf(opening, command("PlayBuildingEffect")));
    // The report's two repairs, with one animation between.
    const std::string report = "ch4_file_report_with_the_animal_shelter_complete";
    // The report's calls are checked by position again: repair, one animation, repair. Both
    // repairs must name the same quest, which is what makes the second one a repetition and not
    // progress on another quest.
    const int first = indexOf(report, command("ExcuteRepair"));
    EXPECT_EQ(scenes.at(report)[size_t(first) + 1].command, "PlayAnimation");
    EXPECT_EQ(scenes.at(report)[size_t(first) + 2].command, "ExcuteRepair");
    EXPECT_EQ(scenes.at(report)[size_t(first) + 2].options.get("questId"), scenes.at(report)[size_t(first)].options.get("questId"));

    // The camera: set at once where the table says so, moved the times it says, or left to the quest's
    // own camera point where the scene moves none.
    for (const auto& [name, sceneCalls] : scenes) {
        int moves = 0, sets = 0;
        // The comma joins the two counts in the single statement of the loop. Each comparison
        // gives 0 or 1, which is added to its counter.
        for (const auto& call : sceneCalls) moves += call.command == "MoveCameraToPoint", sets += call.command == "SetCameraToPoint";
        const Ids setAtOnce = {wedding, "ch4_get_some_shuteye_complete", "ch4_restore_the_fountain_init",
                               "ch4_tend_to_the_foliage_complete", opening};
        EXPECT_EQ(sets, setAtOnce.count(name) ? 1 : 0) << name;
        // Only the scenes listed here have a fixed number of camera moves; for the others the
        // number is left open.
        const std::map<std::string, int> counted = {{"ch4_grow_more_flowers_one_complete", 3}, {"ch4_grow_more_flowers_two_complete", 3},
                                                    {"ch4_shape_special_topiaries_complete", 2}, {"ch4_shape_special_topiaries_two_complete", 2},
                                                    {"ch4_open_and_watch_it_init", 1}, {"ch4_to_be_continue_complete", 1}};
        if (counted.count(name)) { EXPECT_EQ(moves, counted.at(name)) << name; }
        // A completion that moves no camera itself depends on the quest's own camera point. A
        // missing point and one at [0, 0] are treated alike, since the fallback is the same value,
        // and both fail.
        if (moves + sets == 0 && name.ends_with("_complete")) {
            const std::string quest = name.substr(0, name.rfind('_'));
            EXPECT_NE(quests[quest].value("camera", GardenJson::array({0, 0})), GardenJson::array({0, 0})) << name;
        }
    }
    for (const char* name : {"ch4_roll_out_a_carpet_complete", "ch4_set_up_table_and_seating_complete", "ch4_restore_the_archway_complete"})
        EXPECT_EQ(indexOf(name, command("MoveCameraToPoint")), -1) << name;
    // Two calls are the least a scene of a quest can have, its repair and the closing marker.
    EXPECT_EQ(scenes.at("ch4_restore_the_archway_complete").size(), 2u) << "the repair alone";
}

// The island's pieces lie in an area of the map of their own, and the ids are the chapter's.
TEST_F(ChapterFourContentTest, TheIslandsPiecesLieInTheirOwnAreaOfTheMap) {
    // The borders belong to the area. An element without a position counts as lying at 0, 0 and so
    // outside, which makes an island piece without coordinates fail.
    const auto inIsland = [](const GardenJson& element) {
        const double x = element.value("posX", 0.0), y = element.value("posY", 0.0);
        return x >= 6900 && x <= 9450 && y >= 3700 && y <= 7900;
    };
    const GardenJson island = read(chapterFile(4, "buildingList.json"));
    for (auto it = elements.begin(); it != elements.end(); ++it) {
        // All chapters' elements are compared, not just the island's. An island piece outside the
        // area fails, and so does a piece of another chapter that has been placed inside it.
        EXPECT_EQ(inIsland(it.value()), island.contains(it.key())) << it.key();
        if (!island.contains(it.key())) continue;
        const std::string id = it.key();
        // The prefix is asserted because the three characters after it are converted to a number
        // next, and std::stoi throws on text without one.
        ASSERT_TRUE(id.starts_with("4_")) << id;
        const Ids others = {"007", "100", "200", "201", "300", "301", "400"};
        const int number = std::stoi(id.substr(2, 3));
        // The number is either in the chapter's main block from 613 to 860 or one of seven listed
        // as text. The text form keeps the leading zeros, so "007" has to be written in full.
        EXPECT_TRUE((number >= 613 && number <= 860) || others.count(id.substr(2, 3))) << id;
    }
    // Every piece of the list is one a repair of the chapter adds, removes or shows.
    Ids named;
    // Gathers every element that any step of the chapter's repairs adds or removes, whether or not
    // a quest state runs that step. The loop after it then finds elements that are defined but
    // could never appear.
    const GardenJson chapter = read(chapterFile(4, "quest.json"));
    for (auto it = chapter.begin(); it != chapter.end(); ++it)
        for (auto step = repairs[it.key() + "_repair"].begin(); step != repairs[it.key() + "_repair"].end(); ++step)
            for (const char* list : {"add", "remove", "init_add"})
                for (const auto& id : step.value().value(list, GardenJson::array())) named.insert(gardenIdText(id));
    for (auto it = island.begin(); it != island.end(); ++it) EXPECT_TRUE(named.count(it.key())) << it.key();
}

// The storm chapter's scenes, as their table gives them.
struct ChapterFiveScene {
    // The names are plain character pointers, so they are turned into std::string wherever they
    // are compared. Two pointers would be compared by address and not by their text.
    const char* name;
    // The dialogue is written out instead of being derived, as it often differs from the scene's
    // name: the scene with the sturdy plants starts "ch5_build_a_birdhouse_init", and the new
    // greenhouse drops a word.
    const char* drama;          // "" without one
    std::vector<int> waits;     // the written drama checkpoints before the end
    // Where a marker is given, it must also equal the dialogue's length plus one. The 2 for the
    // morning scene therefore says that its dialogue has one line.
    int end;                    // the written end marker, 0 for none
    std::vector<std::pair<const char*, const char*>> texts;  // speaker and key, in order
};

// One row per scene of the chapter, 36 completions and 7 openings. The rows are found by name, so
// their order is free, but the texts inside a row must follow the order in which the characters
// speak.
const std::vector<ChapterFiveScene>& chapterFiveScenes() {
    static const std::vector<ChapterFiveScene> scenes = {
        {"ch5_add_a_birdbath_to_the_house_complete", "ch5_add_a_birdbath_to_the_house", {}, 0, {}},
        {"ch5_add_compost_bins_complete", "ch5_add_compost_bins", {}, 0, {}},
        {"ch5_add_fish_to_the_pond_complete", "ch5_add_fish_to_the_pond", {}, 0, {}},
        {"ch5_add_fish_to_the_pond_init", "ch5_add_fish_to_the_pond_init", {3}, 0, {}},
        {"ch5_attach_nose_to_tiki_complete", "ch5_attach_nose_to_tiki", {}, 0, {}},
        {"ch5_attach_nose_to_tiki_init", "ch5_attach_nose_to_tiki_init", {}, 0, {}},
        {"ch5_build_a_birdhouse_complete", "ch5_build_a_birdhouse", {}, 0, {}},
        {"ch5_build_a_birdhouse_init", "ch5_build_a_birdhouse_init", {2}, 0, {}},
        {"ch5_call_an_exterminator_complete", "ch5_call_an_exterminator", {1}, 4, {}},
        {"ch5_check_the_shed_complete", "ch5_check_the_shed", {1}, 4, {}},
        {"ch5_clean_the_greenhouse_complete", "", {}, 0, {}},
        {"ch5_clear_the_overgrowth_complete", "ch5_clean_the_overgrowth", {}, 0, {}},
        {"ch5_clear_the_roots_from_pathway_complete", "", {}, 0,
         {{"reza", "BirdText_ch5_clean_the_roots_from_pathway_1"}}},
        {"ch5_construct_the_new_greenhouse_complete", "ch5_construct_the_greenhouse", {3}, 7, {}},
        {"ch5_construct_the_new_greenhouse_init", "ch5_construct_the_greenhouse_init", {}, 0, {}},
        {"ch5_decorate_the_pond_complete", "ch5_decorate_the_pond", {}, 0, {}},
        {"ch5_decorate_with_sturdy_plants_complete", "ch5_build_a_birdhouse_init", {3}, 0,
         {{"reza", "BirdText_ch5_decorate_with_sturdy_plants_1"}}},
        {"ch5_dismantle_Greenhouse_complete", "ch5_dismantle_greenhouse", {}, 0, {}},
        {"ch5_exit_the_greenhouse_complete", "ch5_exit_the_greenhouse", {1}, 0, {}},
        {"ch5_exit_the_greenhouse_init", "ch5_exit_the_greenhouse_init", {}, 0, {}},
        {"ch5_fill_the_compost_bins_complete", "", {}, 0, {}},
        {"ch5_fill_the_greenhouse_with_flowers_complete", "", {}, 0, {}},
        {"ch5_fill_the_greenhouse_with_flowers_half_complete", "ch5_fill_the_greenhouse_with_flowers", {}, 0, {}},
        {"ch5_fix_up_the_shed_complete", "ch5_fix_up_the_shed", {}, 0, {}},
        {"ch5_give_the_piglet_a_bath_complete", "ch5_give_the_piglet_a_bath", {}, 0,
         {{"lucas", "BirdText_ch5_give_the_piglet_a_bath_1"}, {"reza", "BirdText_ch5_give_the_piglet_a_bath_2"},
          {"kiko", "BirdText_ch5_give_the_piglet_a_bath_3"}, {"pig", "BirdText_ch5_give_the_piglet_a_bath_4"}}},
        {"ch5_help_Kiko_out_of_the_pond_complete", "ch5_help_kiko_out_of_the_pond", {}, 0, {}},
        {"ch5_move_the_nest_to_the_birdhouse_complete", "ch5_move_the_nest_into_the_birdhouse", {}, 0, {}},
        {"ch5_pick_up_after_the_storm_complete", "", {}, 0,
         {{"reza", "BirdText_ch5_pick_up_after_the_storm_1"}, {"lucas", "BirdText_ch5_pick_up_after_the_storm_2"}}},
        {"ch5_place_a_couch_complete", "", {}, 0,
         {{"kiko", "BirdText_ch5_place_a_couch_1"}, {"lucas", "BirdText_ch5_place_a_couch_2"},
          {"reza", "BirdText_ch5_place_a_couch_3"}}},
        {"ch5_put_down_a_table_complete", "", {}, 0,
         {{"reza", "BirdText_ch5_put_down_a_table_1"}, {"kiko", "BirdText_ch5_put_down_a_table_2"},
          {"lucas", "BirdText_ch5_put_down_a_table_3"}}},
        {"ch5_recover_buried_treasure_complete", "ch5_recover_buried_treasure", {}, 4, {}},
        {"ch5_remove_the_hornet_hive_complete", "ch5_remove_the_hornet_hive", {1}, 5, {}},
        {"ch5_repair_the_well_complete", "ch5_repair_the_well", {}, 0, {}},
        {"ch5_replace_the_fence_complete", "ch5_repalce_the_fence", {}, 0, {}},
        {"ch5_restore_backup_generator_complete", "ch5_restore_the_backup_generator", {}, 0, {}},
        {"ch5_see_what_happened_outside_complete", "ch5_see_what_happened_outside", {}, 0, {}},
        {"ch5_see_what_happened_outside_init", "ch5_see_what_happened_outside_init", {3}, 0, {}},
        {"ch5_set_up_a_seating_area_complete", "", {}, 0,
         {{"reza", "BirdText_ch5_set_up_a_seating_area_1"}, {"lucas", "BirdText_ch5_set_up_a_seating_area_2"}}},
        {"ch5_spread_compost_around_plants_complete", "ch5_spread_compost_around_plants", {}, 0, {}},
        {"ch5_start_new_day_complete", "ch5_start_new_day", {1}, 2, {}},
        {"ch5_start_new_day_init", "ch5_start_new_day_init", {}, 4, {}},
        {"ch5_toss_a_coin_in_the_wishing_well_complete", "ch5_toss_a_coin_in_the_wishing_well", {}, 0, {}},
        {"ch5_unblock_the_water_flow_complete", "ch5_unblock_the_water_flow", {}, 0, {}},
    };
    return scenes;
}

/// "5_<from>" to "5_<to>", the element ids between.
std::vector<std::string> chapterFiveIds(int from, int to) {
    // Both ends are included and the numbers are not padded, so 212 to 231 gives twenty ids from
    // "5_212" to "5_231". Ids below 100 are written with leading zeros in this chapter and have to
    // be listed by hand.
    std::vector<std::string> ids;
    for (int n = from; n <= to; ++n) ids.push_back("5_" + std::to_string(n));
    return ids;
}

TEST_F(GardenContentTest, ChapterFiveScenesKeepTheFactsOfTheirTable) {
    std::map<std::string, std::vector<StoryCall>> byName;
    for (auto& scene : readScripts(app::STORY_PLAY_FOLDER))
        if (scene.name.rfind("ch5_", 0) == 0) byName[scene.name] = std::move(scene.calls);
    Ids names, expected;
    for (const auto& [name, calls] : byName) names.insert(name);
    for (const auto& scene : chapterFiveScenes()) expected.insert(scene.name);
    // The names are asserted to be equal, so every lookup by name below finds its script. byName
    // is indexed with [] and would otherwise supply an empty scene for a missing one.
    ASSERT_EQ(names, expected);
    EXPECT_EQ(names.size(), 43u);

    // The fallback lies far below every range in this test, so a missing coordinate, zoom or speed
    // fails its lower limit.
    auto number = [](const StoryCall& c, const char* key) { return c.options.get(key).toNumber().value_or(-1e9); };
    auto text = [](const StoryCall& c, const char* key) { return c.options.get(key).asString(); };
    int completeRepairs = 0, initRepairs = 0, withDrama = 0, texts = 0, withEffects = 0;
    Ids dramaIds, textKeys;
    std::map<std::string, Ids> removed;  // scene -> the characters it takes off the map
    // Fills with every scene in which the pig wears "shoe" at least once. It is compared as a
    // whole after the loop, so a scene where he loses the shoes is noticed as well as one where he
    // gains them.
    Ids pigInShoes;
    for (const auto& facts : chapterFiveScenes()) {
        SCOPED_TRACE(facts.name);
        const auto& calls = byName[facts.name];
        const bool opening = std::string(facts.name).ends_with("_init");
        std::vector<std::string> dramas;
        std::vector<int> waits;
        int end = 0;
        std::vector<std::pair<std::string, std::string>> lines;
        // The second flag restricts the skin check below to reza's first placement in a
        // completion. Where she is put later in the same scene is not held to a skin.
        bool effects = false, rezaPlaced = false;
        for (const auto& call : calls) {
            const std::string& c = call.command;
            if (c == "ExcuteRepair") ++(text(call, "state") == "init" ? initRepairs : completeRepairs);
            if (c == "StartDrama") dramas.push_back(text(call, "id"));
            if (c == "AddCheckPoint" && text(call, "event") == "drama") {
                const int step = int(number(call, "step"));
                // A dialogue checkpoint is either the end marker or one of the waits, never both.
                // Black screen checkpoints do not get here, as the event is tested first.
                if (text(call, "info") == "end") end = step;
                else waits.push_back(step);
            }
            if (c == "ShowText") lines.emplace_back(call.bird, text(call, "text"));
            if (c == "PlayBuildingEffect") effects = true;
            if (c == "RemoveBird") removed[facts.name].insert(call.bird);
            // No coins, sparkles, sounds or popups but the new zone's celebration.
            for (const char* none : {"MoneyStatus", "PlayEffect", "PlayTopEffect", "PlayAudio", "SetBirdName",
                                     "SetUserName", "ShowLetterInStory", "setAsideSpine"})
                EXPECT_NE(c, none);
            if (c == "CallWindows") { EXPECT_EQ(std::string(facts.name), "ch5_start_new_day_complete"); }
            // Only the pig's shoes are a skin that stays.
            if (c == "PlayAnimation" && text(call, "skin") != "default") {
                EXPECT_EQ(call.bird, "pig");
                EXPECT_EQ(text(call, "skin"), "shoe");
                pigInShoes.insert(facts.name);
            }
            if (c == "SetBirdToPoint" && call.bird == "reza" && !opening && !rezaPlaced) {
                rezaPlaced = true;
                const bool plain = std::string(facts.name) == "ch5_clear_the_roots_from_pathway_complete" ||
                                   std::string(facts.name) == "ch5_decorate_with_sturdy_plants_complete";
                EXPECT_EQ(text(call, "skin"), plain ? "default" : "apron");
            }
            // Lily and Olivia only leave the map in the storm.
            if (call.bird == "lily" || call.bird == "olivia") {
                EXPECT_EQ(std::string(facts.name), "ch5_start_new_day_init");
                EXPECT_EQ(c, "RemoveBird");
            }
            // The staging inside the table's ranges.
            if (c == "SetBirdToPoint" || c == "WalkToPoint" || c == "MoveCameraToPoint" || c == "SetCameraToPoint") {
                // A character's point and the camera's point share these limits. Commands without
                // coordinates are left out by the condition above, since their fallback value
                // would fail at once.
                EXPECT_GE(number(call, "x"), 1816);
                EXPECT_LE(number(call, "x"), 8600);
                EXPECT_GE(number(call, "y"), 1628);
                EXPECT_LE(number(call, "y"), 5708);
            }
            if (c == "MoveCameraToPoint" || c == "SetCameraToPoint") {
                EXPECT_GE(number(call, "canvScale"), 0.3);
                EXPECT_LE(number(call, "canvScale"), 0.75);
            }
            if (c == "WalkToPoint") {
                EXPECT_GE(number(call, "speed"), 150);
                EXPECT_LE(number(call, "speed"), 240);
            }
        }
        // The first character is tested to see whether the text is empty, which avoids building a
        // string just for that. With a dialogue the list must hold that one id, without one it
        // must be empty.
        EXPECT_EQ(dramas, facts.drama[0] ? std::vector<std::string>{facts.drama} : std::vector<std::string>{});
        EXPECT_EQ(waits, facts.waits);
        EXPECT_EQ(end, facts.end);
        // The marker is compared with the dialogue's length as it is in the data, so a line added
        // to a dialogue shows here even when the table and the script still agree. With an end of
        // 7, the greenhouse dialogue must have six lines.
        if (end) { EXPECT_EQ(end, dramaLength(facts.drama) + 1); }
        // A wait must name a line that exists. The step after the last line is the end's and is
        // not allowed as an ordinary wait.
        for (int wait : facts.waits) EXPECT_LE(wait, dramaLength(facts.drama));
        std::vector<std::pair<std::string, std::string>> want;
        for (const auto& [bird, key] : facts.texts) want.emplace_back(bird, key);
        EXPECT_EQ(lines, want);
        withDrama += !dramas.empty();
        for (const auto& id : dramas) dramaIds.insert(id);
        texts += int(lines.size());
        for (const auto& line : lines) textKeys.insert(line.second);
        withEffects += effects;
    }
    // Each of the 36 completions has its repair in the script, and of the seven openings only the
    // storm does. The loop that follows proves this for the other six one by one, because the sum
    // alone would not show which scene it came from.
    EXPECT_EQ(completeRepairs, 36);
    EXPECT_EQ(initRepairs, 1);  // the storm's; the engine appends the other six openings' repairs
    for (const auto& [name, calls] : byName) {
        if (!name.ends_with("_init") || name == "ch5_start_new_day_init") continue;
        for (const auto& call : calls) EXPECT_NE(call.command, "ExcuteRepair") << name;
    }
    EXPECT_EQ(withDrama, 35);
    // One fewer than the scenes with a dialogue, because the birdhouse opening and the sturdy
    // plants share theirs.
    EXPECT_EQ(dramaIds.size(), 34u);
    EXPECT_EQ(texts, 16);
    EXPECT_EQ(textKeys.size(), 16u);
    // This count completes the check of the effects below. That one looks only at the nine scenes
    // it lists, so a building effect in a tenth scene would be noticed here.
    EXPECT_EQ(withEffects, 9);
    EXPECT_EQ(pigInShoes, (Ids{"ch5_add_fish_to_the_pond_complete", "ch5_attach_nose_to_tiki_complete",
                               "ch5_decorate_the_pond_complete", "ch5_give_the_piglet_a_bath_complete",
                               "ch5_repair_the_well_complete", "ch5_set_up_a_seating_area_complete",
                               "ch5_toss_a_coin_in_the_wishing_well_complete", "ch5_unblock_the_water_flow_complete"}));
    EXPECT_EQ(removed, (std::map<std::string, Ids>{{"ch5_start_new_day_init", {"kiko", "lily", "olivia"}},
                                                   {"ch5_start_new_day_complete", {"george"}},
                                                   {"ch5_construct_the_new_greenhouse_complete", {"george"}},
                                                   {"ch5_exit_the_greenhouse_complete", {"kiko"}},
                                                   {"ch5_add_fish_to_the_pond_init", {"lucas"}},
                                                   {"ch5_remove_the_hornet_hive_complete", {"kiko"}}}));

    // The building effects, on the ids the table names, each before or after its repair as it
    // takes pieces away or brings them.
    using Entry = std::tuple<std::string, std::vector<std::string>, std::string>;  // effect, ids, stagger
    // Joins two id lists. The first is taken by value and extended, so the caller's list is not
    // changed. It is needed where a run of ids has a gap, as with 112 to 117 and 119 to 125.
    auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::map<std::string, std::vector<Entry>> effects = {
        {"ch5_build_a_birdhouse_complete", {{"dynamicDrop", {"5_192", "5_232", "5_233"}, "0.4"}}},
        {"ch5_clear_the_overgrowth_complete", {{"dynamicScaleDisappear", {"5_102"}, "0.4"}}},
        {"ch5_clear_the_roots_from_pathway_complete",
         {{"dynamicDisappear", {"5_159"}, "0.4"},
          {"dynamicDisappear", {"5_005"}, "0.4"},
          {"dynamicScaleDisappearDelay",
           {"5_003", "5_004", "5_105", "5_158", "5_165", "5_006", "5_161", "5_007", "5_106", "5_010", "5_009",
            "5_160", "5_011", "5_100"},
           "0.4"}}},
        {"ch5_decorate_with_sturdy_plants_complete",
         {{"dynamicDropFadeIn",
           {"5_172", "5_171", "5_170", "5_169", "5_168", "5_167", "5_174", "5_175", "5_177"},
           "0.4"}}},
        {"ch5_fix_up_the_shed_complete", {{"dynamicDrop", {"5_195", "5_246", "5_247"}, "0.4"}}},
        {"ch5_pick_up_after_the_storm_complete", {{"dynamicDisappear", chapterFiveIds(212, 231), "0"}}},
        {"ch5_repair_the_well_complete", {{"dynamicDrop", {"5_198", "5_248", "5_249"}, "0.4"}}},
        {"ch5_set_up_a_seating_area_complete", {{"dynamicDrop", {"5_180", "5_234", "5_235"}, "0.4"}}},
        {"ch5_start_new_day_complete",
         {{"dynamicDisappear", {"5_127", "5_128", "5_129", "5_210", "5_166"}, "0"},
          {"dynamicDisappear", plus(chapterFiveIds(112, 117), chapterFiveIds(119, 125)), "0.1"},
          {"dynamicScaleDisappearDelay", chapterFiveIds(130, 149), "0.2"},
          {"dynamicDisappear", {"5_126"}, "0.4"}}},
    };
    for (const auto& [name, want] : effects) {
        SCOPED_TRACE(name);
        std::vector<Entry> found;
        int repairAt = -1;
        // Runs parallel to found and keeps the position of the command each entry came from.
        // Several entries of one command share the same position.
        std::vector<int> at;
        for (size_t i = 0; i < byName[name].size(); ++i) {
            const StoryCall& call = byName[name][i];
            if (call.command == "ExcuteRepair") repairAt = int(i);
            if (call.command != "PlayBuildingEffect") continue;
            const auto& list = call.options.get("effects");
            for (size_t k = 1; k <= list.length(); ++k) {
                const auto& entry = list.get(double(k));
                found.emplace_back(entry.get("effect").asString(), textList(entry.get("id")),
                                   entry.get("delay").asString());
                at.push_back(int(i));
            }
        }
        // Entries are compared in script order, and so are the ids within each. For a staggered
        // effect the order of the ids is the order in which the pieces move, so sorting a list
        // here or there would change what is checked.
        EXPECT_EQ(found, want);
        for (size_t k = 0; k < found.size(); ++k) {
            const bool takesAway = std::get<0>(found[k]).find("Disappear") != std::string::npos;
            // The effect's name tells which side it belongs on. One with "Disappear" has to run
            // while its pieces still stand, so before the repair; one such as "dynamicDrop" needs
            // the pieces that the repair brings, so after it. The comparison as booleans tests
            // both.
            EXPECT_EQ(at[k] < repairAt, takesAway) << std::get<0>(found[k]);
        }
    }
}

// Each scene of the storm chapter gathers at one of its spots, at the spot's camera point, and a
// character has one place there that every scene at the spot uses.
TEST_F(GardenContentTest, ChapterFiveGathersAtItsSpotsWithOnePlaceForEachCharacter) {
    using Cast = std::vector<const char*>;
    struct Spot {
        // The camera point of the spot. A scene belongs to the spot if one of its camera commands
        // has exactly these coordinates; points nearby do not count.
        double x, y;
        // A scene can be listed at two spots when it moves on, as the bath does between the well
        // and the greenhouse, with the characters due at each. An empty cast asks for the camera
        // alone.
        std::vector<std::pair<const char*, Cast>> scenes;  // each with its cast at the spot
    };
    // Casts that several scenes share. The order inside them has no meaning, because each
    // character is looked up by name.
    const Cast two = {"reza", "kiko"}, four = {"reza", "kiko", "pig", "lucas"}, withPig = {"pig", "reza"},
               withGeorge = {"reza", "george"}, helpers = {"reza", "lucas", "pig"};
    const std::map<std::string, Spot> spots = {
        {"greenhouse",
         {8412, 2024,
          {{"ch5_add_compost_bins_complete", two}, {"ch5_clean_the_greenhouse_complete", two},
           {"ch5_fill_the_compost_bins_complete", two}, {"ch5_fill_the_greenhouse_with_flowers_complete", two},
           {"ch5_fill_the_greenhouse_with_flowers_half_complete", two}, {"ch5_restore_backup_generator_complete", two},
           {"ch5_place_a_couch_complete", four}, {"ch5_put_down_a_table_complete", four},
           {"ch5_spread_compost_around_plants_complete", four}, {"ch5_give_the_piglet_a_bath_complete", four},
           {"ch5_see_what_happened_outside_complete", {"reza"}},
           {"ch5_construct_the_new_greenhouse_complete", withGeorge},
           {"ch5_construct_the_new_greenhouse_init", withGeorge}}}},
        {"pond",
         {6688, 2816,
          {{"ch5_add_fish_to_the_pond_complete", withPig}, {"ch5_attach_nose_to_tiki_complete", withPig},
           {"ch5_decorate_the_pond_complete", withPig}, {"ch5_toss_a_coin_in_the_wishing_well_complete", withPig},
           {"ch5_unblock_the_water_flow_complete", withPig},
           {"ch5_help_Kiko_out_of_the_pond_complete", {"lucas", "kiko", "pig", "reza"}},
           {"ch5_see_what_happened_outside_complete", {"kiko", "pig", "lucas"}},
           {"ch5_add_fish_to_the_pond_init", {}}}}},
        {"birdhouse",
         {6366, 2238,
          {{"ch5_add_a_birdbath_to_the_house_complete", withGeorge}, {"ch5_build_a_birdhouse_complete", withGeorge},
           {"ch5_move_the_nest_to_the_birdhouse_complete", withGeorge}, {"ch5_replace_the_fence_complete", withGeorge},
           {"ch5_build_a_birdhouse_init", withGeorge}, {"ch5_decorate_with_sturdy_plants_complete", withGeorge}}}},
        {"shed",
         {6780, 2004,
          {{"ch5_call_an_exterminator_complete", withGeorge}, {"ch5_check_the_shed_complete", withGeorge},
           {"ch5_fix_up_the_shed_complete", withGeorge}, {"ch5_remove_the_hornet_hive_complete", withGeorge}}}},
        {"old greenhouse",
         {7998, 2366,
          {{"ch5_dismantle_Greenhouse_complete", withGeorge}, {"ch5_recover_buried_treasure_complete", withGeorge}}}},
        {"seating area",
         {7366, 2596,
          {{"ch5_exit_the_greenhouse_complete", {"reza", "lucas", "pig", "kiko"}},
           {"ch5_pick_up_after_the_storm_complete", helpers}, {"ch5_set_up_a_seating_area_complete", helpers},
           {"ch5_start_new_day_init", {"reza"}}, {"ch5_see_what_happened_outside_init", {}}}}},
        {"well", {7100, 3404, {{"ch5_repair_the_well_complete", four}, {"ch5_give_the_piglet_a_bath_complete", four}}}},
    };
    std::map<std::string, std::vector<StoryCall>> byName;
    for (auto& scene : readScripts(app::STORY_PLAY_FOLDER))
        if (scene.name.rfind("ch5_", 0) == 0) byName[scene.name] = std::move(scene.calls);
    using Point = std::pair<double, double>;
    // A missing coordinate gives 0 here and not a failure, since the ranges are checked in the
    // test before this one. Such a point would match no spot.
    auto point = [](const StoryCall& call) {
        return Point{call.options.get("x").toNumber().value_or(0), call.options.get("y").toNumber().value_or(0)};
    };
    for (const auto& [spot, where] : spots) {
        SCOPED_TRACE(spot);
        // A character's points in every scene at the spot: where it is placed or walks to.
        std::map<std::string, std::vector<std::set<Point>>> pointsOf;
        for (const auto& [name, cast] : where.scenes) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(byName.count(name));
            bool camera = false;
            // All points that a character is placed at or walks to in this scene, including those
            // on the way or at another spot. That is why one place cannot be read off directly and
            // has to be found by comparing the scenes.
            std::map<std::string, std::set<Point>> here;
            for (const auto& call : byName[name]) {
                if (call.command == "MoveCameraToPoint" || call.command == "SetCameraToPoint")
                    camera = camera || point(call) == Point{where.x, where.y};
                if (call.command == "SetBirdToPoint" || call.command == "WalkToPoint")
                    here[call.bird].insert(point(call));
            }
            EXPECT_TRUE(camera) << "no camera at the spot";
            for (const char* bird : cast) {
                EXPECT_TRUE(here.count(bird)) << bird << " is not placed";
                // Adds the scene's points even when the expectation above has failed; the set is
                // then empty and the common place below cannot be found either.
                pointsOf[bird].push_back(here[bird]);
            }
        }
        for (const auto& [bird, scenes] : pointsOf) {
            // With a single scene there is nothing to compare, so a character that appears at the
            // spot once is free in where it stands.
            if (scenes.size() < 2) continue;
            // Keeps the points common to all scenes, starting from the first one's and narrowing
            // with each further scene. If one scene has the points A and B and the next has B and
            // C, only B remains, and that is the character's place at the spot. Nothing left means
            // that no such place exists.
            std::set<Point> shared = scenes.front();
            for (const auto& points : scenes) {
                std::set<Point> both;
                for (const auto& p : points)
                    if (shared.count(p)) both.insert(p);
                shared = both;
            }
            EXPECT_FALSE(shared.empty()) << bird << " has no one place at the " << spot;
        }
    }
}

// The order of the storm, its morning after and the bath: what the Part says happens before what.
TEST_F(GardenContentTest, ChapterFivesStormMorningAfterAndBathKeepTheirOrder) {
    std::map<std::string, std::vector<StoryCall>> byName;
    for (auto& scene : readScripts(app::STORY_PLAY_FOLDER))
        if (scene.name.rfind("ch5_", 0) == 0) byName[scene.name] = std::move(scene.calls);
    // The start position lets a caller look for a second occurrence by searching again from the
    // position after the first. Without it the search covers the whole scene.
    auto indexOf = [&](const std::string& scene, const std::function<bool(const StoryCall&)>& match, int from = 0) {
        const auto& calls = byName[scene];
        for (size_t i = size_t(from); i < calls.size(); ++i)
            if (match(calls[i])) return int(i);
        return -1;
    };
    // The character is optional: without it the command's name alone decides, with it only
    // commands for that character match. This matters in scenes where several characters walk or
    // leave.
    auto command = [](const char* name, const char* bird = nullptr) {
        return [name, bird](const StoryCall& c) { return c.command == name && (!bird || c.bird == bird); };
    };
    auto endMarker = [](const StoryCall& c) { return c.options.get("info").asString() == "end"; };

    // The storm: the work site first after the camera, the panic overlay with its six seconds, the
    // three removals, then the dialogue, and george off to his corner after its end.
    const std::string storm = "ch5_start_new_day_init";
    // The overlay is the point from which the removals are measured, and it is used as an index,
    // so it must be found.
    const int overlay = indexOf(storm, command("WriteAnimation"));
    ASSERT_GE(overlay, 0);
    EXPECT_EQ(byName[storm][size_t(overlay)].options.get("animationStr").asString(), "BubbleEffect");
    EXPECT_EQ(byName[storm][size_t(overlay)].options.get("delay").asString(), "6");
    // The two positions must be neighbours: the repair is the next call after the first camera
    // move, with nothing in between.
    EXPECT_EQ(indexOf(storm, command("ExcuteRepair")), indexOf(storm, command("MoveCameraToPoint")) + 1);
    const int drama = indexOf(storm, command("StartDrama"));
    // Each removal must lie between the overlay and the dialogue's start, so the characters vanish
    // under the overlay and are gone when the first line appears. Their order among themselves is
    // left open.
    for (const char* bird : {"kiko", "lily", "olivia"}) {
        const int removal = indexOf(storm, command("RemoveBird", bird));
        EXPECT_GT(removal, overlay) << bird;
        EXPECT_LT(removal, drama) << bird;
    }
    const int georgeWalks = indexOf(storm, command("WalkToPoint", "george"));
    EXPECT_GT(georgeWalks, indexOf(storm, endMarker));
    // The search starts just behind george's first walk and must find nothing, so the corner he
    // goes to after the dialogue is his last destination in the scene.
    EXPECT_EQ(indexOf(storm, command("WalkToPoint", "george"), georgeWalks + 1), -1) << "he stays in his corner";

    // The morning after: george gone first, the debris before the repair, the celebration between
    // two waits of a second behind it, and only then reza's walk and the dialogue.
    const std::string morning = "ch5_start_new_day_complete";
    const auto& calls = byName[morning];
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().command, "RemoveBird");
    EXPECT_EQ(calls.front().bird, "george");
    // The black screen comes first and the camera is set after it, so the jump to the wide view
    // falls in its time. Its duration is compared as text, as it is written in the script.
    const int black = indexOf(morning, command("BlackScreen"));
    EXPECT_EQ(calls[size_t(black)].options.get("stayTime").asString(), "1.5");
    const int zoomOut = indexOf(morning, command("SetCameraToPoint"));
    EXPECT_GT(zoomOut, black);
    EXPECT_EQ(calls[size_t(zoomOut)].options.get("canvScale").asString(), "0.3");
    const int repair = indexOf(morning, command("ExcuteRepair"));
    // The first building effect stands before the repair because the debris can only fade while it
    // is still there; after the repair there would be nothing left to animate.
    EXPECT_LT(indexOf(morning, command("PlayBuildingEffect")), repair);
    const int zone = indexOf(morning, command("CallWindows"));
    EXPECT_EQ(calls[size_t(zone)].options.get("name").asString(), "NewZoneUnlocked");
    // The calls directly on either side of the celebration must both be waits of one second. The
    // first keeps it apart from the repair, the second from the walk that follows.
    for (int wait : {zone - 1, zone + 1}) {
        EXPECT_EQ(calls[size_t(wait)].command, "Wait");
        EXPECT_EQ(calls[size_t(wait)].options.get("delay").asString(), "1");
    }
    EXPECT_GT(zone, repair);
    const int walk = indexOf(morning, command("WalkToPoint", "reza"));
    EXPECT_GT(walk, zone);
    EXPECT_GT(indexOf(morning, command("StartDrama")), walk);

    // The bath: the dialogue starts, and without waiting for it the four lines, the black screen and
    // the four characters placed at the greenhouse follow; the engine's end waits behind them.
    const std::string bath = "ch5_give_the_piglet_a_bath_complete";
    const int dialogue = indexOf(bath, command("StartDrama"));
    ASSERT_GE(dialogue, 0);
    // No call of the scene may be a dialogue checkpoint, not even an end marker. One of them would
    // hold the later commands until the dialogue had reached its line, and the bath would no
    // longer run alongside it.
    EXPECT_EQ(indexOf(bath, [](const StoryCall& c) { return c.options.get("event").asString() == "drama"; }), -1);
    int placedAtTheGreenhouse = 0;
    for (size_t i = size_t(dialogue); i < byName[bath].size(); ++i) {
        const StoryCall& call = byName[bath][i];
        // A line with a delay holds the queue until its bubble is closed. While the dialogue is
        // open that could keep the scene waiting, so none of the four lines may have one.
        if (call.command == "ShowText") { EXPECT_FALSE(call.options.has("delay")) << call.line; }
        if (call.command == "SetBirdToPoint") {
            ++placedAtTheGreenhouse;
            // The four placements must come after the black screen, so the change from one spot to
            // the other is not seen. Counting them at the end makes sure that the check was not
            // passed by an empty loop.
            EXPECT_GT(int(i), indexOf(bath, command("BlackScreen"))) << call.bird;
        }
    }
    EXPECT_EQ(placedAtTheGreenhouse, 4);
}

// ---- Chapter 3: the garden outside the shop

class ChapterThreeContentTest : public GardenContentTest {
protected:
    // Loads the chapter's scenes and its character scripts into two lists. They stay in directory
    // order, so the tests must not depend on which comes first. The prefix test on the name keeps
    // the other chapters out.
    void SetUp() override {
        GardenContentTest::SetUp();
        for (auto& scene : readScripts(app::STORY_PLAY_FOLDER))
            if (scene.name.starts_with("ch3_")) scenes.push_back(std::move(scene));
        for (auto& script : readScripts(app::STORY_LOGIC_FOLDER))
            if (script.name.starts_with("ch3_")) scripts.push_back(std::move(script));
    }
    static Ids idsOf(const std::vector<Script>& list) {
        Ids names;
        for (const auto& script : list) names.insert(script.name);
        return names;
    }
    // Returns pointers into the script's own list, in script order. They are valid as long as the
    // script is neither changed nor destroyed, which holds for the fixture's lists during a test.
    static std::vector<const StoryCall*> callsOf(const Script& script, const std::string& command) {
        std::vector<const StoryCall*> found;
        for (const auto& call : script.calls)
            if (call.command == command) found.push_back(&call);
        return found;
    }
    // A missing option gives -1, below all the ranges that the tests of this chapter use.
    static double number(const StoryCall& call, const char* key) {
        return call.options.get(key).toNumber().value_or(-1);
    }

    std::vector<Script> scenes, scripts;
};

TEST_F(ChapterThreeContentTest, TheScenesRepairTheirQuestsAndHandTheCastOnAsTheirTableSays) {
    int completions = 0, openings = 0;
    Ids repaired, openingsWithoutRepair, dramasWithoutEnd;
    std::map<std::string, std::vector<std::string>> castChanges;  // scene -> "+bird" added, "-bird" removed
    for (const auto& scene : scenes) {
        (scene.name.ends_with("_init") ? openings : completions) += 1;
        // Openings and completions are both looked at, but only repairs with the state "complete"
        // name a finished quest. An opening without any repair is collected, because the engine
        // supplies that one.
        const auto repairs = callsOf(scene, "ExcuteRepair");
        for (const auto* repair : repairs)
            if (repair->options.get("state").asString() == "complete")
                repaired.insert(repair->options.get("questId").asString());
        if (scene.name.ends_with("_init") && repairs.empty()) openingsWithoutRepair.insert(scene.name);
        // Scenes that start a dialogue but have no written end marker are gathered by name. The
        // expected set fixes the four where the engine closes the dialogue itself.
        bool ends = false;
        for (const auto* check : callsOf(scene, "AddCheckPoint")) ends = ends || check->options.get("info").asString() == "end";
        if (!callsOf(scene, "StartDrama").empty() && !ends) dramasWithoutEnd.insert(scene.name);
        // Arrivals and departures are written in the order of the calls with a sign in front, so
        // the comparison below also fixes their sequence, such as the car before jasmine when she
        // comes and after her when she goes.
        for (const auto& call : scene.calls)
            if (call.command == "AddBird" || call.command == "RemoveBird")
                castChanges[scene.name].push_back((call.command == "AddBird" ? "+" : "-") + call.bird);
    }
    EXPECT_EQ(completions, 34);
    EXPECT_EQ(openings, 5);
    // One fewer than the 34 completions, as the fence painting repairs nothing. It is still one
    // more than the chapter's quests, because the first draft of the sprinkler scene repairs under
    // an id that no quest has.
    EXPECT_EQ(repaired.size(), 33u);
    EXPECT_FALSE(repaired.count("ch3_paint_new_fence"));
    EXPECT_EQ(openingsWithoutRepair, (Ids{"ch3_greet_the_new_client_init", "ch3_lay_a_new_walkway_init",
                                          "ch3_repair_fence_init"}));
    EXPECT_EQ(dramasWithoutEnd, (Ids{"ch3_lay_a_new_walkway_complete", "ch3_repair_fence_complete",
                                     "ch3_repair_fence_init", "ch3_replace_fence_around_garden_complete"}));
    const std::map<std::string, std::vector<std::string>> expectedCast = {
        {"ch3_build_an_archway_complete", {"-george"}},
        {"ch3_rebuild_the_bridge_complete", {"-george"}},
        {"ch3_help_george_repair_sprinklers_complete", {"+george"}},
        {"ch3_catch_the_piglet_complete", {"-pig"}},
        {"ch3_construct_a_pigpen_complete", {"+pig"}},
        {"ch3_turn_on_the_sprinklers_complete", {"+pig"}},
        {"ch3_greet_the_new_client_init", {"-lily"}},
        {"ch3_greet_the_new_client_complete", {"+jasmine_car", "+jasmine"}},
        {"ch3_have_tea_with_jaz_complete", {"-jasmine", "-jasmine_car"}},
        {"ch3_customer1_1_complete", {"-customer"}},
        {"ch3_customer2_2_complete", {"-olivia"}}};
    // The whole map is compared, so a scene that adds or removes somebody without being listed
    // fails too. SetRoleVisible and placements do not count as changes of the cast here.
    EXPECT_EQ(castChanges, expectedCast);

}

TEST_F(ChapterThreeContentTest, EachSceneShowsWhatItsOwnRepairAddsAndTakesAway) {
    // What each quest's completion steps add and remove, and which quests add an element.
    std::map<std::string, Ids> added, removed;
    // Turns the relation round, from an element to the quests whose completion adds it. Exactly
    // one quest per element is allowed; with two, the later one would bring something that already
    // stands.
    std::map<std::string, Ids> adders;
    const GardenJson chapterThree = read(chapterFile(3, "quest.json"));
    for (auto it = chapterThree.begin(); it != chapterThree.end(); ++it) {
        const GardenJson& repair = repairs[it.key() + "_repair"];
        // Only the quest's own init step is considered, with its "add" and "init_add" lists. What
        // a completion takes away must be in there, so a quest can remove nothing but what it
        // showed itself while it waited.
        Ids standing;  // what the quest shows while it waits: its init step
        for (const char* list : {"add", "init_add"})
            for (const auto& id : repair["step_init_0"][list]) standing.insert(id.get<std::string>());
        // The steps come from the quest's completed state, so just those that really run are
        // counted. "add" and "remove" are read without a fallback on const data, so each of these
        // steps must have both lists.
        for (const auto& step : it.value()["state_complete"]["repair"]["step"]) {
            const GardenJson& record = repair[step.get<std::string>()];
            for (const auto& id : record["add"]) {
                added[it.key()].insert(id.get<std::string>());
                adders[id.get<std::string>()].insert(it.key());
            }
            for (const auto& id : record["remove"]) {
                removed[it.key()].insert(id.get<std::string>());
                EXPECT_TRUE(standing.count(id.get<std::string>())) << id << " is taken away by " << it.key()
                                                                    << " but not shown before it";
            }
        }
    }
    for (const auto& [element, by] : adders) EXPECT_EQ(by.size(), 1u) << element << " is added twice";

    for (const auto& scene : scenes) {
        // Scenes without a quest have no repair lists to compare with, and openings are not part
        // of this check.
        if (SCENES_WITHOUT_QUEST.count(scene.name) || !scene.name.ends_with("_complete")) continue;
        SCOPED_TRACE(scene.name);
        // The nine characters cut off are the length of "_complete", which the condition above has
        // made certain.
        const std::string quest = scene.name.substr(0, scene.name.size() - 9);
        // Begins with what the repair adds and grows as BuildOn commands are met. An effect on a
        // piece that the scene builds by itself is accepted only behind the command that builds
        // it.
        Ids built = added[quest];
        bool repaired = false;
        for (const auto& call : scene.calls) {
            if (call.command == "ExcuteRepair") repaired = true;
            if (call.command == "BuildOn")
                for (const auto& id : textList(call.options.get("buildId"))) built.insert(id);
            if (call.command != "PlayBuildingEffect") continue;
            const auto& effects = call.options.get("effects");
            for (size_t i = 1; i <= effects.length(); ++i) {
                // An entry shows at least one piece of this repair: what it takes away before it,
                // what it builds after it.
                const auto list = textList(effects.get(double(i)).get("id"));
                // The repair's position switches the list: before it an effect has to touch a
                // piece that is about to go, after it one that has come. One matching id per entry
                // is enough, so an entry may also name pieces of other quests.
                const Ids& own = repaired ? built : removed[quest];
                EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const std::string& id) { return own.count(id); }))
                    << "line " << call.line << " entry " << i;
            }
        }
    }
    // The sprinkler quest is fixed to the letter: its completion adds one piece and removes one,
    // and the arrays must hold nothing else.
    const GardenJson& sprinkled = repairs["ch3_turn_on_the_sprinklers_repair"]["step_complete_0"];
    EXPECT_EQ(sprinkled["add"], GardenJson::array({"3_021"}));
    EXPECT_EQ(sprinkled["remove"], GardenJson::array({"3_003_2"}));
}

TEST_F(ChapterThreeContentTest, EveryCompletionSceneButTwoHasItsQuestAndTheCustomerTapsQuestIsNeverOffered) {
    Ids withQuest;
    for (const auto& scene : scenes)
        if (!SCENES_WITHOUT_QUEST.count(scene.name) && scene.name.ends_with("_complete"))
            withQuest.insert(scene.name.substr(0, scene.name.size() - 9));
    const GardenJson chapterThree = read(chapterFile(3, "quest.json"));
    Ids found;
    for (auto it = chapterThree.begin(); it != chapterThree.end(); ++it) found.insert(it.key());
    // The quests and the completion scenes must cover each other exactly. A quest without a scene
    // could not be completed by its story, and a scene without a quest has to be listed among the
    // exceptions at the top.
    EXPECT_EQ(found, withQuest);
    EXPECT_EQ(found.size(), 32u);
    // The customer tap's quest costs nothing and is never offered: a tap is its road.
    const GardenJson& tap = chapterThree["ch3_customer0"];
    // The fallback of -1 differs from the expected 0, so the price must be written in the data.
    // The init_scene value is what keeps the quest off the offer in the test that plays the road.
    EXPECT_EQ(tap.value("star", -1), 0);
    EXPECT_EQ(tap.value("init_scene", 0), 1);
}

TEST_F(ChapterThreeContentTest, TheScenesStageWithinTheGardenOutsideTheShop) {
    int flights = 0, afterAWait = 0;
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.name);
        // Points to the call before the current one within the same scene and is empty at the
        // start of each scene, so a wait at the end of one scene is not credited to the next.
        const StoryCall* before = nullptr;
        for (const auto& call : scene.calls) {
            const std::string where = scene.name + ":" + std::to_string(call.line);
            // The options are first checked to be a table, since a command may carry none. Where
            // an x is given, y is required as well, because a missing one reads as -1.
            if (call.options.isTable() && !call.options.get("x").isNil()) {
                EXPECT_TRUE(number(call, "x") >= 1125 && number(call, "x") <= 6840) << where;
                EXPECT_TRUE(number(call, "y") >= 2758 && number(call, "y") <= 5228) << where;
            }
            if (call.command == "MoveCameraToPoint") {
                EXPECT_TRUE(number(call, "time") >= 0.4 && number(call, "time") <= 9) << where;
                // The zoom is optional in this chapter, so it is checked only where it is written.
                // Without this condition a camera move that keeps the current zoom would fail with
                // -1.
                if (!call.options.get("canvScale").isNil()) {
                    EXPECT_TRUE(number(call, "canvScale") >= 0.4 && number(call, "canvScale") <= 0.8) << where;
                }
            }
            if (call.command == "WalkToPoint") {
                EXPECT_TRUE(number(call, "speed") >= 100 && number(call, "speed") <= 240) << where;
            }
            if (call.command == "Wait") { EXPECT_TRUE(number(call, "delay") >= 0.1 && number(call, "delay") <= 5) << where; }
            if (call.command == "PlayAnimation" && !call.options.get("delay").isNil()) {
                EXPECT_TRUE(number(call, "delay") >= 0.02 && number(call, "delay") <= 9) << where;
            }
            if (call.command == "MoneyStatus") {
                // All coin flights are counted here, and afterAWait counts those that come
                // directly after a wait of two seconds or after another flight. At the end more
                // than half must qualify: 5 of 9 passes, since 10 is greater than 9, while 5 of 10
                // does not.
                ++flights;
                // A flight right after another one counts the wait before that one.
                afterAWait += before && ((before->command == "Wait" && number(*before, "delay") == 2) ||
                                         before->command == "MoneyStatus");
            }
            // This must be the last statement of the loop, or the current call would be compared
            // with itself. The pointer stays valid because the scene's list does not change.
            before = &call;
        }
    }
    EXPECT_GT(afterAWait * 2, flights) << afterAWait << " of " << flights << " coin flights close after 2 s";
}

TEST_F(ChapterThreeContentTest, TheCharacterScriptsSpeakTheirOwnLinesAndWalkTheCustomersInAndOut) {
    // The total equals the sum of the five families counted at the end: 18 talks, 10 customer
    // scripts, 6 wins, 5 losses and 12 pieces of chatter.
    EXPECT_EQ(scripts.size(), 51u);
    const Ids jasmineTalks = {"ch3_greet_the_new_client3", "ch3_have_tea_with_jaz2", "ch3_have_tea_with_jaz3"};
    // The name inside a chatter script is written with a capital, the character's id is not. An
    // unknown name makes at() throw, so a chatter script for another character needs an entry
    // here.
    const std::map<std::string, std::string> chatterSpeaker = {
        {"Reza", "reza"}, {"George", "george"}, {"Jasmine", "jasmine"}, {"Kiko", "kiko"}};
    int talks = 0, customers = 0, wins = 0, losses = 0, chatter = 0;
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.name);
        const auto lines = callsOf(script, "ShowText");
        const std::string& id = script.name;
        // The trailing digits are the line's number and the rest is the family.
        // "ch3_whole_words_Reza3" gives the base "ch3_whole_words_Reza" and the number 3, so it
        // must show "AiTalk_ch3_whole_words_Reza_talk_3".
        const std::string base = id.substr(0, id.find_last_not_of("0123456789") + 1);
        const std::string k = id.substr(base.size());
        if (id.starts_with("ch3_task_win") || id.starts_with("ch3_task_lose")) {
            const bool won = id.starts_with("ch3_task_win");
            (won ? wins : losses) += 1;
            // The fifth lost reaction shows the sixth line; no script shows a fifth.
            const std::string key = won ? "AiTalk_ch3_task_win_talk_" + k
                                        : "AiTalk_ch3_task_fail_talk_" + std::string(k == "5" ? "6" : k);
            // The assertion comes before lines[0] is read; a script without a line, or with more
            // than one, ends the test.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0]->options.get("text").asString(), key);
            EXPECT_EQ(lines[0]->bird, "reza");
            ASSERT_GE(script.calls.size(), 5u);
            EXPECT_EQ(script.calls.front().command, "Wait");
            EXPECT_EQ(number(script.calls.front(), "delay"), 1);
            // The first animation of the script is the one that is held. at(0) throws if there is
            // none, which ends the test instead of reading past an empty list.
            const auto& hold = *callsOf(script, "PlayAnimation").at(0);
            EXPECT_EQ(number(hold, "delay"), 2.5);
            EXPECT_EQ(hold.options.get("skin").asString(), "apron");
        } else if (id.starts_with("ch3_whole_words_")) {
            ++chatter;
            const std::string name = base.substr(std::string("ch3_whole_words_").size());
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0]->bird, chatterSpeaker.at(name));
            EXPECT_EQ(lines[0]->options.get("text").asString(), "AiTalk_ch3_whole_words_" + name + "_talk_" + k);
        } else if (id.starts_with("ch3_customer") || id.starts_with("ch3_olivia") || id.starts_with("ch3_visit")) {
            ++customers;
            // Customer scripts are silent; they only move a visitor. Each has exactly one walk,
            // and the character who walks tells which visitor the script is about.
            EXPECT_TRUE(lines.empty());
            const auto walks = callsOf(script, "WalkToPoint");
            ASSERT_EQ(walks.size(), 1u);
            EXPECT_EQ(number(*walks[0], "speed"), 170);
            const std::string visitor = walks[0]->bird;
            const auto placed = callsOf(script, "SetBirdToPoint");
            // A placement tells an arrival from a departure: who comes in is first put at the
            // entry point, while who leaves walks from where he stands. The entry point differs
            // slightly between olivia and the other visitors.
            if (!placed.empty()) {  // an arrival: from the entry point to a waiting spot, breathing there
                EXPECT_EQ(number(*placed[0], "x"), visitor == "olivia" ? 1870 : 1840);
                EXPECT_TRUE(number(*walks[0], "x") >= 3958 && number(*walks[0], "x") <= 4288);
                EXPECT_TRUE(number(*walks[0], "y") >= 3570 && number(*walks[0], "y") <= 3678);
                EXPECT_EQ(callsOf(script, "PlayAnimation").at(0)->options.get("animation").asString(), "DL_breath");
            } else {
                // Among the scripts without a placement, those that begin with "ch3_visit" must
                // leave the character on the map and all others must remove it. The comparison of
                // two booleans demands both.
                EXPECT_EQ(callsOf(script, "RemoveBird").empty(), id.starts_with("ch3_visit"));
            }
        } else {
            // Every script that matched none of the prefixes above counts as a quest talk. It is
            // spoken by reza unless it is one of jasmine's three: ch3_have_tea_with_jaz2 must show
            // "AiTalk_ch3_have_tea_with_jaz_talk_2" and be said by jasmine.
            ++talks;
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0]->bird, jasmineTalks.count(id) ? "jasmine" : "reza");
            EXPECT_EQ(lines[0]->options.get("text").asString(), "AiTalk_" + base + "_talk_" + k);
        }
        // The call before the closing marker, counted from the end. Each script of this chapter
        // must finish with this short wait under reza's name, whoever acts in it, so even a script
        // about a visitor names her here.
        EXPECT_EQ(script.calls.end()[-2].command, "Wait");
        EXPECT_EQ(script.calls.end()[-2].bird, "reza");
        EXPECT_EQ(number(script.calls.end()[-2], "delay"), 0.1);
    }
    EXPECT_EQ(talks, 18);
    EXPECT_EQ(customers, 10);
    EXPECT_EQ(wins, 6);
    EXPECT_EQ(losses, 5);
    EXPECT_EQ(chatter, 12);

    // Every one of them is named by the AI settings.
    Ids named;
    // The settings of all shipped chapters are searched, not just this chapter's, because a script
    // may be drawn from another chapter's file. A chapter without a settings file is skipped.
    for (int chapter = 1; chapter <= app::GardenManager::OPEN_CHAPTER_ID; ++chapter) {
        if (!exists(chapterFile(chapter, "AI_Setting.json"))) continue;
        const GardenJson ai = read(chapterFile(chapter, "AI_Setting.json"));
        for (const auto& bird : ai)
            for (const auto& list : bird)
                for (const auto& entry : list) named.insert(entry.value("id", ""));
    }
    // The check goes one way: a script must be named somewhere. That a named entry has a script
    // with something to do is covered by the test that asks the story for each entry.
    for (const auto& script : scripts) EXPECT_TRUE(named.count(script.name)) << script.name;
}

}  // namespace
