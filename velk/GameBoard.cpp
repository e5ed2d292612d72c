/*
 * Puts a match-3 level on the scene: it loads a record into a model and turns taps, boosters and
 * game calls into calls of that model. Each call collects its events in a Batch, queue appends
 * them to the timeline, and playDue hands those that are due to handle, which sends contract
 * events to listeners by name and gives the rest to the view or the booster overlay. The model
 * therefore stands at its final state while its events still play, and taps make no move until the
 * timeline is idle. Listeners run in the middle of this and may load another record or remove the
 * board, so state can change across a send.
 */
#include "velk/GameBoard.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/nodes/Layer.h"
#include "engine/Log.h"
#include "engine/nodes/Scene.h"
#include "velk/AppGameConfig.h"
#include "velk/BoardView.h"
#include "velk/RandomUtils.h"

namespace velk {

namespace {

using engine::Vec2;
using match3::EventKind;
using nlohmann::json;

// Level records and their tables are outside data: read within the level reader's bounds.
constexpr engine::JsonLimits RECORD_LIMITS{match3::MAX_RECORD_BYTES, match3::MAX_RECORD_DEPTH};
constexpr engine::Color4B BOOSTER_DIM{0, 0, 0, 150};
constexpr engine::Color4B WIN_BG_DIM{0, 0, 0, 110};
constexpr int SCENE_NODE_Z = 100;

// Takes an id as a whole number or as decimal text, with nothing before or after it: 12 and "12"
// both give 12, while 1.5, "12a", "+12" and "" give nothing.
std::optional<int> wholeId(const json& v) {
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        // The value is read as 64 bits first, so that 3000000000 is refused here and not cut down
        // to some other id.
        if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
        return std::nullopt;
    }
    if (!v.is_string()) return std::nullopt;
    const auto& s = v.get_ref<const std::string&>();
    int n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
}

/// {x, y} or [x, y]; nothing for (0, 0), the point the HUD gives an id it shows no icon for.
std::optional<Vec2> pointOf(const json& v) {
    const json* x = nullptr;
    const json* y = nullptr;
    if (v.is_object() && v.contains("x") && v.contains("y")) {
        x = &v["x"];
        y = &v["y"];
    } else if (v.is_array() && v.size() == 2) {
        x = &v[0];
        y = &v[1];
    }
    if (!x || !y || !x->is_number() || !y->is_number()) return std::nullopt;
    const Vec2 p(x->get<float>(), y->get<float>());
    // Only both zeros together count as no point; (0, 5) is still one.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || (p.x == 0 && p.y == 0)) return std::nullopt;
    return p;
}

/// "json/target.json": target id -> the id shown and counted instead. Empty (logged) when the
/// file is missing or bad, so that targets keep their ids.
match3::TargetTable readTargetTable() {
    match3::TargetTable table;
    auto* files = engine::FileUtils::getInstance();
    const char* name = GameBoard::TARGET_TABLE_FILE;
    std::string why;
    std::optional<json> parsed;
    // The size is asked before the text is read, so an oversized file is refused without loading
    // it. A negative size means there is no such file.
    const long size = files->getFileSize(name);
    if (size < 0) {
        why = "it is missing";
    } else if (static_cast<size_t>(size) > RECORD_LIMITS.maxBytes) {
        why = "larger than 1 MiB";
    } else if (const auto text = files->getStringFromFile(name)) {
        std::string error;
        parsed = engine::parseJsonWithin(*text, &error, RECORD_LIMITS);
        if (!parsed) why = "not JSON: " + error;
        else if (!parsed->is_object()) why = "not an object";
    } else {
        why = "it cannot be read";
    }
    if (!why.empty()) {
        engine::logError("GameBoard: ", name, " is unreadable (", why, "); targets keep their ids");
        return table;
    }
    for (const auto& [key, shown] : parsed->items()) {
        // An object's keys are text, so the key is wrapped as a JSON string and goes through the
        // same check as the value. The entry "103": 205 makes 103 show as 205.
        const auto from = wholeId(json(key));
        const auto to = wholeId(shown);
        if (from && to) table[*from] = *to;
        else engine::logWarning("GameBoard: the target table's entry \"", key, "\" is not an id and an id; ignored");
    }
    return table;
}

/// The seed of a new board: the development switch boardSeed, else a draw of the shared generator.
uint32_t chooseSeed() {
    const std::string fixed = AppGameConfig::GetBoardSeed();
    if (!fixed.empty()) {
        uint32_t seed = 0;
        const auto [end, ec] = std::from_chars(fixed.data(), fixed.data() + fixed.size(), seed);
        // The build check comes before the result of the parse, so outside a development build any
        // boardSeed is ignored, well formed or not. Both warnings fall through to the drawn seed.
        if (!AppGameConfig::GetIsDebugHotUpdate())
            engine::logWarning("boardSeed needs a development build (isDebugHotUpdate); ignored");
        else if (ec == std::errc() && end == fixed.data() + fixed.size())
            return seed;
        else
            engine::logWarning("boardSeed: not a whole number from 0 to 4294967295: ", fixed, "; ignored");
    }
    // The cast gives each int its own seed, -1 becoming 4294967295, so negative draws are as good
    // as positive ones.
    return static_cast<uint32_t>(RandomUtils::getInstance()->randomInt(INT_MIN, INT_MAX));
}

}  // namespace

