// The offline run: the stand-in servers unreachable from the first start. The
// first start cannot enter (the sign-in binds to an account, and the first entry
// needs the garden save from the server); once the servers are back for that on
// the same title, they go again for good, and chapters 1 to 5 are played
// with the stand-in down, the game restarted ten times over the same folder
// with its command queue kept, and when the stand-in comes back the queue is
// sent: every level result and every queued action arrives exactly once.

#include "tests/whole_game_bot/ServerRecords.h"
#include "tests/whole_game_bot/WholeGameBotSupport.h"

namespace {

using namespace whole_game;

// After these quests (counted from the first) the game is ended and started again.
const std::vector<int> RESTARTS = {1, 4, 9, 15, 22, 35, 60, 90, 120, 150};

class OfflineRun : public WholeGameBot {
protected:
    void configureServer(devserver::GameServerOptions& options) override {
        // A file, so that the checks read its tables with a connection of their own.
        options.databasePath = writable("stand-in.sqlite");
    }

    /// The first start with no server: the title offers the sign-in, which fails with its
    /// notice (no account can be made to bind the SDK account to); the notice closes, the
    /// sign-in button stays. Returns the button.
    void firstStartWithoutTheServer(std::shared_ptr<app::UIButton>& connect) {
        startApp();
        std::shared_ptr<app::StartAndUpdateScene> title;
        auto signIn = [&]() -> std::shared_ptr<app::UIButton> {
            title = running<app::StartAndUpdateScene>();
            auto button = title ? title->loginButton() : nullptr;
            return button ? button->connectBtn : nullptr;
        };
        ASSERT_TRUE(waitFor("the title's sign-in button with no server", [&] {
            auto button = signIn();
            auto tip = garden_test::findNode<app::strel::StrelLoginTip>(title);
            return button && button->isVisible() && tip && tip->okMenu && tip->okMenu->isVisible() &&
                   tip->okMenu->isEnabled();
        }));
        auto tip = garden_test::findNode<app::strel::StrelLoginTip>(title);
        ASSERT_TRUE(tapButton("the failed sign-in's OK", tip->okMenu));
        ASSERT_TRUE(waitFor("the sign-in notice to close", [&] {
            return !garden_test::findNode<app::strel::StrelLoginTip>(director->getRunningScene());
        }));
        connect = signIn();
        ASSERT_TRUE(connect && connect->isVisible()) << "the sign-in can be tried again";
        EXPECT_TRUE(app::UserData::getInstance().getGameUUID().empty()) << "no account without the server";
    }

    /// The queue sent once the stand-in is back: a restart's title flushes it.
    void sendTheQueue() {
        ASSERT_TRUE(server->start());
        ASSERT_NO_FATAL_FAILURE(restartHere());
        ASSERT_TRUE(waitFor("the command queue and the garden's records to be sent", [&] {
            return app::UserData::getInstance().getSyncCommands().length() == 0 &&
                   garden->syncQueue().getSaveQuery().empty() && !garden->syncQueue().isInSubmit();
        }));
    }

    QueueLedger ledger;
};

TEST_F(OfflineRun, ChaptersOneToFiveWithTheServerDownAndTheQueueSentOnceAtTheEnd) {
    server->stop();
    std::shared_ptr<app::UIButton> connect;
    ASSERT_NO_FATAL_FAILURE(firstStartWithoutTheServer(connect));
    // Online once, on the same title, for the set-up: the sign-in tapped again registers the
    // install and binds to it, and the first entry pulls the garden save. Then offline for good.
    ASSERT_TRUE(server->start());
    ASSERT_TRUE(tapButton("the sign-in button, the server back", connect));
    connect.reset();
    ASSERT_NO_FATAL_FAILURE(enterFromTitle());
    server->stop();
    gardenSentAtOnce = false;
    ASSERT_NO_FATAL_FAILURE(playRoad(CHAPTERS.size(), RESTARTS));
    ledger.note();
    EXPECT_EQ(ledger.count("score/newLevelUpdate"), figures.levelsPlayed) << "every play's result waits in the queue";
    const size_t queued = app::UserData::getInstance().getSyncCommands().length();
    ASSERT_NO_FATAL_FAILURE(sendTheQueue());
    printFigures("offline");
    std::cout << "[ whole game ] offline: " << queued << " commands queued, " << ledger.actions().size() << " actions"
              << std::endl;

    EXPECT_EQ(chapter + 1, CHAPTERS.size()) << "the bot never reached the last chapter";
    EXPECT_TRUE(garden->getAllTriggerQuestIds().empty()) << "a quest of chapter 5 is still offered";
    EXPECT_EQ(figures.restarts, int(RESTARTS.size()) + 1);
    EXPECT_EQ(app::UserData::getInstance().getCurrentTopLevel(), figures.levelsWon) << "every level won once";
    ServerRecords records(writable("stand-in.sqlite"));
    expectEveryQueuedActionAppliedOnce(records, ledger);
    expectRunStoredOnce(records, figures.playsByLevel, server->received(), *garden);
    EXPECT_EQ(errorLines(), std::vector<std::string>{}) << "an [error] line is a fault";
}

}  // namespace
