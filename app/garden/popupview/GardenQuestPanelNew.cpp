/*
 * Shows a full-screen book with task, mail and manual tabs and keeps touches from reaching what
 * lies beneath. create() loads the pictures, stores the parameters and runs build(), which makes
 * the page, the buttons and the cooldown label and opens the task tab on the way. A tab's view is
 * built on its first visit and kept, and switchTab() then shows that one view and moves the tab
 * buttons. Task rows sit both in taskList and in the list view, which must stay in step. onEnter()
 * starts the refresh timer, close() animates before removal, and onExit() stops both timers.
 */
#include "app/garden/popupview/GardenQuestPanelNew.h"

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/common/popupview/MessagePanel.h"
#include "app/common/ui/ProgressBar.h"
#include "app/common/ui/UIButton.h"
#include "app/data/UserData.h"
#include "app/garden/GardenManualData.h"
#include "app/garden/MessageCenter.h"
#include "app/garden/popupview/GardenManualItem.h"
#include "app/garden/popupview/GardenTaskItem.h"
#include "app/garden/popupview/QuestBookParts.h"
#include "app/guide/GardenGuideManager.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/SpriteFrameCache.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

namespace app {

namespace {

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Vec2;
using questbook::runAfter;

// A timer is identified by its key together with the book as target. Scheduling and unscheduling
// must use the same pair, or the timer keeps running.
constexpr const char* COOLDOWN_TIMER = "manualCooldown";
constexpr const char* REFRESH_TIMER = "questRefresh";
constexpr engine::Color4B WHITE{255, 255, 255, 255};
// "Day one" to "day ten": quest days are 1 to 3.
constexpr const char* DAY_KEYS[] = {"GardenQuestPanelNew_day1", "GardenQuestPanelNew_day2", "GardenQuestPanelNew_day3",
                                    "GardenQuestPanelNew_day4", "GardenQuestPanelNew_day5", "GardenQuestPanelNew_day6",
                                    "GardenQuestPanelNew_day7", "GardenQuestPanelNew_day8", "GardenQuestPanelNew_day9",
                                    "GardenQuestPanelNew_day10"};

engine::Size screen() { return engine::Director::getInstance()->getVisibleSize(); }

// Rounds down to whole seconds, so 100.9 becomes 100 and the countdown works in integers
// throughout.
int64_t nowSec() { return static_cast<int64_t>(std::floor(utils::now())); }

}  // namespace

std::shared_ptr<GardenQuestPanelNew> GardenQuestPanelNew::create(const engine::Value& params) {
    // The book's own pictures load with it, not with the garden.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SHEET);
    auto book = std::make_shared<GardenQuestPanelNew>();
    // The parameters must be in place before build(), which reads "activation" at its end. The
    // building cannot move into the constructor either, because weakSelf() needs the book to be
    // owned by a shared pointer already.
    book->params = params;
    book->build();
    return book;
}

// Button and timer callbacks capture this instead of the raw pointer, so one that fires after the
// book is gone finds nothing and returns.
std::weak_ptr<GardenQuestPanelNew> GardenQuestPanelNew::weakSelf() {
    return std::static_pointer_cast<GardenQuestPanelNew>(getSharedPtr());
}

// The order of the calls matters. rootBg comes first because the helpers hang their parts on it,
// and the activation comes last because the manual tab writes into the label made by
// createTimeIcon().
void GardenQuestPanelNew::build() {
    const engine::Size size = screen();
    setContentSize(size);
    closeParams = engine::Value::array();
    node = engine::Node::create();
    node->setName("node");
    node->setContentSize(size);
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(node);
    rootBg = engine::Sprite::create("#new_bg_mid.png");
    rootBg->setName("rootBg");
    rootBg->setPosition(size.width / 2.f, size.height / 2.f);
    node->addChild(rootBg, 10);
    closePanel();
    initStaticBg();
    starShineAnimation = engine::Sprite::create("#house_shine_star.png");
    starShineAnimation->setName("starShineAnimation");
    starShineAnimation->setScale(1.2f);
    // Starts fully transparent, so the star is in place but unseen until its opacity is raised.
    starShineAnimation->setOpacity(0);
    starShineAnimation->setPosition(size.width - 155.f, size.height - 70.f);
    node->addChild(starShineAnimation, 200);
    createBtn();
    avoidTouchThroughPanel();
    createTimeIcon();
    if (params.get("activation").asBool()) activate();
}

// Creates the close button and closes nothing itself. It needs rootBg, whose size puts the button
// 30 units in from the top right corner.
void GardenQuestPanelNew::closePanel() {
    const engine::Size page = rootBg->getContentSize();
    std::weak_ptr<GardenQuestPanelNew> weak = weakSelf();
    closeBtn = utils::createButton("#close.png", {page.width - 30.f, page.height - 30.f}, [weak] {
        if (auto self = weak.lock()) self->close();
    }, rootBg);
    closeBtn->setName("closeBtn");
    closeBtn->setLocalZOrder(50);
}

// Depth order on the page: back sheet 1, clip 2, page-turn skeleton 8, tab contents 30 and 31,
// footer 100. Contents given a depth below 8 would vanish behind the turning page.
void GardenQuestPanelNew::initStaticBg() {
    const engine::Size page = rootBg->getContentSize();
    const Vec2 middle{page.width / 2.f, page.height / 2.f};
    auto back = engine::Sprite::create("#house_notebook_front_seconde_bg.png");
    back->setPosition(middle);
    rootBg->addChild(back, 1);
    auto clip = engine::Sprite::create("#house_clip.png");
    clip->setPosition(page.width / 2.f, page.height - 20.f);
    rootBg->addChild(clip, 2);
    pageBg = questbook::skeleton("manual/page_change.json");
    pageBg->setName("pageBg");
    // Page turns play at double speed. The footer is set to the same rate, so the two animations
    // started together by switchTab() keep in step.
    pageBg->setTimeScale(2.f);
    pageBg->setPosition(middle);
    rootBg->addChild(pageBg, 8);
    pageBg->setAnimation(0, "stop1", false);
    pageFooter = questbook::skeleton("manual/page_change_footer.json");
    pageFooter->setName("pageFooter");
    pageFooter->setTimeScale(2.f);
    pageFooter->setPosition(middle.x, 0.f);
    rootBg->addChild(pageFooter, 100);
    pageFooter->setAnimation(0, "stop", false);
}

// Besides making the buttons, this opens the task tab at its end, so both buttons must exist by
// then for switchTab() to place them.
void GardenQuestPanelNew::createBtn() {
    std::weak_ptr<GardenQuestPanelNew> weak = weakSelf();
    btnTask = utils::createButton("#house_task.png", {0.f, 0.f}, [weak] {
        if (auto self = weak.lock()) self->showTaskPanel();
    }, rootBg);
    btnTask->setName("btnTask");
    btnTask->setPosition(TASK_TAB_X, TAB_UP_Y);
    btnTask->setLocalZOrder(100);
    btnMail = utils::createButton("#house_message.png", {0.f, 0.f}, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->showMailPanel();
        self->hideDayProgressBar();
        self->hideTitleDesc();
    }, rootBg);
    btnMail->setName("btnMail");
    btnMail->setPosition(OTHER_TAB_X, TAB_DOWN_Y);
    btnMail->setLocalZOrder(1);
    // The manual tab's button ("#house_collection.png" at (250, 74), opening showManualPanel) is
    // switched off: the tab shows only through the activation.
    showTaskPanel();
}

