// The tower popups' readers of server replies: the first byte picks the floor
// result's parameters from a floor report reply, the rank rise's rows, the
// leaderboard's row data and names, the crediting of a claim's rewards, or
// the rank tiers of a task file (rank reward and rules). Whatever comes, the
// results keep their bounds and no holding goes below zero or off the numbers.
#include <cmath>

#include "app/Game.h"
#include "app/battlescene/popupview/PiggyTowerRank.h"
#include "app/battlescene/popupview/PiggyTowerWin.h"
#include "app/data/UserData.h"
#include "app/mapscene/popupview/TowerRankReward.h"
#include "app/towerscene/popupview/ExplainPanel.h"
#include "app/towerscene/popupview/TowerLeaderBoardPanel.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "engine/Utf8.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void floorResult(const engine::Value& reply) {
    const engine::Value params = app::PiggyTowerWin::withReply(engine::Value::table(), reply);
    const auto rank = app::PiggyTowerWin::readLevelRank(params);
    check(rank.present);
    check(rank.rankList.length() <= app::PiggyTowerWin::MAX_FLOOR_ROWS);
    check(std::isfinite(rank.myInfo.get("score").asNumber()));
    if (rank.myRank) check(*rank.myRank >= 1 && std::floor(*rank.myRank) == *rank.myRank);
    (void)app::PiggyTowerWin::ownRankText(rank.myRank);
    if (app::PiggyTowerWin::showsRankRise(params)) check(params.get("rankData").get("upRang").asNumber() > 0);
}

void rankRise(const engine::Value& reply) {
    const auto rows = app::PiggyTowerRank::getRankData(reply);
    check(rows.size() <= app::PiggyTowerRank::MAX_ROWS);
    for (size_t i = 0; i < rows.size(); ++i) {
        check(rows[i].rank >= 1);
        if (i > 0) check(rows[i - 1].rank <= rows[i].rank);
        (void)app::PiggyTowerRank::rankText(rows[i].rank);
        check(engine::utf8::isValid(app::cutName(rows[i].name)));
    }
    (void)app::PiggyTowerRank::upText(reply.get("upRang").asNumber());
}

void leaderboard(const engine::Value& reply) {
    const engine::Value& list = reply.get("globalRank");
    for (size_t i = 1; i <= list.length() && i <= 50; ++i) {
        const engine::Value& entry = list.get(static_cast<double>(i));
        for (bool friends : {false, true}) {
            const auto data = app::TowerLeaderBoardPanel::rowData(static_cast<int>(i), entry, friends);
            check(!data.bg.empty() && !data.rewordBg.empty() && !data.headData.headStr.empty());
            // An avatar from the reply is a plain frame or relative file name, never a path out.
            check(data.headData.headStr.find("..") == std::string::npos && data.headData.headStr.front() != '/');
        }
        check(engine::utf8::isValid(app::TowerLeaderBoardPanel::checkUserName(entry)));
    }
}

void credit(const engine::Value& reply) {
    auto& user = app::UserData::getInstance();
    const double diamonds = user.getDiamondCoin(), gold = user.getGoldCoin();
    const int credited = app::creditTowerRewards(reply.get("rewardDetail"));
    check(credited >= 0);
    check(std::isfinite(user.getDiamondCoin()) && user.getDiamondCoin() >= diamonds);
    check(std::isfinite(user.getGoldCoin()) && user.getGoldCoin() >= gold);
    check(user.getDiamondCoin() - diamonds <= 1000000.0 * credited);
    // Back to a scratch wallet for the next input.
    user.setDiamondCoin(0);
    user.setGoldCoin(0);
}

void tiers(std::string_view text, const engine::Value& reply) {
    std::string error;
    const auto table = app::PiggyTowerTables::parseTaskTable(text, 15, &error);
    if (!table) return;
    for (double rank : {1.0, 4.0, 10.0, 11.0, 201.0, reply.get("rank").asNumber(0)})
        (void)app::TowerRankReward::getRewardByRank(*table, rank);
    const auto shown = app::ExplainPanel::setExplainData(table);
    check(shown.size() == table->rank.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::writableFolder();
    // One game serves the whole run (never destroyed: the exit handlers run after the statics go).
    static app::Game* game = new app::Game();
    (void)game;
    const std::string_view text = fuzz::asText(data + 1, size - 1);
    std::string error;
    const engine::Value reply = app::PiggyTowerTables::readBounded(text, &error).value_or(engine::Value());
    switch (data[0] % 5) {
        case 0: floorResult(reply); break;
        case 1: rankRise(reply.get("rankNeighbour").isNil() ? reply : reply.get("rankNeighbour")); break;
        case 2: leaderboard(reply); break;
        case 3: credit(reply); break;
        default: tiers(text, reply); break;
    }
    fuzz::clearWritableFolder();
    return 0;
}
