/*
 * Runs one level's board for its scene: it turns the level record into the JSON the board loads,
 * then turns the board's text events into calls on the delegate, the HUD and the user data. The
 * boosters have to be spent before that JSON is built, because their flags go into it.
 * showBeginAnimation leads past the target card to afterCard, the wait for the booster effects and
 * finishStart, which starts play; dig mode skips the card and starts at once. Delegate, HUD, card
 * and dim layer are held weakly, so their users check that they still exist.
 */
#include "app/battlescene/BattleBoard.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/battlescene/BattleBoardDelegate.h"
#include "app/battlescene/BattleUI.h"
#include "app/battlescene/TopLayer.h"
#include "app/common/popupview/ChapterPreparePanel.h"
#include "app/config/PropResUtils.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/guide/GuideData.h"
#include "app/guide/GuidePreview.h"
#include "app/language/Language.h"
#include "app/network/ServerDot.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "velk/SoundPlayer.h"

namespace app {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Every board event the wrapper hears but GUIDE_ACTION, which only a native tutorial needs.
constexpr const char* EVENTS[] = {"UPDATE_SCORE",
                                  "UPDATE_STEP",
                                  "UPDATE_TARGET",
                                  "WIN",
                                  "FAIL",
                                  "STEP_EMPTY",
                                  "STEP_EMPTY_PROMOTION",
                                  "STEP_COLOR_KEEP",
                                  "WIN_SHOW",
                                  "POWER_BOMB_PERCENT",
                                  "SHOW_WIN_BOMB_GOLDICON_PANEL",
                                  "UPDATE_WIN_BOMB_GOLDICON",
                                  "REFRESH_WIN_BOMB_GOLDICON_UI",
                                  "WIN_SKIP",
                                  "WIN_SLOGAN",
                                  "GEN_MAGIC_ITEM",
                                  "ON_TOUCH"};
// Kept out of EVENTS so that subscribe can add it only when m_nativeGuide is set.
constexpr const char* GUIDE_EVENT = "GUIDE_ACTION";
constexpr int MAX_GOLD_STEPS = 100;  // the badge counts up in at most this many steps
// The steps count from 1, so the first change shows at 0.7 + 0.05 = 0.75 s and a full run of 100
// steps ends at 5.7 s.
constexpr float GOLD_FIRST_SEC = 0.7f;
constexpr float GOLD_STEP_SEC = 0.05f;

/// The target id the HUD shows for a file's target id: through the target table, the coconuts as one.
int shownTargetId(int id) {
    // An id the table does not list stands for itself. The coconut range is tested after the
    // lookup, so an id that the table maps into that range is folded onto COCONUT_FIRST as well.
    const auto& table = MapFactory::targetTable();
    const auto it = table.find(id);
    const int shown = it != table.end() ? it->second : id;
    return shown >= LevelData::COCONUT_FIRST && shown <= LevelData::COCONUT_LAST ? LevelData::COCONUT_FIRST : shown;
}

// The same point is needed in two forms: this one goes into the board's JSON input, pointValue's
// into the level record.
OrderedJson pointJson(const engine::Vec2& p) { return {{"x", p.x}, {"y", p.y}}; }

engine::Value pointValue(const engine::Vec2& p) {
    engine::Value point = engine::Value::table();
    point.set("x", p.x);
    point.set("y", p.y);
    return point;
}

}  // namespace

// The board must be owned by a shared_ptr before init runs, since init subscribes to events and
// their handler calls shared_from_this.
std::shared_ptr<BattleBoard> BattleBoard::create(const LevelData& record, const LevelMode& mode,
                                                 std::weak_ptr<BattleBoardDelegate> delegate,
                                                 std::weak_ptr<BattleUI> ui) {
    auto board = std::make_shared<BattleBoard>();
    board->init(record, mode, std::move(delegate), std::move(ui));
    return board;
}

BattleBoard::~BattleBoard() { unsubscribe(); }

