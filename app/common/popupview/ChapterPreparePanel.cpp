/*
 * Builds the panel shown before a level starts and carries the start through. Creation resolves
 * the level number, points the level locator at it and builds targets, boosters and the Play
 * button from the record; without a record the panel closes itself on entering. Booster taps only
 * set flags in the shared game state, which are cleared each time a panel is made. Play may first
 * use a life jar, then checks lives, waits briefly, takes a life and asks the running screen for
 * the battle scene, undoing the life if that is refused. Closing depends on whether the battle
 * scene is current.
 */
#include "app/common/popupview/ChapterPreparePanel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/LevelData.h"
#include "app/LoadingScene.h"
#include "app/SceneRoads.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TopBarBox.h"
#include "app/common/ui/smallTipBox.h"
#include "app/config/PropResUtils.h"
#include "app/config/UnlockLevels.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/config/prop.h"
#include "app/data/piggyTowerData.h"
#include "app/data/MapFactory.h"
#include "app/data/SyncCommand.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/network/ServerDot.h"
#include "app/guide/GardenGuideManager.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "velk/GameTracker.h"
#include "velk/VelkDevice.h"

namespace app {

using engine::Value;

namespace {

constexpr engine::Color4B WHITE{255, 255, 255, 255};
constexpr engine::Color4B TITLE_SHADOW{85, 60, 60, 255};
constexpr engine::Color4B TARGET_COUNT_SHADOW{188, 145, 140, 255};
constexpr engine::Color4B COFFEE{COLOR_COFFEE.r, COLOR_COFFEE.g, COLOR_COFFEE.b, 255};
constexpr engine::Color4B COIN{COLOR_COIN.r, COLOR_COIN.g, COLOR_COIN.b, 255};
// setQuestTarget cuts its list to this length, which keeps the target count a valid index into the
// spacing table below.
constexpr size_t MAX_TARGETS = 4;
constexpr float TARGET_SPACING[MAX_TARGETS + 1] = {0.f, 0.f, 180.f, 150.f, 130.f};  // by target count
constexpr const char* IOS_PLATFORM = "ios";

int livesOfJar(int id) { return id == USER_PROP_HP_JAR_BIG ? 3 : 1; }

/// The module-wide flag of a pre-level booster.
int* flagOf(int id) {
    auto& state = gameState();
    switch (id) {
        case USER_PROP_COLUMN: return &state.selectWaterCannon;
        case USER_PROP_ADDBOMB: return &state.selectBomb;
        case USER_PROP_ADDSTEP: return &state.selectMoves;
        // Other boosters have no flag, so the caller must test the pointer before writing.
        default: return nullptr;
    }
}

/// The tower's selected floor (1 until one is chosen).
int towerClickLevel() { return PiggyTowerData::getInstance().getClickLevel(); }

bool inTowerMode() { return MapFactory::getInstance()->getMode() == "tower"; }

double owned(int id) { return UserData::getInstance().getItemAmount(Value(id)); }

// Amounts are doubles: 2.7 is shown as "2", and the integer cast keeps decimals out of the text.
std::string countText(double count) { return std::to_string(static_cast<long long>(std::floor(count))); }

/// White text with the green buttons' shadow, centred at `at`.
utils::LabelParams greenButtonText(const char* key, float size, float kerning, const engine::Vec2& at) {
    // No parent is set here. The jar cover adds itself as the parent, while the Play button passes
    // the record to updateLabel.
    utils::LabelParams text;
    text.text = Language::getLocalString(key);
    text.size = size;
    text.color = WHITE;
    text.additionalKerning = kerning;
    text.shadow_color = SHADOW_COLOR_GREEN;
    text.shadow_size = {1.f, -3.f};
    text.shadow_radius = 3;
    text.anchor = engine::Vec2{0.5f, 0.5f};
    text.x = at.x;
    text.y = at.y;
    return text;
}

Value point(const engine::Vec2& p) {
    Value v = Value::table();
    v.set("x", p.x);
    v.set("y", p.y);
    return v;
}

}  // namespace

// --- The class operations -------------------------------------------------------------------

int ChapterPreparePanel::isSelectMoves() { return gameState().selectMoves == 1 ? 1 : 0; }
int ChapterPreparePanel::isSelectBomb() { return gameState().selectBomb == 1 ? 1 : 0; }
int ChapterPreparePanel::isSelectWaterCannon() { return gameState().selectWaterCannon == 1 ? 1 : 0; }
// Any value but 0 is stored as 1, which is the value isSelectBomb compares with.
void ChapterPreparePanel::setIsSelectBomb(int n) { gameState().selectBomb = n == 0 ? 0 : 1; }

// Returns true when the item is open for use, the reverse of what the name suggests; initItemBtn
// stores the result as unlocked. The debug flag opens everything regardless of the player's top
// level.
bool ChapterPreparePanel::itemIsLock(int id) {
    if (gameState().IsOpenHouseDebug) return true;
    return UnlockLevels::isUnlocked(id, UserData::getInstance().getCurrentTopLevel());
}

// --- Building -------------------------------------------------------------------------------

std::shared_ptr<ChapterPreparePanel> ChapterPreparePanel::create(const Value& params) {
    auto panel = std::make_shared<ChapterPreparePanel>();
    // This comes first because it settles m_index, which the locator, the title and the stored
    // click level all use.
    panel->initData(params);
    auto* levels = MapFactory::getInstance();
    // Remembered so that a level without a record does not leave the locator pointing at it. On
    // success the locator stays on the new level.
    const int lastLevel = levels->getLevel();
    levels->setLevel(panel->m_index);
    // The record of the locator's mode now: an album level shows the normal record until Play.
    const auto record = levels->getLevelData();

    NewBoxParams box;
    box.bg = "#bg_panel.png";
    box.scaleFullScreen = true;
    panel->initNewBox(box);
    panel->bg->setPositionY(panel->bg->getPositionY() - BG_DROP);
    // The caller still gets a panel in this case. m_hasRecord stays false, which makes onEnter
    // close it and playBackBack refuse to start.
    if (!record) {
        levels->setLevel(lastLevel);
        engine::logError("ChapterPreparePanel: level ", panel->m_index, " has no readable record; the panel closes");
        return panel;
    }
    panel->m_hasRecord = true;
    panel->initPanel(*record);
    // The level is stored per mode, and initData falls back to the same value when a later panel
    // is opened without a usable level.
    if (inTowerMode()) {
        PiggyTowerData::getInstance().setClickLevel(panel->m_index);
    } else {
        UserData::getInstance().setClickLevel(panel->m_index);
    }
    return panel;
}

void ChapterPreparePanel::initData(const Value& params) {
    auto& state = gameState();
    // The flags are shared by the whole program, so a choice made in an earlier panel would
    // otherwise carry over into this start.
    state.selectMoves = state.selectBomb = state.selectWaterCannon = 0;
    state.IS_SELECT_BATTLE_PROP = false;
    // Kept whole, because the refill popup's way back opens a new panel with the same parameters.
    m_params = params;
    std::optional<double> level;
    // The parameters are either a table with the level under key 1 and options beside it, or the
    // level alone.
    if (params.isTable()) {
        m_closeCallBack = params.get("closeCallBack");
        m_isRetry = params.get("isRetry").isTruthy();
        m_isAlbum = params.get("isAlbum").isTruthy();
        level = params.get(1.0).toNumber();
    } else {
        level = params.toNumber();
    }
    // The upper bound keeps the cast within int, and NaN fails both comparisons. So 12.0 gives
    // level 12, while 0, a negative number or nothing takes the last clicked level of the current
    // mode.
    if (level && *level >= 1 && *level <= 1e9)
        m_index = static_cast<int>(*level);
    else
        m_index = inTowerMode() ? towerClickLevel() : UserData::getInstance().getClickLevel();
}

// Lays out the contents once the base box stands, since every position is taken from nodeSize.
void ChapterPreparePanel::initPanel(const LevelData& record) {
    const float width = nodeSize.width;
    const float height = nodeSize.height;

    auto plate = engine::Sprite::create("#chapter_title.png");
    plate->setName("titlePlate");
    plate->setPosition(width / 2 - 30, height - 20);
    bg->addChild(plate, 10);
    utils::LabelParams title;
    title.text = Language::getLocalString("ChapterPreparePanel_00005") + " " + std::to_string(m_index);
    title.size = 30.f;
    title.color = WHITE;
    title.additionalKerning = 3.f;
    title.shadow_color = TITLE_SHADOW;
    title.shadow_size = {3.f, -3.f};
    title.shadow_radius = 3;
    title.x = 145.f;
    title.y = 150.f;
    title.self = plate;
    auto titleLabel = utils::createLabel(title);
    titleLabel->setName("levelTitle");
    titleLabel->setRotation(TITLE_ROTATION);

    // The base's close button, at the common offsets, stands already.
    utils::LabelParams subtitle;
    subtitle.text = Language::getLocalString("ChapterPreparePanel_00001");
    subtitle.size = 30.f;
    subtitle.additionalKerning = 1.f;
    subtitle.color = COFFEE;
    subtitle.x = width / 2;
    subtitle.y = height / 2 + 20;
    subtitle.self = bg;
    utils::createLabel(subtitle)->setName("subtitle");

    setQuestTarget(record);
    setPropItem(record.banBoom());
    setPlayBtn();
}

void ChapterPreparePanel::setQuestTarget(const LevelData& record) {
    // The row sits at a fixed point of the background, so the targets below are placed around x =
    // 0.
    auto row = engine::Node::create();
    row->setName("targets");
    row->setPosition(nodeSize.width / 2, nodeSize.height / 2 + 125);
    bg->addChild(row);
    auto frame = engine::Sprite::create("#chapter_frame_bg.png");
    frame->setName("frame");
    row->addChild(frame);

    auto targets = record.targets();
    if (targets.size() > MAX_TARGETS) {
        engine::logError("ChapterPreparePanel: level ", m_index, " has ", targets.size(), " targets; the first ",
                         MAX_TARGETS, " are shown");
        targets.resize(MAX_TARGETS);
    }
    const auto n = static_cast<float>(targets.size());
    // Read after the cut, so the index is at most 4.
    const float spacing = TARGET_SPACING[targets.size()];
    for (size_t i = 0; i < targets.size(); ++i) {
        const auto& target = targets[i];
        // A target whose id has no sprite name shows the fallback picture instead of leaving a gap
        // in the row.
        auto sprite = engine::Sprite::create(PropResUtils::getSpriteNameById(target.id).value_or(PropResUtils::FALLBACK_SPRITE));
        sprite->setName("target" + std::to_string(i + 1));
        sprite->setTag(target.id);
        sprite->setScale(TARGET_SCALE);
        // Centres the row on 0. Three targets at spacing 150 give -150, 0 and 150; two at 180 give
        // -90 and 90; a single one lands on 0.
        const float x = (2.f * static_cast<float>(i + 1) - 1.f - n) * spacing / 2.f;
        sprite->setPosition(x, target.id == BLOCK_TYPE_BALL ? BALL_RAISE : 0.f);
        row->addChild(sprite);

        const engine::Size size = sprite->getContentSize();
        utils::LabelParams count;
        count.text = std::to_string(target.count);
        count.size = 40.f;
        count.color = WHITE;
        count.additionalKerning = 1.f;
        count.shadow_color = TARGET_COUNT_SHADOW;
        count.shadow_size = {3.f, -3.f};
        count.anchor = engine::Vec2{0.5f, 0.f};
        // The label is a child of the sprite and shares its scale. For an 80 by 80 sprite it
        // starts at (40, -8), slightly below the lower edge.
        count.x = size.width * 0.5f;
        count.y = size.height * -0.1f;
        count.self = sprite;
        utils::createLabel(count)->setName("count");
    }
}

void ChapterPreparePanel::setPropItem(bool banBoom) {
    auto row = engine::Node::create();
    row->setName("props");
    row->setPosition(nodeSize.width / 2, nodeSize.height / 2);
    bg->addChild(row);

    const auto& list = Prop::getInstance().preview();
    // Selections are indexed by place in the full preview list, not by slot on the panel. If the
    // second of three boosters is left out, the third has slot 1 but position 2.
    m_itemSelects.assign(list.size(), false);
    for (size_t i = 0; i < list.size(); ++i) {
        // A level that bans the bomb leaves its booster out entirely, and the remaining ones close
        // up.
        if (banBoom && list[i].id == USER_PROP_ADDBOMB) continue;
        ItemButton item;
        item.id = list[i].id;
        item.position = i;
        m_items.push_back(std::move(item));
    }
    // Two boosters use their own x values; other counts use the table of three.
    const float* xs = m_items.size() == TWO_PROPS_X.size() ? TWO_PROPS_X.data() : THREE_PROPS_X.data();
    // The second bound stops at the end of the x table, so boosters past the third get no button.
    for (size_t slot = 0; slot < m_items.size() && slot < THREE_PROPS_X.size(); ++slot) {
        ItemButton& item = m_items[slot];
        initItemBtn(item, list[item.position].img + ".png", xs[slot]);
        row->addChild(item.button);
        // The panel owns the buttons, so their callbacks hold it weakly to avoid a cycle. They
        // keep the slot number rather than a reference and look the item up again on each call.
        std::weak_ptr<ChapterPreparePanel> weak = std::static_pointer_cast<ChapterPreparePanel>(getSharedPtr());
        item.button->setTouchFunc([weak, slot](int, const std::shared_ptr<UIButtonItem>&) {
            if (auto self = weak.lock()) self->onItemTapped(slot);
        });
        if (item.unlocked) add3DTouch(slot);
    }
}

void ChapterPreparePanel::initItemBtn(ItemButton& item, const std::string& image, float x) {
    // Decided once while building; the picture, the count bubble and the hint listener all follow
    // from this value.
    item.unlocked = itemIsLock(item.id);
    item.button = UIButton::create();
    item.button->setName(std::to_string(item.id) + "_1");
    item.button->setNormalImage(item.unlocked ? image : "#chapter_lock.png");
    auto button = item.button->getMenuItem();
    button->setTag(item.id);
    item.button->setItemPosition(x, PROP_ROW_Y);
    const engine::Size size = button->getContentSize();

    // The bubble and the tick share a corner of the button and take turns: the bubble shows the
    // stock while the booster is unselected, the tick replaces it once selected.
    item.bubble = engine::Sprite::create("#num_tip_bg.png");
    item.bubble->setName("countBubble");
    item.bubble->setPosition(size.width - 10, 20);
    item.bubble->setVisible(item.unlocked);
    button->addChild(item.bubble, 1);
    // The count is a child of the bubble, so the bubble has to exist by now.
    showCount(item);

    item.tick = engine::Sprite::create("#chapter_true.png");
    item.tick->setName("tick");
    item.tick->setPosition(size.width - 20, 30);
    item.tick->setVisible(false);
    button->addChild(item.tick, 2);
}

void ChapterPreparePanel::showCount(ItemButton& item) {
    // This also runs after the shop closes, when an older label is still in place and has to make
    // room for the new one.
    if (item.count) item.count->removeFromParent();
    const double count = owned(item.id);
    const engine::Size bubble = item.bubble->getContentSize();
    utils::LabelParams label;
    // With none left the bubble shows "+", raised by 3 points, and a tap then opens the shop.
    label.text = count > 0 ? countText(count) : "+";
    label.size = 22.f;
    label.font = FONT;
    label.color = WHITE;
    label.anchor = engine::Vec2{0.5f, 0.5f};
    label.x = bubble.width / 2;
    label.y = bubble.height / 2 + (count > 0 ? 0.f : 3.f);
    label.self = item.bubble;
    item.count = utils::createLabel(label);
    item.count->setName("count");
}

void ChapterPreparePanel::onItemTapped(size_t slot) {
    if (slot >= m_items.size()) return;
    ItemButton& item = m_items[slot];
    // A locked booster keeps its button but reacts to nothing.
    if (!item.unlocked) return;
    if (!(owned(item.id) > 0)) {
        // Buying selects nothing: the player taps again once the shop has closed.
        std::weak_ptr<ChapterPreparePanel> weak = std::static_pointer_cast<ChapterPreparePanel>(getSharedPtr());
        Value shop = Value::table();
        shop.set("id", item.id);
        shop.set("closeCallBack", PopupCallbacks::wrap([weak, slot] {
                     auto self = weak.lock();
                     if (self && slot < self->m_items.size()) self->showCount(self->m_items[slot]);
                 }));
        // Outside a scene there is no parent to pass, and newBox receives nullptr.
        engine::Scene* scene = getScene();
        const engine::Node::Ptr parent = scene ? scene->getSharedPtr() : nullptr;
        AdministrateFrame::getInstance()->newBox("ItemShop", parent, shop);
        return;
    }
    // A tap flips the choice. Nothing is taken from the stock here; only the shared flag records
    // the selection.
    const bool selected = !m_itemSelects[item.position];
    m_itemSelects[item.position] = selected;
    item.tick->setVisible(selected);
    item.bubble->setVisible(!selected);
    if (int* flag = flagOf(item.id)) *flag = selected ? 1 : 0;
}

void ChapterPreparePanel::add3DTouch(size_t slot) {
    auto listener = engine::EventListenerTouchOneByOne::create();
    // The touch is not swallowed, so the same press can still reach the button as a tap.
    listener->setSwallowTouches(false);
    std::weak_ptr<ChapterPreparePanel> weak = std::static_pointer_cast<ChapterPreparePanel>(getSharedPtr());
    listener->onTouchBegan = [weak, slot](engine::Touch* touch, engine::Event*) {
        auto self = weak.lock();
        if (!self || slot >= self->m_items.size()) return false;
        const auto& button = self->m_items[slot].button->getMenuItem();
        // Converting to the button's own space lets the test compare with its plain size, wherever
        // the panel places it. Returning false means this listener gets no further events for the
        // touch.
        const engine::Vec2 local = button->convertToNodeSpace(touch->getLocation());
        const engine::Size size = button->getContentSize();
        return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
    };
    listener->onTouchMoved = [weak, slot](engine::Touch* touch, engine::Event*) {
        auto self = weak.lock();
        if (!self || slot >= self->m_items.size()) return;
        ItemButton& item = self->m_items[slot];
        // Pressure is checked as the touch changes, and only on iOS. An existing hint blocks a
        // second one for the same press.
        if (item.hint || velk::VelkDevice::getPlatform() != IOS_PLATFORM || touch->getPressure() < FORCE_TOUCH_MIN)
            return;
        const auto& button = item.button->getMenuItem();
        // The button's position is relative to its parent, while the hint hangs on the background,
        // so the point goes through world space before the offset is converted back.
        const engine::Vec2 world = button->getParent()->convertToWorldSpace(button->getPosition()) + HINT_OFFSET;
        item.hint = smallTipBox::create(Value(item.id));
        item.hint->setName("hint");
        item.hint->setPosition(self->bg->convertToNodeSpace(world));
        self->bg->addChild(item.hint, 20);
    };
    auto release = [weak, slot](engine::Touch*, engine::Event*) {
        auto self = weak.lock();
        if (!self || slot >= self->m_items.size()) return;
        // The exchange empties the field before the hint starts to leave, so the next press can
        // make a new one at once.
        if (auto hint = std::exchange(self->m_items[slot].hint, nullptr)) hint->removeLayerAnimation();
    };
    listener->onTouchEnded = release;
    // A cancelled touch has to clear the hint too, or it would stay on the panel after the finger
    // is gone.
    listener->onTouchCancelled = release;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, m_items[slot].button->getMenuItem().get());
}

