// The quest book's task tab over the fixture garden: its rows for the quest
// lists, a finished quest leaving and the quests it opened sliding in, the tab
// switches, the star payment with its parts, the timed quest's speed-up and
// finish against the stand-in, and the back key.
#include <gtest/gtest.h>

#include "app/common/popupview/NetworkWarnning.h"
#include "app/common/ui/ProgressBar.h"
#include "app/common/ui/UIButton.h"
#include "app/garden/popupview/GardenNeedStarPanel.h"
#include "tests/support/app/PopupFakes.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/garden/quest/QuestSpeedUp.h"
#include "tests/app/garden/popupview/QuestBookTestSupport.h"

namespace {

using quest_book_test::QuestBookTest;
using app::GardenQuestPanelNew;
using app::GardenTaskItem;
using engine::Value;

// A filler row has no itemLayout, so taskList.size() alone can't tell quests from padding; this
// counts the rows that carry a quest's content.
size_t contentRows(const GardenQuestPanelNew& book) {
    size_t n = 0;
    for (const auto& r : book.taskList) n += r->itemLayout ? 1 : 0;
    return n;
}

// The first block covers the padding: no quests still give five rows. The second covers the other
// side, where seven quests give seven rows and no filler. It then removes a row to check how the
// rest close the gap.
TEST_F(QuestBookTest, TheTaskTabShowsARowPerQuestAndAtLeastFiveRows) {
    {
        SCOPED_TRACE("no quests");
        auto book = openBook();
        ASSERT_TRUE(book);
        EXPECT_EQ(book->currentTab(), GardenQuestPanelNew::Tab::Task);
        EXPECT_EQ(book->taskList.size(), 5u);
        EXPECT_EQ(contentRows(*book), 0u) << "dotted lines only: " << book->taskList[0]->questId;
        for (const auto& r : book->taskList) EXPECT_TRUE(r->getChildByName("dotLine"));
        EXPECT_FALSE(book->isTaskLocked());
        EXPECT_TRUE(book->closeBtn->isVisible());
        book->close();
        // A closing book stays in the scene for a moment, so its parent is checked after half a
        // second rather than right after close().
        advance(0.5f);
        EXPECT_FALSE(book->getParent());
    }
    {
        SCOPED_TRACE("seven shown before");
        // With "show" already 1 the quests count as seen before, so the book opens unlocked with
        // no slide-in to wait for.
        for (int i = 1; i <= 7; ++i)
            setQuest("ch1_q" + std::to_string(i), R"({"state": "init", "star": 2, "show": 1, "require_quest": ["ch1_shop"]})");
        auto book = openBook();
        ASSERT_TRUE(book);
        EXPECT_EQ(book->taskList.size(), 7u);
        EXPECT_EQ(contentRows(*book), 7u);
        EXPECT_EQ(book->taskList[0]->questId, "ch1_q1");
        EXPECT_EQ(text(book->taskList[0]->taskBtnText), "Start");
        EXPECT_EQ(text(book->taskList[0]->taskStarCount), "2");
        EXPECT_EQ(text(book->taskList[0]->taskProgressNumber), "0/2");
        EXPECT_FALSE(book->isTaskLocked());

        // A row leaving: those below it rise one after another, 0.25 s apart.
        book->removeTaskItem(book->taskList[0]);
        ASSERT_EQ(book->taskList.size(), 6u);
        // The list shrinks at once, but the layouts move later: each remaining one is first set
        // 115 below its resting place (75 - 115 = -40) and then rises to it.
        EXPECT_FLOAT_EQ(book->taskList[0]->itemLayout->getPositionY(), -40.f);
        // With starts 0.25 s apart, the second row sets off at 0.25 s and the third at 0.5 s. At
        // 0.45 s one row is therefore at rest, one is moving and one has not begun.
        advance(0.45f);
        EXPECT_FLOAT_EQ(book->taskList[0]->itemLayout->getPositionY(), 75.f) << "the first has risen";
        EXPECT_NE(book->taskList[1]->itemLayout->getPositionY(), 75.f) << "the second still rises";
        EXPECT_NE(book->taskList[1]->itemLayout->getPositionY(), -40.f);
        EXPECT_FLOAT_EQ(book->taskList[2]->itemLayout->getPositionY(), -40.f) << "the third waits";
        // The sixth row starts 5 x 0.25 = 1.25 s after the first, and 1.95 s have passed by now,
        // so the whole list must be at rest.
        advance(1.5f);
        for (const auto& r : book->taskList) EXPECT_FLOAT_EQ(r->itemLayout->getPositionY(), 75.f);
    }
}

// Time is counted from the newBox call, and each advance adds to the one before. The checks sit
// just before and just after the moments when the row leaves, the new rows arrive and the lock
// opens, so a changed delay in the book means changing several steps here.
TEST_F(QuestBookTest, AFinishedQuestLeavesAndTheQuestsItOpenedSlideIn) {
    // A complete quest whose "draw_effect" is still 0 has its leaving animation ahead of it; that
    // is what gives it a row and locks the book.
    setQuest("ch1_shop", R"({"state": "complete", "star": 1, "draw_effect": 0})");
    // The deeper quest is set first, and its name also sorts first, so finding ch1_sign on top
    // later can come only from the depth.
    setQuest("ch1_decor", R"({"state": "init", "star": 1, "show": 0, "depth": 2, "require_quest": ["ch1_shop"]})");
    setQuest("ch1_sign", R"({"state": "init", "star": 1, "show": 0, "depth": 1, "require_quest": ["ch1_shop"]})");
    garden->lastQuestId = "ch1_shop";
    auto popup = frame()->newBox(GardenQuestPanelNew::NAME, scene->getMapUiNode());
    auto book = std::dynamic_pointer_cast<GardenQuestPanelNew>(popup);
    ASSERT_TRUE(book);
    ASSERT_EQ(book->taskData.newCards.size(), 1u);
    ASSERT_EQ(book->taskData.oldCards.size(), 2u);
    EXPECT_EQ(book->taskList.size(), 5u);
    EXPECT_EQ(book->taskList[0]->questId, "ch1_shop");
    EXPECT_TRUE(book->isTaskLocked());
    EXPECT_FALSE(book->closeBtn->isVisible());
    EXPECT_FALSE(book->taskList[0]->taskBtn->isVisible()) << "the tick shows in the button's place";
    EXPECT_TRUE(book->taskList[0]->taskRightImg->isVisible());
    // The result is left unchecked here; what matters is that the book neither closes nor starts
    // to close. The same key is expected to work once the lock is off.
    backKey();
    advance(0.3f);
    EXPECT_TRUE(book->getParent()) << "nothing closes the locked book";
    EXPECT_FALSE(book->isClosing());

    advance(1.25f);  // 1.55 s after the build
    EXPECT_EQ(book->taskList.size(), 5u) << "still leaving";
    advance(0.1f);
    // Five rows less the finished one leave four. The two opened quests take over empty rows
    // instead of adding new ones, so the minimum of five is not restored while the book is open.
    ASSERT_EQ(book->taskList.size(), 4u) << "the finished row left the list";
    // The newly visible quests, by depth, fill the first empty rows from the right.
    EXPECT_EQ(book->taskList[0]->questId, "ch1_sign");
    EXPECT_EQ(book->taskList[1]->questId, "ch1_decor");
    // The content is placed in its row before it arrives: 185 is the resting x, and a larger value
    // means it is still on its way in from the right.
    EXPECT_GT(book->taskList[0]->itemLayout->getPositionX(), 185.f);
    advance(0.9f);
    EXPECT_FLOAT_EQ(book->taskList[0]->itemLayout->getPositionX(), 185.f);
    EXPECT_FLOAT_EQ(book->taskList[1]->itemLayout->getPositionX(), 185.f);
    EXPECT_TRUE(book->isTaskLocked());
    advance(0.15f);  // 2.75 s after the build
    EXPECT_TRUE(book->isTaskLocked());
    advance(0.15f);  // 2.9 s
    EXPECT_FALSE(book->isTaskLocked()) << "touch opens 1.35 + 0.5 + 1 s after the build";
    EXPECT_TRUE(book->closeBtn->isVisible());

    // Closing marks the shown quests as shown and the finished one as drawn.
    EXPECT_TRUE(backKey());
    advance(0.5f);
    EXPECT_FALSE(book->getParent());
    // The default of 0 makes a missing key fail this check too, so the mark must really have been
    // written to the quest.
    EXPECT_EQ(quest(*garden, "ch1_shop").value("draw_effect", 0), 1);
    EXPECT_EQ(quest(*garden, "ch1_sign").value("show", 0), 1);
    EXPECT_EQ(quest(*garden, "ch1_decor").value("show", 0), 1);
}

// The two views are kept and only hidden or shown, while the day bar is dropped on leaving the
// task tab and built again on return. The build count and the list's height together show that a
// round trip adds one bar and leaves the layout as it was.
TEST_F(QuestBookTest, SwitchingToMailAndBackRebuildsTheDayBarOnceAndKeepsTheList) {
    setQuest("ch1_sign", R"({"state": "init", "star": 1, "show": 1, "day": 1, "require_quest": ["ch1_shop"]})");
    auto book = openBook();
    ASSERT_TRUE(book && book->dayBar && book->taskListView());
    EXPECT_EQ(book->dayBarBuilds(), 1);
    // The same height is expected again after the bar is rebuilt. If each build took its space
    // from the current height rather than from a fixed one, the second check would find less than
    // 530.
    EXPECT_FLOAT_EQ(book->taskListView()->getViewSize().height, 530.f);
    EXPECT_TRUE(book->dayBar->getChildByName("dayLabel"));
    EXPECT_EQ(text(book->dayBar->getChildByName("dayLabel")), "Day 1");
    // The chosen tab's button is disabled, so it can't be tapped again; the later tap on btnTask
    // works because choosing the mail tab enabled it.
    EXPECT_FALSE(book->btnTask->isEnabled()) << "the chosen tab's button";

    ASSERT_TRUE(tap(book->btnMail));
    EXPECT_EQ(book->currentTab(), GardenQuestPanelNew::Tab::Mail);
    EXPECT_FALSE(book->dayBar);
    ASSERT_TRUE(book->mailView);
    EXPECT_TRUE(book->mailView->isVisible());
    EXPECT_FALSE(book->taskView->isVisible());
    // The tab buttons slide to their raised and lowered places, so their positions are read only
    // after this wait.
    advance(0.3f);
    EXPECT_FLOAT_EQ(book->btnMail->getPositionY(), GardenQuestPanelNew::TAB_UP_Y);
    EXPECT_FLOAT_EQ(book->btnTask->getPositionY(), GardenQuestPanelNew::TAB_DOWN_Y);

    ASSERT_TRUE(tap(book->btnTask));
    EXPECT_EQ(book->currentTab(), GardenQuestPanelNew::Tab::Task);
    EXPECT_TRUE(book->dayBar);
    // Exactly two: one build on opening and one for the return. A higher number would mean a
    // switch builds the bar more than once.
    EXPECT_EQ(book->dayBarBuilds(), 2);
    EXPECT_FLOAT_EQ(book->taskListView()->getViewSize().height, 530.f);
    EXPECT_FALSE(book->mailView->isVisible());
    EXPECT_TRUE(book->taskView->isVisible());
}

}  // namespace