// Returning true claims a touch, and swallowing stops it from travelling on to whatever lies below
// the book. Scene-graph priority lets the book's own buttons, drawn above it, have the touch
// first.
void GardenQuestPanelNew::avoidTouchThroughPanel() {
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// The picture and its label share one spot, with the label one step higher at depth 41. On a page
// 600 wide and 740 high that is (300, 624). Both stay hidden until a cooldown is shown.
void GardenQuestPanelNew::createTimeIcon() {
    const engine::Size page = rootBg->getContentSize();
    const Vec2 at{page.width / 2.f, page.height * 0.85f - 5.f};
    timeIcon = engine::Sprite::create("gfx/garden/manual/timeBg.png");
    timeIcon->setName("timeIcon");
    timeIcon->setPosition(at);
    timeIcon->setVisible(false);
    rootBg->addChild(timeIcon, 40);
    auto params = utils::labelParams("", 19.f, WHITE, at, rootBg);
    params.font = "fonts/Latinotype-Boldlt.ttf";
    params.z = 41;
    timeText = utils::createLabel(params);
    timeText->setName("timeText");
    timeText->setVisible(false);
}

// Opens the manual for a newly unlocked bird. Players at or past ACTIVATION_TOP_LEVEL go straight
// there; the others first wait with the book locked and then get the guide.
void GardenQuestPanelNew::activate() {
    const int bird = static_cast<int>(params.get("unlockId").asNumber());
    // Bird ids count from 1 and the array from 0, so id 3 sets unlock[2]. Ids outside the range
    // are ignored. This must happen before the manual view is built, as its rows receive these
    // flags at creation.
    if (bird >= 1 && bird <= static_cast<int>(unlock.size())) unlock[static_cast<size_t>(bird - 1)] = true;
    if (UserData::getInstance().getCurrentTopLevel() >= ACTIVATION_TOP_LEVEL) {
        showManualPanel();
        return;
    }
    // Locking also hides the close button, so the player cannot shut the book or start a task
    // while the delayed guide is pending.
    taskTouchClose();
    if (btnManual) btnManual->setNormalImage("#house_collection_init.png");
    std::weak_ptr<GardenQuestPanelNew> weak = weakSelf();
    runAfter(shared_from_this(), ACTIVATION_GUIDE_SEC, [weak] {
        auto self = weak.lock();
        if (!self) return;
        GardenGuideManager::getInstance().checkGuideShow(ACTIVATION_GUIDE);
        self->taskTouchOpen();
        if (self->btnManual) self->btnManual->setNormalImage("#house_collection.png");
        self->showManualPanel();
    });
}

// Sends a tab button to its raised or lowered place. The chosen one is disabled, so pressing the
// open tab again does not replay the page turn.
void GardenQuestPanelNew::jumpButton(const std::shared_ptr<UIButton>& button, bool chosen, float x) {
    if (!button) return;
    button->setEnabled(!chosen);
    button->setLocalZOrder(chosen ? 10 : 1);
    // A jump still running from an earlier switch is dropped, otherwise two jumps would pull the
    // button to different places.
    button->stopAllActions();
    const float y = chosen ? TAB_UP_Y : TAB_DOWN_Y;
    button->runAction(engine::JumpTo::create(TAB_JUMP_SEC, {x, y}, chosen ? 40.f : -25.f, 1));
}

// Callers must create the tab's view first, since a null view is skipped here and the page would
// stay bare. Null buttons are skipped too, which lets this work without a manual button.
void GardenQuestPanelNew::switchTab(Tab tab, const char* pageAnimation) {
    m_tab = tab;
    if (taskView) taskView->setVisible(tab == Tab::Task);
    if (mailView) mailView->setVisible(tab == Tab::Mail);
    if (manualView) manualView->setVisible(tab == Tab::Manual);
    if (pageFooter) pageFooter->setAnimation(0, "run", false);
    if (pageBg) pageBg->setAnimation(0, pageAnimation, false);
    jumpButton(btnTask, tab == Tab::Task, TASK_TAB_X);
    jumpButton(btnMail, tab == Tab::Mail, OTHER_TAB_X);
    jumpButton(btnManual, tab == Tab::Manual, OTHER_TAB_X);
    if (tab != Tab::Manual) hideTimeIcon();
}

void GardenQuestPanelNew::showTaskPanel() {
    // Quest days count from 1, so the bar always stands over the task list.
    if (GardenManager::getInstance() && GardenManager::getInstance()->getQuestDayProgress().day > 0)
        showDayProgressBar();
    else
        hideDayProgressBar();
    // The day bar is settled before the list is built, because createTaskView() shortens the list
    // by DAY_BAR_ROOM when the bar exists. The list is built once, so that height stays for the
    // book's lifetime.
    if (!taskView) createTaskView();
    switchTab(Tab::Task, "change3");
}

void GardenQuestPanelNew::showMailPanel() {
    hideDayProgressBar();
    hideTitleDesc();
    if (!mailView) createMailView();
    switchTab(Tab::Mail, "change1");
}

void GardenQuestPanelNew::showManualPanel() {
    hideDayProgressBar();
    if (!manualView) createManualView();
    switchTab(Tab::Manual, "change2");
    // Must follow switchTab(), because showTimeIcon() refuses to act unless m_tab is already
    // Manual. On the first visit the attempt made while the view was being built is turned down
    // for that reason, and this call makes up for it.
    if (CDSign()) showTimeIcon();
}

// Builds a row for each new quest plus empty rows. Quests in oldCards get no content here;
// insertTaskItem() puts them into empty rows later, once a finished row has left.
void GardenQuestPanelNew::createTaskView() {
    if (auto* garden = GardenManager::getInstance()) taskData = garden->getShowTaskDatas();
    const float height = LIST_HEIGHT - (dayBar ? DAY_BAR_ROOM : 0.f);
    m_taskListView = engine::ListView::create({LIST_WIDTH, height});
    m_taskListView->setName("taskList");
    m_taskListView->setBounceable(true);
    m_taskListView->setClippingToBounds(true);
    m_taskListView->setGravity(engine::ListView::Gravity::Left);
    m_taskListView->setPosition(LIST_AT);
    rootBg->addChild(m_taskListView, 30);
    taskView = m_taskListView;

    auto spacer = engine::Node::create();
    spacer->setContentSize({580.f, 10.f});
    auto line = engine::Sprite::create("#house_dot_line.png");
    line->setPosition(260.f, 5.f);
    spacer->addChild(line);
    m_taskListView->pushBackCustomItem(spacer);

    // Room is kept for both groups, with MIN_ROWS as the floor. If MIN_ROWS were 4, two new and
    // one old quest would give 4 rows, the first two filled; three new and three old would give 6.
    const size_t rows = std::max<size_t>(MIN_ROWS, taskData.newCards.size() + taskData.oldCards.size());
    bool leaving = false;
    for (size_t i = 0; i < rows; ++i) {
        std::optional<GardenJson> quest;
        if (i < taskData.newCards.size()) quest = taskData.newCards[i];
        auto row = GardenTaskItem::create(quest, *this);
        m_taskListView->pushBackCustomItem(row);
        taskList.push_back(row);
        if (quest) {
            // The type is checked before the value is read, so a quest with a missing or
            // non-boolean "finish" counts as unfinished.
            const auto finish = quest->find("finish");
            if (finish != quest->end() && finish->is_boolean() && finish->get<bool>()) leaving = true;
        }
    }
    // A finished quest is about to leave the list, so the rows, scrolling and the close button are
    // locked while positions change.
    if (leaving) taskTouchClose();
    if (!taskData.oldCards.empty()) {
        std::weak_ptr<GardenQuestPanelNew> weak = weakSelf();
        // The wait grows by a quarter second for each old quest, so the lock outlasts their
        // arrival. Two of them give 1.35 + 0.5 + 1 = 2.85 seconds.
        runAfter(rootBg, 1.35f + 0.25f * float(taskData.oldCards.size()) + 1.f, [weak] {
            if (auto self = weak.lock()) self->taskTouchOpen();
        });
    }
}

// Takes a row out of both taskList and the list view, lets the rows below it rise one after
// another, and then has insertTaskItem() fill the empty ones. A row that is not in taskList is
// ignored, so a second call for the same row does nothing.
void GardenQuestPanelNew::removeTaskItem(const std::shared_ptr<GardenTaskRow>& leaving) {
    const std::shared_ptr<GardenTaskRow> row = leaving;  // `leaving` may be an element of taskList
    auto it = std::find(taskList.begin(), taskList.end(), row);
    if (it == taskList.end()) return;
    // After the erase, index k holds the row that stood just below. Removing index 1 of 4 leaves
    // the former rows 2 and 3 at 1 and 2, and those are the ones that move.
    const size_t k = static_cast<size_t>(it - taskList.begin());
    taskList.erase(it);
    float d = 0.f;
    bool first = true;
    for (size_t i = k; i < taskList.size(); ++i) {
        const auto& below = taskList[i];
        // Empty rows have nothing to move and add no delay. The first filled row starts at once,
        // the second after one stagger and the third after two.
        if (!below->itemLayout) continue;
        if (!first) d += ROW_RISE_STAGGER_SEC;
        first = false;
        below->itemLayout->stopAllActions();
        // The content is dropped to -40 and climbs to 85 before settling at 75, a small overshoot.
        // Earlier actions were stopped first, so none of them can pull it elsewhere.
        below->itemLayout->setPosition(195.f, -40.f);
        std::vector<engine::FiniteTimeActionPtr> rise;
        if (d > 0.f) rise.push_back(DelayTime::create(d));
        rise.push_back(engine::EaseBackInOut::create(engine::MoveTo::create(0.25f, {195.f, 85.f})));
        rise.push_back(engine::EaseBackInOut::create(engine::MoveTo::create(0.15f, {195.f, 75.f})));
        below->itemLayout->runAction(Sequence::create(rise));
    }
    if (m_taskListView) {
        // The list view has its own index, which is not k, because the spacer line takes a place
        // there as well. A negative index means the row is not in the view.
        const auto index = m_taskListView->getIndex(row);
        if (index >= 0) m_taskListView->removeItem(static_cast<size_t>(index));
    }
    std::weak_ptr<GardenQuestPanelNew> weak = weakSelf();
    // At this point d is the start delay of the last rising row, so new quests begin to come in as
    // that row sets off. With nothing below the removed row, d is 0.
    runAfter(rootBg, d, [weak] {
        if (auto self = weak.lock()) self->insertTaskItem();
    });
}

// Gives each old quest the first row that has no itemLayout, and stops when no empty row is left.
// The counter starts at 1 and tells insertTask() the quest's place in the order of arrival.
void GardenQuestPanelNew::insertTaskItem() {
    int i = 1;
    for (const auto& quest : taskData.oldCards) {
        auto empty = std::find_if(taskList.begin(), taskList.end(), [](const auto& row) { return !row->itemLayout; });
        if (empty == taskList.end()) break;
        GardenTaskItem::insertTask(quest, *empty, i++);
    }
}

// Scrolls the list by 116 when a row lies too low in the container. With a container 900 high the
// limit is 300, so a row at 250 triggers the scroll and one at 350 does not. Clamping keeps the
// list from running past its end.
void GardenQuestPanelNew::checkTaskItemPos(const std::shared_ptr<GardenTaskRow>& row) {
    if (!m_taskListView) return;
    const auto& container = m_taskListView->getContainer();
    if (row->getPositionY() < container->getContentSize().height - 600.f) {
        const Vec2 offset = m_taskListView->getContentOffset();
        m_taskListView->setContentOffsetInDuration(m_taskListView->clampOffset(offset + Vec2{0.f, 116.f}), 0.1f);
    }
}

// Locks the task page while rows move or a guide is pending. taskTouchOpen() must follow at some
// point, because the close button stays hidden and onClose() refuses until then.
void GardenQuestPanelNew::taskTouchClose() {
    m_taskLocked = true;
    if (btnManual) btnManual->setEnabled(false);
    if (m_taskListView) m_taskListView->setTouchEnabled(false);
    if (closeBtn) closeBtn->setVisible(false);
    for (const auto& row : taskList)
        if (row->taskBtn) row->taskBtn->setEnabled(false);
}

// Undoes every step of taskTouchClose(). The lock is a plain flag and not a counter, so one call
// opens the book however many times it was locked.
void GardenQuestPanelNew::taskTouchOpen() {
    m_taskLocked = false;
    if (btnManual) btnManual->setEnabled(true);
    if (m_taskListView) m_taskListView->setTouchEnabled(true);
    if (closeBtn) closeBtn->setVisible(true);
    for (const auto& row : taskList)
        if (row->taskBtn) row->taskBtn->setEnabled(true);
}

// Stands in for a tab's content. The two text lines are children of the picture, so switchTab()
// hides and shows all of it through the one returned node. The tab keeps it until the book closes,
// because a view is built just once.
engine::Node::Ptr GardenQuestPanelNew::noNetworkView() {
    const engine::Size page = rootBg->getContentSize();
    auto picture = engine::Sprite::create("gfx/garden/manual/noNet.png");
    picture->setName("noNet");
    picture->setPosition(page.width / 2.f, page.height / 2.f + 40.f);
    rootBg->addChild(picture, 30);
    const engine::Size size = picture->getContentSize();
    for (const auto& [line, y] : {std::pair{"GardenQuestPanelNew_00003", -40.f}, std::pair{"GardenQuestPanelNew_00004", -86.f}}) {
        auto params = utils::labelParams(Language::getLocalString(line), 38.f, engine::Color4B{121, 92, 83, 255}, {size.width / 2.f, y}, picture);
        utils::createLabel(params);
    }
    return picture;
}

void GardenQuestPanelNew::createMailView() {
    if (utils::getInternetConnectionStatus()) {
        mailView = noNetworkView();
        return;
    }
    // The message pictures are loaded here, on the first visit to the tab, and before the panel is
    // created so that their frames are available to it.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("message.plist");
    auto panel = MessagePanel::create();
    panel->setName("mailView");
    panel->setPosition(LIST_AT);
    rootBg->addChild(panel, 30);
    mailView = panel;
}

void GardenQuestPanelNew::createManualView() {
    if (utils::getInternetConnectionStatus()) {
        manualView = noNetworkView();
        return;
    }
    // The clipping node itself stays at the page's origin, so LIST_AT means the same spot for its
    // region and for the list placed inside it.
    clippingView = engine::ClippingRectangleNode::create({LIST_AT, MANUAL_SIZE});
    clippingView->setName("manualView");
    rootBg->addChild(clippingView, 31);
    manualView = clippingView;
    m_manualListView = engine::ListView::create(MANUAL_SIZE);
    m_manualListView->setName("manualList");
    m_manualListView->setBounceable(true);
    m_manualListView->setGravity(engine::ListView::Gravity::Left);
    m_manualListView->setPosition(LIST_AT);
    clippingView->addChild(m_manualListView);
    if (auto* garden = GardenManager::getInstance()) {
        auto& manual = garden->manualData();
        // Birds are numbered 1 to 5 while unlock counts from 0, hence k - 1. A missing bird is
        // skipped without leaving a gap in the list.
        for (int k = 1; k <= 5; ++k) {
            ManualBird* bird = manual.row(k);
            if (!bird) continue;
            auto row = GardenManualItem::create(*bird, *this, unlock[static_cast<size_t>(k - 1)]);
            m_manualListView->pushBackCustomItem(row);
            manualList.push_back(row);
        }
    }
    // Must come after the rows exist, since a running cooldown disables their buttons by walking
    // through manualList.
    checkTimeCD();
}

// The cooldown is held by GardenManualData and not by the book, so it goes on across closing and
// reopening.
bool GardenQuestPanelNew::CDSign() const { return GardenManualData::cooling(nowSec()); }

// Brings the manual page in line with the cooldown: text, buttons, timer and list height. It may
// be called repeatedly, because manualSchedule keeps a second timer from being added.
void GardenQuestPanelNew::checkTimeCD() {
    if (CDSign()) {
        timeText->setString(Language::getLocalString(COOLDOWN_PREFIX) + utils::conversionTimeZ(GardenManualData::cooldownEnd() - nowSec()));
        showTimeIcon();
        closeManualAllBtn();
        if (!manualSchedule) {
            manualSchedule = true;
            std::weak_ptr<GardenQuestPanelNew> weak = weakSelf();
            engine::Director::getInstance()->getScheduler()->schedule(
                [weak](float) {
                    if (auto self = weak.lock()) self->tickCooldown();
                },
                this, 1.f, false, COOLDOWN_TIMER);
        }
    }
    updateViewSize();
}

void GardenQuestPanelNew::tickCooldown() {
    const int64_t left = GardenManualData::cooldownEnd() - nowSec();
    // Zero is still shown as a remaining time, so the countdown runs 1, 0 and ends on the first
    // tick that finds it negative.
    if (left >= 0) {
        timeText->setString(Language::getLocalString(COOLDOWN_PREFIX) + utils::conversionTimeZ(left));
        return;
    }
    hideTimeIcon();
    openManualAllBtn();
    // Stops the timer from within its own callback, then lets updateViewSize() ask again about the
    // cooldown and choose the list's height.
    stopCooldown();
    updateViewSize();
}

// The flag makes repeated calls harmless, which matters because both close() and onExit() come
// through here.
void GardenQuestPanelNew::stopCooldown() {
    if (!manualSchedule) return;
    manualSchedule = false;
    engine::Director::getInstance()->getScheduler()->unschedule(COOLDOWN_TIMER, this);
}

// The list and its clipping region get the same size; if they differed, rows would be cut short or
// show outside the page. There is nothing to resize while the manual view is missing or is the
// picture from noNetworkView().
void GardenQuestPanelNew::updateViewSize() {
    if (!m_manualListView || !clippingView) return;
    const engine::Size size{MANUAL_SIZE.width, CDSign() ? COOLING_MANUAL_HEIGHT : MANUAL_SIZE.height};
    m_manualListView->setViewSize(size);
    clippingView->setClippingRegion({LIST_AT, size});
}

// Disables the rows whose isLock is not 0 for the length of the cooldown. openManualAllBtn() uses
// the same test, so exactly that kind of row is enabled again.
void GardenQuestPanelNew::closeManualAllBtn() {
    for (const auto& row : manualList)
        if (row->data && row->data->isLock != 0) row->buttonClose();
}

void GardenQuestPanelNew::openManualAllBtn() {
    for (const auto& row : manualList)
        if (row->data && row->data->isLock != 0) row->buttonOpen();
}

void GardenQuestPanelNew::showTimeIcon() {
    // The time belongs to the manual page alone. Without the tab check, a cooldown update would
    // put it over the tasks or the mail.
    if (!CDSign() || m_tab != Tab::Manual) return;
    timeText->setVisible(true);
    timeIcon->setVisible(true);
}

// The null checks are needed: the task tab is opened during createBtn(), before createTimeIcon()
// has made either part.
void GardenQuestPanelNew::hideTimeIcon() {
    if (timeText) timeText->setVisible(false);
    if (timeIcon) timeIcon->setVisible(false);
}

// Unlike showTimeIcon(), this checks neither the tab nor the cooldown, so the caller must know
// that the manual page is in view.
void GardenQuestPanelNew::updateTime(const std::string& text) {
    timeText->setString(Language::getLocalString(COOLDOWN_PREFIX) + text);
    timeText->setVisible(true);
    timeIcon->setVisible(true);
}

// Removes an earlier heading first, so repeated calls do not stack copies. The same ornament is
// used on both sides, mirrored on the right.
void GardenQuestPanelNew::showTitleDesc() {
    hideTitleDesc();
    const engine::Size page = rootBg->getContentSize();
    auto left = engine::Sprite::create("#quest_panel_hua.png");
    left->setPosition(page.width / 2.f - 200.f, page.height - 60.f);
    auto right = engine::Sprite::create("#quest_panel_hua.png");
    right->setFlippedX(true);
    right->setPosition(page.width / 2.f + 200.f, page.height - 60.f);
    auto title = utils::createLabel(utils::labelParams(Language::getLocalString(TITLE_TEXT), 32.f, engine::Color4B{121, 92, 83, 255},
                                                       {page.width / 2.f, page.height - 60.f}, rootBg));
    rootBg->addChild(left, 35);
    rootBg->addChild(right, 35);
    m_titleDesc = {left, right, title};
}

void GardenQuestPanelNew::hideTitleDesc() {
    for (const auto& part : m_titleDesc) part->removeFromParent();
    m_titleDesc.clear();
}

void GardenQuestPanelNew::guideBtnClick() {
    // Acts on the first row alone, and an empty list or a first row without a quest makes the call
    // do nothing.
    if (taskList.empty() || !taskList.front()->taskData) return;
    GardenTaskItem::excuteDoTask(*taskList.front()->taskData, taskList.front());
}

// Builds the bar anew each time it was hidden, so its fill animation plays again on every return
// to the task tab. A bar already standing is left as it is.
void GardenQuestPanelNew::showDayProgressBar() {
    if (dayBar) return;
    auto* garden = GardenManager::getInstance();
    if (!garden) return;
    const QuestDayProgress day = garden->getQuestDayProgress();
    // The cast comes before the division, which would otherwise drop the fraction. 3 of 8 gives
    // 37.5: the bar fills to 37.5 while the label rounds down to "37%". A total of 0 gives 0 and
    // avoids dividing by it.
    const double p = day.totalProgress > 0 ? double(day.curProgress) / day.totalProgress * 100.0 : 0.0;
    dayBar = ui::ProgressBar::create("#day_jindu2.png", "#day_jindu1.png", 0.0);
    dayBar->setName("dayBar");
    if (dayBar->clippingNode) dayBar->clippingNode->setAlphaThreshold(0.f);
    const engine::Size page = rootBg->getContentSize();
    // At the page's top edge (our page is 740 high).
    dayBar->setPosition(page.width / 2.f, std::min(DAY_BAR_Y, page.height - 20.f));
    rootBg->addChild(dayBar, 100);
    ++m_dayBarBuilds;
    const engine::Size bar = dayBar->getContentSize();
    // The day is held between 1 and 10 to stay inside DAY_KEYS, so day 3 reads index 2 and day 12
    // would show the text for day 10.
    auto dayParams = utils::labelParams(Language::getLocalString(DAY_KEYS[static_cast<size_t>(std::clamp(day.day, 1, 10) - 1)]), 22.f, WHITE, {-bar.width / 2.f + 80.f, 0.f}, dayBar);
    dayParams.z = 20;
    auto dayLabel = utils::createLabel(dayParams);
    dayLabel->setName("dayLabel");
    auto percent = utils::labelParams(std::to_string(static_cast<int>(std::floor(p))) + "%", 25.f, WHITE, {0.f, 0.f},
                                      dayBar);
    percent.outline_color = engine::Color4B{0, 0, 0, 128};
    percent.z = 20;
    utils::createLabel(percent)->setName("percent");
    auto ornament = engine::Sprite::create("#day_jindu3.png");
    ornament->setPosition(-bar.width / 2.f, 0.f);
    dayBar->addChild(ornament, 15);
    auto frame = engine::Sprite::create("#day_biank_07.png");
    dayBar->addChild(frame, 14);
    auto gift = engine::Sprite::create("#day_liwuhe_03.png");
    gift->setName("gift");
    gift->setPosition(bar.width / 2.f, 0.f);
    dayBar->addChild(gift, 16);
    // Run time and delay are set before runBar() starts the fill from 0, where the bar was
    // created.
    dayBar->setRunTime(1.5f);
    dayBar->setDelayRunTime(0.3f);
    dayBar->runBar(p);
}

// Clearing the pointer matters as much as removing the node, because showDayProgressBar() and
// createTaskView() both read it to tell whether a bar stands.
void GardenQuestPanelNew::hideDayProgressBar() {
    if (!dayBar) return;
    dayBar->removeFromParent();
    dayBar = nullptr;
}

// Pops the book up from half size with a short wobble: 0.15 + 0.1 + 0.15 + 0.15 = 0.55 seconds.
// The book's contents are scaled, while the layer behind is faded separately.
void GardenQuestPanelNew::playAnimation() {
    node->setScale(0.5f);
    node->runAction(Sequence::create({engine::EaseSineOut::create(engine::ScaleTo::create(0.15f, 1.1f)),
                                      engine::EaseSineInOut::create(engine::ScaleTo::create(0.1f, 0.9f)),
                                      engine::EaseSineInOut::create(engine::ScaleTo::create(0.15f, 1.02f)),
                                      engine::EaseSineInOut::create(engine::ScaleTo::create(0.15f, 1.f))}));
    playLayerAnimation(true);
    velk::SoundPlayer::getInstance()->playEffect("ui_show_panel");
}

// Stops an opening wobble still in progress so the two do not fight over the scale, then shrinks
// for 1/6 + 1/12 = 0.25 seconds. The returned length is what close() waits by default, so a
// CLOSE_SEC below that would cut the animation off.
float GardenQuestPanelNew::playEndAnimation() {
    node->stopAllActions();
    node->runAction(Sequence::create({engine::EaseSineIn::create(engine::ScaleTo::create(1.f / 6.f, 1.2f)),
                                      engine::EaseSineIn::create(engine::ScaleTo::create(1.f / 12.f, 0.4f))}));
    playLayerAnimation(false);
    velk::SoundPlayer::getInstance()->playEffect("ui_close_panel");
    return CLOSE_SEC;
}

void GardenQuestPanelNew::playLayerAnimation(bool opening) {
    auto [layer, count] = AdministrateFrame::getInstance()->getLayer();
    if (!layer) return;
    if (opening) {
        layer->stopAllActions();
        layer->runAction(engine::FadeTo::create(LAYER_FADE_SEC, LAYER_OPACITY));
    } else if (count < 2) {
        layer->stopAllActions();
        layer->runAction(engine::FadeTo::create(LAYER_FADE_SEC, 0));
    }
}

// Runs once per book, as m_closing turns later calls away. Removal waits for the end animation
// unless the caller gives its own delay; the need-star popup passes 0 to clear the book before the
// next panel opens.
void GardenQuestPanelNew::close(std::optional<float> delaySec) {
    if (m_closing) return;
    m_closing = true;
    // The activation's tutorial points into the book: it must not outlive it.
    auto& guides = GardenGuideManager::getInstance();
    if (guides.getGuideStatus() == std::optional<std::string>(ACTIVATION_GUIDE)) guides.closeCurrentGuide();
    const float length = playEndAnimation();
    if (auto* garden = GardenManager::getInstance()) garden->setShowTaskComplete();
    // Ends the countdown now, so it does not change the page while the book shrinks. The later
    // call from onExit() then finds nothing to stop.
    stopCooldown();
    std::weak_ptr<GardenQuestPanelNew> weak = weakSelf();
    runAfter(shared_from_this(), delaySec.value_or(length), [weak] {
        if (auto self = weak.lock()) AdministrateFrame::getInstance()->removeBox(std::static_pointer_cast<PopupView>(self));
    });
}

void GardenQuestPanelNew::onClose() {
    // Refuses to close while the task page is locked and its close button hidden, so this path
    // cannot get round the lock.
    if (m_taskLocked && closeBtn && !closeBtn->isVisible()) return;
    close();
}

// The opening animation belongs here and not in build(), since it needs the book to be in the
// running scene with its layer behind it.
void GardenQuestPanelNew::onEnter() {
    PopupView::onEnter();
    playAnimation();
    startCheckTimeQuest();
}

// Covers a book that leaves the scene without close(), so both timers are dropped here as well.
// The garden scene is told that the book has gone in either case.
void GardenQuestPanelNew::onExit() {
    if (timeQuestUpdate) {
        timeQuestUpdate = false;
        engine::Director::getInstance()->getScheduler()->unschedule(REFRESH_TIMER, this);
    }
    stopCooldown();
    if (GardenTaskItem::sender == this) GardenTaskItem::sender = nullptr;  // the rows' book is gone
    MessageCenter::getInstance()->SendMessage("GardenScene", "CloseQuestPanel");
    PopupView::onExit();
}

// The flag prevents a second timer when the book enters again, and onExit() clears it so that a
// later entry can start a new one.
void GardenQuestPanelNew::startCheckTimeQuest() {
    if (timeQuestUpdate) return;
    timeQuestUpdate = true;
    std::weak_ptr<GardenQuestPanelNew> weak = weakSelf();
    engine::Director::getInstance()->getScheduler()->schedule(
        [weak](float) {
            if (auto self = weak.lock()) self->updateCheckTimeQuest();
        },
        this, REFRESH_SEC, false, REFRESH_TIMER);
}

// Updates the state shown in rows that hold a quest. Empty rows have no questId and are skipped,
// and a quest the garden no longer finds leaves its row unchanged.
void GardenQuestPanelNew::updateCheckTimeQuest() {
    auto* garden = GardenManager::getInstance();
    if (!garden) return;
    for (const auto& row : taskList) {
        if (row->questId.empty()) continue;
        if (const GardenJson* quest = garden->getQuestById(row->questId)) GardenTaskItem::updateStateNode(*quest, row);
    }
}

}  // namespace app