std::shared_ptr<UIButton> ChapterPreparePanel::itemButton(int id) const {
    for (const auto& item : m_items)
        if (item.id == id) return item.button;
    // Reached for an id the panel does not show, such as the bomb on a level that bans it.
    return nullptr;
}

std::shared_ptr<smallTipBox> ChapterPreparePanel::shownHint() const {
    for (const auto& item : m_items)
        if (item.hint) return item.hint;
    return nullptr;
}

// --- Play -----------------------------------------------------------------------------------

void ChapterPreparePanel::setPlayBtn() {
    // The button holds its callback and the panel holds the button, so the callback refers back
    // weakly.
    std::weak_ptr<ChapterPreparePanel> weak = std::static_pointer_cast<ChapterPreparePanel>(getSharedPtr());
    m_playButton = createButton(bg, "#btn_green.png", {nodeSize.width / 2, PLAY_Y}, [weak] {
        if (auto self = weak.lock()) self->onPlayTapped();
    });
    m_playButton->setName("playButton");
    auto item = m_playButton->getMenuItem();
    const engine::Size size = item->getContentSize();
    auto triangle = engine::Sprite::create("#btn_green_triangle.png");
    triangle->setName("triangle");
    triangle->setPosition(size.width / 2 - 60, size.height / 2);
    item->addChild(triangle, 1);

    // The label reads differently when the panel was opened to retry a level.
    utils::LabelParams text = greenButtonText(m_isRetry ? "GameLosePanel_00001" : "ExitTipPanel_00008", 34.f, 3.f,
                                              {size.width / 2 + 10, size.height / 2});
    text.z = 2;
    m_playButton->updateLabel(text);

    btnPlayShowAnimation();
    // The jar decision comes after the button is complete, because a usable jar adds a cover on
    // top of it.
    checkHpJarValuable();
    if (m_jar) showHpJarOnBtnPlay();
}