// Advance is made public here because payChainPart is a free function that drives the test through
// a reference to this fixture.
class QuestRowPaymentTest : public QuestBookTest {
public:
    using QuestBookTest::advance;

    /// The stars flying from the top bar, on the book's node.
    static std::vector<std::shared_ptr<engine::Node>> payStars(const GardenQuestPanelNew& book) {
        // The returned pointers share ownership, so a test can go on reading a star's opacity even
        // if the book removes it meanwhile.
        std::vector<std::shared_ptr<engine::Node>> out;
        for (const auto& child : book.node->getChildren())
            if (child->getName() == "payStar") out.push_back(child);
        return out;
    }
};

TEST_F(QuestRowPaymentTest, SixStarsFlyAFifteenthApartAndTheBookClosesOnceTheQuestStarted) {
    setQuest("ch1_shop", R"({"state": "init", "star": 6, "show": 1})");
    setFreeStars(6);  // a cost equal to the free stars is paid
    auto book = openBook();
    ASSERT_TRUE(book);
    auto sign = row(*book, "ch1_shop");
    ASSERT_TRUE(sign);
    engine::LogCapture log;  // the fixture has no story scripts: a start shows as its story's refusal
    ASSERT_TRUE(tap(sign->taskBtn));
    EXPECT_TRUE(GardenTaskItem::startStarsAnimation);
    // All six stars exist as soon as the button is tapped; the spacing between them lies in when
    // each one fades in, not in when it is created.
    const auto stars = payStars(*book);
    ASSERT_EQ(stars.size(), 6u);
    // Filler rows may have no button, so a missing one counts as not enabled.
    for (const auto& r : book->taskList) EXPECT_FALSE(r->taskBtn && r->taskBtn->isEnabled());
    EXPECT_FALSE(book->closeBtn->isEnabled());

    // A second start while the stars fly (as the tutorial's button would) pays nothing more.
    book->guideBtnClick();
    EXPECT_EQ(payStars(*book).size(), 6u);

    // Star i fades in 0.08 + 0.15 (i - 1) s after the tap.
    for (size_t i = 0; i < stars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stars[i]->getOpacity(), 0);
    }
    // This stops at 0.40 s. The third star, stars[2], starts to show at 0.08 + 0.30 = 0.38 s, and
    // the fourth only at 0.53 s.
    advance(0.08f + 0.15f * 2 + 0.02f);
    EXPECT_GT(stars[2]->getOpacity(), 0);
    EXPECT_EQ(stars[3]->getOpacity(), 0);
    // The time already spent is subtracted, so this ends 1.47 s after the tap: the last star sets
    // off five gaps after the first (0.75 s), flies for 0.7 s, and 0.02 s is margin.
    advance(0.7f + 0.15f * 5 - (0.08f + 0.15f * 2 + 0.02f) + 0.02f);
    EXPECT_EQ(text(sign->taskProgressNumber), "6/6");
    advance(0.3f);
    EXPECT_FALSE(sign->taskBtn->isVisible()) << "the button gives way to the falling star";
    EXPECT_TRUE(sign->taskDisappearStar->isVisible());
    EXPECT_EQ(text(sign->taskDisappearStarCount), "-6");
    EXPECT_TRUE(book->getParent());
    advance(1.2f);
    // The book may be in its closing animation or already gone by now, and both are right; the
    // next wait settles it.
    EXPECT_TRUE(book->isClosing() || !book->getParent());
    advance(0.5f);
    EXPECT_FALSE(book->getParent());
    size_t starts = 0;
    // Matching lines are counted rather than just looked for, because a quest started twice would
    // pass a simple search. Each comparison adds 0 or 1.
    for (const auto& line : log.lines()) starts += line.find("\"ch1_shop_complete\" of ch1_shop") != std::string::npos;
    EXPECT_EQ(starts, 1u) << "the quest started once";
}

