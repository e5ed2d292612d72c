// The quest book's bird manual over the fixture garden, with the generated
// skeletons (their events drive the reveal and the gift box): each bird's
// hearts and bar, the experience gain of an invitation, the shared cooldown,
// the lock and rest notices, an invitation end to end against the stand-in,
// offline and dismissed, the unlock celebration's hand-over to the book, and
// the activation's tutorial that the book's close ends.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/common/ui/UIButton.h"
#include "app/garden/popupview/GardenInvitationPop.h"
#include "app/garden/popupview/GardenInvitationReward.h"
#include "app/garden/popupview/GardenUnlockBird.h"
#include "app/guide/GardenGuideLayer.h"
#include "app/guide/GardenGuideManager.h"
#include "engine/io/FileUtils.h"
#include "tests/app/garden/popupview/QuestBookTestSupport.h"
#include "velk/SkeletonNode.h"

namespace {

using app::GardenManualData;
using app::GardenManualItem;
using app::GardenQuestPanelNew;
using app::ManualBird;
using engine::Value;

// Drives the quest book's manual tab from outside: a test sets bird records in the garden's model,
// opens the book, taps and advances time, then checks the row widgets, the stored cooldown, the
// saved file and the requests the server received. Records and rows are separate, so birds are
// unlocked before the book opens, and a later change of experience reaches a row only through its
// own update calls. The cooldown lives in the user defaults, outside the book, and applies to all
// the rows at once.
class BirdManualTest : public quest_book_test::QuestBookTest {
protected:
    void SetUp() override {
        QuestBookTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(GAME_ART_DIR);
        // The user defaults are a shared instance, so a cooldown left by an earlier test would
        // open the book with its birds resting.
        engine::UserDefault::getInstance()->setIntegerForKey(GardenManualData::COOLDOWN_KEY, 0);
    }
    // A reference to the model's own record, so a write here is what the book reads. The id has to
    // exist, as the row is used without a check.
    ManualBird& bird(int id) { return *garden->manualData().row(id); }
    void unlockBird(int id, double exp) {
        // The field reads the other way round from its name: 1 means the bird is unlocked. Bird 2,
        // which these tests never set, shows as locked.
        bird(id).isLock = 1;
        bird(id).exp = exp;
    }
    /// The book on its manual tab, as the celebration of `unlockId` opens it at top level 45 (bird
    /// 2, locked in these tests, so that no row plays a reveal).
    std::shared_ptr<GardenQuestPanelNew> openManual(int unlockId = 2) {
        Value params = Value::table();
        params.set("activation", true);
        params.set("unlockId", unlockId);
        auto book = openBook(params);
        // The tab is checked only when a book came back; a null is passed on, so callers assert
        // the result before using it.
        if (book) {
            EXPECT_EQ(book->currentTab(), GardenQuestPanelNew::Tab::Manual);
        }
        return book;
    }
    // Ids start at 1 and the list at 0, so bird 3 is `manualList[2]`. An id past the end gives
    // null; the id must be at least 1.
    static std::shared_ptr<GardenManualItem> manualRow(const GardenQuestPanelNew& book, int id) {
        return static_cast<size_t>(id) <= book.manualList.size() ? book.manualList[static_cast<size_t>(id - 1)] : nullptr;
    }
    static int heartsShown(const GardenManualItem& row) {
        int n = 0;
        for (const auto& heart : row.heart) n += heart->isVisible();
        return n;
    }
    static std::string caption(const GardenManualItem& row) { return text(row.button->label); }
    // The front entry is the popup on top. With nothing open the result is an empty string, so a
    // comparison fails instead of reading an empty list.
    std::string topName() { return frame()->getTab().empty() ? "" : frame()->getTab().front(); }
};

TEST_F(BirdManualTest, TheLevelIsTheFullHeartsOfTheExperience) {
    struct Case {
        double exp;
        int level;
        // The share of the way from the last heart reached to the next: 499 of 500 is 0.998, and
        // 2499 is 1999 of 2000 past the first heart, 0.9995. Over the third heart 12400 is 4900 of
        // 5000, 0.98, while 20000 would be 2.5 and is held at 1.
        double fill;
    };
    // Bird 1: hearts at 500, 2500 and 7500; the bar at three hearts measures 5000.
    for (const Case& c : {Case{0, 0, 0}, Case{499, 0, 0.998}, Case{500, 1, 0}, Case{2499, 1, 0.9995},
                          Case{2500, 2, 0}, Case{7500, 3, 0}, Case{12400, 3, 0.98}, Case{20000, 3, 1}}) {
        SCOPED_TRACE(c.exp);
        unlockBird(1, c.exp);
        EXPECT_EQ(GardenManualItem::getBirdLevel(bird(1)), c.level);
        EXPECT_NEAR(GardenManualData::standing(bird(1)).fill, c.fill, 1e-9);
    }
}

TEST_F(BirdManualTest, RowsShowHeartsAndBarsAndALockedBirdIsNotActivated) {
    unlockBird(1, 2499);
    auto book = openManual();
    ASSERT_TRUE(book);
    ASSERT_EQ(book->manualList.size(), 5u);
    auto first = manualRow(*book, 1);
    EXPECT_EQ(heartsShown(*first), 1);
    // 2499 is 1999 past the heart at 500, and the next heart lies 2000 further on. One more point
    // would give the second heart and an empty bar.
    EXPECT_NEAR(first->loadingBar->fill(), 1999.0 / 2000.0, 1e-9);
    EXPECT_TRUE(first->loadingBar->isVisible());
    EXPECT_EQ(caption(*first), " Invite");
    EXPECT_EQ(text(first->name), "Reza");

    auto locked = manualRow(*book, 2);
    EXPECT_EQ(text(locked->name), "----------");
    EXPECT_FALSE(locked->loadingBar->isVisible());
    EXPECT_EQ(caption(*locked), "Locked");
    EXPECT_EQ(heartsShown(*locked), 0);
    // A locked row's button still takes taps; it answers with a notice instead of an invitation.
    ASSERT_TRUE(tap(locked->button));
    advance(0.3f);
    EXPECT_EQ(topName(), GardenManualItem::LOCK_BOX);
    auto notice = popup<app::NewBox>(GardenManualItem::LOCK_BOX);
    ASSERT_TRUE(notice && notice->menu);
    EXPECT_EQ(text(notice->menu->label), "OK");
    ASSERT_TRUE(tap(notice->menu));
    advance(0.3f);
    EXPECT_EQ(topName(), GardenQuestPanelNew::NAME) << "the confirm button only closes the notice";
}

TEST_F(BirdManualTest, TheBarPlaysTheGainFromTheExperienceBeforeTheInvitation) {
    unlockBird(1, 400);
    auto book = openManual();
    ASSERT_TRUE(book);
    auto first = manualRow(*book, 1);
    // 400 of the 500 needed for the first heart.
    EXPECT_NEAR(first->loadingBar->fill(), 0.8, 1e-9);
    EXPECT_EQ(heartsShown(*first), 0);
    // The record is raised before the row is told, so the row has to start the animation from what
    // it last showed. 600 is one heart and 100 of the next 2000, so the bar must end at 0.05.
    bird(1).exp += 200;
    first->updateIntimate(bird(1));
    EXPECT_FALSE(first->heart[0]->isVisible()) << "the new heart waits for the bar";
    EXPECT_TRUE(first->loadingBar->ex->isVisible());
    // One step of 1 % per frame at 60 frames a second. The extra millisecond keeps rounding from
    // leaving the twentieth step just out of reach.
    advance(20.f / 60.f + 0.001f);
    EXPECT_NEAR(first->loadingBar->fill(), 1.0, 1e-9) << "20 steps from 80 % to full";
    // The reset takes a frame of its own, between the full bar and the first step towards the next
    // heart.
    advance(1.f / 60.f);
    EXPECT_NEAR(first->loadingBar->fill(), 0.0, 1e-9) << "then the reset";
    advance(5.f / 60.f);
    EXPECT_NEAR(first->loadingBar->fill(), 0.05, 1e-9) << "and 5 steps";
    // More time than any remaining step needs, which shows that the bar stops at its target and
    // that the heart appears only after it.
    advance(0.1f);
    EXPECT_NEAR(first->loadingBar->fill(), 0.05, 1e-9);
    EXPECT_TRUE(first->heart[0]->isVisible());
    EXPECT_FALSE(first->loadingBar->ex->isVisible());
    EXPECT_FALSE(first->isAnimating());

    // At the top, 4900 over the last heart: 98 %, two steps to full, and full it stays.
    bird(1).exp = 7500 + 4900;
    // Sets hearts and bar at once, without animation, which gives the second gain a known start.
    first->showIntimate(bird(1), first->heart);
    EXPECT_NEAR(first->loadingBar->fill(), 0.98, 1e-9);
    // 12600 is 5100 over the last heart, more than the 5000 the bar measures. The gain therefore
    // ends at full, and with no fourth heart to reach there is no reset.
    bird(1).exp += 200;
    first->updateIntimate(bird(1));
    advance(1.f / 60.f + 0.001f);
    EXPECT_NEAR(first->loadingBar->fill(), 0.99, 1e-9);
    advance(1.f / 60.f);
    EXPECT_NEAR(first->loadingBar->fill(), 1.0, 1e-9);
    advance(0.5f);
    EXPECT_NEAR(first->loadingBar->fill(), 1.0, 1e-9);
    EXPECT_FALSE(first->isAnimating());
    EXPECT_EQ(heartsShown(*first), 3);
}

TEST_F(BirdManualTest, AnInvitationsCooldownRestsEveryBirdUntilItEnds) {
    unlockBird(1, 0);
    // A second unlocked bird, to show that one bird's invitation also rests a bird that was not
    // invited.
    unlockBird(4, 0);
    auto book = openManual();
    ASSERT_TRUE(book);
    EXPECT_FALSE(book->CDSign());
    // The full height while no cooldown line is shown. With the line the list is 40 lower, and it
    // gets the height back when the cooldown ends.
    EXPECT_FLOAT_EQ(book->manualListView()->getViewSize().height, 600.f);

    // Starts the cooldown directly from the row, without playing an invitation. The time stored is
    // the moment it ends, not its length: now plus 24 × 3600 = 86400 seconds.
    manualRow(*book, 4)->actionCD();  // bird 4 at level 0 rests 24 hours
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(GardenManualData::COOLDOWN_KEY), nowSec() + 86400);
    EXPECT_TRUE(book->CDSign());
    EXPECT_TRUE(book->timeText->isVisible());
    EXPECT_EQ(text(book->timeText), "Cooldown:  1d 00时");
    EXPECT_FLOAT_EQ(book->manualListView()->getViewSize().height, 560.f);
    for (int id : {1, 4}) EXPECT_EQ(caption(*manualRow(*book, id)), "Resting...") << id;
    // Being locked takes precedence over resting, so this caption does not change with the
    // cooldown.
    EXPECT_EQ(caption(*manualRow(*book, 2)), "Locked");

