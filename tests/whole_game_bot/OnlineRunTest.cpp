// The online run: a fresh folder on the stand-in servers, from the title to the
// end of chapter 5, by taps only, with ten restarts over the same folder (one
// the next morning), every tutorial followed, plays given up now and then, the
// out-of-lives road and three purchases. Some 9 minutes of one core.
#include "tests/whole_game_bot/WholeGameBotSupport.h"

namespace {

using namespace whole_game;

class OnlineRun : public WholeGameBot {
public:
    OnlineRun() {
        playTutorials = true;
        signDaily = true;
        serveOrders = true;
        loseEvery = LOSE_EVERY;
        drainEvery = DRAIN_EVERY;
        takeOutOfLives = true;
        buyInLevels = true;
        nextDayAfter = {NEXT_DAY_AFTER};
    }
    // Every 20th play is given up; from every 150th the plays are given up until the lives are out.
    static constexpr int LOSE_EVERY = 20;
    static constexpr int DRAIN_EVERY = 150;
    // The restart after this quest starts the next morning.
    static constexpr int NEXT_DAY_AFTER = 90;
};

// The garden tutorials the road raises (the Bv panel's, the raffle's and the album's need a
// screen the road never opens; the dig mission's shows over its box, which the bot may close
// first).
const std::vector<std::string> GARDEN_TUTORIALS = {
    "newbie_guide_task1_init", "newbie_guide_task1_complete", "newbie_guide_task1_2battle",
    "newbie_guide_task2_2open", "newbie_guide_visitor_olivia_start", "newbie_guide_visitor_olivia_show",
    "newbie_guide_visitor_olivia_complete", "newbie_guide_bv_start", "newbie_guide_album_open"};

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
    // Every tutorial met was followed to its end, the board's up to the last level played.
    auto& guides = app::GardenGuideManager::getInstance();
    for (const auto& id : GARDEN_TUTORIALS) EXPECT_TRUE(guides.checkGuideComplete(id)) << id;
    const int top = app::UserData::getInstance().getCurrentTopLevel();
    for (const auto& id : guides.config().ids()) {
        if (id.rfind("level_", 0) == 0 && id.size() > 6 && std::stoi(id.substr(6)) <= top) {
            EXPECT_TRUE(guides.checkGuideComplete(id)) << id;
        }
    }
    // Lost plays, the out-of-lives road (lives waited for, bought at most once), the purchases, each
    // paid and sent once (checkPurchase) and none refused: the queue goes ahead of a purchase.
    EXPECT_GT(figures.levelsLost, 0);
    EXPECT_GT(figures.livesWaited, 0) << "a life waited for in the refill box";
    EXPECT_EQ(figures.purchasesRefused, 0) << "a purchase the stand-in refused";
    for (const auto& [what, count] : {std::pair{"a booster in its shop", boostersBought},
                                      {"moves in the out-of-moves offer", movesBought}})
        EXPECT_EQ(count, 1) << what;
    // The lives wait for diamonds left after those two, which a lean run may not have.
    EXPECT_LE(livesBought, 1) << "lives in the refill box";
    std::cout << "[ whole game ] lives bought in the refill box: " << livesBought << std::endl;
    // The guided visit's order filled once: its reward and the four flowers handed, each sent once.
    size_t visit = 0;
    for (const auto& action : server->receivedActions("shop/changeItem"))
        if (action.get(3).asString() == "visit_olivia") ++visit;
    EXPECT_EQ(visit, app::VISIT_REWARD_GUIDE.size() + app::VISIT_FLOWER_CONFIG_IN_GUIDE.size());
    // Once the queue is sent the stand-in holds the diamonds and gold coins the player holds: none
    // lost, none doubled.
    auto& user = app::UserData::getInstance();
    ASSERT_TRUE(waitFor("the queued commands sent", [&] { return user.getSyncCommandList().empty(); }, 400.f));
    const auto onServer = server->userRecord(user.getGameUUID());
    ASSERT_TRUE(onServer);
    std::cout << "[ whole game ] diamonds: the player's " << user.getDiamondCoin() << ", the stand-in's "
              << onServer->get("userInfo").get("gold_coin").asNumber() << "; gold coins: the player's "
              << user.getGoldCoin() << ", the stand-in's " << onServer->get("userInfo").get("silver_coin").asNumber()
              << std::endl;
    EXPECT_EQ(onServer->get("userInfo").get("gold_coin").asNumber(), user.getDiamondCoin());
    EXPECT_EQ(onServer->get("userInfo").get("silver_coin").asNumber(), user.getGoldCoin());
    // The sign-in claimed once on each day the bot stood in the garden, on both sides of the
    // next-morning restart at least; a day that passed inside a level's waits, or whose visits
    // all showed another box first, is not one of them.
    std::cout << "[ whole game ] sign-ins:";
    for (const auto& day : gardenDays) std::cout << " " << day << " " << signsByDay[day];
    std::cout << " (" << dailySigns() << " in all)" << std::endl;
    EXPECT_GE(gameDays(), 2);
    EXPECT_GE(gardenDays.size(), 2u) << "days in the garden";
    for (const auto& day : gardenDays) EXPECT_EQ(signsByDay[day], 1) << "the daily sign-in of " << day;
    EXPECT_EQ(dailySigns(), int(gardenDays.size())) << "a sign-in claimed on no garden day";
    EXPECT_EQ(errorLines(), std::vector<std::string>{}) << "an [error] line is a fault";
}

}  // namespace