// Part `current` of a chain of 3 bought for 3 stars: the marker that lights, whether the close
// button comes back while the stars fly (the last part lights at once), and the number after.
void payChainPart(QuestRowPaymentTest& test, int current, int lit, bool closeAtOnce) {
    test.setQuest("ch1_sign", R"({"state": "init", "star": 3, "show": 1, "require_quest": ["ch1_shop"],
                                  "totalProgress": 3, "curProgress": )" + std::to_string(current) + "}");
    // Five free stars cover the part's cost of three, so the tap starts the payment and not the
    // popup for missing stars.
    test.setFreeStars(5);
    auto book = test.openBook();
    ASSERT_TRUE(book);
    auto sign = QuestBookTest::row(*book, "ch1_sign");
    ASSERT_TRUE(sign && sign->partNode);
    // The row holds one marker per part, found by tag: the callers pass 22 for part 2 and 23 for
    // part 3, that is 20 plus the part.
    ASSERT_EQ(sign->partNode->getChildrenCount(), 3u);
    auto marker = std::dynamic_pointer_cast<engine::Sprite>(sign->partNode->getChildByTag(lit));
    ASSERT_TRUE(marker);
    // The image is p2 before the payment and p1 once the part is lit; checking both ends shows
    // that the payment made the change.
    EXPECT_EQ(marker->getResourceName(), "#house_task_p2.png");
    ASSERT_TRUE(test.tap(sign->taskBtn));
    ASSERT_TRUE(GardenTaskItem::startStarsAnimation);
    // At 0.05 s not even the first star has begun to fade in (0.08 s), so the close button's state
    // here comes from the tap itself and not from a star landing.
    test.advance(0.05f);
    EXPECT_EQ(book->closeBtn->isEnabled(), closeAtOnce);
    test.advance(3.f);
    EXPECT_EQ(marker->getResourceName(), "#house_task_p1.png");
    // The last part has no next one to start empty, so the number is checked only for the earlier
    // part.
    if (!closeAtOnce) {
        EXPECT_EQ(QuestBookTest::text(sign->taskProgressNumber), "0/3") << "the next part starts empty";
    }
    test.advance(1.f);
    EXPECT_FALSE(book->getParent()) << "the book closes when the marker's light ends";
}

