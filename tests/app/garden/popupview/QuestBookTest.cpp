// The quest book's task tab over the fixture garden: its rows for the quest
// lists, a finished quest leaving and the quests it opened sliding in, the tab
// switches, the star payment with its parts, the timed quest's speed-up and
// finish against the stand-in, and the back key.
#include <gtest/gtest.h>

#include "app/common/popupview/NetworkWarnning.h"
#include "app/common/ui/ProgressBar.h"
#include "app/common/ui/UIButton.h"
#include "app/garden/quest/QuestSpeedUp.h"
#include "tests/app/garden/popupview/QuestBookTestSupport.h"

namespace {

using quest_book_test::QuestBookTest;
using app::GardenQuestPanelNew;
using app::GardenTaskItem;
using engine::Value;

size_t contentRows(const GardenQuestPanelNew& book) {
    size_t n = 0;
    for (const auto& r : book.taskList) n += r->itemLayout ? 1 : 0;
    return n;
}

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
        advance(0.5f);
        EXPECT_FALSE(book->getParent());
    }
    {
        SCOPED_TRACE("seven shown before");
        for (int i = 1; i <= 7; ++i)
            setQuest("ch1_q" + std::to_string(i), R"({"state": "init", "star": 2, "show": 1, "require_quest": ["ch1_shop"]})");
        auto book = openBook();
        ASSERT_TRUE(book);
        EXPECT_EQ(book->taskList.size(), 7u);
        EXPECT_EQ(contentRows(*book), 7u);
        EXPECT_EQ(book->taskList[0]->questId, "ch1_q1");
        EXPECT_EQ(text(book->taskList[0]->taskBtnText), "开始");
        EXPECT_EQ(text(book->taskList[0]->taskStarCount), "2");
        EXPECT_EQ(text(book->taskList[0]->taskProgressNumber), "0/2");
        EXPECT_FALSE(book->isTaskLocked());

        // A row leaving: those below it rise one after another, 0.25 s apart.
        book->removeTaskItem(book->taskList[0]);
        ASSERT_EQ(book->taskList.size(), 6u);
        EXPECT_FLOAT_EQ(book->taskList[0]->itemLayout->getPositionY(), -40.f);
        advance(0.45f);
        EXPECT_FLOAT_EQ(book->taskList[0]->itemLayout->getPositionY(), 75.f) << "the first has risen";
        EXPECT_NE(book->taskList[1]->itemLayout->getPositionY(), 75.f) << "the second still rises";
        EXPECT_NE(book->taskList[1]->itemLayout->getPositionY(), -40.f);
        EXPECT_FLOAT_EQ(book->taskList[2]->itemLayout->getPositionY(), -40.f) << "the third waits";
        advance(1.5f);
        for (const auto& r : book->taskList) EXPECT_FLOAT_EQ(r->itemLayout->getPositionY(), 75.f);
    }
}

TEST_F(QuestBookTest, AFinishedQuestLeavesAndTheQuestsItOpenedSlideIn) {
    setQuest("ch1_shop", R"({"state": "complete", "star": 1, "draw_effect": 0})");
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
    backKey();
    advance(0.3f);
    EXPECT_TRUE(book->getParent()) << "nothing closes the locked book";
    EXPECT_FALSE(book->isClosing());

    advance(1.25f);  // 1.55 s after the build
    EXPECT_EQ(book->taskList.size(), 5u) << "still leaving";
    advance(0.1f);
    ASSERT_EQ(book->taskList.size(), 4u) << "the finished row left the list";
    // The newly visible quests, by depth, fill the first empty rows from the right.
    EXPECT_EQ(book->taskList[0]->questId, "ch1_sign");
    EXPECT_EQ(book->taskList[1]->questId, "ch1_decor");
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
    EXPECT_EQ(quest(*garden, "ch1_shop").value("draw_effect", 0), 1);
    EXPECT_EQ(quest(*garden, "ch1_sign").value("show", 0), 1);
    EXPECT_EQ(quest(*garden, "ch1_decor").value("show", 0), 1);
}

TEST_F(QuestBookTest, SwitchingToMailAndBackRebuildsTheDayBarOnceAndKeepsTheList) {
    setQuest("ch1_sign", R"({"state": "init", "star": 1, "show": 1, "day": 1, "require_quest": ["ch1_shop"]})");
    auto book = openBook();
    ASSERT_TRUE(book && book->dayBar && book->taskListView());
    EXPECT_EQ(book->dayBarBuilds(), 1);
    EXPECT_FLOAT_EQ(book->taskListView()->getViewSize().height, 530.f);
    EXPECT_TRUE(book->dayBar->getChildByName("dayLabel"));
    EXPECT_EQ(text(book->dayBar->getChildByName("dayLabel")), "第一天");
    EXPECT_FALSE(book->btnTask->isEnabled()) << "the chosen tab's button";

    ASSERT_TRUE(tap(book->btnMail));
    EXPECT_EQ(book->currentTab(), GardenQuestPanelNew::Tab::Mail);
    EXPECT_FALSE(book->dayBar);
    ASSERT_TRUE(book->mailView);
    EXPECT_TRUE(book->mailView->isVisible());
    EXPECT_FALSE(book->taskView->isVisible());
    advance(0.3f);
    EXPECT_FLOAT_EQ(book->btnMail->getPositionY(), GardenQuestPanelNew::TAB_UP_Y);
    EXPECT_FLOAT_EQ(book->btnTask->getPositionY(), GardenQuestPanelNew::TAB_DOWN_Y);

    ASSERT_TRUE(tap(book->btnTask));
    EXPECT_EQ(book->currentTab(), GardenQuestPanelNew::Tab::Task);
    EXPECT_TRUE(book->dayBar);
    EXPECT_EQ(book->dayBarBuilds(), 2);
    EXPECT_FLOAT_EQ(book->taskListView()->getViewSize().height, 530.f);
    EXPECT_FALSE(book->mailView->isVisible());
    EXPECT_TRUE(book->taskView->isVisible());
}

}  // namespace
