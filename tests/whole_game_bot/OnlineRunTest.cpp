// The online run: a fresh folder on the stand-in servers, from the title to the
// end of chapter 5, by taps only, with ten restarts over the same folder. Some
// 8.5 minutes of one core.
#include "tests/whole_game_bot/WholeGameBotSupport.h"

namespace {

using namespace whole_game;

class OnlineRun : public WholeGameBot {};

// After these quests (counted from the first) the game is ended and started again.
const std::vector<int> RESTARTS = {1, 4, 9, 15, 22, 35, 60, 90, 120, 150};

TEST_F(OnlineRun, FromAFreshFolderToTheEndOfChapterFiveByTapsOnly) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(playRoad(CHAPTERS.size(), RESTARTS));
    printFigures("online");
    EXPECT_EQ(chapter + 1, CHAPTERS.size()) << "the bot never reached the last chapter";
    EXPECT_TRUE(garden->getAllTriggerQuestIds().empty()) << "a quest of chapter 5 is still offered";
    for (auto it = garden->quests().begin(); it != garden->quests().end(); ++it) {
        if (it.value().value("init_scene", 0) == 0 && it.key().rfind("ch", 0) == 0) {
            EXPECT_EQ(it.value().value("state", std::string()), "complete") << it.key();
        }
    }
    EXPECT_EQ(figures.restarts, int(RESTARTS.size()));
    EXPECT_EQ(app::UserData::getInstance().getCurrentTopLevel(), figures.levelsWon) << "every level won once";
    EXPECT_EQ(errorLines(), std::vector<std::string>{}) << "an [error] line is a fault";
}

}  // namespace