// The order matters. The goals and m_step are stored before boardInput reads the record, the
// boosters are spent before it writes their flags, and m_nativeGuide is decided before subscribe,
// which uses it to choose the events. Subscribing ahead of the load means that an event dispatched
// while loading is heard too.
void BattleBoard::init(const LevelData& record, const LevelMode& mode, std::weak_ptr<BattleBoardDelegate> delegate,
                       std::weak_ptr<BattleUI> ui) {
    setName("battleBoard");
    m_delegate = std::move(delegate);
    m_ui = std::move(ui);
    m_levelData = record;
    m_mode = mode;
    m_step = record.step();
    auto& user = UserData::getInstance();

    // The HUD's point of each goal, as the HUD shows it.
    auto hud = m_ui.lock();
    // Rewrites each goal as [id, count, point]; without a HUD the point is (0, 0). buildCard later
    // reads its goals from this list.
    engine::Value goals = engine::Value::array();
    for (const auto& goal : record.targets()) {
        const engine::Vec2 at = hud ? hud->getTargetWorldPos(goal.id) : engine::Vec2{};
        goals.push(engine::Value::list({goal.id, static_cast<double>(goal.count), pointValue(at)}));
    }
    m_levelData.set("targets", std::move(goals));
    user.setWinGoldIconForUI(0);

    // Dig levels take no boosters, so for them the three flags keep their initial values.
    if (!mode.digMode) spendPreBoosters();

    const auto& guides = GuideData::getInstance();
    const GuideData::CppGuide guide = guides.checkCppGuide(mode.level);
    // The guide check goes by level number alone, so the set name is compared as well: a level
    // with the same number in another set gets no native guide.
    m_nativeGuide = guide.flag && mode.editorName == DEFAULT_SET;
    subscribe();

    engine::Value items = engine::Value::array();
    for (int id : guide.itemIds) items.push(id);
    // Without a native guide the items are passed as nil, which boardInput writes as JSON null
    // rather than as an empty list.
    m_input = boardInput(m_nativeGuide ? items : engine::Value(), m_nativeGuide);
    // The size comes from the loaded board, not from the record, so width and height can only be
    // worked out here. A failed load is logged and the board object still exists; isLoaded tells
    // the two apart.
    if (initWithJsonData(m_input)) {
        m_row = getRow();
        m_col = getCol();
        m_gridWidth = static_cast<float>(m_col) * m_gridSize;
        m_gridHeight = static_cast<float>(m_row) * m_gridSize;
    } else {
        engine::logError("BattleBoard: level ", mode.level, " of \"", mode.editorName, "\" does not load on the board");
    }

    // On the way through the target card, touch comes on when the card reaches the middle, goes
    // off again while finishStart starts the game, and then stays on.
    m_touchEnable = false;
    const bool due = guides.getGuideData(mode.level, 0) != nullptr;
    // A guide counts as due when the level has data for its step 0. Tower mode and dig level 1 are
    // left out even if such data exists.
    if (isLoaded() && due && !mode.towerMode && !(mode.level == 1 && mode.digMode)) gameState().GUideCurrSate = "run";
}

// Takes one of each selected booster the player owns, sets the flag that boardInput and
// preBoosterWait read, and records it in m_spent so that giveBackPreBoosters can undo it.
void BattleBoard::spendPreBoosters() {
    auto& user = UserData::getInstance();
    auto spend = [&](int selected, int id, bool& flag) {
        if (selected != 1) return false;
        const double owned = user.getItemAmount(id);
        // Written as a negated test so that a NaN amount is refused along with zero and negative
        // ones.
        if (!(owned > 0)) return false;
        flag = true;
        user.updateItemAmount(id, owned - 1);
        Spent spent{id, false};
        // A bomb lowers the sent-bomb count too while that is above zero, and is then not listed
        // as a current booster. With 3 bombs owned and 2 of them sent, one use leaves 2 and 1; the
        // sendBomb mark lets the return restore 3 and 2.
        if (id == USER_PROP_ADDBOMB && user.getSendBombNum() > 0) {
            user.setSendBombNum(user.getSendBombNum() - 1);
            spent.sendBomb = true;
        } else {
            user.addCurrentPreProp(id);
        }
        m_spent.push_back(spent);
        return true;
    };
    bool any = spend(ChapterPreparePanel::isSelectMoves(), USER_PROP_ADDSTEP, m_isAddThreeStep);
    // The call stands to the left of || on purpose: with "any || spend(...)" a first booster
    // already spent would stop the later ones from being taken.
    any = spend(ChapterPreparePanel::isSelectBomb(), USER_PROP_ADDBOMB, m_isTransToBombAmount) || any;
    any = spend(ChapterPreparePanel::isSelectWaterCannon(), USER_PROP_COLUMN, m_isTransToWaterAmount) || any;
    if (!any) return;
    gameState().IS_SELECT_BATTLE_PROP = true;
    // Counted once for the level, however many were used.
    user.updateDailyQuestData(DAILY_QUEST_ID_USE_PRE_PROP_TWICE);
}

