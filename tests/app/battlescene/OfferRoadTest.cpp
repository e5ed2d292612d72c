// A level played out of moves on the stand-in game server: the first offer
// costs the first price on both sides and the board goes on with five more
// moves, the second costs the second, and declining it fails the level, whose
// result reaches the server with the moves bought among the boosters used.
#include <gtest/gtest.h>

#include "app/AdministrateFrame.h"
#include "app/battlescene/BattleBoard.h"
#include "app/battlescene/BattleScene.h"
#include "app/battlescene/popupview/BuyStepPanel.h"
#include "app/config/consts.h"
#include "app/data/MapFactory.h"
#include "tests/app/battlescene/LevelSceneTestSupport.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "tests/support/app/PopupFakes.h"
#include "tests/support/engine/Input.h"
#include "velk/match3/Bot.h"

namespace {

using app::BattleScene;
using app::BuyStepPanel;
using engine::Value;

constexpr int LEVEL = 14;  // two moves, a target out of reach

class OfferRoadTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        level_test::LevelSceneTest::useLevelFixtures();
        testing_support::registerRecordingBoxes({"ChapterPreparePanel", "CoinStorePanel"});
        ASSERT_TRUE(registerPlayer());
        ASSERT_TRUE(giveOnServer(app::USER_COIN_GOLD, 500));
        record().setDiamondCoin(500);
        runner().stop();  // the queue is flushed by the test
    }
    std::shared_ptr<BattleScene> runLevel() {
        auto* levels = app::MapFactory::getInstance();
        levels->setMapMode("normal");
        levels->setLevel(LEVEL);
        auto found = levels->getLevelData();
        EXPECT_TRUE(found);
        auto level = BattleScene::create(*found);
        director->replaceScene(level);
        step(0.f);
        advance(level_test::CARD_SEC + 0.1f);
        return level;
    }
    /// Taps the greedy choice's cells until the offer opens.
    std::shared_ptr<BuyStepPanel> playUntilOffer(BattleScene& level) {
        velk::match3::GreedyPolicy policy;
        // At most 600 ticks of 0.1 s, about a minute of play; after that nullptr makes the
        // caller's assertion fail instead of looping on.
        for (int tick = 0; tick < 600; ++tick) {
            if (auto offer = std::dynamic_pointer_cast<BuyStepPanel>(level.getChildByName(BuyStepPanel::NAME))) {
                advance(0.4f);
                return offer;
            }
            const auto& board = level.world().battleBoard();
            const auto* model = board->model();
            // A tap is sent only while the board is in play and has shown the last move to its
            // end; other ticks just let time pass.
            if (model->status() == velk::match3::Status::Playing && board->isPlaybackIdle()) {
                std::vector<velk::match3::Move> moves;
                model->legalMoves(moves);
                if (!moves.empty()) {
                    const auto move = moves[policy.choose(*model, moves)];
                    now += 1;  // past the tap gap
                    // The cell index runs row by row. On 9 columns with viewTop() at 2, cell 40 is
                    // column 4 and board row 4, which is row 2 of the view.
                    testing_support::tapPoint(board->getCellWorldCentre(
                        move.cell % model->cols(), move.cell / model->cols() - model->viewTop()));
                }
            }
            advance(0.1f);
        }
        return nullptr;
    }
    // ASSERT_TRUE in a helper leaves just the helper, so a missed tap is recorded as a failure and
    // the test body goes on.
    void tap(const engine::Node& node) {
        now += 1;
        ASSERT_TRUE(testing_support::tapNode(node));
    }
    // True needs both: the callback has come before the wait runs out, and it reported success.
    bool flush() {
        bool finished = false, sent = false;
        runner().runAllCommands([&](bool ok) { finished = true, sent = ok; });
        return pumpUntil([&] { return finished; }) && sent;
    }
};

TEST_F(OfferRoadTest, TwoOffersAtTheirPricesThenTheDeclineFailsTheLevelWithTheMovesBoughtReported) {
    auto level = runLevel();
    // The server's balance is taken as a baseline, so the check below measures the price and not
    // the total.
    const double onServer = serverDiamonds();

    auto first = playUntilOffer(*level);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->times(), 1);
    EXPECT_EQ(first->price(), 60);
    tap(*first->buyButton()->getMenuItem());
    ASSERT_TRUE(pumpUntil([&] { return first->isClose; }));
    EXPECT_EQ(record().getDiamondCoin(), 440);
    // The price is gone from the server although the command queue is stopped and not yet flushed.
    EXPECT_EQ(serverDiamonds(), onServer - 60);
    EXPECT_EQ(level->world().battleBoard()->model()->movesLeft(), 5);
    EXPECT_EQ(level->getAddStep(), 1);
    advance(0.5f);
    first.reset();

    auto second = playUntilOffer(*level);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->times(), 2);
    EXPECT_EQ(second->price(), 90);
    tap(*second->close);
    advance(BattleScene::FAIL_LEAVE_SEC + 0.5f);
    EXPECT_TRUE(level->hasEnded());
    EXPECT_FALSE(level->isGameWin());
    auto retry = std::dynamic_pointer_cast<testing_support::RecordingBox>(level->getChildByName("ChapterPreparePanel"));
    ASSERT_TRUE(retry) << "the retry panel";
    EXPECT_EQ(record().getDiamondCoin(), 440) << "nothing taken for the declined offer";

    ASSERT_TRUE(flush());
    const auto results = server->levelResults();
    ASSERT_EQ(results.size(), 1u);
    // The default of -1 keeps a missing state from passing as 0, the value of a failed level.
    EXPECT_EQ(results.front().get("state").asNumber(-1), 0);
    EXPECT_EQ(results.front().get("level").asNumber(), LEVEL);
    // ["score/newLevelUpdate", state, level, score, star, useProp, ...]
    const auto sent = server->receivedActions("score/newLevelUpdate");
    ASSERT_EQ(sent.size(), 1u);
    // get() counts from 1 here, so with the command's name first, useProp is at 6. The value
    // counts purchases, one, not the five moves it brought.
    EXPECT_EQ(sent.front().get(6).get(std::to_string(app::USER_PROP_ADDFIVESTEP)).asNumber(), 1)
        << sent.front().toJsonText();
}

}  // namespace
