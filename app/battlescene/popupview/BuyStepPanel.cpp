/*
 * Offers extra moves for diamonds when a level runs out, and either continues the level or ends
 * it. create() settles the parameters, discount flag and price before any node is built, because
 * the build methods read them; dig mode gets a progress bar towards the next reward, other levels
 * a row of target cells. From there control leaves by one of two paths: onClose() tells the
 * running level that it is over, while buy() checks connection and balance, runs the purchase and
 * lets applyPurchase() resume the level. m_buying and m_ending keep these paths from overlapping
 * or running twice.
 */
#include "app/battlescene/popupview/BuyStepPanel.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "app/Game.h"
#include "app/battlescene/LevelSceneHooks.h"
#include "app/battlescene/popupview/ShopPurchase.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/ui/TopBarBox.h"
#include "app/config/PromotionConfig.h"
#include "app/config/PropResUtils.h"
#include "app/config/ShopFile.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/config/prop.h"
#include "app/data/DailyMissionData.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/io/UserDefault.h"

namespace app {

using engine::Value;

namespace {

constexpr engine::Color4B WHITE{255, 255, 255, 255};
constexpr engine::Color4B COIN{COLOR_COIN.r, COLOR_COIN.g, COLOR_COIN.b, 255};

// Gives the target id that isTargetMet() compares with relateId. Without an entry in the table the
// block type itself serves as the id.
int bubblePigTarget() {
    const auto& table = MapFactory::targetTable();
    const auto it = table.find(BLOCK_TYPE_BUBBLE_PIG);
    return it == table.end() ? BLOCK_TYPE_BUBBLE_PIG : it->second;
}

// The casts drop fractions, so 7.9 of 10 reads "7/10". Two ints with their signs and the slash fit
// well inside the 48 bytes.
std::string countText(double reached, double asked) {
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(reached), static_cast<int>(asked));
    return text;
}

/// The entry with the smallest gap (count - total) in 0 < gap < MAX_REWARD_GAP; the first at equal gaps.
std::optional<std::pair<double, double>> nearest(const Value* entries, double total) {
    if (!entries || !entries->isTable()) return std::nullopt;
    std::optional<std::pair<double, double>> best;  // gap, count
    auto consider = [&](const Value& entry) {
        if (!entry.isTable()) return;
        // An entry without a numeric count reads as 0; for a total of 0 or more its gap is then
        // not positive, and the entry is skipped.
        const double count = entry.get(2.0).asNumber(0);
        const double gap = count - total;
        if (gap <= 0 || gap >= BuyStepPanel::MAX_REWARD_GAP) return;
        if (!best || gap < best->first) best = std::pair{gap, count};
    };
    // Entries may sit under number or text keys, so both groups are searched. As only a smaller
    // gap replaces the best, a number-keyed entry wins a tie against a text-keyed one.
    for (const auto& [key, entry] : entries->numberMembers()) consider(entry);
    for (const auto& [key, entry] : entries->textMembers()) consider(entry);
    return best;
}

}  // namespace

// --- The rules ----------------------------------------------------------------------------------

bool BuyStepPanel::keepsPayerDiscount(bool asked, int currentLevel, bool hasPromotionRow, bool digMode, int times) {
    // All five conditions must hold. The flag does not enter the price worked out in create(); it
    // decides whether onClose() writes the restart time.
    return asked && currentLevel >= DISCOUNT_FROM_LEVEL && hasPromotionRow && !digMode && times != 1;
}

// Most targets are met when the value reaches the count. The bubble pig's is judged differently:
// it needs isComplete above 0 and a value of exactly 0, so the count plays no part.
bool BuyStepPanel::isTargetMet(const Value& got, double count, int bubblePigId) {
    const double value = got.get("value").asNumber(0);
    if (got.get("relateId").asNumber(0) == bubblePigId) return got.get("isComplete").asNumber(0) > 0 && value == 0;
    return value >= count;
}

