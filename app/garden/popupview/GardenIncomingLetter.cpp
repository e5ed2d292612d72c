/*
 * Shows a letter popup that a touch anywhere closes, and passes control back to whoever opened it
 * through a callback handle. showInStory() wraps the story's continuation into the parameters,
 * create() stores the handle, and onClose() runs it before the base class closes the box. Two
 * guards keep the continuation from running twice: the emptied function in showInStory() and
 * `m_funcRun` in the letter. claim() credits the diamonds on the spot, reports them to the server
 * and ends in the same onClose().
 */
#include "app/garden/popupview/GardenIncomingLetter.h"

#include <utility>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/config.h"
#include "app/config/consts.h"
#include "app/data/SyncCommand.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/seams/GameServer.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

void GardenIncomingLetter::showInStory(const std::function<void()>& done) {
    // Shared by the popup's callback and the refusal path below: whichever comes first empties the
    // function, and the other then finds nothing to call.
    auto finishOnce = std::make_shared<std::function<void()>>(done);
    Value params = Value::table();
    params.set("isEmail", true);
    params.set("func", PopupCallbacks::wrap([finishOnce] {
        // Runs once: the story's continuation must not run twice.
        if (auto next = std::exchange(*finishOnce, nullptr)) next();
    }));
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (scene && AdministrateFrame::getInstance()->newBox(MODULE, scene, params)) return;
    // A letter that cannot open must not leave the story waiting.
    engine::logWarning("GardenIncomingLetter: the story letter was refused; the story goes on");
    if (auto next = std::exchange(*finishOnce, nullptr)) next();
}

std::shared_ptr<GardenIncomingLetter> GardenIncomingLetter::create(const Value& params) {
    auto letter = std::make_shared<GardenIncomingLetter>();
    letter->m_isEmail = params.get("isEmail").isTruthy();
    letter->m_func = params.get("func");
    letter->initNewBox({.name = "", .bg = letter->m_isEmail ? "#family_photo.png" : "#letterBg.png",
                        .scaleFullScreen = false, .titlePos = {}});
    // The touch handler does the closing, so the base's close button and title are hidden rather
    // than used.
    if (letter->menu) letter->menu->setVisible(false);
    if (letter->title) letter->title->setVisible(false);
    return letter;
}

void GardenIncomingLetter::playAnimation() {
    using namespace engine;
    if (node) {
        // Pops in over half a second: from 0.4 up to 1.05 in a third of a second, then back to 1
        // in a sixth.
        node->setScale(0.4f);
        node->runAction(Sequence::create({EaseBackOut::create(ScaleTo::create(1.f / 3.f, 1.05f)),
                                          EaseBackOut::create(ScaleTo::create(1.f / 6.f, 1.f))}));
    }
    playLayerAnimation(true);
}

void GardenIncomingLetter::onTouchBegan(engine::Touch*, engine::Event*) { onClose(); }

void GardenIncomingLetter::runFuncOnce() {
    if (m_funcRun) return;
    // Set before the call, so a continuation that closes this letter itself does not start a
    // second run.
    m_funcRun = true;
    if (!PopupCallbacks::call(m_func)) engine::logWarning("GardenIncomingLetter: no continuation to run");
}

void GardenIncomingLetter::onClose() {
    if (isClose) return;
    // The continuation runs while the letter is still open; the base's close comes after it.
    runFuncOnce();
    NewBox::onClose();
}

std::shared_ptr<UIButton> GardenIncomingLetter::createBtn() {
    std::weak_ptr<GardenIncomingLetter> weak = std::static_pointer_cast<GardenIncomingLetter>(getSharedPtr());
    auto button = createButton(bg, "gfx/garden/manual/invitationBtn.png", {nodeSize.width / 2.f, 80.f}, [weak] {
        if (auto self = weak.lock()) self->claim();
    }, 5);
    button->setName("claimBtn");
    setButtonText(*button, Language::getLocalString("Garden_Claim"), {.size = 36.f, .outline = std::nullopt,
                                                                            .shadow = std::nullopt});
    return button;
}

void GardenIncomingLetter::claim() {
    // A letter already closing pays nothing more, so a second tap cannot credit the diamonds
    // again.
    if (isClose) return;
    UserData& user = UserData::getInstance();
    user.addDiamondCoin(CLAIM_DIAMONDS);
    if (auto screen = Game::current().runningScreen()) screen->updateTopBarBox();
    const SyncCommand command =
        SyncCommand::changeItemsCommand({{USER_COIN_GOLD, CLAIM_DIAMONDS}}, m_isEmail ? "mail gold" : "letter gold");
    // Holds its own copy of the command, because the send may fail long after this method has
    // returned.
    auto queue = [command] { UserData::getInstance().addSyncCommand(command); };
    GameServer* server = Game::current().gameServer();
    // A true status means there is no connection; the command then goes straight to the queue, as
    // it does without a server.
    if (!server || utils::getInternetConnectionStatus()) {
        queue();
    } else {
        // The answer may come after the game has been torn down; the expired handle then keeps the
        // callback away from the user data.
        std::weak_ptr<void> game = Game::current().aliveHandle();
        // The diamonds are the player's already: a failed send waits in the queue, never drops.
        server->sendQueueableCommand(
            command, [](const Value&) {},
            [](const Value& reply) { engine::logWarning("letter claim refused: ", reply.toJsonText()); },
            [game, queue](const Value&) {
                if (!game.expired()) queue();
            });
    }
    onClose();
}

}  // namespace app