// The helper's ASSERT lines return from the helper alone. That is enough here because the call is
// the whole test; code added after it would still run on a failure.
TEST_F(QuestRowPaymentTest, PartTwoOfThreeEmptiesTheBarWhileItsMarkerLights) { payChainPart(*this, 2, 22, false); }

TEST_F(QuestRowPaymentTest, TheLastPartOfAChainLightsAtOnce) { payChainPart(*this, 3, 23, true); }

// Both taps must leave the stars unspent, but they differ in what opens: the free quest leaves the
// book as the one open box, while the quest that is one star short (3 of 4) puts a popup in front
// of it.
TEST_F(QuestRowPaymentTest, TooFewStarsOpenTheNeedStarPopupAndAFreeQuestDoesNothing) {
    setQuest("ch1_sign", R"({"state": "init", "star": 4, "show": 1, "require_quest": ["ch1_shop"]})");
    setQuest("ch1_decor", R"({"state": "init", "star": 0, "show": 1, "require_quest": ["ch1_shop"]})");
    setFreeStars(3);
    auto book = openBook();
    ASSERT_TRUE(book);
    ASSERT_TRUE(tap(row(*book, "ch1_decor")->taskBtn));
    advance(0.5f);
    EXPECT_TRUE(payStars(*book).empty());
    EXPECT_FALSE(GardenTaskItem::startStarsAnimation);
    // The single entry is the book itself, so the tap opened no box.
    EXPECT_EQ(frame()->getTab().size(), 1u);

    ASSERT_TRUE(tap(row(*book, "ch1_sign")->taskBtn));
    advance(0.5f);
    EXPECT_TRUE(payStars(*book).empty());
    ASSERT_FALSE(frame()->getTab().empty());
    EXPECT_EQ(frame()->getTab().front(), "GardenNeedStarPanel");
    EXPECT_TRUE(book->getParent()) << "the book stays";
    EXPECT_EQ(app::GardenManager::getUseStarNum(), 0);

    // Its button closes the book at once and opens the next level's start panel.
    testing_support::registerRecordingBoxes({"ChapterPreparePanel"});
    auto needStar = popup<app::GardenNeedStarPanel>("GardenNeedStarPanel");
    ASSERT_TRUE(needStar);
    ASSERT_TRUE(tap(needStar->startButton()));
    // Other closings in these tests are given 0.5 s to play out. Here 0.1 s has to do, which shows
    // that the book is removed without waiting for that.
    advance(0.1f);
    EXPECT_FALSE(book->getParent());
    ASSERT_FALSE(frame()->getTab().empty());
    EXPECT_EQ(frame()->getTab().front(), "ChapterPreparePanel");
}