    ASSERT_TRUE(tap(manualRow(*book, 1)->button));
    advance(0.3f);
    EXPECT_EQ(topName(), GardenManualItem::REST_BOX) << "every bird rests";
    auto notice = popup<app::NewBox>(GardenManualItem::REST_BOX);
    ASSERT_TRUE(notice);
    ASSERT_TRUE(tap(notice->menu));
    advance(0.3f);
    EXPECT_EQ(topName(), GardenQuestPanelNew::NAME);

    // The cooldown's last second reads a zero time; a second later the birds may come again.
    engine::UserDefault::getInstance()->setIntegerForKey(GardenManualData::COOLDOWN_KEY,
                                                         static_cast<int>(nowSec() + 1));
    // The label's 1 s timer runs at its own phase against the whole seconds: within two seconds
    // one of its ticks reads the zero.
    for (float t = 0.f; t < 2.f && text(book->timeText) != "Cooldown: 00分00秒"; t += 0.05f) advance(0.05f);
    EXPECT_TRUE(book->timeText->isVisible());
    EXPECT_EQ(text(book->timeText), "Cooldown: 00分00秒");
    // Slightly longer than the label's one second timer, so one more tick falls into it whatever
    // the timer's phase.
    advance(1.05f);
    EXPECT_FALSE(book->timeText->isVisible());
    EXPECT_FALSE(book->timeIcon->isVisible());
    for (int id : {1, 4}) EXPECT_EQ(caption(*manualRow(*book, id)), " Invite") << id;
    EXPECT_FLOAT_EQ(book->manualListView()->getViewSize().height, 600.f);
}