// Share of all asked pieces that were collected, from 0 to 1 when the values are not negative.
// Surplus on one target does not make up for another: with 15 of 20 and 12 of 10, 5 of 30 are
// missing and the result is 25/30, about 0.83. No targets, or counts adding up to 0, give 0 and
// avoid the division.
double BuyStepPanel::objectiveCleared(const Value& targets, const Value& gotTargets) {
    double asked = 0, missing = 0;
    for (size_t i = 1; i <= targets.length(); ++i) {
        const double count = targets.get(static_cast<double>(i)).get(2.0).asNumber(0);
        const double value = gotTargets.get(static_cast<double>(i)).get("value").asNumber(0);
        asked += count;
        missing += std::max(0.0, count - value);
    }
    return asked > 0 ? (asked - missing) / asked : 0;
}

// Adds this level's pigs to the stored day and week scores, then picks the reward with the smaller
// gap; equal gaps go to the weekly one. With 5 pigs, a day score of 20 and a week score of 100, a
// daily reward at 30 is 5 away and a weekly one at 108 is 3 away, so the result is 105 of 108,
// weekly, provided both gaps are under MAX_REWARD_GAP.
std::optional<BuyStepPanel::Progress> BuyStepPanel::nearestReward(const DailyMissionTotal* total, double pigs) {
    if (!total) return std::nullopt;
    const double week = pigs + total->userScore;
    const double day = pigs + total->userDayScore;
    const auto daily = nearest(total->daily, day);
    const auto weekly = nearest(total->weekly, week);
    if (!daily && !weekly) return std::nullopt;
    if (daily && (!weekly || daily->first < weekly->first)) return Progress{day, daily->second, false};
    return Progress{week, weekly->second, true};
}

// --- Building -----------------------------------------------------------------------------------

std::shared_ptr<BuyStepPanel> BuyStepPanel::create(const Value& params) {
    auto panel = std::make_shared<BuyStepPanel>();
    panel->m_params = params.isTable() ? params : Value::table();
    Value& kept = panel->m_params;
    // The default is written back into the parameters as well, so the copies later handed to the
    // level or the store carry the same number as m_times.
    if (!kept.get("times").isNumber()) kept.set("times", DEFAULT_TIMES);
    panel->m_times = static_cast<int>(kept.get("times").asInt(DEFAULT_TIMES));
    panel->m_digMode = kept.get("digMode").isTruthy();

    UserData& user = UserData::getInstance();
    const auto row = PromotionConfig::rowFor(user.getPayerPromotionType(), panel->m_times);
    panel->m_needPayerDiscount = keepsPayerDiscount(kept.get("needPayerDiscount").isTruthy(), user.getCurrentLevel(),
                                                    row && !row->empty(), panel->m_digMode, panel->m_times);
    // The price stays empty when the shop row has none for this number of times. The panel still
    // opens, its button shows "-" and buy() returns at once.
    panel->m_price = priceForTimes(Prop::getCostsFromElsePro(USER_PROP_ADDFIVESTEP), panel->m_times);
    if (!panel->m_price) engine::logError("BuyStepPanel: shop row ", SHOP_ROW, " has no price; nothing is sold");

    // The frame must exist before build() runs, which uses its menu, bg and nodeSize.
    panel->initNewBox({.name = "", .bg = "#so_close_bg.png", .scaleFullScreen = false, .titlePos = {}});
    panel->build();
    return panel;
}

void BuyStepPanel::build() {
    // The close button's own tap: no click sound, the exit screen, then the closing steps.
    menu->setNormalImage("#pink_close.png");
    close = menu->getMenuItem();
    close->setPosition(nodeSize.width + COMMON_CLOSE_OFFSET_X, nodeSize.height + COMMON_CLOSE_OFFSET_Y);
    // Held weakly because the panel owns the menu that stores this callback; a strong pointer
    // would keep the two alive through each other.
    std::weak_ptr<BuyStepPanel> weak = std::static_pointer_cast<BuyStepPanel>(getSharedPtr());
    menu->setTouchFunc(
        [weak](int, const std::shared_ptr<UIButtonItem>&) {
            if (auto self = weak.lock()) self->onCloseTapped();
        },
        false);

    // Starts fully transparent behind the content; playAnimation() and playEndAnimation() fade it
    // in and out.
    m_popupLayer = engine::LayerColor::create({0, 0, 0, 0});
    m_popupLayer->setName("popupLayer");
    addChild(m_popupLayer, -1);

    // Dig mode skips buildTargets(), and with it the write of the cleared share to the user data.
    if (m_digMode) {
        buildDig();
    } else {
        buildNormal();
        buildTargets();
    }
}

