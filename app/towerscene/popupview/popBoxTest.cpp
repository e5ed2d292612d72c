/*
 * Builds a box of test buttons and opens the popup behind each one on a tap. create() fills the
 * launch table once, using the counter's value at that moment, and build() makes one button per
 * entry. A tap goes through launch(), which moves the counter on and hands the entry to
 * AdministrateFrame. The counter lives in the game's tables, not in the box, so an open launcher
 * keeps the parameters it was built with while the counter moves.
 */
#include "app/towerscene/popupview/popBoxTest.h"

#include "app/Game.h"
#include "app/GameTables.h"
#include "app/common/popupview/BoxParts.h"
#include "app/data/UserData.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"

namespace app {

using engine::Value;

namespace {

// Looked up by its type in the game's tables, so counter() and launch() work on the same value.
struct LaunchCounter {
    int value = 1;
};

// The rows are keyed "123" to "129" with scores 111 to 777. The fourth (k = 3, key "126", score
// 444) carries the player's own account id in place of a made-up one, so it is the row isOwnRow()
// accepts.
Value rankRiseParams() {
    static constexpr std::array<const char*, 7> NAMES{"aaa", "bbb", "ccc", "ddd", "eee", "fff", "ggg"};
    Value neighbours = Value::table();
    for (int k = 0; k < 7; ++k) {
        Value row = Value::table();
        row.set("user", k == 3 ? Value(UserData::getInstance().getGameUUID()) : Value(std::to_string(1000001 + k)));
        row.set("score", 111 * (k + 1));
        row.set("username", NAMES[static_cast<size_t>(k)]);
        neighbours.set(std::to_string(123 + k), std::move(row));
    }
    Value rankData = Value::table();
    rankData.set("upRang", 3);
    rankData.set("rankNeighbour", std::move(neighbours));
    Value params = Value::table();
    params.set("rankData", std::move(rankData));
    return params;
}

Value record(std::initializer_list<std::pair<const char*, Value>> members) {
    Value v = Value::table();
    for (const auto& [key, value] : members) v.set(key, value);
    return v;
}

}  // namespace

int popBoxTest::counter() { return Game::current().tables().get<LaunchCounter>().value; }

std::vector<popBoxTest::Launch> popBoxTest::launches(int chestIdx) {
    Value reward = record({{"1279", 10}, {"1280", 500}, {"1281", 1}, {"1282", 2}});
    return {
        {"PiggyTowerRank", rankRiseParams()},
        {"PiggyTowerWin", record({{"level", 3}, {"oriScore", 10000}, {"score", 10000}, {"star", 3}, {"topLevel", 15}})},
        {"ChestRewardPanel", record({{"canCollect", true}, {"rewardType", "rank"}, {"idx", chestIdx}})},
        {"TowerUnlockPanel", Value::table()},
        {"TowerRankReward", record({{"rank", 10}, {"topMedal", 4}, {"reward", reward}})},
        {"CheckListPanel", Value::table()},
        {"LevelRewardBox", record({{"level", 5}})},
        {"LevelRewardBox", record({{"level", 10}})},
        {"LevelRewardBox", record({{"level", 15}})},
        {"PigTowerPassGuide", Value()},
    };
}

std::shared_ptr<popBoxTest> popBoxTest::create(const Value&) {
    auto box = std::make_shared<popBoxTest>();
    box->initBoxPopup("TEST BOX", BoxBackground::warmFrame(FRAME_SIZE));
    box->m_launches = launches(counter());
    box->build();
    return box;
}

void popBoxTest::build() {
    addBoxSprite(node, "#frame_red.png", "ribbon", {0.f, FRAME_SIZE.height / 2.f - 40.f}, 1);
    // The box owns its buttons, so a strong pointer in their tap functions would keep the box
    // alive for good. shared_from_this() also needs an owner already, which is why create() calls
    // build() after make_shared.
    std::weak_ptr<popBoxTest> weak = std::static_pointer_cast<popBoxTest>(shared_from_this());
    for (size_t i = 0; i < m_launches.size(); ++i) {
        auto button = UIButton::create();
        button->setName("launch" + std::to_string(i + 1));
        button->setNormalImage("#confirm_btn.png");
        button->getMenuItem()->setScale(0.8f);
        // Two columns of five, in table order down the left column first.
        const float x = i < 5 ? -170.f : 170.f;
        // For i = 7 this gives the right column and y = 170 - 95 * 2 = -20.
        const float y = 170.f - 95.f * static_cast<float>(i % 5);
        button->getMenuItem()->setPosition(x, y);
        node->addChild(button, 5);
        button->setTouchFunc([weak, i](int, const std::shared_ptr<UIButtonItem>&) {
            if (auto self = weak.lock()) self->launch(i + 1);
        });
        setButtonText(*button, m_launches[i].popup, {.size = 25.f, .shadow = engine::Color4B{0, 0, 0, 140}});
        m_buttons.push_back(button);
    }
}

void popBoxTest::launch(size_t i) {
    if (i < 1 || i > m_launches.size()) return;
    auto& count = Game::current().tables().get<LaunchCounter>().value;
    // 8 becomes 9 and 9 becomes 1. The count moves even when no scene is running, but not for an
    // index outside the table.
    count = count > 8 ? 1 : count + 1;
    const Launch& entry = m_launches[i - 1];
    if (auto scene = engine::Director::getInstance()->getRunningScene())
        AdministrateFrame::getInstance()->newBox(entry.popup, scene, entry.params);
}

}  // namespace app