// A speed-up's diamond change can end in two places: taken by the server, where changes() finds
// it, or waiting in the local sync list, where queued() finds it. The tests check one or the other
// to tell an accepted speed-up from a refused one.
class TimedQuestRowTest : public QuestBookTest {
protected:
    /// ch1_timed building for `costSec`, started `agoSec` ago.
    void building(int costSec, int agoSec) {
        // The time left is costSec - agoSec, so 60 and 59 leave one second. The quest stays in
        // "start" even when nothing is left.
        setQuest("ch1_timed", R"({"state": "start", "star": 1, "show": 1, "cost_time": )" + std::to_string(costSec) +
                                  R"(, "s_time": )" + std::to_string(nowSec() - agoSec) + "}");
    }
    /// The "shop/changeItem" actions the stand-in took with `reason`.
    std::vector<Value> changes(const std::string& reason) {
        std::vector<Value> out;
        // An action holds its name at 1, the changed items by id at 2 and the reason at 3.
        for (const Value& action : server->receivedActions("shop/changeItem"))
            if (action.get(3).asString() == reason) out.push_back(action);
        return out;
    }
    /// Taps the timed row's speed-up and waits, as the player does under the wait overlay, for
    /// the server's answer (the book goes at the tap, before any answer).
    void speedUp(const std::shared_ptr<GardenQuestPanelNew>& book) {
        // A failed ASSERT leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(tap(row(*book, "ch1_timed")->taskBtn));
        EXPECT_TRUE(!book->getParent() || book->isClosing()) << "the book goes at the tap";
        ASSERT_TRUE(waitingForServer()) << "the wait overlay holds until the answer";
        // The answer arrives outside the scene's own time, so this pumps until the overlay is gone
        // instead of advancing by a fixed amount. The half second after it lets the book finish
        // closing.
        ASSERT_TRUE(pumpUntil([&] { return !waitingForServer(); }));
        advance(0.5f);
    }
    /// Queued "shop/changeItem" actions with `reason`.
    static size_t queued(const std::string& reason) {
        size_t n = 0;
        auto count = [&](const Value& action) {
            n += action.get(1.0).asString() == "shop/changeItem" && action.get(3.0).asString() == reason;
        };
        // Actions are keyed by a stamp, which may be stored as a text or a number key, so both
        // kinds of member are walked; looking at one alone could miss a queued change.
        for (const auto& command : app::UserData::getInstance().getSyncCommandList()) {
            for (const auto& [stamp, action] : command.actions.textMembers()) count(action);
            for (const auto& [stamp, action] : command.actions.numberMembers()) count(action);
        }
        return n;
    }
};

