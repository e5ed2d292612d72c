/*
 * Builds the rows of the quest book and runs what their buttons do. A row gets its nodes from
 * createItem, then updateItem writes the quest's state into them and chooses the action string
 * that onButton later branches on. Paying goes through excuteDoTask, which locks the book and
 * starts a chain of timed animations; the end of that chain closes the book and, unless the quest
 * was started up front, starts it. All rows share two statics, the current book and the flag that
 * a payment is already playing, and both are set again whenever a row is created. Delayed
 * callbacks hold rows weakly, so a removed row simply ends its chain.
 */
#include "app/garden/popupview/GardenTaskItem.h"

#include <cmath>
#include <numbers>

#include "app/AdministrateFrame.h"
#include "app/common/popupview/PopupBox.h"
#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/ui/UIButton.h"
#include "app/data/UserData.h"
#include "app/garden/GardenFunc.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/popupview/GardenQuestPanelNew.h"
#include "app/garden/popupview/QuestBookParts.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/garden/quest/QuestSpeedUp.h"
#include "app/guide/GardenGuideManager.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/Log.h"
#include "engine/Utf8.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/io/FileUtils.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

namespace app {

// The book that the rows report to, held as a plain pointer without ownership. Each create() call
// replaces it, so it must point to a live book whenever a button or a delayed callback uses it.
GardenQuestPanelNew* GardenTaskItem::sender = nullptr;
// Raised by a payment or a speed-up and lowered by create(). While it is up, excuteDoTask starts
// no second star animation.
bool GardenTaskItem::startStarsAnimation = false;

namespace {

using engine::CallFunc;
using engine::DelayTime;
using engine::Sequence;
using engine::Spawn;
using engine::Vec2;
using questbook::runAfter;
using questbook::skeleton;

constexpr const char* FONT = "fonts/Latinotype-Boldlt.ttf";
constexpr engine::Color4B WHITE{255, 255, 255, 255};
constexpr engine::Color4B BROWN{121, 92, 83, 255};
constexpr Vec2 BAR_AT{112.f, 40.f};  // the progress back's left end in the content
constexpr Vec2 PARTS_AT{160.f, 12.f};
constexpr Vec2 BUTTON_AT{410.f, 57.f};
// Sits 12 units lower than the plain button, leaving room for the build time drawn above it at y
// 95.
constexpr Vec2 TIMED_BUTTON_AT{410.f, 45.f};
constexpr float BUTTON_SCALE = 0.8f;

// A missing key gives an empty string. Values that are not strings go through gardenIdText, so an
// id may be stored in the quest as something other than text.
std::string text(const GardenJson& quest, const char* key) {
    const auto it = quest.find(key);
    if (it == quest.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    return gardenIdText(*it);
}

// Missing or non-numeric values count as 0, even a string of digits, and fractions are cut towards
// zero: 2.9 gives 2. Callers therefore treat 0 as "not set", as with cost_time and totalProgress.
int number(const GardenJson& quest, const char* key) {
    const auto it = quest.find(key);
    return it != quest.end() && it->is_number() ? static_cast<int>(it->get<double>()) : 0;
}

// Accepts a boolean or a non-zero number. A string is false whatever it holds, and so is a missing
// key.
bool flag(const GardenJson& quest, const char* key) {
    const auto it = quest.find(key);
    if (it == quest.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    return it->is_number() && it->get<double>() != 0;
}

std::shared_ptr<VelkLabelTTF> label(const std::string& value, float size, const engine::Node::Ptr& parent, Vec2 at,
                                    const std::string& font = "") {
    auto params = utils::labelParams(value, size, WHITE, at, parent);
    params.font = font;
    return utils::createLabel(params);
}

engine::Size screen() { return engine::Director::getInstance()->getVisibleSize(); }

/// The quest started on the running garden (its completeQuest).
void toDoTask(const std::string& questId) {
    if (auto* garden = GardenManager::getInstance()) garden->toDoTask(questId);
}

// Closes the current guide only when the manager reports one running, so it can be called on every
// payment.
void closeGuide() {
    auto& guides = GardenGuideManager::getInstance();
    if (guides.getGuideStatus()) guides.closeCurrentGuide();
}

// Skips rows without a button: a row created with no quest has none until insertTask fills it.
void setAllRowButtons(GardenQuestPanelNew& book, bool enabled) {
    for (const auto& row : book.taskList)
        if (row->taskBtn) row->taskBtn->setEnabled(enabled);
}

}  // namespace

// Without a quest the row holds only its dotted line and stays inert, because onButton needs
// taskData; insertTask gives it content later. Making any row also rebinds the shared book and
// lowers the animation flag for all rows.
std::shared_ptr<GardenTaskRow> GardenTaskItem::create(const std::optional<GardenJson>& quest, GardenQuestPanelNew& book) {
    sender = &book;
    startStarsAnimation = false;
    auto row = std::make_shared<GardenTaskRow>();
    row->setName("taskRow");
    row->setContentSize(ROW_SIZE);
    auto line = engine::Sprite::create("#house_dot_line.png");
    line->setName("dotLine");
    line->setPosition(ROW_SIZE.width / 2.f - 30.f, 2.f);
    row->addChild(line);
    if (quest) {
        createItem(*quest, row);
        updateItem(*quest, row);
    }
    return row;
}

// Adds a complete new content node and overwrites the row's node pointers, so it must run once per
// row. It leaves the row in its unpaid look, with the effects hidden or transparent; updateItem
// then adapts it to the quest's state.
void GardenTaskItem::createItem(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row) {
    row->taskData = quest;
    row->questId = text(quest, "id");
    auto content = engine::Node::create();
    content->setName("itemLayout");
    content->setContentSize(CONTENT_SIZE);
    // The anchor's x is the fraction of the width that lies left of CONTENT_AT, so the content's
    // left edge falls on the row's x 0. Scaling in checkQuest then pivots around CONTENT_AT
    // instead of that edge.
    content->setAnchorPoint({CONTENT_AT.x / CONTENT_SIZE.width, 0.5f});
    content->setPosition(CONTENT_AT);
    content->setCascadeOpacityEnabled(true);
    row->addChild(content);
    row->itemLayout = content;

    // The icon over its round back.
    auto iconBg = engine::Sprite::create("#house_icon_bg1.png");
    iconBg->setPosition(55.f, CONTENT_SIZE.height / 2.f);
    content->addChild(iconBg);
    // Fallback picture, used at 0.7 scale when the quest names no icon or the chapter's file does
    // not exist. A file that is found is drawn at full size.
    std::string image = "#a_home1_c1.png";
    float iconScale = 0.7f;
    if (const std::string name = text(quest, "icon"); !name.empty()) {
        const std::string file = "gfx/garden/questIcon/chapter" +
                                 std::to_string(GardenManager::getChapterIdByQuestName(row->questId)) + "/" + name +
                                 ".png";
        if (engine::FileUtils::getInstance()->isFileExist(file)) {
            image = file;
            iconScale = 1.f;
        }
    }
    row->icon = engine::Sprite::create(image);
    row->icon->setName("icon");
    row->icon->setScale(iconScale);
    row->icon->setPosition(iconBg->getContentSize().width / 2.f, iconBg->getContentSize().height / 2.f);
    iconBg->addChild(row->icon);

    // The name, smaller from eight characters on.
    auto name = utils::labelParams(GText(text(quest, "desc")), 31.f, BROWN, {115.f, 88.f}, content);
    name.anchor = Vec2{0.f, 0.5f};
    row->taskName = utils::createLabel(name);
    row->taskName->setName("taskName");
    row->taskName->setScale(engine::utf8::length(row->taskName->getString()) >= 8 ? 0.8f : 1.f);

    // The progress bar: the fill slides in a clip of its own shape.
    row->taskProgressBg = engine::Sprite::create("#house_progress_bg2.png");
    row->taskProgressBg->setName("taskProgressBg");
    row->taskProgressBg->setAnchorPoint({0.f, 0.5f});
    row->taskProgressBg->setPosition(BAR_AT);
    content->addChild(row->taskProgressBg);
    const engine::Size barSize = row->taskProgressBg->getContentSize();
    auto barStar = engine::Sprite::create("#house_star_light.png");
    barStar->setScale(0.6f);
    barStar->setPosition(0.f, barSize.height / 2.f);
    row->taskProgressBg->addChild(barStar, 5);
    auto stencil = engine::Sprite::create("#house_progress_bg.png");
    stencil->setAnchorPoint({0.f, 0.5f});
    row->progMask = engine::ClippingNode::create(stencil);
    row->progMask->setName("progMask");
    row->progMask->setAlphaThreshold(1.f);
    row->progMask->setPosition(8.f, barSize.height / 2.f);
    row->taskProgressBg->addChild(row->progMask, 1);
    row->taskProgressBar = engine::Sprite::create("#house_progress_bg.png");
    row->taskProgressBar->setName("taskProgressBar");
    row->taskProgressBar->setAnchorPoint({0.f, 0.5f});
    // Starts one bar width to the left, so nothing of the fill shows through the clip; moving it
    // to x 0 makes the bar full.
    row->taskProgressBar->setPosition(-BAR_WIDTH, 0.f);
    row->progMask->addChild(row->taskProgressBar);
    auto count = utils::labelParams("0/" + std::to_string(number(quest, "star")), 22.f, WHITE,
                                    {barSize.width / 2.f, barSize.height / 2.f}, row->taskProgressBg);
    count.font = FONT;
    count.additionalKerning = -4.f;
    count.z = 6;
    row->taskProgressNumber = utils::createLabel(count);
    row->taskProgressNumber->setName("taskProgressNumber");
    // Makes a hidden spark at the bar's left end, running at double speed. Order 7 puts it above
    // the star at 5 and the count at 6; the animations move it and make it visible when needed.
    auto barSkeleton = [&](const char* file, const char* atlas, const char* texture) {
        auto node = skeleton(file, atlas, texture);
        node->setVisible(false);
        node->setTimeScale(2.f);
        node->setPosition(0.f, barSize.height / 2.f);
        row->taskProgressBg->addChild(node, 7);
        return node;
    };
    row->taskProgressBarAnima = barSkeleton("garden/quest/progress_bar.json", "garden/quest/progress_bar.atlas",
                                            "garden/quest/progress_bar.png");
    row->taskProgressBarAnima2 = barSkeleton("garden/quest/progress_bar_2.json", "garden/quest/progress_bar_2.atlas",
                                             "garden/quest/progress_bar_2.png");
    row->pgEffect = barSkeleton("garden/quest/progress_bar_2.json", "garden/quest/progress_bar_2.atlas",
                                "garden/quest/progress_bar_2.png");

    row->partNode = engine::Node::create();
    row->partNode->setName("partNode");
    row->partNode->setPosition(PARTS_AT);
    content->addChild(row->partNode);

    // The build time, shown for a timed quest.
    const bool timed = number(quest, "cost_time") > 0;
    row->taskTimeIcon = engine::Sprite::create("#house_time.png");
    row->taskTimeIcon->setName("taskTimeIcon");
    row->taskTimeIcon->setPosition(360.f, 95.f);
    // Hidden even for a timed quest: the icon appears with the countdown in taskIsDoing1, while
    // the label beside it already shows the full build time.
    row->taskTimeIcon->setVisible(false);
    content->addChild(row->taskTimeIcon);
    auto time = utils::labelParams(utils::conversionTimeZ(number(quest, "cost_time")), 20.f, BROWN, {378.f, 95.f},
                                   content);
    time.anchor = Vec2{0.f, 0.5f};
    row->taskTimeMinus = utils::createLabel(time);
    row->taskTimeMinus->setName("taskTimeMinus");
    row->taskTimeMinus->setVisible(timed);

    // The button with its star cost; the price and the diamond hide beside them.
    std::weak_ptr<GardenTaskRow> weakRow = row;
    row->taskBtn = utils::createButton("#button_green.png", timed ? TIMED_BUTTON_AT : BUTTON_AT,
                                       [weakRow] { onButton(weakRow); }, content);
    row->taskBtn->setName("taskBtn");
    auto item = row->taskBtn->getMenuItem();
    item->setScale(BUTTON_SCALE);
    const engine::Size buttonSize = item->getContentSize();
    row->taskBtnText = label(Language::getLocalString(START_TEXT), 26.f, item, {buttonSize.width * 0.35f, buttonSize.height / 2.f});
    row->taskBtnText->setName("taskBtnText");
    row->taskStarCount = label(std::to_string(number(quest, "star")), 26.f, item,
                               {buttonSize.width * 0.72f, buttonSize.height / 2.f}, FONT);
    row->taskStarCount->setName("taskStarCount");
    row->taskStar = engine::Sprite::create("#house_star_light.png");
    row->taskStar->setName("taskStar");
    row->taskStar->setScale(0.5f);
    row->taskStar->setPosition(buttonSize.width * 0.88f, buttonSize.height / 2.f);
    item->addChild(row->taskStar);
    // Shares its place with the star count, as the diamond does with the star. Only one of the two
    // pairs may be visible at a time; taskIsDoing1 shows this one and updateStateNode hides the
    // other.
    row->taskGoldCoinCount = label("", 26.f, item, {buttonSize.width * 0.72f, buttonSize.height / 2.f}, FONT);
    row->taskGoldCoinCount->setName("taskGoldCoinCount");
    row->taskGoldCoinCount->setVisible(false);
    row->taskGoldCoin = engine::Sprite::create("#house_collection_gold_coin2.png");
    row->taskGoldCoin->setName("taskGoldCoin");
    row->taskGoldCoin->setScale(0.5f);
    row->taskGoldCoin->setPosition(buttonSize.width * 0.88f, buttonSize.height / 2.f);
    row->taskGoldCoin->setVisible(false);
    item->addChild(row->taskGoldCoin);

    row->taskRightImg = engine::Sprite::create("#house_task_right.png");
    row->taskRightImg->setName("taskRightImg");
    row->taskRightImg->setPosition(BUTTON_AT);
    row->taskRightImg->setVisible(false);
    content->addChild(row->taskRightImg, 5);

    // Effects, transparent until a payment plays them.
    const Vec2 buttonAt = timed ? TIMED_BUTTON_AT : BUTTON_AT;
    row->taskBtnShader = engine::Sprite::create("#house_notebook_btn2.png");
    row->taskBtnShader->setPosition(buttonAt);
    row->taskBtnShader->setOpacity(0);
    content->addChild(row->taskBtnShader, 3);
    row->taskStarShine = engine::Sprite::create("#house_shine_star.png");
    // The star on the button sits at 0.88 of its width and the centre at 0.5, hence the offset of
    // 0.38 from the button's middle.
    row->taskStarShine->setPosition(buttonAt + Vec2{buttonSize.width * 0.38f, 0.f});
    row->taskStarShine->setOpacity(0);
    content->addChild(row->taskStarShine, 4);
    row->taskStarSunshine = engine::Sprite::create("#house_shine_star2.png");
    row->taskStarSunshine->setPosition(buttonAt);
    row->taskStarSunshine->setOpacity(0);
    row->taskStarSunshine->setBlendFunc(engine::BlendFunc::ALPHA_PAIR);
    content->addChild(row->taskStarSunshine, 4);
    row->taskDisappearStar = engine::Sprite::create("#house_star_light.png");
    row->taskDisappearStar->setName("taskDisappearStar");
    row->taskDisappearStar->setPosition(buttonAt);
    row->taskDisappearStar->setVisible(false);
    // Lets the "-n" label, a child of this star, fade out together with it.
    row->taskDisappearStar->setCascadeOpacityEnabled(true);
    content->addChild(row->taskDisappearStar, 6);
    const engine::Size starSize = row->taskDisappearStar->getContentSize();
    row->taskDisappearStarCount = label("", 30.f, row->taskDisappearStar, {starSize.width + 10.f, starSize.height / 2.f});
    row->taskDisappearStarCount->setName("taskDisappearStarCount");
}

// The order matters. setBtnTouch resets the action to "buy", and updateStateNode may then replace
// it with "speedUp" or "finish"; the other way round, a started quest would be offered for payment
// again. checkQuest comes last because it hides the button and overwrites the bar.
void GardenTaskItem::updateItem(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row) {
    updatePartNode(quest, row);
    setBtnTouch(quest, row);
    updateStateNode(quest, row);
    checkQuest(quest, row);
}

// Rebuilds the numbered markers from nothing, so it may be called again on the same row. Quests of
// one part or fewer get no markers.
void GardenTaskItem::updatePartNode(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row) {
    if (!row->partNode) return;
    row->partNode->removeAllChildren();
    const int total = number(quest, "totalProgress");
    if (total <= 1) return;
    const int current = number(quest, "curProgress");
    const bool complete = text(quest, "state") == "complete";
    for (int i = 1; i <= total; ++i) {
        // Parts before the current one are lit, and a complete quest has them all lit. With 3
        // parts and curProgress 2, marker 1 is lit while 2 and 3 are dark; progressManaAM lights
        // marker 2 once its stars are paid.
        auto marker = engine::Sprite::create(complete || i < current ? "#house_task_p1.png" : "#house_task_p2.png");
        // Tags count from 1, like curProgress, so that progressManaAM can find a part's marker by
        // PART_TAG plus its number.
        marker->setTag(PART_TAG + i);
        marker->setName("part" + std::to_string(i));
        marker->setPosition(PART_SPACING * float(i - 1), 0.f);
        row->partNode->addChild(marker);
        auto numberLabel = label(std::to_string(i), 19.f, marker,
                                 {marker->getContentSize().width / 2.f, marker->getContentSize().height / 2.f}, FONT);
        (void)numberLabel;
    }
}

void GardenTaskItem::setBtnTouch(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row) {
    (void)quest;
    row->action = "buy";
}

// Does nothing when the row is gone or still empty. Any action other than "speedUp" or "finish"
// falls through to the star payment.
void GardenTaskItem::onButton(const std::weak_ptr<GardenTaskRow>& weakRow) {
    auto row = weakRow.lock();
    if (!row || !row->taskData) return;
    if (row->action == "speedUp") {
        if (utils::getInternetConnectionStatus()) {
            // Offline: the network warning takes the book's place.
            if (sender)
                transferPopup(std::static_pointer_cast<PopupView>(sender->getSharedPtr()), NETWORK_WARNING,
                              engine::Value(2));
            return;
        }
        // Compares the price stored when the row was last updated, the same number the button
        // shows. Having exactly that many diamonds is enough; with fewer, the diamond store opens
        // and the button stays usable.
        if (row->speedUpPrice <= UserData::getInstance().getDiamondCoin()) {
            // Disabled before buying, so a second tap cannot buy the same speed-up again.
            row->taskBtn->setEnabled(false);
            doSpeedBuild(row->speedUpPrice, row->questId);
        } else if (auto scene = engine::Director::getInstance()->getRunningScene()) {
            AdministrateFrame::getInstance()->newBox(GardenQuestPanelNew::DIAMOND_STORE, scene);
        }
        return;
    }
    if (row->action == "finish") {
        row->taskBtn->setEnabled(false);
        if (auto* world = GardenWorld::current())
            if (auto* quests = world->quests()) quests->completeQuest(row->questId);
        // The book closes even when there is no current garden world to complete the quest in.
        if (sender) sender->close();
        return;
    }
    excuteDoTask(*row->taskData, row);
}

// Handles the two states in which the stars are already paid. For any other state it returns early
// and leaves the star price and the "0/n" count from createItem.
void GardenTaskItem::updateStateNode(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row) {
    const std::string state = text(quest, "state");
    const std::string star = std::to_string(number(quest, "star"));
    if (state == "start") {
        // Without a garden manager the remaining time counts as 0 seconds.
        const double left = GardenManager::getInstance() ? GardenManager::getInstance()->getQuestDoingTime(row->questId)
                                                         : 0.0;
        taskIsDoing1(quest, row, left);
    } else if (state == "finish") {
        taskIsDoing2(quest, row);
    } else {
        return;
    }
    row->taskStar->setVisible(false);
    row->taskStarCount->setVisible(false);
    // The stars were spent when the quest was started, so a cost of 3 reads "3/3".
    row->taskProgressNumber->setString(star + "/" + star);
}

// Turns the button into a speed-up offer: time left above it, price in diamonds on it. Time and
// price are taken from the same remainingSec, and part seconds are dropped from the display, so
// 59.9 shows as 59.
void GardenTaskItem::taskIsDoing1(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row,
                                  double remainingSec) {
    (void)quest;
    row->taskTimeIcon->setVisible(true);
    row->taskTimeMinus->setVisible(true);
    row->taskTimeMinus->setString(utils::conversionTimeZ(static_cast<int64_t>(remainingSec)));
    row->taskGoldCoin->setVisible(true);
    row->taskGoldCoinCount->setVisible(true);
    row->taskBtnText->setString(Language::getLocalString(SPEED_UP_TEXT));
    // Kept on the row because onButton charges this value and does not work it out again; label
    // and charge therefore agree.
    row->speedUpPrice = QuestSpeedUp::price(remainingSec);
    row->taskGoldCoinCount->setString(std::to_string(row->speedUpPrice));
    row->action = "speedUp";
}

// Hides everything taskIsDoing1 may have shown, so a row can pass from building to finished
// without being rebuilt.
void GardenTaskItem::taskIsDoing2(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row) {
    (void)quest;
    row->taskTimeIcon->setVisible(false);
    row->taskTimeMinus->setVisible(false);
    row->taskGoldCoin->setVisible(false);
    row->taskGoldCoinCount->setVisible(false);
    row->taskBtnText->setString(Language::getLocalString(FINISH_TEXT));
    row->action = "finish";
}

// Without a current world nothing is bought and the book stays open. Otherwise the raised flag
// keeps excuteDoTask from starting a star animation while the book closes.
void GardenTaskItem::doSpeedBuild(int price, const std::string& questId) {
    auto* world = GardenWorld::current();
    if (!world) {
        engine::logError("GardenTaskItem: no garden to speed ", questId, " up in");
        return;
    }
    QuestSpeedUp::buy(*world, price, questId);
    startStarsAnimation = true;
    if (sender) sender->close();
}

void GardenTaskItem::goNextLevel() {
    if (auto scene = engine::Director::getInstance()->getRunningScene())
        AdministrateFrame::getInstance()->newBox(NEED_STAR_BOX, scene);
}

// Checks the cost, locks the book and plays the payment. The quest is started either right away or
// when the animation ends, never both, depending on its doTask flag.
void GardenTaskItem::excuteDoTask(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row) {
    const int star = number(quest, "star");
    const int free = GardenManager::getInstance() ? GardenManager::getInstance()->getStarNum() : 0;
    // Equal is enough: a cost of 3 with 3 stars goes on, with 2 it opens the box asking for stars
    // and leaves the row untouched. With no garden manager the player counts as having 0 stars.
    if (star > free) {
        goNextLevel();
        return;
    }
    // A quest without a positive star cost cannot be started from here; the tap has no effect.
    if (star <= 0) return;
    if (row->taskBtn) row->taskBtn->setEnabled(false);
    closeGuide();
    const std::string id = text(quest, "id");
    // Remembered in a local and captured below, so that the closing callback knows whether the
    // quest has already been started.
    const bool ranNow = flag(quest, "doTask");
    if (ranNow) toDoTask(id);
    if (startStarsAnimation) return;
    // Refreshed after the quest may have been started, so the top bar can show its effect.
    if (auto screen = Game::current().runningScreen()) screen->updateTopBarBox();
    startStarsAnimation = true;
    GardenQuestPanelNew* book = sender;
    if (book) {
        // From here until the book closes, no other row, scrolling, manual or close button may
        // interfere. progressManaAM alone gives the close button back early, for quests of several
        // parts.
        setAllRowButtons(*book, false);
        if (book->taskListView()) book->taskListView()->setTouchEnabled(false);
        if (book->btnManual) book->btnManual->setEnabled(false);
        if (book->closeBtn) book->closeBtn->setEnabled(false);
    }
    // The book may be closed and freed before the stars have landed, so the callback holds it
    // weakly. The id is captured by value, which lets the quest start even if the book is gone.
    std::weak_ptr<PopupView> weakBook =
        book ? std::static_pointer_cast<PopupView>(book->getSharedPtr()) : std::shared_ptr<PopupView>();
    showTakeStarAnimation(row, star, [id, ranNow, weakBook] {
        if (!ranNow) toDoTask(id);
        if (auto held = std::dynamic_pointer_cast<GardenQuestPanelNew>(weakBook.lock())) held->close();
    });
}

// Runs several timelines side by side: the fill with its spark, the flying stars, and for quests
// of several parts the marker's light. It needs a filled row and a current book; otherwise it
// returns without calling done.
void GardenTaskItem::showTakeStarAnimation(const std::shared_ptr<GardenTaskRow>& row, int n, std::function<void()> done) {
    if (!row->taskData || !sender) return;
    GardenQuestPanelNew& book = *sender;
    const GardenJson& quest = *row->taskData;
    const int total = number(quest, "totalProgress");
    const int current = number(quest, "curProgress");
    const int star = number(quest, "star");
    // The completion runs once: a part animation, when one plays, takes it from the sunshine.
    auto fired = std::make_shared<bool>(false);
    // Shared by all the timelines, so done runs at most once whichever of them reaches it, or
    // reaches it twice.
    auto once = [fired, done] {
        if (*fired) return;
        *fired = true;
        if (done) done();
    };
    // With several parts the marker's light ends the payment, and the sunshine must not end it
    // earlier. With a single part there is no marker, so the sunshine does it.
    auto partTakesOver = std::make_shared<bool>(total > 1);

    row->taskProgressBar->stopAllActions();
    row->taskProgressBar->runAction(engine::MoveTo::create(FILL_SEC, {0.f, row->taskProgressBar->getPositionY()}));
    auto spark = row->taskProgressBarAnima;
    spark->setPosition(0.f, row->taskProgressBg->getContentSize().height / 2.f);
    spark->setVisible(true);
    spark->setAnimation(0, "run", true);
    std::weak_ptr<GardenTaskRow> weakRow = row;
    // When the spark reaches the end of its run, a part that is not the last empties the bar again
    // for the next one. With 3 parts, part 2 goes this way.
    spark->runAction(Sequence::create(
        {engine::EaseSineInOut::create(engine::MoveBy::create(SPARK_SEC, {SPARK_RUN, 0.f})), CallFunc::create([=] {
             auto held = weakRow.lock();
             if (!held) return;
             held->taskProgressBarAnima->setAnimation(0, "end", false);
             if (total > 1 && current < total) progressDisappearAM(held, star, current, once);
         })}));
    // The last part has no successor, so its marker lights at once and the bar stays full. Passing
    // no star count keeps progressManaAM from resetting the label to zero.
    if (total > 1 && current == total) progressManaAM(row, PART_TAG + total, std::nullopt, once);

    const engine::Size size = screen();
    const Vec2 from{size.width - 135.f, size.height - 70.f};
    // The button's star lies deep inside the row, while the flying stars are children of the
    // book's node. Going through world space brings the target into their coordinates, whatever
    // the scrolling or the button's scale.
    const Vec2 target = book.node->convertToNodeSpace(
        row->taskStar->getParent()->convertToWorldSpace(row->taskStar->getPosition() + Vec2{14.f, 14.f}));
    for (int i = 1; i <= n; ++i) {
        // Each star starts one gap after the one before: the first waits 0, the third two gaps.
        // The same gap delays the counter below, keeping flight and count in step.
        const float gap = STAR_GAP_SEC * float(i - 1);
        if (book.starShineAnimation) {
            book.starShineAnimation->runAction(Sequence::create(
                {DelayTime::create(gap), engine::FadeIn::create(0.08f), engine::FadeOut::create(0.05f)}));
        }
        auto flying = engine::Sprite::create("#house_star_light.png");
        flying->setName("payStar");
        flying->setScale(1.2f);
        flying->setOpacity(0);
        flying->setPosition(from);
        book.node->addChild(flying, 200);
        // The first point is where the curve ends; the other two only bend it. They depend on the
        // visible size, so the arc widens with the screen.
        const engine::BezierConfig curve{target, {size.width - 155.f, size.height - 70.f},
                                         {200.f - size.width / 2.f, size.height}};
        flying->runAction(Sequence::create(
            {DelayTime::create(0.08f + gap), engine::FadeIn::create(0.01f),
             Spawn::create({engine::EaseSineInOut::create(engine::BezierTo::create(STAR_FLY_SEC, curve)),
                            Sequence::create({engine::ScaleTo::create(0.4f, 3.f), engine::ScaleTo::create(0.14f, 1.f),
                                              engine::ScaleTo::create(0.2f, 0.5f)}),
                            Sequence::create({DelayTime::create(0.4f), engine::RotateBy::create(0.25f, -360.f)})}),
             engine::Hide::create(), CallFunc::create([] { velk::SoundPlayer::getInstance()->playEffect("task_start"); }),
             engine::RemoveSelf::create()}));
        // Attached to the row, not to the flying star, which removes itself after its flight. Each
        // landing raises the count by one, so a cost of 3 reads 1/3, 2/3, 3/3.
        runAfter(row, 0.7f + gap, [weakRow, i, n, once, partTakesOver] {
            auto held = weakRow.lock();
            if (!held) return;
            held->starsLanded = i;
            held->taskProgressNumber->setString(std::to_string(i) + "/" + std::to_string(n));
            auto shine = held->taskStarShine;
            // The shine from the previous star may still be running when the next one lands.
            // Stopping it and restoring the scale keeps the growth to 1.1 from building on a
            // half-finished one.
            shine->stopAllActions();
            shine->setScale(1.f);
            if (i < n) {
                shine->runAction(Sequence::create({engine::FadeIn::create(0.05f), engine::ScaleTo::create(0.05f, 1.1f),
                                                   engine::FadeOut::create(0.05f)}));
                held->taskBtnShader->runAction(Sequence::create(
                    {engine::FadeIn::create(0.05f), DelayTime::create(0.01f), engine::FadeOut::create(0.f)}));
                return;
            }
            // After the last star the shine has no fade-out and stays lit while the sunshine plays
            // over it.
            shine->runAction(Sequence::create({engine::FadeIn::create(0.05f), engine::ScaleTo::create(0.05f, 1.1f)}));
            showSunshineAnimation(held, [once, partTakesOver] {
                if (!*partTakesOver) once();
            }, n);
        });
    }
}

void GardenTaskItem::showSunshineAnimation(const std::shared_ptr<GardenTaskRow>& row, std::function<void()> done, int n) {
    row->taskStarSunshine->runAction(Sequence::create(
        {engine::FadeIn::create(0.24f), DelayTime::create(0.09f), engine::FadeOut::create(0.15f)}));
    row->taskBtnShader->runAction(Sequence::create({engine::FadeIn::create(0.27f), engine::Hide::create()}));
    std::weak_ptr<GardenTaskRow> weakRow = row;
    runAfter(row, 0.27f, [weakRow, done, n] {
        auto held = weakRow.lock();
        if (!held) return;
        held->taskBtn->setVisible(false);
        held->taskDisappearStar->setVisible(true);
        held->taskDisappearStarCount->setString("-" + std::to_string(n));
        held->taskDisappearStar->runAction(engine::MoveBy::create(0.9f, {0.f, 60.f}));
        // Runs beside the move above: 0.57 seconds of waiting and 0.33 of fading add up to its
        // 0.9, so the star vanishes just as it stops rising.
        held->taskDisappearStar->runAction(
            Sequence::create({DelayTime::create(0.57f), engine::FadeOut::create(0.33f), CallFunc::create(done)}));
    });
}

// Empties the full bar from left to right, with a second spark following the edge, and at the same
// time lights the marker of the part just paid.
void GardenTaskItem::progressDisappearAM(const std::shared_ptr<GardenTaskRow>& row, int star, int curProgress,
                                         std::function<void()> done) {
    // Anchored at their right ends, the fill and its mask stay put while the mask shrinks.
    auto stencil = row->progMask->getStencil();
    const float width = stencil ? stencil->getContentSize().width : BAR_WIDTH;
    if (stencil) {
        stencil->setAnchorPoint({1.f, 0.5f});
        // Changing the anchor from the left to the right end alone would shift the stencil left by
        // its own width; adding that width cancels the jump. The fill gets the same correction
        // below.
        stencil->setPositionX(stencil->getPositionX() + width);
        stencil->runAction(engine::EaseSineInOut::create(engine::ScaleTo::create(SPARK_SEC, 0.f, 1.f)));
    }
    row->taskProgressBar->setAnchorPoint({1.f, 0.5f});
    row->taskProgressBar->setPositionX(row->taskProgressBar->getPositionX() + row->taskProgressBar->getContentSize().width);
    auto spark = row->taskProgressBarAnima2;
    spark->setPosition(0.f, row->taskProgressBg->getContentSize().height / 2.f);
    spark->setVisible(true);
    spark->setAnimation(0, "run", true);
    std::weak_ptr<velk::SkeletonNode> weakSpark = spark;
    spark->runAction(Sequence::create({engine::MoveBy::create(SPARK_SEC, {SPARK_RUN_2, 0.f}), CallFunc::create([weakSpark] {
                                           if (auto held = weakSpark.lock()) held->setAnimation(0, "end", false);
                                       })}));
    // Started alongside the emptying, not after it. The star count goes along so that the label
    // can return to "0/n" for the next part.
    progressManaAM(row, PART_TAG + curProgress, star, std::move(done));
}

// Sends an effect from the bar's left to the part's marker and flashes a light there; the end of
// the light switches the marker to its lit picture and calls done. With a star count given, the
// progress label is reset too.
void GardenTaskItem::progressManaAM(const std::shared_ptr<GardenTaskRow>& row, int markerTag, std::optional<int> star,
                                    std::function<void()> done) {
    if (sender && sender->closeBtn) sender->closeBtn->setEnabled(true);
    auto marker = std::dynamic_pointer_cast<engine::Sprite>(row->partNode->getChildByTag(markerTag));
    // Without a marker there is no light whose end could call done, so it is called here; the
    // payment still completes.
    if (!marker) {
        engine::logError("GardenTaskItem: no part marker ", markerTag);
        if (done) done();
        return;
    }
    // The marker's position is relative to partNode, but light and effect are children of the
    // bar's back, so it is converted through world space.
    const Vec2 at = row->taskProgressBg->convertToNodeSpace(row->partNode->convertToWorldSpace(marker->getPosition()));
    auto light = skeleton("garden/quest/task_light.json", "garden/quest/task_light.atlas", "garden/quest/task_light.pvr.ccz");
    light->setName("taskLight");
    light->setTimeScale(2.f);
    light->setVisible(false);
    light->setPosition(at);
    row->taskProgressBg->addChild(light, 8);

    const Vec2 start{-10.f, 40.f};
    const Vec2 d = start - at;
    auto effect = row->pgEffect;
    effect->stopAllActions();
    effect->setPosition(start);
    // Turns the effect along its line of flight. A marker at (90, -60) gives d = (-100, 100), an
    // angle of 135 degrees and so a rotation of -45.
    effect->setRotation(90.f - std::atan2(d.y, d.x) * 180.f / std::numbers::pi_v<float>);
    effect->setVisible(true);
    effect->setAnimation(0, "1-2", true);
    effect->runAction(engine::MoveTo::create(1.f, at));

    std::weak_ptr<GardenTaskRow> weakRow = row;
    std::weak_ptr<engine::Sprite> weakMarker = marker;
    std::weak_ptr<velk::SkeletonNode> weakLight = light;
    // The light holds this listener, so it captures the light weakly; a strong pointer would keep
    // the light alive through itself. If the row is gone by then, done is not called.
    light->setCompleteListener([weakRow, weakMarker, weakLight, star, done](const velk::SkeletonEvent&) {
        auto held = weakRow.lock();
        auto lit = weakLight.lock();
        if (!held || !lit) return;
        // Cleared first, so that no further completion event can repeat these steps while the
        // light waits for its removal.
        lit->setCompleteListener(nullptr);
        held->pgEffect->setVisible(false);
        if (auto m = weakMarker.lock()) m->setSpriteFrame("house_task_p1.png");
        if (done) done();
        if (star) held->taskProgressNumber->setString("0/" + std::to_string(*star));
        autoRemove(lit, 0.2f);
    });
    // The animation starts only after the listener is in place, so its end cannot be missed.
    runAfter(light, 0.1f, [weakLight] {
        if (auto lit = weakLight.lock()) {
            lit->setVisible(true);
            lit->setAnimation(0, "1-2", false);
        }
    });
}

// Removes the node through its own action after the delay. For the light this means it is not
// taken out of the tree from within its own completion callback.
void GardenTaskItem::autoRemove(const engine::Node::Ptr& node, float delaySec) {
    if (!node) return;
    node->runAction(Sequence::create({DelayTime::create(delaySec), engine::RemoveSelf::create()}));
}

// Plays the farewell of a quest whose "finish" flag is set, which is separate from the state
// "finish" read in updateStateNode. The bar is set full, the tick replaces the button, and the
// content slides out before the book removes the row.
void GardenTaskItem::checkQuest(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row) {
    if (!flag(quest, "finish")) return;
    const std::string star = std::to_string(number(quest, "star"));
    row->taskProgressBar->setPositionX(0.f);
    row->taskProgressNumber->setString(star + "/" + star);
    row->taskBtn->setVisible(false);
    row->taskRightImg->setVisible(true);
    row->taskRightImg->setScale(0.f);
    auto tick = row->taskRightImg;
    auto content = row->itemLayout;
    std::weak_ptr<GardenTaskRow> weakRow = row;
    // One sequence on the content keeps everything in order, including the tick, which is driven
    // through targeted actions. The steps add up to 1.59 seconds before the row is removed.
    content->runAction(Sequence::create(
        {DelayTime::create(0.25f), engine::EaseSineInOut::create(engine::ScaleTo::create(0.17f, 1.2f)),
         engine::EaseSineInOut::create(engine::ScaleTo::create(0.15f, 1.1f)),
         engine::TargetedAction::create(tick, engine::EaseSineInOut::create(engine::ScaleTo::create(0.14f, 1.1f))),
         engine::TargetedAction::create(tick, engine::EaseSineInOut::create(engine::ScaleTo::create(0.13f, 1.05f))),
         DelayTime::create(0.24f), engine::MoveBy::create(0.15f, {50.f, 0.f}),
         engine::MoveBy::create(0.26f, {-560.f, 0.f}), DelayTime::create(0.1f), CallFunc::create([weakRow] {
             auto held = weakRow.lock();
             // Removal is left to the book, and both the row and the book are checked again
             // because either may have gone during the animation.
             if (held && sender) sender->removeTaskItem(held);
         })}));
    // The row fades while its content leaves.
    const float fadeAt = 0.25f + 0.17f + 0.15f + 0.14f + 0.13f + 0.39f;
    // Without cascading, fading the row would leave its children, such as the dotted line, fully
    // visible.
    row->setCascadeOpacityEnabled(true);
    row->runAction(Sequence::create({DelayTime::create(fadeAt), engine::FadeOut::create(0.1f)}));
}

// Fills a row that was created without a quest and slides its content in. The index staggers the
// arrivals by 0.24 seconds each, so row 0 starts at once and row 2 after 0.48.
void GardenTaskItem::insertTask(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row, int i) {
    createItem(quest, row);
    updateItem(quest, row);
    // Placed at the starting point before the delay begins, so a waiting row does not show its
    // content at the final position first.
    row->itemLayout->setPositionX(ARRIVE_X);
    std::weak_ptr<GardenTaskRow> weakRow = row;
    // The book checks the row's position just before the slide. The content first moves to x 145
    // and then settles at 185, which gives the arrival a small bounce.
    row->itemLayout->runAction(Sequence::create(
        {DelayTime::create(0.24f * float(i)), CallFunc::create([weakRow] {
             auto held = weakRow.lock();
             if (held && sender) sender->checkTaskItemPos(held);
         }),
         engine::EaseSineInOut::create(engine::MoveTo::create(0.26f, {145.f, CONTENT_AT.y})),
         engine::EaseSineInOut::create(engine::MoveTo::create(0.15f, {185.f, CONTENT_AT.y}))}));
}

}  // namespace app
