/*
 * Shows the reward box of one tower floor and, when it may be taken, sends the claim. create()
 * settles the floor, whether it can be claimed and the rewards, then builds the content; the one
 * red button leads to claim() or straight to onClose(). The server's reply drives the rest in a
 * fixed order: credit, mark the floor, tell the caller, refresh the counters, close. m_claiming
 * and m_closed keep the claim and the close from running twice.
 */
#include "app/towerscene/popupview/LevelRewardBox.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/data/UserData.h"
#include "app/data/piggyTowerData.h"
#include "app/language/Language.h"
#include "app/towerscene/TowerSceneHooks.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

namespace {
constexpr engine::Color4B BROWN{106, 59, 27, 255};
// With this reply code the floor is marked and the caller told as after a success, but no rewards
// are credited.
constexpr double BOX_TAKEN = 34007;
}  // namespace

std::shared_ptr<LevelRewardBox> LevelRewardBox::create(const Value& params) {
    auto box = std::make_shared<LevelRewardBox>();
    // Parameters that are not a table become an empty one, so the later reads of `level` and
    // `callBack` need no check of their own. A `level` that gives no number counts as floor 0.
    box->m_params = params.isTable() ? params : Value::table();
    box->m_floor = static_cast<int>(box->m_params.get("level").asNumber(0));
    box->initBoxPopup(Language::getLocalString("LevelRewardBox_0001"), towerMedianFrame());
    if (box->menu) box->menu->setVisible(false);
    // Read once here. The description, the button's text and what its tap does all follow this
    // value, so they cannot disagree while the popup is open.
    box->m_canGet = PiggyTowerData::getInstance().checkLevelBoxGet(box->m_floor);
    bool found = false;
    if (const auto tasks = readTowerTasks())
        for (const auto& [floor, rewards] : tasks->levelBox)
            if (floor == box->m_floor) {
                box->m_rewards = rewards;
                found = true;
            }
    if (!found) {
        // The close is put off to a scheduled call because create() has yet to return the box to
        // its caller. On this path initUI() never runs, so the strip and the button stay null.
        std::weak_ptr<LevelRewardBox> weak = box;
        box->scheduleOnce([weak](float) {
            if (auto self = weak.lock()) self->onClose();
        }, 0.f, "missing");
        return box;
    }
    box->initUI();
    return box;
}

void LevelRewardBox::initUI() {
    auto ribbon = engine::Sprite::create("#frame_red.png");
    ribbon->setName("ribbon");
    ribbon->setPosition(0.f, nodeSize.height / 2.f - 60.f);
    node->addChild(ribbon, 1);
    addBoxText(node, {.text = Language::getLocalString(m_canGet ? "LevelRewardBox_0004" : "LevelRewardBox_0005"),
                      .size = 28.f,
                      .color = BROWN,
                      .position = {0.f, nodeSize.height / 2.f - 150.f},
                      .maxWidth = nodeSize.width * 0.6f,
                      .name = "desc",
                      .z = 3});
    auto light = addBoxSprite(node, "#rankReward_light.png", "light", {0.f, 60.f}, 2);
    light->setScale(0.9f);
    auto gift = addBoxSprite(node, "#rankReward_common.png", "gift", {0.f, 60.f}, 3);
    for (const char* name : {"pigtower/red", "pigtower/yellow"})
        if (auto spine = towerSpine(name, 0.8f)) {
            // Skips the nine characters of "pigtower/", which leaves "red" and "yellow" as the
            // node names. A new entry in this list needs the same prefix length.
            spine->setName(name + 9);
            spine->setAnimation(0, "gift", true);
            gift->addChild(spine, 1);
        }
    m_strip = addBoxSprite(node, "#chestReward_item_bg.png", "strip", {0.f, -155.f}, 4);
    // The items go onto m_strip and take their places from its size, so the strip has to be made
    // first.
    addItems();
    showCollect();
}

// Spreads the items evenly with equal gaps at both ends by dividing the width into n + 1 parts. On
// a strip 400 wide, three items stand at 100, 200 and 300, and a single one at 200. With no
// rewards the loop does not run.
void LevelRewardBox::addItems() {
    const engine::Size strip = m_strip->getContentSize();
    const float n = static_cast<float>(m_rewards.size());
    for (size_t k = 1; k <= m_rewards.size(); ++k) {
        auto item = createItem(m_rewards[k - 1]);
        item->setPosition(static_cast<float>(k) * strip.width / (n + 1.f), strip.height / 2.f + 10.f);
        m_strip->addChild(item, 1);
    }
}

engine::Node::Ptr LevelRewardBox::createItem(const TowerRewardItem& item) { return towerRewardItem(item.id, item.num); }

void LevelRewardBox::showCollect() {
    std::weak_ptr<LevelRewardBox> weak = std::static_pointer_cast<LevelRewardBox>(shared_from_this());
    m_button = addTowerButton(*this, "#common_btn_red.png", -nodeSize.height / 2.f + 80.f,
                              Language::getLocalString(m_canGet ? "LevelRewardBox_0002" : "LevelRewardBox_0003"),
                              uiMgr::OutlineColor("red"), [weak] {
                                  auto self = weak.lock();
                                  if (!self) return;
                                  if (self->m_canGet) self->claim();
                                  else self->onClose();
                              });
}

// m_claiming is not cleared again, since each reply handled here ends in onClose(). One popup
// therefore sends at most one claim.
void LevelRewardBox::claim() {
    if (m_claiming || m_closed) return;
    m_claiming = true;
    showSceneWaitOverlay(*this, 100);
    std::weak_ptr<LevelRewardBox> weak = std::static_pointer_cast<LevelRewardBox>(shared_from_this());
    // The floor is copied so that the reply uses the number that was sent with the request.
    const int floor = m_floor;
    PiggyTowerData::getInstance().levelReward(floor, [weak, floor](bool ok, const Value& reply) {
        auto self = weak.lock();
        if (!self || self->m_closed) return;
        const auto code = serverCode(reply);
        // Only a real success carries rewards to credit. The floor's sign and the caller's
        // function follow in both cases, so the floor stops being offered as open.
        if (ok || code == BOX_TAKEN) {
            if (ok) creditTowerRewards(reply.get("data").get("rewardDetail"));
            UserData::getInstance().setPiggyLevelRewardSign(floor);
            PopupCallbacks::call(self->m_params.get("callBack"), Value(floor));
        }
        refreshTowerCounters();
        self->onClose();
        // A failure without a server code is taken as a network failure and gets the warning,
        // after this popup has closed. A failure with a code closes without it.
        if (!ok && !code) openNetworkWarning();
    });
}

// The flag is set before the tutorial check and the base close, so a nested or repeated call
// returns at once and the check runs once per popup.
void LevelRewardBox::onClose() {
    if (m_closed) return;
    m_closed = true;
    if (auto screen = Game::current().runningScreen())
        if (auto* hooks = screen->towerSceneHooks()) hooks->checkGuideForShow();
    Box::onClose();
}

}  // namespace app
