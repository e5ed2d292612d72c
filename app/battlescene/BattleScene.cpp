/*
 * Builds the scene one level is played on and stands between the board and everything around it.
 * The build step makes the level world, places the board and wires the HUD and settings bar, but
 * play starts only once the loading curtain is gone; a level that did not load has its costs
 * returned and leaves for the garden at that point. During play the board's reports come in
 * through the delegate calls, update the shared play record and go on to the HUD. The tutorial
 * code turns board cells into screen places from the board's current position and scale.
 */
#include "app/battlescene/BattleScene.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/LoadingLayer.h"
#include "app/LoadingScene.h"
#include "app/ModuleRegistry.h"
#include "app/SceneRoads.h"
#include "app/battlescene/BattleBoard.h"
#include "app/battlescene/BattleUI.h"
#include "app/battlescene/BottomLayer.h"
#include "app/battlescene/TopLayer.h"
#include "app/battlescene/popupview/BuyStepPanel.h"
#include "app/battlescene/popupview/DigWinPanel.h"
#include "app/battlescene/popupview/ExitTipPanel.h"
#include "app/battlescene/popupview/ItemShop.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/MapFactory.h"
#include "app/data/UserData.h"
#include "app/guide/GuideData.h"
#include "app/guide/GuideLayer.h"
#include "app/guide/GuidePreview.h"
#include "app/network/ServerDot.h"
#include "app/garden/GardenManager.h"
#include "app/guide/GardenGuideManager.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/input/Touch.h"
#include "velk/AppGameConfig.h"
#include "velk/GameTracker.h"
#include "velk/RandomUtils.h"
#include "velk/Shake.h"
#include "velk/SoundPlayer.h"