// One call's events as the model gives them, with their texts kept.
class GameBoard::Batch final : public match3::EventSink {
public:
    // The text moves into the item and the event's own payload is emptied, so whoever plays the
    // item later must read item.payload. The batch lasts until its latest end, not the sum of its
    // lengths: events at 0 for 300 ms and at 100 for 150 ms give 300.
    void onEvent(const match3::Event& event) override {
        TimedEvent& item = events.emplace_back();
        item.event = event;
        item.event.payload = {};
        item.payload = std::string(event.payload);
        lengthMs = std::max(lengthMs, static_cast<double>(event.start + event.length));
    }

    std::vector<TimedEvent> events;
    double lengthMs = 0;
};

std::shared_ptr<GameBoard> GameBoard::create() { return std::make_shared<GameBoard>(); }

GameBoard::GameBoard() {
    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    // The node removes its listeners when it goes, so they may call it directly.
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch->getLocation()); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

GameBoard::~GameBoard() {
    // The overlay hangs under another node, so it would stay on the scene after the board if it
    // were not taken off here.
    if (auto overlay = m_boosterOverlay.lock()) overlay->removeFromParent();
}

// --- Creation -----------------------------------------------------------------------------

void GameBoard::reset() {
    // Leaves a board without a record, which is also how a failed load ends. The guide layer's
    // touched flag, the load count and the repair count are not cleared, so they carry over to the
    // next record.
    m_view.reset();
    m_model.reset();
    m_timeline.clear();
    m_heldGuide.clear();
    m_hudPoints.clear();
    m_stepWorldPos.reset();
    m_winBonus = false;
    m_wasIdle = true;
    m_idleSec = 0;
    removeBoosterOverlay();
    setContentSize({0, 0});
}

bool GameBoard::initWithJsonData(const std::string& text) {
    reset();
    // Counted even when the load then fails, since handle compares this number to learn whether a
    // listener replaced the board under it.
    ++m_loads;
    m_targetTable = readTargetTable();
    m_seed = chooseSeed();
    match3::LoadResult loaded = match3::Board::load(text, m_targetTable, m_seed);
    if (!loaded.ok()) {
        for (const auto& error : loaded.errors) engine::logError("GameBoard: the level record does not load: ", error.text());
        return false;
    }
    m_model = std::move(loaded.board);
    // Needs the target table read above, because points are filed under the id shown.
    readHudPoints(text);
    // Only the rows in view count; the buried rows of a dig board add no height.
    setContentSize({static_cast<float>(m_model->cols()) * GRID_SIZE, static_cast<float>(m_model->viewRows()) * GRID_SIZE});
    m_view = std::make_unique<BoardView>(*this, *m_model);
    return true;
}

void GameBoard::readHudPoints(const std::string& text) {
    // The record is parsed a second time, for the fields that place flights. Problems here are
    // silent and cost only the flight's goal: a bad entry is skipped and the others still count.
    const auto record = engine::parseJsonWithin(text, nullptr, RECORD_LIMITS);
    if (!record || !record->is_object()) return;
    if (const auto step = record->find("stepWorldPos"); step != record->end()) m_stepWorldPos = pointOf(*step);
    const auto targets = record->find("targets");
    if (targets == record->end() || !targets->is_array()) return;
    for (const auto& entry : *targets) {
        if (!entry.is_array() || entry.size() < 3) continue;
        const auto id = wholeId(entry[0]);
        const auto point = pointOf(entry[2]);
        if (!id || !point) continue;
        // Flights go to the target as the HUD counts it: through the table, coconuts as one.
        int shown = *id;
        // A table entry counts only from 1 to 65535; an id mapped to 0 or 70000 keeps its own
        // number.
        if (const auto it = m_targetTable.find(*id); it != m_targetTable.end() && it->second > 0 && it->second <= UINT16_MAX)
            shown = it->second;
        if (shown >= match3::id::COCONUT && shown <= match3::id::COCONUT_LAST) shown = match3::id::COCONUT;
        // emplace keeps the first point when several targets end up with the same shown id.
        m_hudPoints.emplace(shown, *point);
    }
}