void ChapterPreparePanel::btnPlayShowAnimation() {
    auto item = m_playButton->getMenuItem();
    // Without cascading opacity the triangle and the text would stay visible while the button
    // itself is transparent.
    item->setCascadeOpacityEnabled(true);
    item->setOpacity(0);
    // The button takes no taps until it has fully appeared; the last action of the sequence
    // enables it again.
    m_playButton->setEnabled(false);
    std::weak_ptr<UIButton> weak = m_playButton;
    auto bump = engine::Sequence::create(
        engine::EaseSineOut::create(engine::ScaleTo::create(PLAY_BUMP_SEC, PLAY_BUMP_SCALE)),
        engine::EaseSineOut::create(engine::ScaleTo::create(PLAY_BUMP_SEC, 1.f)));
    // After the delay the bump and the fade run side by side, and the final call waits for the
    // longer of the two.
    item->runAction(engine::Sequence::create(
        engine::DelayTime::create(PLAY_SHOW_DELAY_SEC),
        engine::Spawn::create(bump, engine::EaseBackOut::create(engine::FadeTo::create(PLAY_FADE_SEC, 255))),
        engine::CallFunc::create([weak] {
            if (auto button = weak.lock()) button->setEnabled(true);
        })));
}

void ChapterPreparePanel::checkHpJarValuable() {
    auto& user = UserData::getInstance();
    // The big jar is preferred when at least one is owned. The small one is only a candidate at
    // this point, and its stock is tested below.
    const int jar = owned(USER_PROP_HP_JAR_BIG) >= 1 ? USER_PROP_HP_JAR_BIG : USER_PROP_HP_JAR_SMALL;
    // A jar is offered only when it is needed: no lives, no unlimited time running, and at least
    // one jar in stock.
    if (user.getLife() <= 0 && !user.isGameInUnlimitTime() && owned(jar) >= 1)
        m_jar = jar;
    else
        m_jar.reset();
}

