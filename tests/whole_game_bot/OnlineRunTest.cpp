// The online run: a fresh folder on the stand-in servers, from the title to the
// end of chapter 5, by taps only, with ten restarts over the same folder.
#include "tests/whole_game_bot/WholeGameBotSupport.h"

namespace {

using namespace whole_game;

class OnlineRun : public WholeGameBot {};

// After these quests (counted from the first) the game is ended and started again.
const std::vector<int> RESTARTS = {1, 4, 9, 15, 22, 35, 60, 90, 120, 150};

TEST_F(OnlineRun, FromAFreshFolderToTheEndOfChapterFiveByTapsOnly) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(playRoad(1, RESTARTS));
    printFigures("online");
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

}  // namespace