std::optional<Vec2> GameBoard::hudPoint(int targetId) const {
    const auto it = m_hudPoints.find(targetId);
    if (it == m_hudPoints.end()) return std::nullopt;
    // Converted at each call and not at load, so the goal is right even if the board node has
    // moved since.
    return convertToNodeSpace(it->second);
}

// --- Calls of the model -------------------------------------------------------------------

template <typename Call>
void GameBoard::play(Call&& call, double extraMs) {
    // The call changes the model at once and only its events wait for their time. Without a model
    // it is dropped, which is why the short callers below check nothing.
    if (!m_model) return;
    Batch batch;
    call(*m_model, batch);
    queue(batch, extraMs);
}

// extraMs is a least length, not an addition: a batch of 400 ms with 900 extra takes 900. An empty
// batch without extra time returns before the hint and the idle clock are touched.
void GameBoard::queue(Batch& batch, double extraMs) {
    if (batch.events.empty() && extraMs <= 0) return;
    m_timeline.append(batch.events, std::max(batch.lengthMs, extraMs));
    m_wasIdle = false;
    m_idleSec = 0;
    hideHint();
    // Events already due are handled before this returns and not on the next frame, so listeners
    // may run inside the caller's call.
    playDue();
}

void GameBoard::inSceneShowHairBallsAi() {
    play([](match3::Board& b, Batch& s) { b.showHairBallsAi(s); });
}

void GameBoard::transBlockToBomb() {
    play([](match3::Board& b, Batch& s) { b.transBlockToBomb(s); });
}

void GameBoard::transBlockToRocket() {
    play([](match3::Board& b, Batch& s) { b.transBlockToRocket(s); });
}

void GameBoard::addThreeSteps() {
    if (!m_model) return;
    // Does not go through play, because the flight must be started only when the model gave
    // events, and before queue can run any listener.
    Batch batch;
    m_model->addThreeSteps(batch);
    if (batch.events.empty()) return;
    // The moves fly to the counter while their count goes up.
    const double start = std::max(m_timeline.now(), m_timeline.end());
    std::optional<Vec2> target;
    if (m_stepWorldPos) target = convertToNodeSpace(*m_stepWorldPos);
    if (m_view) m_view->flyMoves(target, start, m_timeline.now());
    // The flight's length keeps the timeline busy until the icons have landed, even if the events
    // are shorter.
    queue(batch, BoardView::MOVES_FLIGHT_MS);
}

void GameBoard::showIronPigEffect() {
    play([](match3::Board& b, Batch& s) { b.showIronPigEffect(s); });
}

void GameBoard::startGame() {
    m_idleSec = 0;
    play([](match3::Board& b, Batch& s) { b.startGame(s); });
}

void GameBoard::enableUserProp(int propId) {
    play([propId](match3::Board& b, Batch& s) { b.armBooster(propId, s); });
}

void GameBoard::continueGame(int moves) {
    play([moves](match3::Board& b, Batch& s) { b.continueGame(moves, s); });
}

void GameBoard::gameEndEffectForDig() {
    play([](match3::Board& b, Batch& s) { b.endDig(s); });
}

void GameBoard::transBlockToItem(const std::string& ids) {
    play([&ids](match3::Board& b, Batch& s) { b.transBlockToItem(ids, s); });
}

void GameBoard::showHatchlingEffect() {
    // Goes past the timeline, so the streamer neither waits for playback nor keeps taps out.
    if (m_view) m_view->streamer(m_timeline.now(), m_timeline.now());
}

// --- Playback -----------------------------------------------------------------------------

void GameBoard::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();  // again after a cleanup, when the node comes back
}