TEST_F(BirdManualTest, AnInvitationBooksTheRewardRestsTheBirdsAndSavesTheExperience) {
    unlockBird(1, 0);
    auto& user = app::UserData::getInstance();
    // The amount is compared with its value before the invitation, so the test does not depend on
    // what the user starts with.
    const double bombs = user.getItemAmount(Value(1541));
    auto book = openManual();
    ASSERT_TRUE(book);
    auto first = manualRow(*book, 1);
    ASSERT_TRUE(tap(first->button));
    advance(0.3f);
    auto invitation = popup<app::GardenInvitationPop>(GardenManualItem::INVITATION_BOX);
    ASSERT_TRUE(invitation);
    EXPECT_EQ(invitation->data, &bird(1)) << "the model's own record";
    // Taken before the tap, since the cooldown counts from the booking. The check below allows one
    // second, in case a second passes in between; 8 hours are 28800 seconds.
    const int64_t invitedAt = nowSec();
    ASSERT_TRUE(tap(invitation->inviteBtn));

    // Waits for the result instead of a fixed time, because the reward arrives only after the
    // server's answer.
    ASSERT_TRUE(pumpUntil([&] { return user.getItemAmount(Value(1541)) == bombs + 1; })) << "granted once booked";
    advance(0.3f);
    // Other item changes may reach the same endpoint, so only those carrying the invitation's
    // reason are counted. Exactly one must remain, or the reward was booked twice.
    std::vector<Value> booked;
    for (const Value& action : server->receivedActions("shop/changeItem"))
        if (action.get(3).asString() == app::GardenInvitationPop::REASON) booked.push_back(action);
    ASSERT_EQ(booked.size(), 1u);
    // The third part of the action maps item ids to amounts: one piece of item 1541.
    EXPECT_EQ(booked[0].get(2).get("1541").asNumber(), 1);
    EXPECT_NEAR(engine::UserDefault::getInstance()->getIntegerForKey(GardenManualData::COOLDOWN_KEY),
                invitedAt + 28800, 1) << "bird 1 at level 0 rests 8 hours";
    EXPECT_EQ(bird(1).exp, 200);
    // Read back from disk, not from the model, to show that the experience was really saved. The
    // first entry belongs to bird 1.
    const auto saved = nlohmann::json::parse(std::ifstream(writable(GardenManualData::FILE_NAME)));
    EXPECT_EQ(saved[0]["exp"], 200);
    ASSERT_TRUE(pumpUntil([&] { return !server->receivedActions("hatchling/updatebird").empty(); }));
    const Value update = server->receivedActions("hatchling/updatebird").back().get(2);
    EXPECT_EQ(update.get("birdId").asNumber(), 1);
    EXPECT_EQ(update.get("exp").asNumber(), 200);
    // The update carries the experience without a lock state, so an invitation does not report the
    // bird as newly unlocked.
    EXPECT_TRUE(update.get("isLock").isNil());
    EXPECT_EQ(caption(*first), "Resting...");

    // The gift box replaces the invitation; nothing closes it before its dialog.
    EXPECT_FALSE(invitation->getParent());
    auto gift = popup<app::GardenInvitationReward>(app::GardenInvitationPop::GIFT_BOX);
    ASSERT_TRUE(gift);
    EXPECT_FALSE(gift->hasDialog());
    // Both ways of closing are tried while the dialog is missing, and the gift box has to stay
    // through both.
    backKey();
    gift->onClose();
    advance(0.2f);
    EXPECT_TRUE(gift->getParent());
    // The skeleton's events bring the dialog, so the test polls for it, for at most three seconds.
    for (float t = 0; t < 3.f && !gift->hasDialog(); t += 0.05f) advance(0.05f);
    ASSERT_TRUE(gift->hasDialog());
    ASSERT_TRUE(gift->giftBird);
    EXPECT_EQ(gift->giftBird->getSkin(), "bird_pink");
    // The model already holds 200 at this point; only the row's display is held back.
    EXPECT_NEAR(first->loadingBar->fill(), 0.0, 1e-9) << "the bar waits for OK";
    advance(0.5f);
    EXPECT_TRUE(backKey()) << "after the dialog the back key is OK";
    advance(0.1f);
    EXPECT_TRUE(first->isAnimating());
    // From 0 to 200 of 500 is 40 %, which is 40 steps at 60 a second, about 0.67 s, so one second
    // covers it all.
    advance(1.f);
    EXPECT_NEAR(first->loadingBar->fill(), 0.4, 1e-9);
    EXPECT_FALSE(gift->getParent());
    EXPECT_TRUE(gift->giftBox->getParent()) << "the skeletons stay on their last frame";
}

