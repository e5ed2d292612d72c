/*
 * Builds the popup that grants a free bomb and handles its OK button. The create function makes
 * the box, then fills it through build, which hangs the picture, text and button on the popup's
 * node. A tap runs onOk, which writes the reward to the user data, sets the booster choices in the
 * shared game state and schedules the level start as an action.
 */
#include "app/battlescene/popupview/ReceiveReward.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/BoxParts.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "velk/SoundPlayer.h"

namespace app {

std::shared_ptr<ReceiveReward> ReceiveReward::create() {
    auto box = std::make_shared<ReceiveReward>();
    box->initBoxPopup(Language::getLocalString("ReceiveReward_00001"), BoxBackground::warmFrame(FRAME_SIZE));
    box->build();
    UserData::getInstance().setAdOfferd(1);
    return box;
}

void ReceiveReward::build() {
    // Heights are measured up from the frame's lower edge: 708 / 2 gives -354, so the message
    // stands at -164 and the button at -274.
    const float bottom = -FRAME_SIZE.height / 2.f;
    addBoxSprite(node, "#coin_boom_big.png", "bomb", {0.f, 40.f}, 2);
    addBoxText(node, {.text = Language::getLocalString("ReceiveReward_00002"),
                      .size = 32.f,
                      .position = {0.f, bottom + 190.f},
                      .maxWidth = FRAME_SIZE.width * 0.8f,
                      .name = "message",
                      .z = 3});
    m_ok = UIButton::create();
    m_ok->setName("ok");
    m_ok->setNormalImage("#button_green.png");
    m_ok->getMenuItem()->setPosition(0.f, bottom + 80.f);
    node->addChild(m_ok, 10);
    // The button belongs to this box, so a strong pointer in its handler would make the two keep
    // each other alive.
    std::weak_ptr<ReceiveReward> weak = std::static_pointer_cast<ReceiveReward>(getSharedPtr());
    m_ok->setTouchFunc(
        [weak](int, const std::shared_ptr<UIButtonItem>&) {
            if (auto self = weak.lock()) self->onOk();
        },
        false);
    setButtonText(*m_ok, Language::getLocalString("Common_ok"), {.size = 40.f, .outline = uiMgr::OutlineColor("green")});
}

void ReceiveReward::onOk() {
    UserData& user = UserData::getInstance();
    if (!m_given) {
        // Marked before the item is added, so a later tap skips the grant.
        m_given = true;
        user.updateItemAmount(engine::Value(USER_PROP_ADDBOMB), user.getItemAmount(engine::Value(USER_PROP_ADDBOMB)) + 1);
    }
    auto& state = gameState();
    state.selectMoves = 0;
    state.selectWaterCannon = 0;
    state.selectBomb = 1;
    velk::SoundPlayer::getInstance()->playEffect("common_click");
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(START_DELAY_SEC), engine::CallFunc::create([] {
             // Nothing is captured: the user and the running screen are looked up when the delay
             // ends, not at the tap.
             UserData& player = UserData::getInstance();
             player.setLife(player.getLife() - 1);
             if (auto screen = Game::current().runningScreen()) screen->runBattleScene(player.getClickLevel());
         })}));
}

}  // namespace app
