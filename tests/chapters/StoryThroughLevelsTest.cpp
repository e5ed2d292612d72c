// The story from a fresh record as a player plays it: before every quest the
// level bot wins levels on the real board, from level 1 on, through the
// level-start panel and the level scene, one level at a time and back to the
// garden after each (whose entry plays what it has to); the stars they earn buy
// the quest through the quest page's Go, and the quest is played to its end and
// checked as the chapter bot checks its quests. The game restarts after every
// fifth quest. The time the road takes is printed.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include "app/battlescene/BattleScene.h"
#include "app/battlescene/LevelBot.h"
#include "app/data/MapFactory.h"
#include "tests/app/garden/ChapterBotSupport.h"

namespace {

using namespace chapter_bot;

const std::vector<std::string> CHAPTERS = {"ch1_", "ch2_"};  // the quest id prefixes of the chapters played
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

    static bool switching() { return app::LoadingScene::getInstance()->isLoading(); }

    int wins = 0;
    int plays = 0;
};

TEST_F(StoryThroughLevelsTest, ChaptersOneAndTwoPlayFromAFreshRecordWithEveryStarWonOnTheBoard) {
    const auto began = std::chrono::steady_clock::now();
    throughPage = true;
    starsFromLevels = true;
    std::vector<std::string> played;
    std::set<std::string> withDesigns;
    size_t chapter = 0;
    enterGarden();
    // The bot stops where the chapters it plays end: the next chapter opens then.
    while (!garden->getAllTriggerQuestIds().empty() && garden->getCurChapterId() <= int(CHAPTERS.size())) {
        std::string questId;
        ASSERT_NO_FATAL_FAILURE(nextOnRoad(CHAPTERS, chapter, played.size(), questId));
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
        if (played.size() % 5 == 0) {
            quitAndRestart();
            enterGarden();
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "[ story    ] " << played.size() << " quests, " << wins << " levels won in " << plays
              << " plays, in " << seconds << " s" << std::endl;
    RecordProperty("seconds", std::to_string(seconds));

    EXPECT_EQ(chapter + 1, CHAPTERS.size()) << "the bot never reached the last chapter";
    std::set<std::string> all;
    for (auto it = garden->quests().begin(); it != garden->quests().end(); ++it) {
        const std::string& id = it.key();
        if (std::none_of(CHAPTERS.begin(), CHAPTERS.end(), [&](const auto& c) { return id.rfind(c, 0) == 0; }))
            continue;
        EXPECT_EQ(it.value().value("state", std::string()), "complete") << id;
        all.insert(id);
    }
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()), all);
    EXPECT_EQ(played.size(), all.size()) << ::testing::PrintToString(played);
    EXPECT_EQ(app::UserData::getInstance().getCurrentTopLevel(), wins) << "every level won once, from level 1 on";
    EXPECT_EQ(app::UserData::getInstance().getShopName(), SHOP_NAME);

    // The bedroom stands as its quests left it, over a last entry, and the bear lives in it.
    quitAndRestart();
    enterGarden();
    expectChapterOnMap(played, CHAPTERS[1]);
    EXPECT_TRUE(onMap("2_071_1")) << "the new bed";
    EXPECT_EQ(shown("bear"), 1);
    EXPECT_TRUE(onMap("bear"));
}

}  // namespace