// Call this only while m_jar is set, since the number of lives is read from it.
void ChapterPreparePanel::showHpJarOnBtnPlay() {
    auto item = m_playButton->getMenuItem();
    const engine::Size size = item->getContentSize();
    auto cover = engine::Sprite::create("#btn_green.png");
    cover->setName("jarCover");
    cover->setPosition(size.width / 2, size.height / 2);
    // Depth 5 hides the normal triangle at 1 and text at 2, so removing the cover brings the
    // ordinary Play button back without rebuilding it.
    item->addChild(cover, 5);
    const engine::Size coverSize = cover->getContentSize();

    utils::LabelParams text = greenButtonText("ChapterPreparePanel_00007", 35.f, 1.f, {100.f, coverSize.height / 2});
    text.self = cover;
    utils::createLabel(text)->setName("jarText");

    auto icon = engine::Sprite::create("#bv_reward_life.png");
    icon->setName("lifeIcon");
    icon->setPosition(200.f, coverSize.height / 2 + 5);
    cover->addChild(icon);
    const engine::Size iconSize = icon->getContentSize();
    utils::LabelParams lives;
    lives.text = "+" + std::to_string(livesOfJar(*m_jar));
    lives.size = 35.f;
    lives.color = COIN;
    lives.anchor = engine::Vec2{0.5f, 0.5f};
    // One and a half icon widths puts the text's centre half a width past the icon's right edge: x
    // = 90 for an icon 60 wide.
    lives.x = iconSize.width * 1.5f;
    lives.y = iconSize.height / 2;
    lives.self = icon;
    utils::createLabel(lives)->setName("jarLives");
}