void GameBoard::update(float dt) {
    if (!m_model) return;
    auto self = shared_from_this();  // a listener may remove this board
    // Events are handled before the tweens are applied, so a tween started in this frame is
    // already placed for the same clock time. The timeline counts milliseconds: a dt of 0.016
    // moves it by 16.
    m_timeline.advance(static_cast<double>(dt) * 1000.0);
    playDue();
    // A listener called from playDue may have loaded a record that failed, which leaves no view.
    if (!m_view) return;
    m_view->update(m_timeline.now());
    if (!m_timeline.idle()) return;
    // Runs once after each playback, since queue clears the flag and this sets it again. The
    // comparison has to wait for idle because the model is ahead of the pictures until then. The
    // speed goes back to 1 in case a tap sped up the win bonus.
    if (!m_wasIdle) {
        m_wasIdle = true;
        m_timeline.setSpeed(1);
        m_idleSec = 0;
        if (const int fixes = m_view->reconcile(*m_model)) {
            m_repairs += fixes;
            engine::logWarning("GameBoard: the playback left ", fixes, " pictures unlike the board; mended");
        }
    }
    updateHint(dt);
}

void GameBoard::playDue() {
    auto self = shared_from_this();  // a listener may remove this board
    // The model is looked at again for each item because a listener may have dropped it. Items are
    // popped one by one because handling one can insert a landing, or come back here through
    // queue.
    while (m_model) {
        auto item = m_timeline.popDue();
        if (!item) break;
        handle(*item);
    }
}

void GameBoard::handle(TimedEvent& item) {
    const match3::Event& e = item.event;
    // A landing carries a copy of its Collect event, so it must be told apart before the kind is
    // looked at, or the flight would start again.
    if (item.landing) {
        send("TARGET_ANIM_RESUME", std::to_string(e.element));
        return;
    }
    if (match3::isContract(e.kind)) {
        switch (e.kind) {
            case EventKind::GuideAction:
                if (m_guideTouched) {
                    // Kept until the guide layer is let go, when setGuideLayerTouched sends it.
                    // The item is moved from, so nothing may use it after this.
                    m_heldGuide.push_back(std::move(item));
                    return;
                }
                break;
            case EventKind::WinSkip: addSceneNode(SKIP_NOTE_NODE); break;
            case EventKind::WinSlogan: addSceneNode(WIN_BG_NODE); break;
            // From Win to WinShow a tap speeds up playback; a dig board does not get this.
            case EventKind::Win: m_winBonus = !m_model->dig(); break;
            case EventKind::WinShow: m_winBonus = false; break;
            case EventKind::PropConsumeSuccess:
            case EventKind::PropConsumeCancel: removeBoosterOverlay(); break;
            default: break;
        }
        // Sent after the switch, so listeners already find the scene node added or the overlay
        // gone.
        send(std::string(match3::eventName(e.kind)), item.payload);
        return;
    }
    switch (e.kind) {
        case EventKind::Collect: {
            const uint32_t loads = m_loads;
            send("TARGET_ANIM_PAUSE", std::to_string(e.element));
            if (loads != m_loads || !m_view) return;  // a listener loaded another record
            m_view->collect(e, hudPoint(e.element), item.atMs, m_timeline.now());
            TimedEvent landing;
            landing.event = e;
            // Counted from the event's own time and not from the clock, so a late frame does not
            // delay it: a 600 ms flight due at 1000 lands at 1600 even if handled at 1010. The
            // landing sends the resume that pairs with the pause above, with or without a HUD
            // point.
            landing.atMs = item.atMs + e.length;
            landing.landing = true;
            m_timeline.insert(std::move(landing));
            break;
        }
        case EventKind::BoosterArmed:
            if (e.value) showBoosterOverlay();
            else removeBoosterOverlay();
            break;
        default:
            if (m_view) m_view->play(e, item.atMs, m_timeline.now());
            break;
    }
}

void GameBoard::send(const std::string& name, const std::string& payload) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}

void GameBoard::setGuideLayerTouched(bool touched) {
    m_guideTouched = touched;
    if (touched) {
        hideHint();
        m_idleSec = 0;
        return;
    }
    auto self = shared_from_this();  // a listener may remove this board
    // The list is taken out before anything is sent, so a listener that touches the layer again
    // can have new events held without disturbing this loop.
    std::vector<TimedEvent> held = std::move(m_heldGuide);
    m_heldGuide.clear();
    for (const auto& item : held) sendGuideAction(item);
}