namespace app {

// Gives the music track and an optional ambient track, null when there is none; only index 1 has
// one. An index outside 1 to 7 falls to the space track, so the music name itself is never null.
std::pair<const char*, const char*> BattleScene::musicOf(int bgIndex) {
    switch (bgIndex) {
        case 1: return {"ingame_mightymountain", "amb_mightymountain_ingame"};
        case 2: return {"ingame_beach", nullptr};
        case 3: return {"ingame_desert", nullptr};
        case 4: return {"ingame_magic_swamp", nullptr};
        case 5: return {"ingame_pigcity", nullptr};
        case 6: return {"ingame_garden", nullptr};
        case 7: return {"ingame_christmasvillage", nullptr};
        default: return {"ingame_space", nullptr};
    }
}

void registerBattleModules(ModuleRegistry& registry) {
    // The scene's arguments arrive as a list counted from 1, and the level record is its first
    // element.
    registry.registerScene(LoadingScene::BATTLE_SCENE, [](const engine::Value& args) {
        return BattleScene::create(takeLevelRecord(args.get(1.0)));
    });
    // Under their module names, so that a test's stand-in of the bare name wins.
    registry.registerPopup(ItemShop::MODULE, [](const engine::Value& params) { return ItemShop::create(params); });
    registry.registerPopup(BuyStepPanel::MODULE,
                           [](const engine::Value& params) { return BuyStepPanel::create(params); });
    registry.registerPopup(ExitTipPanel::MODULE, [](const engine::Value& params) { return ExitTipPanel::create(params); });
    registry.registerPopup(DigWinPanel::MODULE, [](const engine::Value& params) { return DigWinPanel::create(params); });
}

// Building is a separate step after make_shared because build calls shared_from_this, which needs
// an owning shared_ptr and would throw bad_weak_ptr inside the constructor. The scene is attached
// as the current screen only once it is fully built.
std::shared_ptr<BattleScene> BattleScene::create(const LevelData& record) {
    auto scene = std::make_shared<BattleScene>(record);
    scene->build();
    Game::current().attachScreen(scene, scene);
    return scene;
}

BattleScene::BattleScene(LevelData record) {
    setName("BattleScene");
    AdministrateFrame::getInstance()->clear();
    // The mode is read from the record in its own statement, before the record is moved into the
    // world on the next line.
    LevelMode mode = LevelMode::current(record);
    m_world = std::make_unique<LevelWorld>(std::move(record), std::move(mode));
    // The background index follows the current garden chapter and is 1 when there is no garden
    // model. It selects the music; the picture shown at first is the fixed BACKGROUND.
    const auto* garden = Game::current().gardenModel();
    m_bgIndex = garden ? garden->getCurChapterId() : 1;
}

BattleScene::~BattleScene() = default;

// Puts the whole scene together even when the board did not load: m_loaded only records the
// outcome, and onCurtainGone acts on it later.
void BattleScene::build() {
    auto& user = UserData::getInstance();
    // The exchange reads the flag and clears it in one go, so a life spent on this level cannot be
    // counted again for the next one.
    const auto& mode = m_world->mode();
    // What the start panel spent on this level: a level that never loads gives it back.
    const bool lifeSpent = std::exchange(gameState().lifeSpentForLevel, false);

    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    m_bg = engine::Sprite::create(BACKGROUND);
    m_bg->setName("bg");
    m_bg->setPosition(screen.width / 2, screen.height / 2);
    addChild(m_bg, 0);

    auto self = std::static_pointer_cast<BattleScene>(shared_from_this());
    // The world is owned by this scene, so it gets the scene only as weak pointers; strong ones
    // would form a cycle and neither would be freed.
    m_world->build(std::weak_ptr<SettingBarHost>(self), std::weak_ptr<BattleBoardDelegate>(self));
    const auto& hud = m_world->battleUI();
    const auto& board = m_world->battleBoard();
    addChild(hud, 0);
    auto props = engine::Node::create();
    props->setName(PROP_NODE);
    addChild(props, 0);
    addChild(m_world->battleBoardNode(), 1);
    m_loaded = board->isLoaded();
    placeBoard();

    std::weak_ptr<BattleBoard> weakBoard = board;
    hud->setUserPropCallback([weakBoard](int id) {
        if (auto b = weakBoard.lock()) b->setUserPropID(id);
    });
    hud->setPauseCallback([] {});

    initCurrentData();
    // Records the level, its difficulty and the chosen pre-level boosters as the running level.
    // undoStart overwrites this with zeros and an empty table, so it has to run after this call.
    user.setLevelCommand(mode.level, m_world->modeConfig().levelDiff(), user.getCurrentPreProp());
    addSettingBar();

    user.showNextlevel = mode.digMode;
    // Dig mode is tested first, so a level that is both dig and tower counts as "dig".
    user.setBattleType(mode.digMode ? "dig" : (mode.towerMode ? "PiggyTower" : "normal"));
    user.updatePayerPromotionType();
    user.setIsTransforItem(false);
    utils::registerKeyBack(self);
    if (velk::AppGameConfig::GetIsChangeBG() && !mode.towerMode) addBackgroundChange();

    // The undo for a level that did not load: boosters and level command always, the life only if
    // the start panel had spent one.
    if (!m_loaded) {
        undoStart();
        if (lifeSpent) user.setLife(user.getLife() + 1);
    }
}

void BattleScene::initCurrentData() {
    m_world->initCurrentData();
    // Moves left count from the start: a bar or a quit before the first move sees the moves there are.
    m_world->play().leftSteps = m_world->play().useSteps;
}

void BattleScene::undoStart() {
    m_world->battleBoard()->giveBackPreBoosters();
    UserData::getInstance().setLevelCommand(0, 0, engine::Value::table());
}

// Fits the board into an area that touches the right edge of the screen and centres it there. The
// board's position is treated as its lower-left corner, which is why half of the scaled size is
// taken off the centre. It can be called again at any time, as everything is worked out afresh
// from the screen and the content size.
void BattleScene::placeBoard() {
    const auto& board = m_world->battleBoard();
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const engine::Size size = board->getContentSize();
    float scale = 1.f;
    // The three-way minimum only ever shrinks: a board twice as wide as the area gets 0.5, a small
    // one stays at 1. A board with no size skips this, which avoids dividing by zero.
    if (size.width > 0 && size.height > 0)
        scale = std::min({1.f, BOARD_AREA_WIDTH / size.width, BOARD_AREA_HEIGHT / size.height});
    float lift = 0;
    if (utils::isFullScreen()) {
        // This factor comes after the cap at 1, so the result may exceed 1: a board that fits gets
        // 0.9 on a screen 750 high, and 900 / 750 * 0.9 = 1.08 on one 900 high.
        scale *= screen.height / 750.f * 0.9f;
        lift = WIDE_LIFT;
    }
    board->setScale(scale);
    const float centreX = screen.width - BOARD_AREA_WIDTH / 2;
    board->setPosition(centreX - size.width * scale / 2, (screen.height - size.height * scale) / 2 + lift);
}

void BattleScene::updatebattleBoardPosition() { placeBoard(); }

void BattleScene::addSettingBar() {
    std::weak_ptr<BattleScene> weak = std::static_pointer_cast<BattleScene>(shared_from_this());
    auto bar = SettingBar::create(
        [weak] {
            // Both the bar's callback and the quit callback made inside it hold the scene weakly,
            // so neither the bar nor an open exit popup keeps it alive, and a late tap does
            // nothing.
            auto self = weak.lock();
            if (!self) return;
            std::weak_ptr<BattleScene> again = self;
            const engine::Value quit = PopupCallbacks::wrapWithArgument([again](const engine::Value&) {
                if (auto scene = again.lock()) scene->quitLevel();
            });
            AdministrateFrame::getInstance()->newBox(EXIT_POPUP, self,
                                                    engine::Value::list({quit, self->m_world->mode().digMode}));
        },
        std::weak_ptr<SettingBarHost>(std::static_pointer_cast<BattleScene>(shared_from_this())));
    bar->setName("settingLayer");
    m_world->battleUI()->addChild(bar, 10);
    // The HUD draws the bar as its child, while the world keeps it for the exit button's state and
    // the back key.
    m_world->setSettingLayer(bar);
}

void BattleScene::addBackgroundChange() {
    const auto& box = m_world->battleUI()->topLayer()->stepBg();
    if (!box) return;
    auto listener = engine::EventListenerTouchOneByOne::create();
    // The listener neither swallows the touch nor claims it, since every path returns false, so a
    // tap on the moves box still reaches whatever else listens there.
    listener->setSwallowTouches(false);
    // The listener goes with the moves box, which this scene holds.
    listener->onTouchBegan = [this, target = box.get()](engine::Touch* touch, engine::Event*) {
        if (!target->hitTest(touch->getLocation())) return false;
        // Steps through 1 to BACKGROUNDS and wraps: at the last index the remainder is 0, and
        // adding 1 gives 1 again. Only the picture changes now; the music follows the new index
        // the next time the scene is entered.
        m_bgIndex = m_bgIndex % BACKGROUNDS + 1;
        m_bg->setTexture("bg_" + std::to_string(m_bgIndex) + ".png");
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, box.get());
}

// --- Entering and leaving ---------------------------------------------------------------------

void BattleScene::onEnter() {
    engine::Scene::onEnter();
    // Music and the level_start event run on every entry, while the part after the m_begun check
    // runs once, so coming back to the scene does not start the target card again.
    playMusic();
    nlohmann::json level = {{"level", m_world->mode().level}};
    velk::GameTracker::logFirebaseEvent("level_start", engine::dumpJson(level), 320);
    if (m_begun) return;
    m_begun = true;
    std::weak_ptr<BattleScene> weak = std::static_pointer_cast<BattleScene>(shared_from_this());
    auto curtain = LoadingLayer::current();
    // With a loading layer on screen, play waits until it has finished over this scene; without
    // one, the start follows at once.
    if (curtain && curtain->getParent()) {
        curtain->takeOverAndFinish(shared_from_this(), [weak] {
            if (auto self = weak.lock()) self->onCurtainGone();
        }, Z_CURTAIN);
        return;
    }
    onCurtainGone();
}

void BattleScene::onExit() { engine::Scene::onExit(); }

void BattleScene::playMusic() {
    auto* sound = velk::SoundPlayer::getInstance();
    // The old track is stopped first, because the ambient track is then started on top of the new
    // music rather than in its place.
    sound->stopBackgroundMusic();
    const auto [music, ambient] = musicOf(m_bgIndex);
    sound->playBackgroundMusic(music);
    if (ambient) sound->playBackgroundMusic(ambient, true);
}

void BattleScene::onCurtainGone() {
    // The exit for a level that did not load waits until here, when the scene has been entered and
    // the curtain is gone. The target card is never shown in that case.
    if (!m_loaded) {
        engine::logError("BattleScene: level ", m_world->mode().level, " did not load; back to the garden");
        engine::Value params = engine::Value::table();
        params.set("isNormalWin", false);
        runGardenScene(params);
        return;
    }
    m_world->battleBoard()->showBeginAnimation();
}

// --- The board's reports ----------------------------------------------------------------------

void BattleScene::setScore(double score) {
    // The play record takes the score even when there is no HUD to show it.
    m_world->play().score = score;
    if (const auto& ui = m_world->battleUI()) ui->topLayer()->setScore(score);
}

int BattleScene::getStar() const {
    const auto& ui = m_world->battleUI();
    return ui ? ui->getStar() : 1;
}

// Handles the board's count of moves left. After a win the stored count stays as it was and the
// hint is left alone, while the HUD goes on showing each new number.
void BattleScene::setStepNumber(const std::string& text) {
    const int n = reportWhole(text);
    if (!isGameWin()) {
        m_world->play().leftSteps = n;
        // The hint starts only on a report of exactly HINT_FROM, and only once per scene. If added
        // moves lift the count above it the shaking stops, and falling back to HINT_FROM does not
        // start it again.
        if (n == HINT_FROM && !m_hintStarted) startHint();
        else if (n > HINT_FROM) stopHint();
    }
    // The HUD's hooks of this kind are callable fields that may be unset, so each one is tested
    // before the call.
    if (auto& show = m_world->battleUI()->setStepNumber) show(n);
    // The event that play is under way goes out once, on the second report; the first one alone
    // does not trigger it.
    if (++m_stepReports >= 2 && !m_doDotSent) {
        m_doDotSent = true;
        network::ServerDot::dotPlayLevelDo(m_world->mode().level);
    }
}

// Picks the booster to hint at: the column one when fruit is among the level's targets, otherwise
// the single one. startHint and stopHint both go through here, so that stopping reaches the button
// that was started.
std::shared_ptr<UIButton> BattleScene::hintButton() const {
    bool egg = false;
    for (const auto& goal : m_world->modeConfig().targets()) egg = egg || goal.id == BLOCK_TYPE_FRUIT;
    return m_world->battleUI()->bottomLayer()->button(egg ? USER_PROP_COLUMN : USER_PROP_SINGLE);
}

void BattleScene::startHint() {
    // Set before the button is checked, so a missing or locked button also uses up the scene's one
    // hint.
    m_hintStarted = true;
    auto button = hintButton();
    if (!button || button->getName() == BottomLayer::LOCK_NAME) return;
    std::weak_ptr<UIButton> weak = button;
    // The button owns this action, so the action holds the button weakly; a strong pointer would
    // keep both alive in a cycle.
    auto repeat = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(HINT_INTERVAL_SEC), engine::CallFunc::create([weak] {
            auto target = weak.lock();
            // Each interval is a fresh draw, and the button shakes only when the number is below
            // HINT_CHANCE, so the shakes come irregularly.
            if (!target || velk::RandomUtils::getInstance()->randomInt(0, 100) >= HINT_CHANCE) return;
            // A shake still running is ended first, so that two never move the button at the same
            // time.
            target->stopActionByTag(HINT_SHAKE_TAG);
            auto shake = velk::Shake::create(HINT_SHAKE_SEC, HINT_SHAKE_STRENGTH);
            shake->setTag(HINT_SHAKE_TAG);
            target->runAction(shake);
        })));
    repeat->setTag(BottomLayer::HINT_ACTION_TAG);
    button->runAction(repeat);
}