TEST_F(TimedQuestRowTest, TheSpeedUpCostsTwentyDiamondsAnHourRoundedAndOneMore) {
    struct Case {
        int cost, ago;
        const char* price;
    };
    // The price is the time left at 20 diamonds an hour, rounded, plus 1. A full hour gives 20 + 1
    // = 21; 180 s give 1 + 1 = 2; one second gives 0.006, which rounds to 0, plus 1. With no time
    // left it still costs 1.
    for (const Case& c : {Case{3600, 0, "21"}, Case{60, 60, "1"}, Case{60, 59, "1"}, Case{180, 0, "2"}}) {
        SCOPED_TRACE(std::to_string(c.cost) + " - " + std::to_string(c.ago));
        building(c.cost, c.ago);
        auto book = frame()->newBox(GardenQuestPanelNew::NAME, scene->getMapUiNode());
        auto panel = std::dynamic_pointer_cast<GardenQuestPanelNew>(book);
        ASSERT_TRUE(panel);
        auto timed = row(*panel, "ch1_timed");
        ASSERT_TRUE(timed);
        EXPECT_EQ(text(timed->taskBtnText), "Speed up");
        EXPECT_EQ(text(timed->taskGoldCoinCount), c.price);
        EXPECT_TRUE(timed->taskGoldCoin->isVisible());
        EXPECT_FALSE(timed->taskStar->isVisible());
        // The star was paid when building began, so the bar reads full and the row shows a diamond
        // price in place of the star.
        EXPECT_EQ(text(timed->taskProgressNumber), "1/1");
        EXPECT_TRUE(timed->taskTimeMinus->isVisible());
        // The next pass rewrites the same quest, so this book is closed first and the new price is
        // read from a newly built row.
        panel->close();
        advance(0.5f);
    }
}

