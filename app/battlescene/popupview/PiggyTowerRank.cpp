/*
 * Shows the player's rank neighbourhood and animates the own row climbing over the rows it passed.
 * create() builds the frame and an empty content node, sorts the reported neighbours into rows and
 * requests their avatars behind a wait animation. When the answer comes, initRank() creates one
 * bar per row, tagged by its 1-based position, and runMoveBar() finds the bars again by those tags
 * to animate them. The bars are created in their final order; the climb only shifts them back to
 * the earlier arrangement and plays the way forward.
 */
#include "app/battlescene/popupview/PiggyTowerRank.h"

#include <algorithm>
#include <cmath>

#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/data/piggyTowerData.h"
#include "app/language/Language.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"

namespace app {

using engine::Value;

namespace {
constexpr engine::Color4B WHITE{255, 255, 255, 255};
// Stands in for the plate's width when the sprite reports none, so the elements placed from the
// right edge stay on the bar.
constexpr float PLATE_WIDTH = 640.f;
}  // namespace

std::shared_ptr<PiggyTowerRank> PiggyTowerRank::create(const Value& params) {
    auto box = std::make_shared<PiggyTowerRank>();
    // Later reads index into m_params freely, so anything but a table is replaced by an empty one;
    // the popup then opens without rows.
    box->m_params = params.isTable() ? params : Value::table();
    BoxBackground bg;
    bg.frame = BoxBackground::Frame{{"bg/frame_large_03_01.png", "bg/frame_large_03_02.png",
                                     "bg/frame_large_03_03.png", "bg/frame_large_03_04.png"},
                                    FRAME_SIZE,
                                    1.f,
                                    {0.992f, 0.718f, 0.510f, 1.f}};
    box->initBoxPopup(Language::getLocalString("PiggyTowerRank_0001"), bg);
    if (box->title) box->title->setPositionY(box->title->getPositionY() - 12.f);
    if (box->close) box->close->setPosition(FRAME_SIZE.width / 2.f - 70.f, FRAME_SIZE.height / 2.f - 60.f);
    const Value& rankData = box->m_params.get("rankData");
    // A fall in rank counts as no rise, so the own row shows 0 and nothing climbs.
    box->m_upNum = std::max(0.0, rankData.get("upRang").asNumber(0));
    // The content node must exist before initRankData(), whose callback hangs the bars on it.
    box->m_content = engine::Node::create();
    box->m_content->setName("rankContent");
    box->m_content->setPositionY(-CONTENT_DROP);
    box->node->addChild(box->m_content, 5);
    box->showAnim();
    box->initRankData();
    return box;
}

std::vector<PiggyTowerRank::Row> PiggyTowerRank::getRankData(const Value& rankNeighbour) {
    std::vector<Row> out;
    if (!rankNeighbour.isTable()) return out;
    auto place = [&](double rank, const Value& v) {
        // The limit applies in the order rows are met, text keys before numeric ones: once 20 are
        // placed, further rows are dropped whatever their rank.
        if (out.size() >= MAX_ROWS || !v.isTable()) return;
        Row row;
        row.rank = rank;
        row.user = v.get("user");
        const Value& name = v.get("name").isNil() ? v.get("username") : v.get("name");
        row.name = name.isNil() ? "" : name.asString();
        row.score = v.get("score");
        row.img = v.get("img");
        // Inserting before the first rank that is equal or greater keeps the list ascending. Ranks
        // 5, 3, 4 become 3, 4, 5, and a second row of rank 4 lands ahead of the first.
        auto at = std::find_if(out.begin(), out.end(), [&](const Row& r) { return r.rank >= rank; });
        out.insert(at, std::move(row));
    };
    // Ranks are the table's keys and may be texts or numbers, so both kinds of member are walked.
    // Numeric keys must be whole, at least 1 and below 2^31.
    for (const auto& [key, v] : rankNeighbour.textMembers())
        if (auto rank = PiggyTowerTables::wholeNumber(Value(key), 1)) place(*rank, v);
    for (const auto& [key, v] : rankNeighbour.numberMembers())
        if (key >= 1 && std::floor(key) == key && key < 2147483648.0) place(key, v);
    return out;
}

std::string PiggyTowerRank::rankText(double rank) {
    // 10000 is still written out, 10001 and 10999 both give "10k ", and 9999000 reaches "9999k "
    // through the second case. Thousands are cut, not rounded.
    if (rank > 9999000) return "9999k ";
    if (rank > 10000) return numberText(std::floor(rank / 1000)) + "k ";
    return numberText(rank);
}

std::string PiggyTowerRank::upText(double up) {
    // 999 stays "999", while 1000 and 1999 both give "1k".
    if (up < 1000) return numberText(up);
    return numberText(std::floor(up / 1000)) + "k";
}

engine::Node::Ptr PiggyTowerRank::rowNode(int i) const { return m_content->getChildByTag(ROW_TAG + i); }

void PiggyTowerRank::onEnter() {
    Box::onEnter();
    // The flag is stored in UserDefault, outside this object, so onExit() has to clear it again;
    // otherwise it would stay set after the popup has gone.
    engine::UserDefault::getInstance()->setBoolForKey(WIN_LAYER_FLAG, true);
}

void PiggyTowerRank::onExit() {
    engine::UserDefault::getInstance()->setBoolForKey(WIN_LAYER_FLAG, false);
    Box::onExit();
}

void PiggyTowerRank::onClose() {
    if (m_closed) return;
    // Set before the callback runs, so a close triggered from inside it returns at once and
    // callBack is called a single time.
    m_closed = true;
    PopupCallbacks::call(m_params.get("callBack"));
    Box::onClose();
}

void PiggyTowerRank::showAnim() {
    // Each animation is skipped when towerSpine() yields nothing, and the bird needs the trophy it
    // is attached to. The z values put the light behind, the ribbon below the rows (5), and the
    // trophy and stars above them.
    if (auto light = towerSpine("ui_win/guang")) {
        light->setName("light");
        light->setAnimation(0, "run", true);
        node->addChild(light, -10);
    }
    if (auto trophy = towerSpine("rank_up/trophy")) {
        trophy->setName("trophy");
        trophy->setPosition(0.f, FRAME_SIZE.height / 2.f + 20.f);
        playThenLoop(*trophy, "lucky_appear", "lucky_loop");
        node->addChild(trophy, 20);
        if (auto bird = towerSpine("rank_up/trophy_bird")) {
            bird->setName("trophyBird");
            playThenLoop(*bird, "appear", "loop");
            trophy->addChild(bird, 1);
        }
    }
    if (auto stars = towerSpine("ui_win/star2", 0.85f)) {
        stars->setName("starBurst");
        stars->setAnimation(0, "run", false);
        node->addChild(stars, 30);
    }
    auto ribbon = engine::Sprite::create("#frame_red.png");
    ribbon->setName("ribbon");
    ribbon->setPosition(0.f, FRAME_SIZE.height / 2.f - 40.f);
    node->addChild(ribbon, 3);
}

void PiggyTowerRank::initRankData() {
    m_rows = getRankData(m_params.get("rankData").get("rankNeighbour"));
    // Shown before the request starts, so that even an answer delivered during the call finds the
    // animation to remove.
    showLoading();
    Value list = Value::array();
    // The list carries the positions 1 to n rather than account ids; createAvatar() passes the
    // same position to rowAvatar().
    for (size_t i = 0; i < m_rows.size(); ++i) list.push(static_cast<double>(i + 1));
    std::weak_ptr<PiggyTowerRank> weak = std::static_pointer_cast<PiggyTowerRank>(shared_from_this());
    PiggyTowerData::getInstance().getAvatarByIds(4, [weak](const Value&) {
        auto self = weak.lock();
        if (!self) return;
        self->hideLoading();
        self->initRank();
    }, list);
}

void PiggyTowerRank::initRank() {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const int pos = static_cast<int>(i + 1);
        auto bar = createBar(m_rows[i], pos);
        bar->setPosition(0.f, slotY(pos));
        // Upper rows draw over lower ones: with three rows the z orders are 3, 2, 1 and the tags
        // 101, 102, 103.
        m_content->addChild(bar, static_cast<int>(m_rows.size() - i), ROW_TAG + pos);
        // Only the first row that belongs to the player counts; 0 means none was found.
        if (m_own == 0 && isOwnUser(m_rows[i].user)) m_own = pos;
    }
    runMoveBar();
}