void BattleScene::stopHint() {
    auto button = hintButton();
    if (!button) return;
    // The repeating timer and a shake in progress carry separate tags, and both must be stopped;
    // ending the timer alone would let the current shake run on.
    button->stopActionByTag(BottomLayer::HINT_ACTION_TAG);
    button->stopActionByTag(HINT_SHAKE_TAG);
}

// Copies each report into the play record's entry of the same id; a report without such an entry
// changes nothing there. The HUD gets the reports as they came, without the bubble rule applied
// below.
void BattleScene::setTargets(const std::vector<TargetReport>& reports) {
    auto& got = m_world->play().gotTargets;
    for (const auto& report : reports)
        for (auto& entry : got)
            if (entry.id == report.id) {
                entry.value = report.value;
                entry.relateId = report.relateId;
                entry.isComplete = report.isComplete;
            }
    // Pigs that come out of bubbles: once the pigs are all out, the bubbles count as done.
    int64_t pigs = 0;
    for (const auto& goal : m_world->modeConfig().targets())
        if (goal.id == BLOCK_TYPE_PIG) pigs = goal.count;
    // This pass must follow the copying one, which could otherwise overwrite the completed mark
    // with the bubbles' own report. With a pig goal of 5, a pig report tied to bubbles with value
    // 5 marks the bubble entry tied to pigs as complete; a value of 4 does not.
    for (const auto& report : reports) {
        if (report.id != BLOCK_TYPE_PIG || report.relateId != BLOCK_TYPE_BUBBLE || report.value < static_cast<double>(pigs))
            continue;
        for (auto& entry : got)
            if (entry.id == BLOCK_TYPE_BUBBLE && entry.relateId == BLOCK_TYPE_PIG) entry.isComplete = 1;
    }
    m_world->battleUI()->setTargets(reports);
}