void ChapterPreparePanel::onPlayTapped() {
    // A jar is used for a start only: while one is under way, a tap spends nothing.
    if (m_isPlaying) return;
    if (m_jar) {
        auto& user = UserData::getInstance();
        const int jar = *m_jar;
        // The use is queued for synchronisation as well as applied to the local amounts below.
        user.addSyncCommand(SyncCommand::useHpJar(jar));
        user.updateItemAmount(Value(jar), std::max(0.0, owned(jar) - 1));
        // The gain is capped: with 0 lives and a maximum of 5, a big jar gives 3.
        user.setLife(std::min(user.getLife() + livesOfJar(jar), user.getUserMaxLife()));
        // Cleared at once so that a later tap cannot spend another jar, for instance after the
        // start was refused.
        m_jar.reset();
        if (auto cover = m_playButton->getMenuItem()->getChildByName("jarCover")) cover->removeFromParent();
    }
    // With the life added, the same tap goes straight on to start the level.
    playBackBack();
}

// The start itself, reached from the Play button and directly from the guide step. It drops
// repeated calls while a start is under way and does nothing without a level record.
void ChapterPreparePanel::playBackBack() {
    if (m_isPlaying || !m_hasRecord) return;
    auto& user = UserData::getInstance();
    auto& state = gameState();
    // Unlimited time lets a player with no lives through; everyone else is sent to a popup and the
    // start ends here.
    if (user.getLife() <= 0 && !user.isGameInUnlimitTime()) {
        // Without a game account the player gets the network warning instead of the refill popup,
        // unless the no-server debug flag is set.
        if (user.getNoGameAccountMode() && !state.IsNoServerDebug) {
            Value warning = Value::table();
            warning.set("errCode", 1);
            auto* director = engine::Director::getInstance();
            AdministrateFrame::getInstance()->newBox("NetworkWarnning", director->getRunningScene(), warning);
            return;
        }
        // The refill popup's way back is a new panel for the same level.
        const Value again = Value::list({Value(NAME), m_params});
        if (auto refill = transferPopup(std::static_pointer_cast<PopupView>(getSharedPtr()), "RefillLivesPanel")) {
            // The way back is appended, so entries already in the popup's list are kept; a value
            // that is not a table is replaced by an empty list first.
            if (!refill->closeParams.isTable()) refill->closeParams = Value::array();
            refill->closeParams.push(again);
        }
        return;
    }
    // Set before the wait, so taps during the delay are ignored. startLevel clears it only when
    // the switch is refused.
    m_isPlaying = true;
    user.cleanCurrentPreProp();
    std::weak_ptr<ChapterPreparePanel> weak = std::static_pointer_cast<ChapterPreparePanel>(getSharedPtr());
    runAction(engine::Sequence::create(engine::DelayTime::create(START_DELAY_SEC), engine::CallFunc::create([weak] {
                                           if (auto self = weak.lock()) self->startLevel();
                                       })));
    // Sent as the wait begins, before the life is taken or the scene is asked for.
    network::ServerDot::dotPlayLevel(m_index);
}