TEST_F(TimedQuestRowTest, ASpeedUpBooksItsDiamondsFinishesTheQuestAndClosesTheBook) {
    ASSERT_TRUE(giveOnServer(1279, 100));
    auto& user = app::UserData::getInstance();
    // The local balance is set to the server's, so both can be checked against the same starting
    // number after the purchase.
    user.setDiamondCoin(serverDiamonds());
    const double before = serverDiamonds();
    building(3600, 0);
    auto book = openBook();
    ASSERT_TRUE(book);
    ASSERT_NO_FATAL_FAILURE(speedUp(book));
    const auto booked = changes(app::QuestSpeedUp::REASON);
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked[0].get(2).get("1279").asNumber(), -21);
    EXPECT_EQ(serverDiamonds(), before - 21);
    EXPECT_EQ(user.getDiamondCoin(), before - 21);
    EXPECT_NE(quest(*garden, "ch1_timed").value("state", std::string()), "start") << "completed as sped up";
    EXPECT_FALSE(book->getParent());
    // The server has taken the change, so nothing may stay queued; a copy left there would record
    // the same 21 diamonds a second time.
    EXPECT_EQ(queued(app::QuestSpeedUp::REASON), 0u);
}

// The local 100 diamonds cover the price of 21, so the tap goes through, but the server's 10 do
// not. The player still gets the finished quest and pays locally (100 - 21 = 79), and the change
// waits in the sync list.
TEST_F(TimedQuestRowTest, ARefusedSpeedUpStillFinishesAndQueuesTheChange) {
    // The amount given is the difference to 10, and so may be negative: a balance of 50 would get
    // -40.
    ASSERT_TRUE(giveOnServer(1279, 10 - serverDiamonds()));  // the server holds 10
    auto& user = app::UserData::getInstance();
    user.setDiamondCoin(100);  // more here than there
    const double serverBefore = serverDiamonds();
    ASSERT_EQ(serverBefore, 10);
    building(3600, 0);
    auto book = openBook();
    ASSERT_TRUE(book);
    const double localBefore = user.getDiamondCoin();
    ASSERT_NO_FATAL_FAILURE(speedUp(book));
    EXPECT_EQ(serverDiamonds(), serverBefore) << "the server took nothing";
    EXPECT_EQ(user.getDiamondCoin(), localBefore - 21);
    EXPECT_NE(quest(*garden, "ch1_timed").value("state", std::string()), "start");
    EXPECT_EQ(queued(app::QuestSpeedUp::REASON), 1u);
}