// Undoes the item and sent-bomb counts from m_spent. The list is emptied at the end, so a second
// call returns nothing twice, and with the flags cleared preBoosterWait gives 0.
void BattleBoard::giveBackPreBoosters() {
    auto& user = UserData::getInstance();
    for (const auto& spent : m_spent) {
        user.updateItemAmount(spent.id, user.getItemAmount(spent.id) + 1);
        if (spent.sendBomb) user.setSendBombNum(user.getSendBombNum() + 1);
    }
    if (!m_spent.empty()) user.cleanCurrentPreProp();
    m_spent.clear();
    m_isAddThreeStep = m_isTransToBombAmount = m_isTransToWaterAmount = false;
}

// Builds the board's input from a copy of the record, overwriting "targets" and adding the HUD
// points, grid size and booster flags. If the record does not parse to an object, the result is
// "{}".
std::string BattleBoard::boardInput(const engine::Value& nativeGuideItems, bool nativeGuide) {
    std::string error;
    auto input = engine::parseJsonWithin<OrderedJson>(m_levelData.toJson(), &error,
                                                      {MapFactory::MAX_FILE_BYTES, MapFactory::MAX_FILE_DEPTH});
    if (!input || !input->is_object()) {
        engine::logError("BattleBoard: the level record is not a JSON object: ", error);
        return "{}";
    }
    // The file's own goals, each with the HUD point of the goal it counts towards.
    auto hud = m_ui.lock();
    // The board gets the file's own goal ids while the HUD point is looked up under the shown id.
    // An entry [7, 20] becomes [7, 20, {x, y}]. The loop works on copies, so "originTargets" stays
    // as it was; entries that are not pairs are dropped, and without that list "targets" ends up
    // empty.
    OrderedJson targets = OrderedJson::array();
    if (const auto origin = input->find("originTargets"); origin != input->end() && origin->is_array())
        for (OrderedJson entry : *origin) {
            if (!entry.is_array() || entry.size() != 2) continue;
            // The id may be a number or a numeric text. One that comes out as 0 is still passed
            // on, with the point (0, 0).
            const int id = entry[0].is_string() ? reportWhole(entry[0].get<std::string>())
                                                : engine::jsonInt(entry[0]).value_or(0);
            const engine::Vec2 at = hud && id ? hud->getTargetWorldPos(shownTargetId(id)) : engine::Vec2{};
            entry.push_back(pointJson(at));
            targets.push_back(std::move(entry));
        }
    (*input)["targets"] = std::move(targets);
    (*input)["step"] = m_step;
    (*input)["stepWorldPos"] = pointJson(hud ? hud->getStepLabelWorldPos() : engine::Vec2{});
    (*input)["gridSize"] = m_gridSize;
    // "editorConfig" is read by position: level, set name, native guide flag, guide items, current
    // star, top level. A new value in the middle would shift the ones behind it.
    auto& user = UserData::getInstance();
    (*input)["editorConfig"] = OrderedJson::array(
        {m_mode.level, m_mode.editorName, nativeGuide ? 1 : 0,
         nativeGuideItems.isNil() ? OrderedJson(nullptr) : nativeGuideItems.toOrderedJson(), user.getCurrentStar(),
         user.getCurrentTopLevel()});
    // The booster keys are written only when set; an unused booster leaves its key out instead of
    // giving 0.
    if (m_isAddThreeStep) (*input)["addThreeStep"] = 1;
    if (m_isTransToBombAmount) (*input)["transToBombAmount"] = 1;
    if (m_isTransToWaterAmount) (*input)["transToWaterAmount"] = 1;
    return engine::dumpJson(*input);
}