// Runs after the delay. The life is taken before the scene switch, and the lines after a refused
// switch put the state back so that Play works again.
void ChapterPreparePanel::startLevel() {
    auto& user = UserData::getInstance();
    velk::GameTracker::trackProgression("game", "Day" + std::to_string(user.getUserFirstPlayGame()),
                                        std::to_string(m_index), 1);
    const int before = user.getLife();
    user.setLife(before - 1);
    // Measured by reading the count again rather than assumed, so that a call which left the count
    // unchanged leads to no life being given back.
    const bool lifeTaken = user.getLife() < before;
    user.updateDailyQuestData(DAILY_QUEST_ID_ENTER_LEVEL_5_TIMES);
    if (m_isAlbum) {
        // The mode is switched first and the level set after it, so that the number applies to the
        // album. Until this point the panel has worked in the mode it was opened in.
        MapFactory::getInstance()->init(std::nullopt, "album");
        MapFactory::getInstance()->setLevel(m_index);
    }
    // The level scene gives the life back when its level never loads.
    gameState().lifeSpentForLevel = lifeTaken;
    auto screen = Game::current().runningScreen();
    // A missing screen counts as a refusal, just like a screen that returns false.
    if (screen && screen->runBattleScene(m_index)) return;
    // Refused (a switch is under way): the start never happened, so it costs nothing.
    engine::logWarning("ChapterPreparePanel: the running scene did not start level ", m_index);
    // Cleared along with the refund, so the same life is not returned a second time through this
    // flag.
    gameState().lifeSpentForLevel = false;
    if (lifeTaken) user.setLife(user.getLife() + 1);
    m_isPlaying = false;
}