TEST_F(BirdManualTest, OfflineOrDismissedAnInvitationGivesNothing) {
    unlockBird(1, 0);
    auto book = openManual();
    ASSERT_TRUE(book);
    ASSERT_TRUE(tap(manualRow(*book, 1)->button));
    advance(0.3f);
    auto invitation = popup<app::GardenInvitationPop>(GardenManualItem::INVITATION_BOX);
    ASSERT_TRUE(invitation);
    // A tap that ends outside the card closes it.
    testing_support::tapPoint({5.f, 5.f});
    advance(0.3f);
    EXPECT_FALSE(invitation->getParent());

    ASSERT_TRUE(tap(manualRow(*book, 1)->button));
    advance(0.3f);
    // Fetched again, because the first invitation has left the scene and the second tap opens
    // another.
    invitation = popup<app::GardenInvitationPop>(GardenManualItem::INVITATION_BOX);
    ASSERT_TRUE(invitation);
    // The connection is cut only once the invitation is open, so it is the invite button that
    // meets the missing network.
    setOnline(false);
    ASSERT_TRUE(tap(invitation->inviteBtn));
    advance(0.3f);
    EXPECT_EQ(topName(), app::GardenInvitationPop::NETWORK_WARNING);
    auto warning = popup<app::PopupView>(app::GardenInvitationPop::NETWORK_WARNING);
    ASSERT_TRUE(warning);
    warning->onClose();
    advance(0.5f);
    EXPECT_FALSE(invitation->getParent()) << "closing the warning closes the invitation";
    // None of the three effects of an invitation may remain: no experience, no cooldown and no
    // resting caption.
    EXPECT_EQ(bird(1).exp, 0);
    EXPECT_FALSE(book->CDSign());
    EXPECT_EQ(caption(*manualRow(*book, 1)), " Invite");
}

