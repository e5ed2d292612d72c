/*
 * Shows one level file as a playable board without the level scene around it. The switches supply
 * a file name and a tap list, and the file becomes a record, then board input, then a board scaled
 * into a bare scene. Scheduled steps on that scene first wait out the start effects, then start
 * the game and feed in the taps through the ordinary touch dispatcher. The level is read and the
 * board loaded before the scene is made, so a failure leaves the running scene as it was.
 */
#include "app/battlescene/BoardPreview.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "app/battlescene/BoardInput.h"
#include "app/config/resources.h"
#include "app/data/MapFactory.h"
#include "app/garden/dev/GardenMapPreview.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Layer.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "velk/AppGameConfig.h"
#include "velk/GameBoard.h"

namespace app {

namespace {

constexpr const char* BATTLE_SCENE = "app.battlescene.BattleScene";
constexpr float MARGIN = 40.f;
constexpr engine::Color4B BACKGROUND{118, 170, 120, 255};

// Every event of the board's contract, and the node's own; the preview logs each.
constexpr const char* BOARD_EVENTS[] = {
    "UPDATE_SCORE", "UPDATE_STEP", "UPDATE_TARGET", "WIN", "WIN_SHOW", "FAIL", "STEP_EMPTY", "STEP_EMPTY_PROMOTION",
    "STEP_COLOR_KEEP", "POWER_BOMB_PERCENT", "GUIDE_ACTION", "SHOW_WIN_BOMB_GOLDICON_PANEL", "UPDATE_WIN_BOMB_GOLDICON",
    "REFRESH_WIN_BOMB_GOLDICON_UI", "WIN_SKIP", "WIN_SLOGAN", "GEN_MAGIC_ITEM", "PROP_CONSUME_SUCCESS",
    "PROP_CONSUME_CANCEL", "ON_TOUCH", "TARGET_ANIM_PAUSE", "TARGET_ANIM_RESUME"};

// Logs the board's events while it shows, and drops its listeners when it goes.
class BoardPreviewScene : public engine::Scene {
public:
    // Listeners are added on entering and removed on leaving, so the two must stay paired;
    // otherwise a second entry would log each event twice.
    void onEnter() override {
        engine::Scene::onEnter();
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        for (const char* name : BOARD_EVENTS)
            m_listeners.push_back(events->addCustomEventListener(name, [name](engine::EventCustom* e) {
                engine::logInfo("board preview: ", name, e->getData().empty() ? "" : " ", e->getData());
            }));
    }
    void onExit() override {
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        for (const auto& listener : m_listeners) events->removeEventListener(listener);
        m_listeners.clear();
        engine::Scene::onExit();
    }

private:
    // The handles from registration, kept because removal needs the same listener objects.
    std::vector<std::shared_ptr<engine::EventListenerCustom>> m_listeners;
};

// The level's sheets, as far as they are there: without the generated art, pictures are boxes.
void loadBoardArt() {
    auto* files = engine::FileUtils::getInstance();
    // Reuses the level scene's own resource list, so the preview follows changes made there.
    // Entries of another kind and files that are not found are passed over silently.
    for (const auto& entry : sceneResourceProfiles().at(BATTLE_SCENE).load)
        if (entry.kind == 1 && files->isFileExist(entry.arg(0)))
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(entry.arg(0));
}

// What the wrapper waits before play starts: 0.5 s for the bomb, 3 s each for +3 moves and the water cannon.
float startWait(const LevelData& record) {
    // The waits add up, so a record with all three set gives 0.5 + 3 + 3 = 6.5 s, and one with
    // none gives 0.
    float wait = 0;
    if (LevelData::isSet(record.get("transToBombAmount"))) wait += 0.5f;
    if (LevelData::isSet(record.get("addThreeStep"))) wait += 3.f;
    if (LevelData::isSet(record.get("transToWaterAmount"))) wait += 3.f;
    return wait;
}

// A level file's "labels", [x, y, text] each: names written under cells, for a board that shows
// what stands on it.
void addLabels(engine::Scene& scene, const velk::GameBoard& board, const engine::Value& labels, float scale) {
    constexpr float FONT_SIZE = 15.f, BELOW_CENTRE = 34.f;
    // The list is read with indices from 1, and so are the three fields of an entry.
    for (size_t i = 1; i <= labels.length(); ++i) {
        const engine::Value& entry = labels.get(static_cast<double>(i));
        // The default of -1 stands for a coordinate that can't be read, which the range check
        // below then rejects. Cells outside the board and empty texts are skipped too, before any
        // cell position is asked for.
        const int x = static_cast<int>(entry.get(1.0).asInt(-1)), y = static_cast<int>(entry.get(2.0).asInt(-1));
        if (x < 0 || y < 0 || x >= board.getCol() || y >= board.getRow() || entry.get(3.0).asString().empty()) continue;
        utils::LabelParams params;
        params.text = entry.get(3.0).asString();
        params.size = FONT_SIZE * scale;
        // Font size and offset follow the board's scale, so the name keeps its place under the
        // cell: at scale 0.8 it sits 27.2 units below the centre.
        const engine::Vec2 at = board.getCellWorldCentre(x, y) - engine::Vec2(0, BELOW_CENTRE * scale);
        params.x = at.x;
        params.y = at.y;
        params.color = engine::Color4B(255, 255, 255, 255);
        params.outline_color = engine::Color4B(40, 30, 20, 255);
        params.outline_size = 2;
        params.anchor = engine::Vec2(0.5f, 0.5f);
        // Order 2 puts the names above the board's holder, which is added to the scene with order
        // 1.
        scene.addChild(utils::createLabel(params), 2);
    }
}

void tapCell(const velk::GameBoard& board, int x, int y) {
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    const engine::Vec2 at = board.getCellWorldCentre(x, y);
    // Began and ended share touch id 0 and the same point, so the pair is a tap with no movement
    // in between.
    events->handleTouchBegan(0, at);
    events->handleTouchEnded(0, at);
}

}  // namespace

// Cuts the text at commas and each part at its first colon, so "3:0,5:2" gives (3, 0) and (5, 2).
// One bad part rejects the whole list. Empty text is a valid list without taps, and one trailing
// comma is accepted because the loop ends there.
std::optional<std::vector<std::pair<int, int>>> parseBoardTaps(const std::string& text) {
    std::vector<std::pair<int, int>> taps;
    size_t at = 0;
    while (at < text.size()) {
        // For the last part find returns npos, and min turns that into the end of the text.
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string_view part(text.data() + at, comma - at);
        const size_t colon = part.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        int x = 0, y = 0;
        const auto rx = std::from_chars(part.data(), part.data() + colon, x);
        const auto ry = std::from_chars(part.data() + colon + 1, part.data() + part.size(), y);
        // Both numbers must use up their whole side of the colon. "3x:1" fails because reading
        // stops at the x, and "3:1:2" because it stops at the second colon.
        if (rx.ec != std::errc() || rx.ptr != part.data() + colon || ry.ec != std::errc() ||
            ry.ptr != part.data() + part.size() || colon == 0)
            return std::nullopt;
        taps.emplace_back(x, y);
        at = comma + 1;
    }
    return taps;
}

bool showBoardPreviewIfSwitched() {
    const std::string file = switchedPreviewFolder("boardPreview", velk::AppGameConfig::GetBoardPreview());
    if (file.empty()) return false;
    const auto taps = parseBoardTaps(velk::AppGameConfig::GetBoardTaps());
    // A malformed list is only logged, and the board still opens with no taps.
    if (!taps) engine::logWarning("boardTaps: not a list of x:y cells: ", velk::AppGameConfig::GetBoardTaps(), "; no taps");
    return showBoardPreview(file, taps.value_or(std::vector<std::pair<int, int>>{}));
}

bool showBoardPreview(const std::string& file, const std::vector<std::pair<int, int>>& taps) {
    std::string why;
    const auto record = MapFactory::readLevelFile(file, why);
    if (!record) {
        engine::logError("board preview: no level record in ", file, " (", why.empty() ? "it is missing" : why, ")");
        return false;
    }
    loadBoardArt();
    auto board = velk::GameBoard::create();
    // The board must be loaded before its content size is used for the layout below.
    if (!board->initWithJsonData(boardInputJson(*record))) {
        engine::logError("board preview: the board does not load ", file);
        return false;
    }

    // The level scene's nodes the board looks for: the booster's place, and the board's holder.
    auto* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    auto scene = std::make_shared<BoardPreviewScene>();
    scene->setName("BoardPreview");
    scene->addChild(engine::LayerColor::create(BACKGROUND, size.width, size.height));
    auto props = engine::Node::create();
    // The board finds these nodes by name, so the names must match what it looks for.
    props->setName(velk::GameBoard::PROP_NODE);
    scene->addChild(props);
    auto holder = engine::Node::create();
    holder->setName("battleBoardNode");
    scene->addChild(holder, 1);
    const engine::Size boardSize = board->getContentSize();
    // Shrinks the board to leave the margin on each side but never enlarges it. On a 1280 x 720
    // screen an 800 x 800 board gets min(1, 1.5, 0.8) = 0.8, and centring the resulting 640 units
    // puts it at (320, 40).
    const float scale = std::min({1.f, (size.width - 2 * MARGIN) / boardSize.width, (size.height - 2 * MARGIN) / boardSize.height});
    board->setScale(scale);
    board->setPosition((size.width - boardSize.width * scale) / 2, (size.height - boardSize.height * scale) / 2);
    holder->addChild(board, 1);
    director->runWithScene(scene);
    // Comes after the board has its scale, position and parent, because the labels are placed from
    // the cells' world points.
    addLabels(*scene, *board, record->get("labels"), scale);
    engine::logInfo("board preview: ", file, ", ", board->getCol(), " x ", board->getRow(), ", seed ", board->getSeed());

    // These start effects run before startGame, which is held back below by the time startWait
    // works out from the record.
    board->inSceneShowHairBallsAi();
    board->transBlockToBomb();
    board->transBlockToRocket();
    board->addThreeSteps();
    board->showIronPigEffect();
    // The scheduled functions hold the board weakly, so they don't keep it alive and simply stop
    // if it is gone.
    std::weak_ptr<velk::GameBoard> weak = board;
    // Shared, so that copies of the scheduled functions work on one list and a tap taken off it is
    // gone for all of them.
    auto pending = std::make_shared<std::vector<std::pair<int, int>>>(taps);
    scene->scheduleOnce(
        [weak, pending, scenePtr = scene.get()](float) {
            auto started = weak.lock();
            if (!started) return;
            started->startGame();
            // Each tap once the board is idle, one a frame at most.
            scenePtr->schedule(
                [weak, pending, scenePtr](float) {
                    auto b = weak.lock();
                    if (!b || pending->empty()) {
                        scenePtr->unschedule("boardTaps");
                        return;
                    }
                    // A busy board leaves the tap in the list, to be tried again on the next call.
                    if (!b->isPlaybackIdle()) return;
                    const auto [x, y] = pending->front();
                    pending->erase(pending->begin());
                    engine::logInfo("board preview: tap ", x, ":", y);
                    tapCell(*b, x, y);
                },
                0.f, "boardTaps");
        },
        startWait(*record), "boardStart");
    return true;
}

}  // namespace app