void BuyStepPanel::addTitleBand(const std::string& textKey) {
    auto band = addBoxSprite(bg, "#dail_again_title.png", "titleBand", {nodeSize.width / 2.f, nodeSize.height - 40.f}, 5);
    const engine::Size bandSize = band->getContentSize();
    addBoxText(band, {.text = Language::getLocalString(textKey),
                      .size = 40.f,
                      .color = WHITE,
                      .position = {bandSize.width / 2.f, bandSize.height / 2.f},
                      .name = "title"});
}

void BuyStepPanel::buildNormal() {
    const float centreX = nodeSize.width / 2.f;
    addTitleBand("BuyStepPanel_00003");
    addBoxSprite(bg, "so_close_target_bg.png", "targetsBg", {centreX, nodeSize.height / 2.f + 40.f}, 2);
    addBoxSprite(bg, "#daily_reza.png", "character", {nodeSize.width * 0.12f, nodeSize.height * 0.3f}, 6);
    addBuyButton("BuyStepPanel_00005", true);
}

void BuyStepPanel::buildDig() {
    const float centreX = nodeSize.width / 2.f;
    addTitleBand("BuyStepPanel_00010");

    auto panel = addBoxSprite(bg, "#daily_target_bg.png", "digBg", {centreX, nodeSize.height / 2.f + 40.f}, 2);
    const engine::Size panelSize = panel->getContentSize();
    addBoxText(panel, {.text = Language::getLocalString("BuyStepPanel_00007"),
                       .size = 30.f,
                       .position = {panelSize.width / 2.f, panelSize.height - 40.f},
                       .maxWidth = panelSize.width * 0.9f,
                       .name = "digText"});
    // In dig mode the pig count is the value of the first reached target; a missing entry counts
    // as 0.
    const double pigs = m_params.get("gotTargets").get(1.0).get("value").asNumber(0);
    addBoxSprite(panel, "#dig_win_fire.png", "fire", {panelSize.width / 2.f - 50.f, panelSize.height / 2.f + 10.f});
    addPanelLabel(panel, "X " + std::to_string(static_cast<int>(pigs)), panelSize.width / 2.f + 40.f,
                  panelSize.height / 2.f + 10.f, 40.f, BOX_DARK_RED, "pigCount");
    buildProgress(panel, {panelSize.width / 2.f, 50.f});

    addBoxSprite(bg, "#daily_reza.png", "character", {nodeSize.width * 0.12f, nodeSize.height * 0.3f}, 6);
    addBuyButton("DailyBuyStepPanel_0010", false);
}

void BuyStepPanel::buildProgress(const engine::Node::Ptr& parent, const engine::Vec2& at) {
    const double pigs = m_params.get("gotTargets").get(1.0).get("value").asNumber(0);
    const auto progress = nearestReward(DailyMissionData::getInstance().getTotalData(), pigs);
    // This text shows whenever no reward qualifies: with no mission data, with everything reached,
    // and also when the next reward is MAX_REWARD_GAP or more away.
    if (!progress) {
        addBoxText(parent, {.text = Language::getLocalString("BuyStepPanel_00008"),
                            .size = 28.f,
                            .position = at,
                            .maxWidth = parent->getContentSize().width * 0.9f,
                            .name = "allPassed"});
        return;
    }
    auto bar = addBoxSprite(parent, "#daily_progress_bg.png", "progress", at, 3);
    const engine::Size barSize = bar->getContentSize();
    addBoxSprite(bar, "#dig_win_fire.png", "progressFire", {0.f, barSize.height / 2.f}, 3);

    // The fill slides in from the left under a stencil of the bar's own shape.
    auto clip = engine::ClippingNode::create(engine::Sprite::create("#daily_progress_bar.png"));
    clip->setName("progressClip");
    // Without a threshold the transparent parts of the stencil image would let the fill through
    // too, and it would show as a rectangle instead of the bar's shape.
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(barSize.width / 2.f, barSize.height / 2.f);
    bar->addChild(clip, 1);
    auto fill = engine::Sprite::create("#daily_progress_bar.png");
    fill->setName("progressFill");
    const float fillWidth = fill->getContentSize().width;
    fill->setPosition(-fillWidth, 0.f);
    clip->addChild(fill);
    // Clamped so that the fill cannot travel past the bar's end; a count of 0 or less is treated
    // as full instead of being divided by.
    const double ratio = std::clamp(progress->count > 0 ? progress->total / progress->count : 1.0, 0.0, 1.0);
    // The time grows with the distance, so the fill moves at the same speed for any ratio. At 30
    // of 40 the ratio is 0.75: it moves from -fillWidth to a quarter width short of the centre and
    // takes 0.75 of PROGRESS_FILL_SEC.
    fill->runAction(engine::MoveTo::create(static_cast<float>(ratio) * PROGRESS_FILL_SEC,
                                           {-fillWidth + static_cast<float>(ratio) * fillWidth, 0.f}));

    addPanelLabel(bar, countText(progress->total, progress->count), barSize.width / 2.f,
                  barSize.height / 2.f, 26.f, WHITE, "progressText");
    addBoxSprite(bar, "daily_gifts.png", "gift", {barSize.width, barSize.height / 2.f}, 3);
}