void GameBoard::sendGuideAction(const TimedEvent& item) {
    if (!m_model) return;
    // The special may have moved or gone since: it is told where it stands now.
    const int cell = m_model->cellOfPiece(item.event.piece);
    if (cell < 0) return;
    // Finds the second comma, after which the text is kept as it came. For "3,5,12" that leaves
    // ",12". With no comma at all the inner find gives npos, npos + 1 wraps to 0, and the outer
    // search finds nothing either.
    const size_t itemAt = item.payload.find(',', item.payload.find(',') + 1);
    if (itemAt == std::string::npos) return;
    // The row is counted from the top of the view: with 9 columns and a view top of 1, cell 23 is
    // column 5 of board row 2, sent as "5,1".
    const int x = cell % m_model->cols(), y = cell / m_model->cols() - m_model->viewTop();
    send("GUIDE_ACTION", std::to_string(x) + "," + std::to_string(y) + item.payload.substr(itemAt));
}

// --- Touches ------------------------------------------------------------------------------

bool GameBoard::onTouchBegan(const Vec2& world) {
    if (!m_model) return false;
    // Any touch restarts the idle clock and ends the hint, even one that misses the board. One on
    // a cell is claimed even when tap then drops it.
    m_idleSec = 0;
    hideHint();
    const auto cell = cellAtWorldPoint(world);
    if (!cell) return false;
    tap(cell->first, cell->second);
    return true;
}

void GameBoard::tap(int x, int y) {
    // Has to come before the idle test below, which would drop every tap made during the win
    // bonus.
    if (m_winBonus && !m_timeline.idle()) {
        send("ON_TOUCH");
        m_timeline.setSpeed(WIN_BONUS_SPEED_UP);
        return;
    }
    // A tap during playback is dropped, as is one before play or after it.
    if (!m_timeline.idle() || m_model->status() != match3::Status::Playing) return;
    send("ON_TOUCH");
    // The tap's row is one of the view and the model wants a board row: row 2 under a view top of
    // 3 is board row 5.
    const auto cell = static_cast<int16_t>(m_model->cellAt(x, y + m_model->viewTop()));
    play([cell](match3::Board& b, Batch& s) { b.apply(match3::Move{cell}, s); });
}

void GameBoard::showBoosterOverlay() {
    if (m_boosterOverlay.lock()) return;
    auto* director = engine::Director::getInstance();
    auto scene = director->getRunningScene();
    if (!scene) return;
    const engine::Size size = director->getVisibleSize();
    auto overlay = engine::LayerColor::create(BOOSTER_DIM, size.width, size.height);
    overlay->setName(BOOSTER_OVERLAY_NODE);
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Weak, because the overlay belongs to another node and its listener must not keep the board
    // alive.
    std::weak_ptr<GameBoard> weak = std::static_pointer_cast<GameBoard>(shared_from_this());
    // A tap outside the board gives the booster back; one on the board is the board's.
    listener->onTouchBegan = [weak](engine::Touch* touch, engine::Event*) {
        auto board = weak.lock();
        if (!board || !board->m_model || board->cellAtWorldPoint(touch->getLocation())) return false;
        // Arming the booster that is already armed is what gives it back. The overlay is not
        // removed here; it goes when the resulting events are played.
        if (const int armed = board->m_model->armedBooster())
            board->play([armed](match3::Board& b, Batch& s) { b.armBooster(armed, s); });
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, overlay.get());
    // Under the props node if the scene has one, else just below the board among its siblings,
    // else on the scene itself. The parent owns the overlay and the board keeps only a weak
    // pointer.
    if (auto props = scene->getChildByName(PROP_NODE)) props->addChild(overlay);
    else if (getParent()) getParent()->addChild(overlay, getLocalZOrder() - 1);
    else scene->addChild(overlay);
    m_boosterOverlay = overlay;
}

void GameBoard::removeBoosterOverlay() {
    if (auto overlay = m_boosterOverlay.lock()) overlay->removeFromParent();
    m_boosterOverlay.reset();
}