// --- Entering and closing -------------------------------------------------------------------

void ChapterPreparePanel::onEnter() {
    // No open animation: the panel shows at once over the manager's dim layer.
    PopupView::onEnter();
    // A node can enter more than once, for example when its scene is shown again; the top bar and
    // the guide are set up only the first time.
    if (m_entered) return;
    m_entered = true;
    // Closing waits until here because create has to return a panel in every case.
    if (!m_hasRecord) {
        onClose();
        return;
    }
    auto top = TopBarBox::create(std::vector<int>{TOP_BAR_ITEM_HP}, false);
    top->setName("topBar");
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    // The node's origin is the screen centre, so half the screen back in both directions is its
    // lower left corner: (-540, -960) on a 1080 by 1920 screen.
    top->setPosition(-screen.width / 2, -screen.height / 2);
    node->addChild(top, 100);
    // Last, because the guide needs the Play button's final place in world space.
    checkGuide();
}

void ChapterPreparePanel::checkGuide() {
    if (!m_playButton) return;
    auto item = m_playButton->getMenuItem();
    const engine::Size size = item->getContentSize();
    // The button's middle is taken in its own space and converted, and serves as both the hole and
    // the finger position.
    const engine::Vec2 centre = item->convertToWorldSpace({size.width / 2, size.height / 2});
    Value step = Value::table();
    step.set("hole_pos", point(centre));
    step.set("finger_pos", point(centre));
    auto& guides = GardenGuideManager::getInstance();
    // An absent answer counts as no guide, and no callback is registered then.
    if (!guides.checkGuideShow(GUIDE_ID, Value::list({step})).value_or(false)) return;
    std::weak_ptr<ChapterPreparePanel> weak = std::static_pointer_cast<ChapterPreparePanel>(getSharedPtr());
    guides.setGuideStepCallBackById(GUIDE_ID, 1, [weak] {
        // This goes to playBackBack and not to onPlayTapped, so a start from the guide uses no
        // jar.
        if (auto self = weak.lock()) self->playBackBack();
    });
}