// --- The board's events -----------------------------------------------------------------------

void BattleBoard::subscribe() {
    // init subscribes first and onEnter asks again. This check keeps the second call from adding
    // each listener twice, which would deliver each event twice.
    if (!m_listeners.empty()) return;
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    // The lambda keeps only the pointer to the name, which is enough because the names are string
    // literals and live as long as the program.
    auto listen = [&](const char* name) {
        // The listeners go with this board (destructor, exit), so they may call it.
        m_listeners.push_back(events->addCustomEventListener(
            name, [this, name](engine::EventCustom* e) { handle(name, e->getData()); }));
    };
    for (const char* name : EVENTS) listen(name);
    if (m_nativeGuide) listen(GUIDE_EVENT);
}

void BattleBoard::unsubscribe() {
    // Asks for the director only if it still exists, so a board destroyed after it just drops its
    // list.
    if (auto* director = engine::Director::instanceIfAlive())
        for (const auto& listener : m_listeners) director->getEventDispatcher()->removeEventListener(listener);
    m_listeners.clear();
}

// Needed for a board that enters again after onExit, which has emptied the listener list; on the
// first entry subscribe finds the list filled and returns.
void BattleBoard::onEnter() {
    GameBoard::onEnter();
    subscribe();
}

void BattleBoard::onExit() {
    unsubscribe();
    GameBoard::onExit();
}

// Sends one board event to its receiver. The data is always text, so numbers are read from it
// here. State such as m_isGameWin and m_isGameFail is set before the delegate is looked at, so it
// holds even when the delegate is gone.
void BattleBoard::handle(const std::string& name, const std::string& data) {
    auto self = shared_from_this();  // a call below may leave the level
    auto delegate = m_delegate.lock();
    auto& user = UserData::getInstance();
    engine::Value params = engine::Value::table();
    if (name == "UPDATE_SCORE") {
        if (delegate) delegate->setScore(reportNumber(data));
    } else if (name == "UPDATE_STEP") {
        if (delegate) delegate->setStepNumber(data);
    } else if (name == "UPDATE_TARGET") {
        if (delegate) delegate->setTargets(parseTargetReports(data));
    } else if (name == "WIN") {
        user.setStopBack(true);
        m_isGameWin = true;
        if (delegate) {
            delegate->stopStepAction();
            delegate->setExitButtonState(false);
        }
    } else if (name == "FAIL") {
        m_isGameFail = true;
        if (!delegate) return;
        delegate->stopStepAction();
        delegate->setScore(reportNumber(data));
        params.set("score", reportNumber(data));
        delegate->onGameFail(params);
    } else if (name == "STEP_EMPTY" || name == "STEP_EMPTY_PROMOTION") {
        // Running out of steps after the win was reported must not open the out-of-steps flow, so
        // it is ignored. The promotion variant differs only in the "checkPro" entry.
        if (m_isGameWin) return;
        m_isStepEmpty = true;
        if (name == "STEP_EMPTY_PROMOTION") params.set("checkPro", true);
        params.set("score", reportNumber(data));
        if (delegate) delegate->onStepEmpty(params);
    } else if (name == "STEP_COLOR_KEEP") {
        if (delegate) delegate->onStepColorKeep(reportNumber(data));
    } else if (name == "WIN_SHOW") {
        onWinShow(data);
    } else if (name == GUIDE_EVENT) {
        handleGuideAction(data);
    } else if (name == "POWER_BOMB_PERCENT") {
        if (delegate) delegate->setPowerBombPercent(data);
    } else if (name == "SHOW_WIN_BOMB_GOLDICON_PANEL") {
        if (auto hud = m_ui.lock()) hud->topLayer()->winGoldIocnBg()->setVisible(true);
    } else if (name == "UPDATE_WIN_BOMB_GOLDICON") {
        // Raises the real total at once; the number on show follows separately through
        // REFRESH_WIN_BOMB_GOLDICON_UI.
        user.setWinGoldIcon(user.getWinGoldIcon() + reportNumber(data));
    } else if (name == "REFRESH_WIN_BOMB_GOLDICON_UI") {
        refreshWinGold(reportNumber(data));
    } else if (name == "WIN_SKIP") {
        writeOnSceneNode(SKIP_NOTE_NODE, "BattleBoard_skip", false);
    } else if (name == "WIN_SLOGAN") {
        writeOnSceneNode(WIN_BG_NODE, "BattleBoard_slogan", true);
    } else if (name == "GEN_MAGIC_ITEM") {
        if (const auto quest = collectQuestForMagicItem(reportWhole(data))) user.updateDailyQuestData(*quest);
    }
    // ON_TOUCH: nothing.
}