void BuyStepPanel::buildTargets() {
    const Value& targets = m_params.get("targets");
    const Value& got = m_params.get("gotTargets");
    const size_t count = targets.length();
    if (count > 0) {
        auto area = engine::Node::create();
        area->setName("targets");
        area->setPosition(nodeSize.width / 2.f, nodeSize.height / 2.f + 40.f);
        bg->addChild(area, 4);
        const float gap = count == 4 ? CELL_GAP_FOUR : CELL_GAP;
        // Centres the row on the area's origin: three cells stand at -gap, 0 and +gap, four at
        // -1.5, -0.5, 0.5 and 1.5 gaps.
        const float first = -gap * static_cast<float>(count - 1) / 2.f;
        const int bubblePig = bubblePigTarget();
        // Both lists count from 1 and are matched by position, so they must be in the same order.
        // In a target, field 1 is the id and field 2 the count asked.
        for (size_t i = 1; i <= count; ++i) {
            const Value& target = targets.get(static_cast<double>(i));
            const Value& reached = got.get(static_cast<double>(i));
            const int id = static_cast<int>(target.get(1.0).asInt());
            const double asked = target.get(2.0).asNumber(0);
            auto cell = engine::Node::create();
            cell->setName("cell" + std::to_string(i));
            cell->setPosition(first + gap * static_cast<float>(i - 1), 0.f);
            area->addChild(cell);
            auto icon = engine::Sprite::create(PropResUtils::getSpriteNameById(id).value_or(PropResUtils::FALLBACK_SPRITE));
            icon->setName("icon");
            icon->setScale(ICON_SCALE);
            icon->setPosition(0.f, 15.f);
            cell->addChild(icon, 1);
            addPanelLabel(cell, countText(reached.get("value").asNumber(0), asked), 0.f, -45.f, 28.f, BOX_COFFEE,
                          "count");
            if (isTargetMet(reached, asked, bubblePig)) addBoxSprite(cell, "#checked.png", "checked", {0.f, 15.f}, 2);
        }
    }
    // Outside the check for an empty list, so a level without targets stores 0 and does not keep
    // the share of an earlier one.
    UserData::getInstance().setObjCleared(objectiveCleared(targets, got));
}

// Captions and pictures are placed by shares of the button's width. Without the moves picture its
// place stays empty and the diamond and price do not shift.
void BuyStepPanel::addBuyButton(const std::string& textKey, bool withMovesPicture) {
    std::weak_ptr<BuyStepPanel> weak = std::static_pointer_cast<BuyStepPanel>(getSharedPtr());
    m_buy = createButton(bg, "#so_close_play.png", {nodeSize.width / 2.f, 90.f}, [weak] {
        if (auto self = weak.lock()) self->buy();
    }, 10);
    m_buy->setName("buy");
    auto item = m_buy->getMenuItem();
    const engine::Size size = item->getContentSize();
    addPanelLabel(item, Language::getLocalString(textKey), size.width * 0.3f, size.height / 2.f, 34.f, WHITE,
                  "buyText");
    if (withMovesPicture)
        addBoxSprite(item, "#buy_step_moves_5.png", "moves", {size.width * 0.55f, size.height / 2.f}, 2)
            ->setScale(0.5f);
    addBoxSprite(item, "#coin_diamond.png", "diamond", {size.width * 0.72f, size.height / 2.f}, 2);
    addPanelLabel(item, m_price ? std::to_string(*m_price) : "-", size.width * 0.87f, size.height / 2.f, 34.f, COIN,
                  "price");
}