void BattleScene::setPowerBombPercent(const std::string& text) {
    if (auto& show = m_world->battleUI()->setPowerBombPercent) show(reportNumber(text));
}

void BattleScene::onStepColorKeep(double n) {
    if (auto& keep = m_world->battleUI()->onStepColorKeep) keep(n);
}

void BattleScene::stopStepAction() {
    if (auto& stop = m_world->battleUI()->stopStepAction) stop();
}

void BattleScene::setExitButtonState(bool enabled) {
    if (const auto& bar = m_world->settingLayer()) bar->setExitButtonState(enabled);
}

// Without a board the level counts as not won, so setStepNumber keeps updating the moves left.
bool BattleScene::isGameWin() const {
    const auto& board = m_world->battleBoard();
    return board && board->isGameWin();
}

// --- Tutorials --------------------------------------------------------------------------------

void BattleScene::showActionGuide(const engine::Value& configIn, int x, int y, int itemId) {
    // Nothing holds the board: an item without a tip, or a level whose tutorial is done, opens nothing.
    auto tip = GuideData::getInstance().getItemGuide(m_world->mode().level, itemId);
    // One overlay at a time: a tip is dropped while a tutorial layer is already a child of this
    // scene.
    if (!tip || getChildByName(GuideLayer::NODE_NAME)) return;
    const GuideConfig config = guideConfig(configIn);
    // The cell is written into the entry before the layer is created from it.
    placeItemTip(*tip, config, x, y);
    if (auto layer = GuideLayer::create(tip, config, m_world->battleBoard())) addChild(layer, Z_GUIDE);
}