// Books the removed elements and reports the win. Data that is not a JSON object is treated as an
// empty table, so the win is still passed on. The user data is updated before the delegate is
// checked, so the elements count even when no scene is left to show the result.
void BattleBoard::onWinShow(const std::string& data) {
    const auto json = engine::parseJsonWithin(data, nullptr, {MapFactory::MAX_FILE_BYTES, MapFactory::MAX_FILE_DEPTH});
    engine::Value shown = json && json->is_object() ? engine::Value::fromJson(*json) : engine::Value::table();
    m_delElements = shown.get("elements").isTable() ? shown.get("elements") : engine::Value::table();
    std::map<std::string, double> counts;
    // Keeps finite numbers only: {"3": 12, "5": "x"} books 12 for "3" and nothing for "5".
    for (const auto& [id, n] : m_delElements.textMembers())
        if (n.isNumber() && std::isfinite(n.asNumber())) counts[id] = n.asNumber();
    auto& user = UserData::getInstance();
    user.updateElements(counts);
    const double score = shown.get("score").asNumber();
    auto delegate = m_delegate.lock();
    if (!delegate) return;
    delegate->setScore(score);
    engine::Value params = engine::Value::table();
    // In dig mode the result's "score" is the number of BLOCK_TYPE_PIG elements removed, while
    // setScore above has received the real score.
    params.set("score", m_mode.digMode ? m_delElements.get(std::to_string(BLOCK_TYPE_PIG)).asNumber() : score);
    delegate->onGameWin(params);
}

// Stores the new shown total at once and lets the label catch up in timed steps. For n = 3 it
// takes three steps of one coin; for n = 250 it takes 100 steps of 2.5, rounded, with step 100
// landing on exactly 250. A further report starts from the stored total, not from what the label
// has reached.
void BattleBoard::refreshWinGold(double n) {
    auto& user = UserData::getInstance();
    const double before = user.getWinGoldIconForUI();
    user.setWinGoldIconForUI(before + n);
    // Below 1 there would be no step to show and the division by steps would be by zero; NaN is
    // stopped here too.
    if (!(n >= 1)) return;
    const int steps = static_cast<int>(std::min(n, static_cast<double>(MAX_GOLD_STEPS)));
    std::weak_ptr<BattleUI> weakUi = m_ui;
    for (int i = 1; i <= steps; ++i) {
        // Step i shows its share of n; with n steps that is one coin a step.
        const double shown = GOLD_PASS_LEVEL + before + std::round(n * i / steps);
        scheduleOnce(
            [weakUi, shown](float) {
                if (auto hud = weakUi.lock()) hud->topLayer()->winGoldIconNum()->setString(std::to_string(static_cast<long long>(shown)));
            },
            GOLD_FIRST_SEC + GOLD_STEP_SEC * static_cast<float>(i), "winGold" + std::to_string(++m_goldSteps));
    }
}

