// The story from a fresh record as a player plays it: before every quest the
// level bot wins levels on the real board, from level 1 on, through the
// level-start panel and the level scene, one level at a time and back to the
// garden after each (whose entry plays what it has to); the stars their scores
// reach buy the quest through the quest page's Go, and the quest is played to
// its end and checked as the chapter bot checks its quests. The first customer
// is tapped when she waits at the shop. The game restarts after every fifth
// quest and between chapters. The time the road takes is printed.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <regex>
#include <set>

#include "app/battlescene/BattleScene.h"
#include "app/battlescene/LevelBot.h"
#include "app/data/MapFactory.h"
#include "engine/render/TextureCache.h"
#include "tests/app/garden/ChapterBotSupport.h"

namespace {

using namespace chapter_bot;

// The quest id prefixes of the chapters, in the order they open.
const std::vector<std::string> CHAPTERS = {"ch1_", "ch2_", "ch3_", "ch4_", "ch5_"};
constexpr float LEVEL_FRAME_SEC = 1.f / 20.f;
constexpr float LEVEL_LIMIT_SEC = 3600.f;  // of game time, for one level and its retries

class StoryThroughLevelsTest : public ChapterBot {
protected:
    /// Wins levels from the running garden, one at a time, until `stars` are at hand and at least
    /// one was won (a player goes to play between two quests); after each win the panel is tapped
    /// and the switcher builds the garden again, whose entry plays its story. Returns that garden.
    std::shared_ptr<app::GardenScene> winLevelsFor(int stars) {
        auto& user = app::UserData::getInstance();
        app::MapFactory::getInstance()->init();  // the level set, as the start reads it (again after a restart)
        std::shared_ptr<app::GardenScene> scene;
        for (bool first = true; first || garden->getStarNum() < stars; first = false) {
            app::LevelBot bot({.wins = 1});
            const int playedLevel = user.getCurrentLevel();
            for (float t = 0.f; !bot.done() && t < LEVEL_LIMIT_SEC; t += LEVEL_FRAME_SEC) {
                step(LEVEL_FRAME_SEC);
                now += LEVEL_FRAME_SEC;  // the record's clock, which the buttons' tap gap reads
                // A switch loads its scene's art on the loader's threads.
                if (switching()) {
                    EXPECT_TRUE(pumpUntil([&] { return !switching(); })) << "a switch never loaded";
                }
            }
            EXPECT_TRUE(bot.done()) << "level " << user.getCurrentLevel() << " was not won in " << bot.plays()
                                    << " plays";
            if (!bot.done()) return nullptr;
            plays += bot.plays();
            ++wins;
            wonLevels.insert(playedLevel);
            auto level = std::dynamic_pointer_cast<app::BattleScene>(director->getRunningScene());
            EXPECT_TRUE(level);
            if (!level) return nullptr;
            std::shared_ptr<app::PopupView> panel;
            for (int i = 0; i < 200 && !panel; ++i) {
                step(LEVEL_FRAME_SEC);
                panel = std::dynamic_pointer_cast<app::PopupView>(level->getChildByName(app::BattleScene::WIN_LAYER));
            }
            EXPECT_TRUE(panel) << "the win panel of level " << user.getCurrentLevel() - 1;
            if (!panel) return nullptr;
            advance(3.f);  // its show
            panel->onClose();
            EXPECT_TRUE(pumpUntil([&] {
                step(LEVEL_FRAME_SEC);
                scene = std::dynamic_pointer_cast<app::GardenScene>(director->getRunningScene());
                return scene && scene->isBuilt();
            })) << "no garden after the win";
            if (!scene) return nullptr;
            EXPECT_TRUE(playUntilStoryEnds("the garden's entry after a level"));
        }
        return scene;
    }