// --- On screen ----------------------------------------------------------------------------------

void BuyStepPanel::onEnter() {
    NewBox::onEnter();
    // Entering again without an exit in between must not start a second loop, whose handle would
    // replace the first and leave that one impossible to stop.
    if (m_entered) return;
    m_entered = true;
    m_loop = velk::SoundPlayer::getInstance()->playEffect(LOOP_SOUND);
    if (UserData::getInstance().isMusicEnabled()) {
        // The stored flag under the sound's name is set only together with the music pause;
        // onExit() clears it whether or not it was set.
        engine::UserDefault::getInstance()->setBoolForKey(LOOP_SOUND, true);
        velk::SoundPlayer::getInstance()->pauseBackgroundMusic();
    }
    auto top = TopBarBox::create({TOP_BAR_ITEM_HP, TOP_BAR_ITEM_DIAMOND, TOP_BAR_ITEM_GOLD, TOP_BAR_ITEM_STAR}, false);
    top->setName("topBar");
    addChild(top, 100);
}

void BuyStepPanel::onExit() {
    if (m_entered) {
        engine::UserDefault::getInstance()->setBoolForKey(LOOP_SOUND, false);
        velk::SoundPlayer::getInstance()->stopEffect(m_loop);
        m_loop = velk::SoundPlayer::INVALID_HANDLE;
        // Asks for the setting as it is now, not as it was on entry: music switched off while the
        // offer was open stays silent.
        if (UserData::getInstance().isMusicEnabled()) velk::SoundPlayer::getInstance()->resumeBackgroundMusic();
        m_entered = false;
    }
    NewBox::onExit();
}

void BuyStepPanel::playAnimation() {
    // The resting place is taken from the current position minus the drop, so this should run once
    // per opening; a second call would settle the box lower.
    const engine::Vec2 rest = node->getPosition() - engine::Vec2{0.f, CONTENT_DROP};
    node->setPosition(rest.x, -nodeSize.height / 2.f);
    node->runAction(engine::Ease<engine::EaseKind::BackOut>::create(engine::MoveTo::create(MOVE_SEC, rest)));
    m_popupLayer->runAction(engine::FadeTo::create(MOVE_SEC, POPUP_LAYER_OPACITY));
    playLayerAnimation(true);
}

float BuyStepPanel::playEndAnimation() {
    // A close during the slide-in would otherwise leave two moves pulling the node in opposite
    // directions.
    node->stopAllActions();
    node->runAction(engine::Ease<engine::EaseKind::SineIn>::create(
        engine::MoveTo::create(MOVE_SEC, {node->getPositionX(), -nodeSize.height / 2.f})));
    m_popupLayer->stopAllActions();
    m_popupLayer->runAction(engine::FadeTo::create(MOVE_SEC, 0));
    playLayerAnimation(false);
    return MOVE_SEC;
}

// --- Closing ------------------------------------------------------------------------------------

void BuyStepPanel::onCloseTapped() {
    // A tap is ignored while a purchase is pending. The exit screen is recorded on this path
    // alone, so closing by a direct onClose() leaves it as it was.
    if (isClose || m_buying) return;
    UserData::getInstance().setExitScreen(EXIT_SCREEN);
    onClose();
}