void BattleScene::checkGuide(const engine::Value& configIn) {
    const auto& mode = m_world->mode();
    // A requested preview comes before everything else, even in the modes that return just below,
    // and replaces the level's own tutorial.
    if (auto preview = takeGuidePreview(mode.level)) {
        raiseGuidePreview(preview->id, preview->step, guideConfig(configIn));
        return;
    }
    // The tower's floors have tutorials of their own.
    if (mode.digMode || mode.albumMode || mode.towerMode) return;
    // The overlay reads the board's place and scale from this scene's hooks at each use.
    engine::Value overrides = engine::Value::array();
    if (mode.level == 7)
        if (auto button = m_world->battleUI()->bottomLayer()->button(USER_PROP_SINGLE)) {
            // Its second step points at the single booster on the bar.
            const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
            // The button's position is relative to its parent, hence the conversion through the
            // parent. The hole and the finger share the resulting point.
            engine::Value point = engine::Value::list({at.x, at.y});
            engine::Value step = engine::Value::table();
            step.set("hole_pos", point);
            step.set("finger_pos", point);
            // The overrides are indexed by step from 1. Step 1 gets an empty table so that the
            // point lands on step 2.
            overrides.set(1.0, engine::Value::table());
            overrides.set(2.0, step);
        }
    GardenGuideManager::getInstance().checkGuideShow("level_" + std::to_string(mode.level), overrides);
}