// Puts a localized text on a named child of the running scene, either centred or starting at the
// left edge, halfway up. The label is named after its key.
void BattleBoard::writeOnSceneNode(const char* nodeName, const char* key, bool centred) {
    auto scene = engine::Director::getInstance()->getRunningScene();
    auto node = scene ? scene->getChildByName(nodeName) : nullptr;
    if (!node) {
        engine::logError("BattleBoard: no scene node \"", nodeName, "\" for the text of ", key);
        return;
    }
    const engine::Size size = node->getContentSize();
    utils::LabelParams label;
    label.text = Language::getLocalString(key);
    label.size = 30.f;
    label.x = centred ? size.width / 2 : 0.f;
    label.y = size.height / 2;
    label.self = node;
    label.z = 1;
    label.color = engine::Color4B{255, 255, 255, 255};
    label.anchor = centred ? engine::Vec2{0.5f, 0.5f} : engine::Vec2{0.f, 0.5f};
    label.outline_color = engine::Color4B{90, 60, 30, 255};
    label.outline_size = 2;
    utils::createLabel(label)->setName(key);
}

// --- Tutorials and other operations -----------------------------------------------------------

engine::Value BattleBoard::guideConfig() const {
    // Both guide calls on the delegate, checkGuide and showActionGuide, are given this same table.
    engine::Value config = engine::Value::table();
    config.set("level", m_mode.level);
    config.set("row", m_row);
    config.set("col", m_col);
    config.set("gridSize", m_gridSize);
    return config;
}

// Splits "x,y,item" at the commas. Text after the last comma counts as a field even when empty, so
// "3,4," gives three fields and passes the check, while "3,4" gives two and is only logged. Fields
// beyond the third are ignored.
void BattleBoard::handleGuideAction(const std::string& text) {
    std::vector<std::string> fields;
    size_t at = 0;
    while (at <= text.size()) {
        // When no comma is left, find returns npos and min turns that into the text's length; at
        // then becomes length + 1, which ends the loop.
        const size_t comma = std::min(text.find(',', at), text.size());
        fields.push_back(text.substr(at, comma - at));
        at = comma + 1;
    }
    if (fields.size() < 3) {
        engine::logWarning("BattleBoard: GUIDE_ACTION is not \"x,y,item\": ", text);
        return;
    }
    if (auto delegate = m_delegate.lock())
        delegate->showActionGuide(guideConfig(), reportWhole(fields[0]), reportWhole(fields[1]), reportWhole(fields[2]));
}

void BattleBoard::showHatchlingStreamer() {
    scheduleOnce([this](float) { showHatchlingEffect(); }, 0.3f, "hatchlingStreamer");
}

// The ids are copied into the timer, since the caller's string may be gone a second later. The
// user data flag is cleared one second after the conversion starts.
void BattleBoard::transforBirdToItem(const std::string& ids) {
    scheduleOnce([this, ids](float) { transBlockToItem(ids); }, 1.f, "transBirdToItem");
    scheduleOnce([](float) { UserData::getInstance().setIsTransforItem(false); }, 2.f, "transBirdToItemDone");
}

// The label is given no parent here; placing it is up to the caller.
std::shared_ptr<VelkLabelTTF> BattleBoard::addBlockText() const {
    utils::LabelParams label;
    label.text = Language::getLocalString(m_mode.digMode ? "BattleBoard_00005" : "BattleBoard_00003");
    label.size = 24.f;
    return utils::createLabel(label);
}

// The waits add up rather than overlap: bombs and extra steps together take BOMB_WAIT_SEC +
// ADD_STEPS_WAIT_SEC. The result is 0 when no booster is in use, which finishes the start without
// a timer.
float BattleBoard::preBoosterWait() const {
    return (m_isTransToBombAmount ? BOMB_WAIT_SEC : 0.f) + (m_isAddThreeStep ? ADD_STEPS_WAIT_SEC : 0.f) +
           (m_isTransToWaterAmount ? WATER_WAIT_SEC : 0.f);
}

// --- The target card --------------------------------------------------------------------------