void PiggyTowerRank::runMoveBar() {
    if (m_own == 0) return;
    const int rows = static_cast<int>(m_rows.size());
    // The climb cannot pass more rows than are listed below the own one: at position 3 of 7, a
    // rise of 10 moves 4 rows. This bound also guarantees that each rowNode() call below finds a
    // bar.
    const int n = static_cast<int>(std::min<double>(m_upNum, rows - m_own));
    if (n <= 0) return;
    m_climbing = n;
    for (int k = 1; k <= n; ++k) {
        auto bar = rowNode(m_own + k);
        // With the own row at 2 and n = 3, rows 3, 4 and 5 start in slots 2, 3 and 4 and the own
        // row in slot 5. Each passed row then moves one step down, which leaves every bar in its
        // proper slot.
        bar->setPositionY(slotY(m_own + k - 1));
        // The extra 0.05 s matches the own row's scale-up, so both movements start together.
        bar->runAction(engine::Sequence::create(
            {engine::DelayTime::create(CLIMB_DELAY_SEC), engine::DelayTime::create(0.05f),
             engine::EaseSineInOut::create(engine::MoveBy::create(0.3f, {0.f, -ROW_STEP}))}));
    }
    auto own = rowNode(m_own);
    own->setPositionY(slotY(m_own + n));
    // The highest z given in initRank() equals the row count, so one more keeps the enlarged own
    // row above the bars it crosses.
    own->setLocalZOrder(rows + 1);
    // The travel time grows with the distance: 0.16 s for one row, 0.28 s for three.
    own->runAction(engine::Sequence::create(
        {engine::DelayTime::create(CLIMB_DELAY_SEC), engine::EaseSineIn::create(engine::ScaleTo::create(0.05f, 1.4f)),
         engine::EaseSineIn::create(
             engine::MoveTo::create(0.1f + 0.06f * static_cast<float>(n), {0.f, slotY(m_own)})),
         engine::EaseSineIn::create(engine::ScaleTo::create(0.05f, 1.f))}));
}