// The board reports only level, rows, columns and cell size; its place and scale on the screen are
// filled in here from the current layout.
GuideConfig BattleScene::guideConfig(const engine::Value& config) const {
    GuideConfig out = GuideConfig::fromValue(config);
    out.pos = boardOrigin();
    out.scale = boardScale();
    return out;
}

// Points the entry's first step at one cell, for both the highlighted place and the hand. The
// entry must have at least one step, because front() on an empty list is undefined. The text
// direction is "left" for a cell right of the screen's middle and "right" otherwise, including a
// cell exactly on it.
void BattleScene::placeItemTip(GuideEntry& tip, const GuideConfig& config, int x, int y) const {
    const engine::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
    GuideStep& first = tip.action.front();
    first.posVec = {cell};
    first.handPos = GuideStep::Hand{GuideStep::Hand::At::Cell, cell};
    const float middle = engine::Director::getInstance()->getVisibleSize().width / 2;
    first.textDir = config.cellCentre(cell).x > middle ? "left" : "right";
}

// Opens a chosen tutorial entry from a chosen step over the running level; an unknown id does
// nothing. An entry other than the level's own has no cell yet when it starts from step 1, so one
// is looked up on the board first.
void BattleScene::raiseGuidePreview(int id, int step, const GuideConfig& config) {
    const auto& guides = GuideData::getInstance();
    auto entry = guides.getGuideDataById(id);
    if (!entry) return;
    const int level = m_world->mode().level;
    if (step == 1 && id != GuideData::getId(level)) {
        // An item tip's first step stands on the board's first piece of its item.
        const auto own = guides.getGuideDataById(GuideData::getId(level));
        const GuideStep* second = own ? own->step(2) : nullptr;
        const auto* model = m_world->battleBoard()->model();
        // The own entry's second step holds items and the tip ids they raise as parallel lists, so
        // the loop stops at the shorter one. It does not run at all without that step or without a
        // board model.
        for (size_t i = 0; second && model && i < second->itemIds.size() && i < second->itemActions.size(); ++i) {
            if (second->itemActions[i] != id) continue;
            // In view rows, as the board's guide action names them.
            const int cols = model->cols(), top = model->viewTop();
            // Cells are numbered row by row over the whole board, and only the rows in view are
            // searched. With 9 columns and a view starting at row 3, cell 31 gives x = 31 % 9 = 4
            // and y = 31 / 9 - 3 = 0, the top visible row.
            for (int cell = top * cols; cell < (top + model->viewRows()) * cols; ++cell)
                if (model->elementAt(cell, velk::match3::Layer::Piece) == second->itemIds[i]) {
                    placeItemTip(*entry, config, cell % cols, cell / cols - top);
                    break;
                }
        }
        if (entry->action.front().posVec.empty())
            engine::logWarning("guidePreview: the board holds no piece that raises entry ", id);
    }
    engine::logInfo("guide preview: entry ", id, " from step ", step, " over level ", level);
    if (auto layer = GuideLayer::create(entry, config, m_world->battleBoard(), nullptr, static_cast<size_t>(step)))
        addChild(layer, Z_GUIDE);
}