void BuyStepPanel::onClose() {
    // While a purchase is pending the level must not be failed, since its success callback may
    // still continue the game.
    if (isClose || m_buying || m_ending) return;
    m_ending = true;  // a close asked from inside the level's end is no second fail
    // The payer discount's restart time, and the level ends as it would without it: alone it
    // would leave the board waiting at 0 moves.
    if (m_needPayerDiscount) {
        UserData& user = UserData::getInstance();
        // The whole activity table is read, extended and stored again, so its other fields are
        // kept; if there is none yet, a new table is started.
        Value activity = user.getActivity().isTable() ? user.getActivity() : Value::table();
        activity.set("payerRestartTime", utils::now() + PAYER_RESTART_SEC);
        user.setActivity(std::move(activity));
    }
    // With no level scene running there is nothing to end and the box just closes.
    if (LevelSceneHooks* level = runningLevelScene()) {
        if (m_digMode) {
            level->showDigEndEffect();
        } else {
            level->onGameFail(Value(m_params));
        }
    }
    NewBox::onClose();
}

// --- Buying -------------------------------------------------------------------------------------

void BuyStepPanel::buy() {
    // Repeated taps stop here while a purchase runs, as does any tap when the row has no price.
    if (isClose || m_buying || !m_price) return;
    const bool noServer = gameState().IsNoServerDebug;
    engine::Scene* scene = getScene();
    const engine::Node::Ptr sceneNode = scene ? scene->getSharedPtr() : nullptr;
    // A true status opens the network warning and ends the attempt, except with the no-server
    // debug flag, which lets the purchase go on.
    if (utils::getInternetConnectionStatus() && !noServer) {
        AdministrateFrame::getInstance()->newBox("NetworkWarnning", sceneNode);
        return;
    }
    UserData& user = UserData::getInstance();
    // A balance equal to the price is enough: with 10 diamonds and a price of 10 the purchase goes
    // ahead.
    if (user.getDiamondCoin() < *m_price) {
        sendToStore();
        return;
    }
    velk::SoundPlayer::getInstance()->playEffect("ui_buy");
    // Set before the purchase starts, so that a callback arriving at once finds the flag in place
    // and can clear it.
    m_buying = true;
    if (menu) menu->setEnabled(false);
    std::weak_ptr<BuyStepPanel> weak = std::static_pointer_cast<BuyStepPanel>(getSharedPtr());
    // Price and site are copied out so that the success callback can use them after the panel is
    // gone.
    const int price = *m_price, site = user.getSite();
    ShopPurchase::run(
        {.serverId = SHOP_ROW, .site = site, .times = m_times, .withRandItem = false}, sceneNode,
        getLocalZOrder() + 1,
        [weak, price, site] {
            // Applied even when the offer went meanwhile: the server has charged it.
            applyPurchase(price, site);
            if (auto self = weak.lock()) {
                self->m_buying = false;
                // Calls the base close directly: this class's own onClose() would report the level
                // as failed just after it was continued.
                self->NewBox::onClose();
            }
        },
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            // Frees the panel before the store opens, so the player can buy or close again
            // afterwards. If the panel has gone meanwhile, no store opens.
            self->m_buying = false;
            if (self->menu) self->menu->setEnabled(true);
            engine::Scene* at = self->getScene();
            AdministrateFrame::getInstance()->newBox(STORE, at ? at->getSharedPtr() : nullptr);
        });
}

void BuyStepPanel::applyPurchase(int price, int site) {
    UserData& user = UserData::getInstance();
    // The balance is read again here, so diamonds gained or spent while the purchase was running
    // are not overwritten.
    user.setDiamondCoin(user.getDiamondCoin() - price);
    ShopPurchase::logBought(USER_PROP_ADDFIVESTEP, "step+5", price, site);
    user.addCurrentPreProp(USER_PROP_ADDFIVESTEP);
    user.updateFirstBuyStep();
    user.setDiamondCoinSpent(price);
    // The moves are given last, after the bookkeeping, and only if a level scene is running at
    // this point.
    if (auto* level = runningLevelScene()) level->continueGame(MOVES);
}

void BuyStepPanel::sendToStore() {
    auto self = std::static_pointer_cast<PopupView>(getSharedPtr());
    auto store = AdministrateFrame::getInstance()->transferBox(self, STORE);
    if (!store) return;  // logged by the manager; the offer stays open
    if (!store->closeParams.isTable()) store->closeParams = Value::array();
    // Stores the panel's name with its parameters, which is all create() needs to build the same
    // offer again. Entries already in closeParams are kept, as this one is added at the end.
    store->closeParams.push(Value::list({Value(NAME), Value(m_params)}));
}

}  // namespace app