void GameBoard::addSceneNode(const char* name) {
    auto* director = engine::Director::getInstance();
    auto scene = director->getRunningScene();
    // A node of that name already there is left alone, so a repeated event does not stack a second
    // one.
    if (!scene || scene->getChildByName(name)) return;
    const engine::Size size = director->getVisibleSize();
    std::shared_ptr<engine::Node> node;
    // Compared as text, since comparing the two char pointers would compare addresses.
    if (std::string_view(name) == WIN_BG_NODE) {
        // A band near the bottom that the slogan is centred on.
        node = engine::LayerColor::create(WIN_BG_DIM, size.width, 120);
        node->setPosition(0, 40);
    } else {
        // Where the skip note stands, near the bottom left.
        node = engine::Node::create();
        node->setContentSize({420, 60});
        node->setPosition(30, 30);
    }
    node->setName(name);
    scene->addChild(node, SCENE_NODE_Z);
}

// --- The idle hint ------------------------------------------------------------------------

void GameBoard::updateHint(float dt) {
    // A hint already showing stops the count. Whatever hides it in this class also sets the idle
    // time back to zero, so the next one waits the full delay.
    if (m_guideTouched || m_model->status() != match3::Status::Playing || !m_view || !m_view->hintCells().empty()) return;
    m_idleSec += dt;
    // The small margin lets a sum of frame times that rounds to just under the delay still count
    // as reached.
    if (m_idleSec + 1e-4f < HINT_DELAY_SEC) return;
    // The largest group, else a special.
    std::vector<match3::Move> moves;
    m_model->legalMoves(moves);
    std::vector<int16_t> best, group;
    int special = -1;
    for (const auto& move : moves) {
        m_model->groupAt(move.cell, group);
        // Strictly larger, so the first of equal groups wins: sizes 3, 5, 5 pick the second move.
        // A move with an empty group is taken for a special, and the first of these is kept in
        // case no group turns up.
        if (group.size() > best.size()) best = group;
        if (group.empty() && special < 0) special = move.cell;
    }
    if (best.empty() && special >= 0) best.push_back(static_cast<int16_t>(special));
    m_view->showHint(best);
}

void GameBoard::hideHint() {
    if (m_view) m_view->hideHint();
}

std::vector<int> GameBoard::getHintCells() const {
    std::vector<int> cells;
    if (!m_view || !m_model) return cells;
    // The view holds board cells and callers get cells of the view: with 9 columns and a view top
    // of 3, cell 50 becomes 50 - 27 = 23.
    for (int cell : m_view->hintCells()) cells.push_back(cell - m_model->viewTop() * m_model->cols());
    return cells;
}

// --- Queries and geometry -----------------------------------------------------------------

int GameBoard::getShuffles() const { return m_model ? m_model->shuffles() : 0; }
int GameBoard::getUntileShuffles() const { return m_model ? m_model->untilShuffles() : 0; }
int GameBoard::getComboMax() const { return m_model ? m_model->comboMax() : 0; }
int GameBoard::getBlockCountsByID(int id) const { return m_model ? m_model->countOf(id) : 0; }
// The rows in view, without a dig board's buried ones; getCellWorldCentre relies on this.
int GameBoard::getRow() const { return m_model ? m_model->viewRows() : 0; }
int GameBoard::getCol() const { return m_model ? m_model->cols() : 0; }

// Rows count down from the top while node space counts up from the bottom: with 9 rows, row 0 has
// its centre 8.5 cells up and row 8 half a cell up.
Vec2 GameBoard::getCellWorldCentre(int x, int y) const {
    return convertToWorldSpace({(static_cast<float>(x) + 0.5f) * GRID_SIZE,
                                (static_cast<float>(getRow() - y) - 0.5f) * GRID_SIZE});
}

std::optional<std::pair<int, int>> GameBoard::cellAtWorldPoint(const Vec2& world) const {
    if (!m_model) return std::nullopt;
    const Vec2 p = convertToNodeSpace(world);
    const int cols = m_model->cols(), rows = m_model->viewRows();
    const float width = static_cast<float>(cols) * GRID_SIZE, height = static_cast<float>(rows) * GRID_SIZE;
    // Written as a negated "inside", so a NaN coordinate, for which every comparison is false, is
    // refused before it reaches the cast to int.
    if (!(p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height)) return std::nullopt;
    // An edge belongs to the cell after it; the far edges to the last cells.
    const int x = std::clamp(static_cast<int>(std::floor(p.x / GRID_SIZE)), 0, cols - 1);
    // With 9 rows, a point exactly on the top edge floors to 9 and is held at 8, which the flip
    // below turns into row 0.
    const int fromBottom = std::clamp(static_cast<int>(std::floor(p.y / GRID_SIZE)), 0, rows - 1);
    return std::pair{x, rows - 1 - fromBottom};
}

}  // namespace velk