void ChapterPreparePanel::onClose() {
    // m_leaving covers the time in which the panel is still open but already on its way out of the
    // battle scene, so a second tap queues no second switch.
    if (isClose || m_leaving) return;
    // In the battle scene closing means leaving the level, so a delayed scene switch takes the
    // place of the usual close and the close callback is not called.
    if (UserData::getInstance().getCurrentScene() == LoadingScene::BATTLE_SCENE) {
        // The switch clears the popups; the panel stays until then.
        m_leaving = true;
        std::weak_ptr<ChapterPreparePanel> weak = std::static_pointer_cast<ChapterPreparePanel>(getSharedPtr());
        runAction(engine::Sequence::create(engine::DelayTime::create(LEAVE_DELAY_SEC), engine::CallFunc::create([weak] {
                                               if (auto self = weak.lock()) self->leaveLevelScene();
                                           })));
        return;
    }
    // The callback runs before the base closes, while the panel is still open.
    PopupCallbacks::call(m_closeCallBack);
    NewBox::onClose();
}

// Picks the scene to return to by mode: the tower with its selected floor, or the garden, marked
// as not a normal win.
void ChapterPreparePanel::leaveLevelScene() {
    if (inTowerMode()) {
        LoadingScene::getInstance()->replaceScene(TOWER_SCENE, Value::list({Value(0), Value(towerClickLevel())}));
    } else {
        Value params = Value::table();
        params.set("isNormalWin", false);
        runGardenScene(std::move(params));
    }
    // A refused switch leaves the panel able to try again.
    m_leaving = false;
}

void ChapterPreparePanel::runGardenScene(Value sceneParams) {
    // Leaving an album level asks the garden to open the album again at this level. The house
    // debug flag turns this off.
    if (!gameState().IsOpenHouseDebug && MapFactory::getInstance()->getMode() == "album") {
        // The two entries need a table to go into, so any other value is replaced. The parameter
        // is this method's own, passed by value.
        if (!sceneParams.isTable()) sceneParams = Value::table();
        sceneParams.set("popAlbum", true);
        sceneParams.set("level", m_index);
    }
    switchToGarden(sceneParams);
}

}  // namespace app
