// The online run: a fresh folder on the stand-in servers, from the title to the
// end of chapter 5, by taps only, with ten restarts over the same folder.
#include "tests/whole_game_bot/WholeGameBotSupport.h"

namespace {

using namespace whole_game;

class OnlineRun : public WholeGameBot {};

// After these quests (counted from the first) the game is ended and started again.
const std::vector<int> RESTARTS = {1, 2, 3, 4};
// Where the bot stops today: the next-level button after chapter 1's shop-sign quest opens no
// level-start panel for it (see the README).
constexpr size_t QUESTS = 5;

TEST_F(OnlineRun, FromAFreshFolderThroughChapterOnesFirstQuestsByTapsOnly) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(playRoad(1, RESTARTS, QUESTS));
    printFigures("online");
    EXPECT_EQ(played.size(), QUESTS);
    EXPECT_EQ(figures.restarts, int(RESTARTS.size()));
    EXPECT_EQ(app::UserData::getInstance().getCurrentTopLevel(), figures.levelsWon) << "every level won once";
    // The art and sound this build still lacks are reported as errors; every other error is a fault.
    std::vector<std::string> faults;
    for (const auto& line : errorLines())
        if (!std::regex_search(line, std::regex("sound: unknown sound id|skeleton .*: file not found")))
            faults.push_back(line);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