TEST_F(BirdManualTest, TheCelebrationHandsOverToTheManualWithTheBirdsReveal) {
    unlockBird(3, 0);
    auto celebration = frame()->newBox(app::GardenUnlockBird::MODULE, scene->getMapUiNode(), [] {
        Value params = Value::table();
        params.set("id", 3);
        return params;
    }());
    ASSERT_TRUE(celebration);
    std::shared_ptr<GardenQuestPanelNew> book;
    // The hand-over follows the celebration's own animation, so the test looks for the book every
    // tenth of a second and gives up after ten.
    for (float t = 0; t < 10.f && !book; t += 0.1f) {
        advance(0.1f);
        book = bookOnStack(scene->getMapUiNode());
    }
    ASSERT_TRUE(book) << "the celebration hands over";
    EXPECT_FALSE(celebration->getParent());
    EXPECT_EQ(book->currentTab(), GardenQuestPanelNew::Tab::Manual);
    // Indexed from 0 like the rows, so entry 2 is bird 3, the one just celebrated.
    EXPECT_TRUE(book->unlock[2]);
    auto third = manualRow(*book, 3);
    ASSERT_TRUE(third);
    EXPECT_FALSE(third->button->isEnabled()) << "the button waits for the reveal";
    auto revealed = std::dynamic_pointer_cast<velk::SkeletonNode>(third->getChildByName("bird"));
    ASSERT_TRUE(revealed);
    EXPECT_EQ(revealed->getSkin(), "bird_blue");
    // The reveal's animation is not checked at once, as it starts a moment after the book is
    // shown.
    advance(0.45f);
    ASSERT_TRUE(revealed->getCurrent());
    EXPECT_EQ(revealed->getCurrent()->getAnimationName(), "change");
    advance(2.f);
    EXPECT_TRUE(third->button->isEnabled());
    EXPECT_EQ(caption(*third), " Invite");
    // Either of the two effect nodes is enough.
    EXPECT_TRUE(third->getChildByName("unlock_fx") || third->getChildByName("unlock_light"));
    // Bird 1 is still locked here, yet its button is enabled: only the row that plays the reveal
    // holds its button back.
    EXPECT_TRUE(manualRow(*book, 1)->button->isEnabled()) << "the others stand as they are";
}

