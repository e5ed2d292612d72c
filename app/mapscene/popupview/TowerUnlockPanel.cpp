/*
 * Announces the tower season with a running countdown and decides where the Enter button leads.
 * build starts a one-second timer whose ticks refresh the time or close the panel. onEnterTapped
 * checks the tower's state again, then chains two requests, the second sent from the first one's
 * reply, before it asks the running screen to change scene. The flags m_closed, m_entering and
 * m_timer keep closing, entering and unscheduling from being repeated.
 */
#include "app/mapscene/popupview/TowerUnlockPanel.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/BoxParts.h"
#include "app/data/UserData.h"
#include "app/data/piggyTowerData.h"
#include "app/guide/GuideData.h"
#include "app/guide/GuideLayer.h"
#include "app/language/Language.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "app/uiMgr.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"

namespace app {

using engine::Value;

namespace {
constexpr engine::Color4B WHITE{255, 255, 255, 255};
}

std::shared_ptr<TowerUnlockPanel> TowerUnlockPanel::create(const Value&) {
    auto panel = std::make_shared<TowerUnlockPanel>();
    panel->initNewBox({.name = Language::getLocalString("PiggyLastLeaderboard_0003"), .bg = "#new_bg_mid.png"});
    panel->build();
    return panel;
}

void TowerUnlockPanel::build() {
    const engine::Size size = nodeSize;
    addBoxSprite(node, "#bg_title.png", "titlePlate", {0.f, size.height / 2.f - 30.f}, 1);
    addBoxText(node, {.text = Language::getLocalString("GuideData_199310_1"),
                      .size = 30.f,
                      .position = {0.f, size.height / 2.f - 140.f},
                      .maxWidth = size.width * 0.8f,
                      .name = "announcement",
                      .z = 3});
    auto bar = addBoxSprite(node, "#time_bar.png", "timeBar", {0.f, size.height / 2.f - 230.f}, 2);
    const engine::Size b = bar->getContentSize();
    m_time = utils::createLabel(utils::labelParams("", 34.f, WHITE, {b.width / 2.f, b.height / 2.f}, bar));
    m_time->setName("time");
    addBoxSprite(node, "#piggy_first.png", "picture", {0.f, -40.f}, 2);
    // Button and timer callbacks hold the panel weakly: the panel owns both, and shared pointers
    // in them would keep it alive.
    std::weak_ptr<TowerUnlockPanel> weak = std::static_pointer_cast<TowerUnlockPanel>(shared_from_this());
    m_btn = createButton(node, "#new_btn_red_small.png", {0.f, -size.height / 2.f + 70.f}, [weak] {
        if (auto self = weak.lock()) self->onEnterTapped();
    }, 10);
    m_btn->setName("enter");
    setButtonText(*m_btn, Language::getLocalString("TowerUnlockPanel_0003"),
                  {.size = 38.f, .outline = uiMgr::OutlineColor("red")});
    uiMgr::addFigureImage(node, "#flower_message.png", {-size.width / 2.f + 60.f, -size.height / 2.f + 60.f});
    // Written once here, because the label starts empty and the first tick comes a second later.
    m_time->setString(utils::conversionTime(static_cast<int64_t>(PiggyTowerData::getInstance().getCloseTime())));
    m_timer = true;
    schedule([weak](float) {
        if (auto self = weak.lock()) self->tick();
    }, 1.f, "endTime");
    // This belongs to the building of the panel, so showing it is enough; Enter need not be
    // tapped.
    UserData::getInstance().cleanPiggyLevelRewardSign();
}

// The state is tested before the time is written, so the tick that finds the tower closed leaves
// the label alone.
void TowerUnlockPanel::tick() {
    auto& tower = PiggyTowerData::getInstance();
    if (!tower.checkTower()) {
        onClose();
        return;
    }
    m_time->setString(utils::conversionTime(static_cast<int64_t>(tower.getCloseTime())));
}

void TowerUnlockPanel::onEnterTapped() {
    if (m_entering || m_closed) return;
    auto& tower = PiggyTowerData::getInstance();
    // The season can end between two ticks, so the tap does not rely on the timer having closed
    // the panel. In that case this panel closes first and the leaderboard is then opened on the
    // running scene, if there is one.
    if (!tower.checkTower()) {
        onClose();
        if (auto scene = engine::Director::getInstance()->getRunningScene())
            AdministrateFrame::getInstance()->newBox("PiggyLastLeaderboard", scene);
        return;
    }
    if (tower.checkPiggyTowerMode() != true) {
        onClose();
        return;
    }
    // Set before the request goes out, so further taps are ignored while the answer is awaited.
    m_entering = true;
    if (auto screen = Game::current().runningScreen()) screen->showLoading();
    std::weak_ptr<TowerUnlockPanel> weak = std::static_pointer_cast<TowerUnlockPanel>(shared_from_this());
    // Both replies capture the weak pointer and lock it anew, so a request under way does not keep
    // the panel alive.
    tower.initPiggyTower([weak](bool ok) {
        auto self = weak.lock();
        if (!self) return;
        if (!ok) {
            // A failed start undoes the waiting state, closes the panel and then opens the
            // warning, so the warning is not opened under a panel that is still to close.
            if (auto screen = Game::current().runningScreen()) screen->hideLoading();
            self->m_entering = false;
            self->onClose();
            openNetworkWarning();
            return;
        }
        // The task list's answer, good or not, lets the player in.
        PiggyTowerData::getInstance().getTaskList([weak](bool, const Value&) {
            auto me = weak.lock();
            if (!me) return;
            me->m_entering = false;  // a screen without the hook leaves the popup open
            if (auto screen = Game::current().runningScreen()) {
                screen->hideLoading();
                screen->runPigTowerScene();
            }
        });
    });
}

void TowerUnlockPanel::ActionGuide() {
    auto entry = GuideData::getInstance().getGuideData(TUTORIAL, 0, true);
    // The empty list is turned away here because front() below needs at least one action.
    if (!entry || entry->action.empty()) return;
    // The target must be in the entry before the guide layer is created from it.
    entry->action.front().showTarget = m_btn;
    GuideConfig config;
    config.level = TUTORIAL;
    config.scale = 1.f;
    node->addChild(GuideLayer::create(entry, config), 100);
}

// The panel can leave the scene without passing through onClose, so the timer is removed here too.
// Whichever of the two runs first clears the flag, and the other skips the unscheduling.
void TowerUnlockPanel::onExit() {
    if (m_timer) unschedule("endTime");
    m_timer = false;
    NewBox::onExit();
}

void TowerUnlockPanel::onClose() {
    if (m_closed) return;
    m_closed = true;
    if (m_timer) unschedule("endTime");
    m_timer = false;
    // Placed after the guard and shared by the ways of closing, so a close by the timer records
    // the phase just as a tap does.
    UserData::getInstance().setPiggyTowerFirstSign(PiggyTowerData::getInstance().getCheckListPhase());
    NewBox::onClose();
}

}  // namespace app