void BattleBoard::showBeginAnimation() {
    // Lets the opening run once only; a repeated call would convert blocks and add steps a second
    // time.
    if (m_cardBegun) return;
    m_cardBegun = true;
    if (m_mode.digMode) {
        transBlockToBomb();
        addThreeSteps();
        // Set here as well because dig mode does not pass through finishStart, whose check on this
        // flag would otherwise allow a second startGame.
        m_started = true;
        startGame();
        return;
    }
    if (guidePreviewPending(m_mode.level)) {
        afterCard();  // the development preview goes straight to the started board
        return;
    }
    network::ServerDot::dotPlayLevelAnim(m_mode.level);
    velk::SoundPlayer::getInstance()->playEffect("ui_show_target");
    buildCard();
}

// Builds the dim layer and the goal card, which slides in from the left, stays, and leaves to the
// right. Both belong to the scene and can outlive the board, so their callbacks hold the board
// weakly. Without a running scene the card is skipped and the level goes on.
void BattleBoard::buildCard() {
    using namespace engine;
    auto scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        afterCard();
        return;
    }
    const Size screen = Director::getInstance()->getVisibleSize();
    auto dim = LayerColor::create({0, 0, 0, 0}, screen.width, screen.height);
    dim->setName(DIM_LAYER_NAME);
    // Clear until it fades in, but there: it swallows every touch from the start.
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    std::weak_ptr<BattleBoard> weak = std::static_pointer_cast<BattleBoard>(shared_from_this());
    // Returning true claims the touch, so together with swallowing it nothing below reacts, even
    // while onCardTapped ignores the tap.
    listener->onTouchBegan = [weak](Touch*, Event*) {
        if (auto self = weak.lock()) self->onCardTapped();
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dim.get());
    scene->addChild(dim, CARD_Z);
    dim->runAction(Sequence::create({DelayTime::create(CARD_DELAY_SEC), FadeTo::create(DIM_IN_SEC, DIM_OPACITY), DelayTime::create(DIM_STAY_SEC),
                                     FadeTo::create(DIM_OUT_SEC, 0), RemoveSelf::create()}));
    m_dim = dim;

    auto card = Sprite::create("#new_bg_game_target.png");
    card->setName(CARD_LAYER_NAME);
    const Size size = card->getContentSize();
    // Starts just outside the left edge: a card 400 wide begins with its centre at -200, and on a
    // screen 640 wide it leaves for 840.
    card->setPosition(-size.width / 2, screen.height / 2);
    scene->addChild(card, CARD_Z + 1);
    m_card = card;

    auto title = Sprite::create("#dail_again_title.png");
    title->setPosition(size.width / 2, size.height);
    card->addChild(title, 1);
    utils::LabelParams caption;
    caption.text = Language::getLocalString("BattleBoard_00001");
    caption.size = 34.f;
    caption.x = title->getContentSize().width / 2;
    caption.y = title->getContentSize().height / 2;
    caption.self = title;
    caption.color = Color4B{255, 255, 255, 255};
    caption.outline_color = Color4B{90, 60, 30, 255};
    caption.outline_size = 2;
    utils::createLabel(caption);

    const auto goals = m_levelData.targets();
    // Centres the row of goals. With a card 400 wide and a gap of 100, three goals stand at 100,
    // 200 and 300, and a single one at 200. The check for an empty list keeps the unsigned size
    // from wrapping around at 0 - 1.
    const float first = size.width / 2 - TARGET_GAP * static_cast<float>(goals.size() - (goals.empty() ? 0 : 1)) / 2;
    for (size_t i = 0; i < goals.size(); ++i) {
        const Vec2 at{first + TARGET_GAP * static_cast<float>(i), size.height / 2 + TARGET_RAISE};
        auto picture = Sprite::create(PropResUtils::getSpriteNameById(goals[i].id).value_or(PropResUtils::FALLBACK_SPRITE));
        picture->setPosition(at);
        card->addChild(picture, 1);
        utils::LabelParams count;
        count.text = std::to_string(goals[i].count);
        count.size = 30.f;
        count.x = at.x;
        count.y = at.y - TARGET_COUNT_BELOW;
        count.self = card;
        count.z = 2;
        count.color = Color4B{255, 255, 255, 255};
        count.outline_color = Color4B{90, 60, 30, 255};
        count.outline_size = 2;
        utils::createLabel(count);
    }

    // The two middle callbacks open and close the time in which a tap can send the card away; the
    // last one carries the start on. Times and order here have to match what onCardTapped cuts
    // short.
    card->runAction(Sequence::create(
        {DelayTime::create(CARD_DELAY_SEC),
         EaseBackOut::create(MoveTo::create(CARD_IN_SEC, {screen.width / 2, screen.height / 2})),
         CallFunc::create([weak] {
             auto self = weak.lock();
             if (!self) return;
             self->m_touchEnable = true;
             self->m_cardStaying = true;
         }),
         DelayTime::create(CARD_STAY_SEC), CallFunc::create([weak] {
             auto self = weak.lock();
             if (!self) return;
             self->m_cardStaying = false;
             velk::SoundPlayer::getInstance()->playEffect("ui_hide_target");
         }),
         EaseSineIn::create(MoveTo::create(CARD_OUT_SEC, {screen.width + size.width / 2, screen.height / 2})),
         CallFunc::create([weak] {
             if (auto self = weak.lock()) self->afterCard();
         })}));
}