engine::Node::Ptr PiggyTowerRank::createBar(const Row& row, int i) {
    const bool own = isOwnUser(row.user);
    // The own plate takes precedence; the others alternate by position, odd ones using bar_2 and
    // even ones bar_1.
    const std::string plate = own ? "#PiggyTowerRank_bar_3.png"
                                  : (i % 2 == 1 ? "#PiggyTowerRank_bar_2.png" : "#PiggyTowerRank_bar_1.png");
    auto bar = engine::Sprite::create(plate);
    bar->setName(own ? "ownRow" : "row");
    const engine::Size size = bar->getContentSize();
    const float w = size.width > 0 ? size.width : PLATE_WIDTH;
    const float mid = size.height / 2.f;
    auto rank = utils::createLabel(utils::labelParams(rankText(row.rank), 30.f, WHITE, {50.f, mid}, bar));
    rank->setName("rank");
    auto avatar = createAvatar(row, i, own);
    avatar->setPosition(140.f, mid);
    bar->addChild(avatar, 2);
    auto nameParams = utils::labelParams(own ? Language::getLocalString("towerLeaderBoardPanel_0005") : cutName(row.name),
                                         30.f, WHITE, {200.f, mid}, bar);
    // Names are anchored at their left edge and scores at their right, so texts of any length grow
    // inward from a fixed edge.
    nameParams.anchor = engine::Vec2{0.f, 0.5f};
    auto name = utils::createLabel(nameParams);
    name->setName("name");
    if (own) {
        auto arrow = engine::Sprite::create("#PiggyTowerRank_up.png");
        arrow->setName("up");
        arrow->setPosition(w - 230.f, mid);
        bar->addChild(arrow, 3);
        // This is the full reported rise, which can be larger than the number of rows that visibly
        // climb.
        auto up = utils::createLabel(utils::labelParams(upText(m_upNum), 26.f, WHITE, {w - 195.f, mid}, bar));
        up->setName("upNum");
    }
    auto scoreParams = utils::labelParams(row.score.isNil() ? "0" : row.score.asString(), 30.f, WHITE,
                                          {w - 10.f, mid}, bar);
    scoreParams.anchor = engine::Vec2{1.f, 0.5f};
    auto score = utils::createLabel(scoreParams);
    score->setName("score");
    return bar;
}

engine::Node::Ptr PiggyTowerRank::createAvatar(const Row& row, int i, bool own) {
    auto holder = engine::Node::create();
    holder->setName("avatar");
    auto clip = engine::ClippingNode::create();
    auto mask = engine::Sprite::create("#daily_mask.png");
    mask->setScale(1.8f);
    // The mask's shape cuts the photo; the frame is added to the holder instead of the clip, so it
    // is drawn whole on top.
    clip->setStencil(mask);
    clip->setAlphaThreshold(0.9f);
    auto photo = engine::Sprite::create(own ? ownAvatar() : rowAvatar(row.img, i));
    photo->setName("photo");
    photo->setScale(0.6f);
    photo->setPositionY(5.f);
    clip->addChild(photo);
    holder->addChild(clip, 1);
    // Decided by the season rank, not the position in the list: the first bar of a neighbourhood
    // starting at rank 57 gets the plain frame.
    const bool podium = row.rank >= 1 && row.rank <= 3;
    auto frame = engine::Sprite::create(podium ? "#lv_" + numberText(row.rank) + ".png" : "#level_p.png");
    frame->setName("frame");
    frame->setScale(podium ? 0.85f : 1.6f);
    holder->addChild(frame, 2);
    return holder;
}

void PiggyTowerRank::showLoading() {
    // Removing an earlier animation first keeps at most one on screen, which matters because
    // hideLoading() removes a single node by name.
    hideLoading();
    auto spine = makeWaitSpine(1.f);
    spine->setTimeScale(1.5f);
    node->addChild(spine, 40, "waitSpine");
}

void PiggyTowerRank::hideLoading() {
    if (auto spine = node->getChildByName("waitSpine")) spine->removeFromParent();
}

}  // namespace app
