/*
 * Shows friends' scores as a horizontal list on a strip that slides in from below. create()
 * settles the parameters, builds the strip with a wait animation and then starts the load, whose
 * callback hands the rows to showRows(). There the wait animation gives way to the list, filled in
 * the order set by sortRows(). While filling it in normal mode, the player's own row is recognised
 * by account id and its place is stored in UserData.
 */
#include "app/battlescene/popupview/LeaderboardPanel.h"

#include <algorithm>

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/ui/TipLoading.h"
#include "app/data/DailyMissionData.h"
#include "app/data/FriendsData.h"
#include "app/data/UserData.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "velk/SkeletonNode.h"

namespace app {

using engine::Value;

namespace {

constexpr engine::Color4B WHITE{255, 255, 255, 255};

/// Account ids compare as numbers when both are, else as texts.
bool higherAccount(const Value& a, const Value& b) {
    // Ids "10" and "9" both read as numbers, so "10" is the higher; compared as texts, "9" would
    // win.
    const auto x = a.toNumber(), y = b.toNumber();
    if (x && y) return *x > *y;
    return a.asString() > b.asString();
}

}  // namespace

LeaderboardPanel::Params LeaderboardPanel::Params::fromValue(const Value& params) {
    Params out;
    // Anything but a table yields the defaults. A mode that is not a string keeps "normal", while
    // any other text is taken over and makes load() ask for the dig scores.
    if (!params.isTable()) return out;
    if (params.get("mode").isString()) out.mode = params.get("mode").asString();
    out.rankStr = params.get("rankStr").asString();
    out.level = static_cast<int>(params.get("level").asInt(1));
    out.currScore = params.get("currScore").asNumber(0);
    return out;
}

std::shared_ptr<LeaderboardPanel> LeaderboardPanel::create(const Value& params) {
    auto panel = std::make_shared<LeaderboardPanel>();
    panel->m_params = Params::fromValue(params);
    if (panel->m_params.rankStr.empty()) panel->m_params.rankStr = DailyMissionData::getInstance().getDayRankString();
    // build() has to run before load(), because showRows() works on m_strip without checking it.
    panel->build();
    panel->load();
    return panel;
}

std::vector<Value> LeaderboardPanel::sortRows(const Value& rows) {
    std::vector<Value> out;
    // Value arrays count from 1, hence the loop from 1 up to and including length().
    for (size_t i = 1; i <= rows.length(); ++i) out.push_back(rows.get(static_cast<double>(i)));
    std::stable_sort(out.begin(), out.end(), [](const Value& a, const Value& b) {
        const double sa = a.get("score").asNumber(0), sb = b.get("score").asNumber(0);
        // Scores 300 (id 7), 500 (id 3) and 300 (id 12) come out as 500, then id 12, then id 7.
        // Rows equal in both keep their incoming order, since the sort is stable.
        if (sa != sb) return sa > sb;
        return higherAccount(a.get("accountId"), b.get("accountId"));
    });
    return out;
}

void LeaderboardPanel::build() {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    m_strip = engine::Sprite::create("#user_list_bg_new.png");
    m_strip->setName("strip");
    const engine::Vec2 rest{screen.width / 2.f + 10.f, STRIP_Y};
    // The strip starts its own height below the screen's bottom edge, so its size does not matter
    // for hiding it; after the 0.15 s delay it takes 0.2 s to reach STRIP_Y.
    m_strip->setPosition(rest.x, -m_strip->getContentSize().height);
    addChild(m_strip);
    m_strip->runAction(engine::Sequence::create(
        {engine::DelayTime::create(RISE_DELAY_SEC), engine::MoveTo::create(RISE_SEC, rest)}));

    const engine::Size size = m_strip->getContentSize();
    addBoxSprite(m_strip, "#rankDesc.png", "rankDesc", {40.f, size.height / 2.f}, 2);
    auto wait = makeWaitSpine(0.6f);
    wait->setName(WAIT_NAME);
    wait->setPosition(size.width / 2.f, size.height / 2.f);
    m_strip->addChild(wait, 3);
}

void LeaderboardPanel::load() {
    // The scores may arrive after the panel is gone; the weak pointer lets the callback drop them
    // instead of keeping the panel alive.
    std::weak_ptr<LeaderboardPanel> weak = std::static_pointer_cast<LeaderboardPanel>(getSharedPtr());
    auto done = [weak](std::optional<Value> rows) {
        auto self = weak.lock();
        if (!self || !rows) return;  // a failed load keeps the wait animation
        self->showRows(*rows);
    };
    if (m_params.mode == NORMAL) {
        FriendsData::loadNormalAllFriendsScore(m_params.level, m_params.currScore, done);
    } else {
        FriendsData::loadDigAllFriendScore(m_params.rankStr, m_params.currScore, done);
    }
}

void LeaderboardPanel::showRows(const Value& rows) {
    if (auto wait = m_strip->getChildByName(WAIT_NAME)) wait->removeFromParent();
    const auto sorted = sortRows(rows);
    UserData& user = UserData::getInstance();
    const std::string uuid = user.getGameUUID();

    const engine::Size size = m_strip->getContentSize();
    m_list = engine::ListView::create({size.width - 100.f, CELL_HEIGHT}, engine::ScrollView::Direction::Horizontal);
    m_list->setName("list");
    m_list->setPosition(90.f, (size.height - CELL_HEIGHT) / 2.f);
    m_strip->addChild(m_list, 2);
    for (size_t i = 0; i < sorted.size(); ++i) {
        const Value& row = sorted[i];
        // Places are 1-based and follow the sorted position, so two rows with equal scores still
        // get different places.
        const int place = static_cast<int>(i) + 1;
        auto cell = engine::Node::create();
        cell->setContentSize({CELL_WIDTH, CELL_HEIGHT});
        cell->setName("cell" + std::to_string(place));
        auto line = addBoxSprite(cell, "#leader_line_new.png", "line", {0.f, CELL_HEIGHT / 2.f});
        // The line sits on a cell's left edge and separates it from the previous cell, so the
        // first cell hides it.
        line->setVisible(i > 0);
        addBoxSprite(cell, FriendsData::getAvatarPathByID(row.get("uid").asInt(0)), "avatar",
                     {CELL_WIDTH / 2.f, CELL_HEIGHT / 2.f + 15.f});
        addPanelLabel(cell, std::to_string(place), 20.f, CELL_HEIGHT - 20.f, 26.f, WHITE, "rank");
        addPanelLabel(cell, row.get("name").asString(), CELL_WIDTH / 2.f, 35.f, 20.f, WHITE, "name", CELL_WIDTH - 10.f);
        addPanelLabel(cell, Value::numberToText(row.get("score").asNumber(0)), CELL_WIDTH / 2.f, 12.f, 20.f, WHITE,
                      "score");
        m_list->pushBackCustomItem(cell);
        // Without the empty check, a player with no id yet would match rows whose accountId reads
        // as empty text. Dig rankings never store a place.
        if (m_params.mode == NORMAL && !uuid.empty() && row.get("accountId").asString() == uuid) {
            auto screen = Game::current().runningScreen();
            // The same place goes to one of two fields: the level rank while a level scene is
            // running, the plain rank otherwise, also when no screen is running.
            if (screen && screen->levelSceneHooks()) {
                user.setEnRank(place);
            } else {
                user.setRank(place);
            }
        }
    }
}

}  // namespace app