// The board sits inside a node that is a direct child of this scene, so adding the two positions
// gives the origin in scene coordinates.
engine::Vec2 BattleScene::boardOrigin() const {
    return m_world->battleBoardNode()->getPosition() + m_world->battleBoard()->getPosition();
}

float BattleScene::boardGridSize() const { return m_world->battleBoard()->gridSize(); }

float BattleScene::boardScale() const { return m_world->battleBoard()->getScale(); }

int BattleScene::boardRows() const { return m_world->battleBoard()->row(); }

void BattleScene::setGuideLayerTouched(bool touched) { m_world->battleBoard()->setGuideLayerTouched(touched); }

// Gives the centre of a cell on the screen. Rows count from the top while screen y grows upwards,
// hence rows - y - 1. With 9 rows, size 80, scale 0.5 and origin (100, 50), cell (2, 0) gives x =
// (160 + 40) * 0.5 + 100 = 200 and y = (640 + 40) * 0.5 + 50 = 390.
engine::Vec2 BattleScene::getGridPos(int x, int y) const {
    const float size = boardGridSize(), scale = boardScale();
    const engine::Vec2 origin = boardOrigin();
    const int rows = boardRows();
    return {(static_cast<float>(x) * size + size / 2) * scale + origin.x,
            (static_cast<float>(rows - y - 1) * size + size / 2) * scale + origin.y};
}

// --- Hooks ------------------------------------------------------------------------------------

void BattleScene::onKeyback() {
    // The back key goes to the first taker in a fixed order: a running tutorial blocks it, then an
    // open popup may use it, then the win panel, and only then the settings bar.
    if (UserData::getInstance().isShowGuide) return;
    if (AdministrateFrame::getInstance()->onKeyback()) return;
    if (auto win = getChildByName(WIN_LAYER)) {
        // The win panel's close goes on to the garden, as a tap on it does.
        if (auto panel = std::dynamic_pointer_cast<PopupView>(win)) panel->onClose();
        return;
    }
    if (const auto& bar = m_world->settingLayer()) bar->onKeyback();
}

// The argument is ignored; the level to run is whatever switchToCurrentLevel finds as current.
bool BattleScene::runBattleScene(int) { return switchToCurrentLevel("BattleScene"); }

bool BattleScene::runGardenScene(const engine::Value& paramsIn) {
    // Anything that is not a table, nil included, is replaced by an empty one, so the album fields
    // can be set below.
    engine::Value params = paramsIn.isTable() ? paramsIn : engine::Value::table();
    if (m_world->mode().albumMode) {
        params.set("popAlbum", true);
        params.set("level", m_world->mode().level);
    }
    switchToGarden(params);
    return true;
}

void BattleScene::showLoading() { showSceneWaitOverlay(*this, Z_WAIT_LAYER); }

void BattleScene::hideLoading() { hideSceneWaitOverlay(*this); }

void BattleScene::updateBottom() { m_world->battleUI()->updateBottom(); }

}  // namespace app