    /// The chapters' quests from the one the road offers now until chapter `last` (from 1) is
    /// done, each paid for by levels won before it, bought on the quest page and played to its end.
    void playRoad(size_t last) {
        for (enterGarden(); !garden->getAllTriggerQuestIds().empty();) {
            std::string questId;
            const size_t before = chapter;
            ASSERT_NO_FATAL_FAILURE(nextOnRoad(CHAPTERS, chapter, played.size(), questId));
            if (chapter >= last) {
                chapter = before;  // the next chapter has opened: this road ends here
                return;
            }
            if (chapter != before) {
                // A new chapter: the game is quit and started again.
                quitAndRestart();
                enterGarden();
            }
            SCOPED_TRACE(questId);

            const int cost = quest(questId).value("star", 0);
            const int topBefore = app::UserData::getInstance().getCurrentTopLevel();
            auto scene = winLevelsFor(cost);
            ASSERT_TRUE(scene);
            EXPECT_GT(app::UserData::getInstance().getCurrentTopLevel(), topBefore) << "a new level was won";
            // The garden's entry played the quest's opening, and the save says so.
            if (quest(questId)["state_init"].contains("story")) {
                EXPECT_EQ(quest(questId).value("initStoryPlay", 0), 1);
            }
            const int starsBefore = garden->getStarNum();
            ASSERT_NO_FATAL_FAILURE(playQuest(*scene, questId, withDesigns));
            EXPECT_EQ(garden->getStarNum(), starsBefore - cost) << "Go spent the quest's stars";
            played.push_back(questId);
            if (questId == "ch3_customer1") {
                ASSERT_NO_FATAL_FAILURE(serveFirstCustomer(*scene));
                ++customersServed;
            }
            if (played.size() % 5 == 0) {
                quitAndRestart();
                enterGarden();
            }
        }
    }
    /// Every quest of the chapters up to `last` (from 1) is complete, and the quest page offered
    /// each once (the customer tap's quest, never offered, is complete too).
    void expectChaptersComplete(size_t last) {
        std::set<std::string> all;
        for (auto it = garden->quests().begin(); it != garden->quests().end(); ++it) {
            const std::string& id = it.key();
            if (std::none_of(CHAPTERS.begin(), CHAPTERS.begin() + long(last),
                             [&](const auto& c) { return id.rfind(c, 0) == 0; }))
                continue;
            EXPECT_EQ(it.value().value("state", std::string()), "complete") << id;
            if (it.value().value("init_scene", 0) == 0) all.insert(id);
        }
        EXPECT_EQ(std::set<std::string>(played.begin(), played.end()), all);
        EXPECT_EQ(played.size(), all.size()) << ::testing::PrintToString(played);
        auto& user = app::UserData::getInstance();
        std::string unwon;  // levels the record holds as passed that the bot never won
        for (int level = 1; level <= user.getCurrentTopLevel(); ++level)
            if (!wonLevels.count(level)) unwon += " " + std::to_string(level);
        EXPECT_EQ(user.getCurrentTopLevel(), wins) << "every level won once, from level 1 on; passed, not won:" << unwon;
    }
    void printTime(const std::chrono::steady_clock::time_point& began) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        const int top = app::UserData::getInstance().getCurrentTopLevel();
        std::cout << "[ story    ] " << played.size() << " quests, " << wins << " levels won in " << plays
                  << " plays, " << (app::UserData::getInstance().getCurrentStar() - 1) << " stars ("
                  << (top ? double(app::UserData::getInstance().getCurrentStar() - 1) / top : 0.0)
                  << " a level), in " << seconds << " s" << std::endl;
        RecordProperty("seconds", std::to_string(seconds));
        // What the bot earns a level on the first hundred.
        int earned[4] = {0, 0, 0, 0};
        for (int level = 1; level <= std::min(100, top); ++level)
            ++earned[std::clamp(int(app::UserData::getInstance().getLevelStar(level)), 0, 3)];
        std::cout << "[ story    ] levels 1-" << std::min(100, top) << ": " << earned[3] << " with three stars, "
                  << earned[2] << " with two, " << earned[1] << " with one" << std::endl;
    }

    std::vector<std::string> played;
    std::set<std::string> withDesigns;
    size_t chapter = 0;
    int customersServed = 0;

    static bool switching() { return app::LoadingScene::getInstance()->isLoading(); }

    int wins = 0;
    std::set<int> wonLevels;
    int plays = 0;
};

TEST_F(StoryThroughLevelsTest, ChaptersOneToFivePlayFromAFreshRecordWithEveryStarWonOnTheBoard) {
    const auto began = std::chrono::steady_clock::now();
    throughPage = true;
    starsFromLevels = true;
    ASSERT_NO_FATAL_FAILURE(playRoad(CHAPTERS.size()));
    printTime(began);

    EXPECT_EQ(chapter + 1, CHAPTERS.size()) << "the bot never reached the last chapter";
    expectChaptersComplete(CHAPTERS.size());
    EXPECT_EQ(garden->getCurChapterId(), 1) << "every chapter's last quests complete";
    EXPECT_EQ(app::UserData::getInstance().getShopName(), SHOP_NAME);
    EXPECT_EQ(app::UserData::getInstance().getPigName(), PIG_NAME);
    EXPECT_EQ(player.pigNamesEntered(), 1);
    EXPECT_EQ(customersServed, 1);
    EXPECT_GT(app::UserData::getInstance().getCurrentStar() - 1, wins) << "more than one star a level";
    EXPECT_EQ(player.designsChosenFor().size(), withDesigns.size());
    // Chapter 4 ends with the wedding, and chapter 5 opened after it.
    const auto lastOfFour =
        std::find_if(played.rbegin(), played.rend(), [](const auto& id) { return id.rfind("ch4_", 0) == 0; });
    ASSERT_TRUE(lastOfFour != played.rend());
    EXPECT_EQ(*lastOfFour, "ch4_commence_wedding_ceremony");
    EXPECT_EQ(lastOfFour.base()->rfind("ch5_", 0), 0u);

    // Over a last entry the garden stands as the chapters left it: the bedroom with the bear in it,
    // the garden outside the shop with the piglet in its pen, the island, the greenhouse.
    quitAndRestart();
    enterGarden();
    expectChapterOnMap(played, "ch");  // in the order played: a later chapter may clear an earlier one's
    EXPECT_TRUE(onMap("2_071_1")) << "the new bed";
    EXPECT_TRUE(onMap("bear"));
    EXPECT_TRUE(onMap("3_038_21")) << "the piglet's hut";
    EXPECT_TRUE(onMap("pig"));

    // The whole road, its levels and win panels among it, drew and played only what the build
    // makes, and logged no error.
    EXPECT_TRUE(director->getTextureCache()->getMissingArt().empty())
        << ::testing::PrintToString(director->getTextureCache()->getMissingArt());
    const std::regex missing(
        "not packaged|file not found|has no texture|sheet .* not found|sound: missing file|unknown (sound|music) "
        "id|not in the package|skeleton atlas|found no animation|no skin '|missing animation");
    std::set<std::string> faults;
    for (const auto& line : loggedLines())
        if (line.rfind("error", 0) == 0 || std::regex_search(line, missing)) faults.insert(line);
    for (const auto& line : faults) ADD_FAILURE() << line;
}

}  // namespace