// One book serves both cases, so the order matters: the shop leaves the book open and its button
// usable, and the second tap needs both. The network warning closes the book and has to come last.
TEST_F(TimedQuestRowTest, OfflineTheNetworkWarningReplacesTheBookAndWithTooFewDiamondsTheShopOpens) {
    building(3600, 0);
    auto& user = app::UserData::getInstance();
    user.setDiamondCoin(5);
    auto book = openBook();
    ASSERT_TRUE(book);
    auto timed = row(*book, "ch1_timed");
    ASSERT_TRUE(tap(timed->taskBtn));
    advance(0.3f);
    ASSERT_FALSE(frame()->getTab().empty());
    EXPECT_EQ(frame()->getTab().front(), GardenQuestPanelNew::DIAMOND_STORE);
    EXPECT_TRUE(book->getParent()) << "the book stays as it was";
    EXPECT_TRUE(timed->taskBtn->isEnabled());
    // The shop is removed so that the row can be tapped again and the front box checked next is
    // the one that tap opens.
    frame()->removeBox(frame()->getTab().front(), director->getRunningScene());
    advance(0.5f);

    user.setDiamondCoin(100);
    setOnline(false);
    // The count is taken before the tap, so the later comparison shows that nothing new reached
    // the server, whatever it had received earlier.
    const size_t before = server->receivedActions("shop/changeItem").size();
    ASSERT_TRUE(tap(timed->taskBtn));
    advance(0.5f);
    ASSERT_FALSE(frame()->getTab().empty());
    EXPECT_EQ(frame()->getTab().front(), "NetworkWarnning");
    EXPECT_FALSE(book->getParent()) << "replaced";
    EXPECT_EQ(server->receivedActions("shop/changeItem").size(), before);
    // Being offline differs from being refused by the server: here the quest keeps building and no
    // diamonds are taken.
    EXPECT_EQ(quest(*garden, "ch1_timed").value("state", std::string()), "start");
    EXPECT_EQ(user.getDiamondCoin(), 100);
}

// In state "finish" the row's button completes the quest without a price or a countdown, so this
// test needs no diamonds and no wait for the server.
TEST_F(TimedQuestRowTest, ABuiltQuestIsFinishedFromItsRow) {
    setQuest("ch1_timed", R"({"state": "finish", "star": 1, "show": 1, "cost_time": 60})");
    auto book = openBook();
    ASSERT_TRUE(book);
    auto timed = row(*book, "ch1_timed");
    EXPECT_EQ(text(timed->taskBtnText), "Finish");
    EXPECT_FALSE(timed->taskGoldCoin->isVisible());
    EXPECT_FALSE(timed->taskTimeMinus->isVisible());
    // The capture has to exist before the tap, since the request for the story shows only as a log
    // line.
    engine::LogCapture log;
    ASSERT_TRUE(tap(timed->taskBtn));
    advance(0.5f);
    EXPECT_FALSE(book->getParent());
    EXPECT_TRUE(log.contains("of ch1_timed")) << "its completion story was asked for";
}

// A timed quest's time and price tick with the book's refresh.
TEST_F(TimedQuestRowTest, TheRefreshTicksTheTimeAndThePrice) {
    // The price steps down at 90 s, where the time is worth half a diamond. 91 s are worth 0.506,
    // which rounds to 1 and makes 2; two seconds later 89 s are worth 0.494, which rounds to 0 and
    // makes 1.
    building(91, 0);
    auto book = openBook();
    auto timed = row(*book, "ch1_timed");
    ASSERT_TRUE(timed);
    const std::string first = text(timed->taskTimeMinus);
    EXPECT_EQ(text(timed->taskGoldCoinCount), "2");
    advance(2.f);
    EXPECT_NE(text(timed->taskTimeMinus), first);
    EXPECT_EQ(text(timed->taskGoldCoinCount), "1") << "below 90 s left";
}
