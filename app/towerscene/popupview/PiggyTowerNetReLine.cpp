/*
 * Runs the retry dialogue for a lost tower connection: a tap locks the button, shows the loading
 * sign and hands a completion function to one of two callbacks from the parameters. The tap count
 * lives in Game and not in the popup, and decides which callback runs. The completion leads to
 * onRetryDone(), which unlocks the button and either takes the popup off the list or leaves it for
 * another try. Each callback therefore has to call its completion, or the button stays disabled.
 */
#include "app/towerscene/popupview/PiggyTowerNetReLine.h"

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Sprite.h"

namespace app {

namespace {
constexpr float FRAME_SIDE = 200.f;
constexpr float TEXT_SIZE = 25.f;
constexpr engine::Color4B WHITE{255, 255, 255, 255};
}  // namespace

std::shared_ptr<PiggyTowerNetReLine> PiggyTowerNetReLine::create(const engine::Value& params) {
    auto box = std::make_shared<PiggyTowerNetReLine>();
    box->initBoxPopup("", BoxBackground::warmFrame({FRAME_SIDE, FRAME_SIDE}));
    // Without a table both callbacks keep their default value.
    if (params.isTable()) {
        box->m_oneBack = params.get("oneBack");
        box->m_finalBack = params.get("finalBack");
    }
    box->build();
    return box;
}

void PiggyTowerNetReLine::build() {
    setName(NAME);
    // The warm frame stays hidden: the popup shows its own; only the back key closes it unretried.
    if (bg) bg->setVisible(false);
    if (title) title->setVisible(false);
    if (menu) menu->setVisible(false);
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    // Puts the popup in the lower part of the screen, at a quarter of its height.
    node->setPosition(screen.width / 2.f, screen.height / 4.f);
    auto frame = addBoxSprite(node, "#TowerNetwork.png", "frame", {0.f, 0.f}, 1);
    const engine::Size size = frame->getContentSize();
    m_message = addBoxText(frame, {.text = Language::getLocalString("towerSceneUi_0002"),
                                   .size = TEXT_SIZE,
                                   .position = {size.width / 2.f, size.height * 0.68f},
                                   .maxWidth = size.width * 0.9f});
    std::weak_ptr<PiggyTowerNetReLine> weak = std::static_pointer_cast<PiggyTowerNetReLine>(getSharedPtr());
    m_button = utils::createButton("#common_btn_red.png", {size.width / 2.f, size.height * 0.2f}, [weak] {
        if (auto self = weak.lock()) self->onRetry();
    }, frame);
    m_button->setName("retry");
    utils::setButtonText(m_button, Language::getLocalString("towerSceneUi_0005"), TEXT_SIZE);
    if (m_button->label) m_button->label->setTextColor(WHITE);
}

// A tap is ignored while a try is running or once the popup has closed, so it does not count
// towards the limit either.
void PiggyTowerNetReLine::onRetry() {
    if (m_retrying || isClose) return;
    m_retrying = true;
    if (auto screen = Game::current().runningScreen()) screen->showLoading();
    m_button->setEnabled(false);
    // A reference to the game's own counter, so the increment and the reset below change the
    // shared count.
    int& taps = Game::current().towerRetryTaps();
    ++taps;
    std::weak_ptr<PiggyTowerNetReLine> weak = std::static_pointer_cast<PiggyTowerNetReLine>(getSharedPtr());
    // Only a boolean true counts as online; any other value is handled as a failed try. The weak
    // pointer lets a late answer pass without effect once the popup is gone.
    const engine::Value completion = PopupCallbacks::wrapWithArgument([weak](const engine::Value& online) {
        if (auto self = weak.lock()) self->onRetryDone(online.isBool() && online.asBool());
    });
    // From a count of 0, taps 1 and 2 run oneBack and tap 3 runs finalBack. The count goes back to
    // 0 before the call, so a callback that answers at once already finds it reset.
    if (taps >= TAP_LIMIT) {
        taps = 0;
        PopupCallbacks::call(m_finalBack, completion);
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(RETRY_DELAY_SEC),
                                       engine::CallFunc::create([weak, completion] {
                                           if (auto self = weak.lock()) PopupCallbacks::call(self->m_oneBack, completion);
                                       })));
}

// The lock, the loading sign and the button are restored first, for success and failure alike,
// because the popup may stay open for another tap.
void PiggyTowerNetReLine::onRetryDone(bool online) {
    m_retrying = false;
    if (auto screen = Game::current().runningScreen()) screen->hideLoading();
    m_button->setEnabled(true);
    if (online) {
        Game::current().towerRetryTaps() = 0;
        // Off the popup list at once: the screen the retry opens next must not meet its priority.
        if (!isClose) {
            // Set before the removal, so that onRetry() refuses any further tap.
            isClose = true;
            AdministrateFrame::getInstance()->removeBox(std::static_pointer_cast<PopupView>(getSharedPtr()));
        }
        return;
    }
    // After a failed second tap the count is 2, so the texts announce the last chance. After a
    // failed third tap it is already 0 and the texts stay as they were.
    if (Game::current().towerRetryTaps() >= LAST_CHANCE_TAPS) {
        utils::setButtonText(m_button, Language::getLocalString("towerSceneUi_0004"), TEXT_SIZE);
        if (m_button->label) m_button->label->setTextColor(WHITE);
        if (m_message) m_message->setString(Language::getLocalString("towerSceneUi_0003"));
    }
}

}  // namespace app