TEST_F(BirdManualTest, TheActivationsTutorialStartsBelowLevelFortyAndEndsWithTheBook) {
    // Below 40 the activation goes through the tutorial; the fixture's level 45 lets the other
    // tests go straight to the manual tab.
    setTopLevel(30);
    unlockBird(1, 0);
    auto& guides = app::GardenGuideManager::getInstance();
    Value params = Value::table();
    params.set("activation", true);
    params.set("unlockId", 1);
    auto popup = frame()->newBox(GardenQuestPanelNew::NAME, scene->getMapUiNode(), params);
    auto book = std::dynamic_pointer_cast<GardenQuestPanelNew>(popup);
    ASSERT_TRUE(book);
    // The book first stands locked on the task tab. Only when the guide starts, within the next
    // 0.85 s, is it released and moved to the manual tab.
    EXPECT_TRUE(book->isTaskLocked());
    EXPECT_EQ(book->currentTab(), GardenQuestPanelNew::Tab::Task);
    advance(0.85f);
    EXPECT_EQ(guides.getGuideStatus(), std::optional<std::string>(GardenQuestPanelNew::ACTIVATION_GUIDE));
    EXPECT_FALSE(book->isTaskLocked());
    EXPECT_EQ(book->currentTab(), GardenQuestPanelNew::Tab::Manual);
    // Kept from before the close, so that the test can still ask this same overlay for its parent
    // once the book is gone.
    auto overlay = guides.getCurrentGuideLayer();
    ASSERT_TRUE(overlay && overlay->getParent());

    book->close();
    advance(0.5f);
    EXPECT_FALSE(book->getParent());
    // The guide must no longer be the running one and must also count as complete; a guide merely
    // broken off would pass the first check and fail the last.
    EXPECT_NE(guides.getGuideStatus(), std::optional<std::string>(GardenQuestPanelNew::ACTIVATION_GUIDE));
    EXPECT_FALSE(overlay->getParent()) << "the tutorial's overlay does not outlive the book";
    EXPECT_TRUE(guides.checkGuideComplete(GardenQuestPanelNew::ACTIVATION_GUIDE));
}

}  // namespace