// Cuts the stay short. Taps while the card is still coming in or already leaving do nothing, and
// clearing m_cardStaying first makes a second tap harmless.
void BattleBoard::onCardTapped() {
    if (!m_touchEnable || !m_cardStaying) return;
    m_cardStaying = false;
    using namespace engine;
    const Size screen = Director::getInstance()->getVisibleSize();
    if (auto dim = m_dim.lock()) {
        // Stopping the actions also drops the RemoveSelf at their end, so the new sequence needs
        // its own or the layer would stay and keep swallowing touches.
        dim->stopAllActions();
        dim->runAction(Sequence::create(FadeTo::create(DIM_OUT_SEC, 0), RemoveSelf::create()));
    }
    auto card = m_card.lock();
    if (!card) {
        afterCard();
        return;
    }
    // The stopped sequence ended in afterCard. Without this stop both it and the new one would
    // call afterCard, and the booster effects would run twice.
    card->stopAllActions();
    velk::SoundPlayer::getInstance()->playEffect("ui_hide_target");
    std::weak_ptr<BattleBoard> weak = std::static_pointer_cast<BattleBoard>(shared_from_this());
    const float width = card->getContentSize().width;
    card->runAction(Sequence::create(
        MoveTo::create(CARD_SKIP_OUT_SEC, {screen.width + width / 2, screen.height / 2}), CallFunc::create([weak] {
            if (auto self = weak.lock()) self->afterCard();
        })));
}

// Common way on from the card, the tap, the preview and the missing scene. It runs the opening
// effects, then waits as long as the boosters in use need before play starts.
void BattleBoard::afterCard() {
    inSceneShowHairBallsAi();
    transBlockToBomb();
    transBlockToRocket();
    addThreeSteps();
    showIronPigEffect();
    const float wait = preBoosterWait();
    if (wait <= 0) {
        finishStart();
        return;
    }
    std::weak_ptr<BattleBoard> weak = std::static_pointer_cast<BattleBoard>(shared_from_this());
    scheduleOnce(
        [weak](float) {
            if (auto self = weak.lock()) self->finishStart();
        },
        wait, "preBoosterWait");
}

// Starts play once, whichever path arrives first. Touch is off while the game starts and the
// delegate checks for a guide, and is turned on last.
void BattleBoard::finishStart() {
    if (m_started) return;
    m_started = true;
    m_touchEnable = false;
    startGame();
    // The card has only moved off the screen by now and has no RemoveSelf of its own, so it is
    // taken out of the scene here.
    if (auto card = m_card.lock()) card->removeFromParent();
    if (auto delegate = m_delegate.lock()) delegate->checkGuide(guideConfig());
    m_touchEnable = true;
}

}  // namespace app
