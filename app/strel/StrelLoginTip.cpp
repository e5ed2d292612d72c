/*
 * Builds a modal panel that reports the state of a sign-in, and holds the move to the start scene
 * that an account switch calls for. While it stands, the panel takes the touches and keeps the
 * stop-back flag set; its OK and close handlers clear the flag and remove it. changeState picks
 * the texts by code and remembers a switch, which confirm turns into the scene change. build must
 * come first, as the other methods use its nodes unchecked.
 */
#include "app/strel/StrelLoginTip.h"

#include "app/Game.h"
#include "app/LoadingScene.h"
#include "app/ModuleRegistry.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "app/network/OnlineSession.h"
#include "engine/nodes/Layer.h"

namespace app::strel {

namespace {
constexpr float PANEL_WIDTH = 700.f;
constexpr float PANEL_HEIGHT = 420.f;

// The code is appended without padding to a fixed run of four zeros: 3 gives
// StrelLoginTip_title_00003 and 11 gives StrelLoginTip_title_000011. The language keys must follow
// this form.
std::string titleKey(int code) { return "StrelLoginTip_title_0000" + std::to_string(code); }
std::string tipsKey(int code) { return "StrelLoginTip_tips_0000" + std::to_string(code); }
}  // namespace

void runNewStartScene() {
    if (UserData::getInstance().getCurrentScene() == LoadingScene::START_SCENE) return;
    LoadingScene::loadStartSceneRes([alive = Game::current().online().alive.handle()] {
        // Loading ends in a callback, by which time the session that gave the handle may be gone;
        // nothing of the game is touched then.
        if (alive.expired()) return;
        UserData::getInstance().setCurrentScene(LoadingScene::START_SCENE);
        auto scene = Game::current().modules().createScene(LoadingScene::START_SCENE, engine::Value::array());
        if (scene) engine::Director::getInstance()->replaceScene(scene);
    });
}

std::shared_ptr<StrelLoginTip> StrelLoginTip::create() {
    auto panel = std::make_shared<StrelLoginTip>();
    // Kept out of the constructor because build calls shared_from_this, which works only once a
    // shared_ptr owns the object.
    panel->build();
    return panel;
}

StrelLoginTip::~StrelLoginTip() {
    if (m_listener)
        if (auto* director = engine::Director::instanceIfAlive())
            director->getEventDispatcher()->removeEventListener(m_listener);
}

void StrelLoginTip::build() {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    // Puts the node's origin at the screen centre, so children are placed around 0,0. The shade is
    // moved back by half a screen to cover it, and the 700 by 420 panel starts at -350,-210.
    setPosition(screen.width / 2.f, screen.height / 2.f);
    auto shade = engine::LayerColor::create(engine::Color4B{0, 0, 0, LAYER_OPACITY});
    shade->setPosition(-screen.width / 2.f, -screen.height / 2.f);
    addChild(shade, -1);

    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    // Returning true claims the touch; without it, swallowing would not apply and the touch would
    // go on to the nodes below.
    m_listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
    UserData::getInstance().setStopBack(true);

    auto panel = engine::LayerColor::create(engine::Color4B{250, 240, 220, 255}, PANEL_WIDTH, PANEL_HEIGHT);
    panel->setPosition(-PANEL_WIDTH / 2.f, -PANEL_HEIGHT / 2.f);
    addChild(panel, 0);

    // Title and tip start as a blank and get their text from changeState.
    auto titleParams = utils::labelParams(" ", 40.f, engine::Color4B{120, 60, 20, 255},
                                          {0.f, PANEL_HEIGHT / 2.f - 60.f}, shared_from_this());
    titleParams.anchor = engine::Vec2{0.5f, 0.5f};
    titleParams.z = 1;
    title = utils::createLabel(titleParams);

    auto tipParams = utils::labelParams(" ", 28.f, engine::Color4B{80, 50, 30, 255}, {0.f, 20.f}, shared_from_this());
    tipParams.align = engine::TextHAlignment::CENTER;
    tipParams.anchor = engine::Vec2{0.5f, 0.5f};
    tipParams.maxLineWidth = PANEL_WIDTH - 80.f;
    tipParams.z = 1;
    tip = utils::createLabel(tipParams);

    okMenu = UIButton::create(Language::getLocalString("Common_ok"));
    okMenu->setNormalImage("btn_play.png");
    okMenu->setItemPosition(0.f, -PANEL_HEIGHT / 2.f + 70.f);
    std::weak_ptr<StrelLoginTip> weak = std::static_pointer_cast<StrelLoginTip>(shared_from_this());
    okMenu->setTouchFunc([weak](int, const std::shared_ptr<UIButtonItem>&) {
        if (auto self = weak.lock()) self->confirm();
    });
    okMenu->addTo(shared_from_this(), 2);
    okMenu->setVisible(false);

    // Until setClose gives it a handler, a tap on the close button does nothing.
    closeMenu = UIButton::create(" ");
    closeMenu->setNormalImage("#close.png");
    closeMenu->setItemPosition(PANEL_WIDTH / 2.f - 30.f, PANEL_HEIGHT / 2.f - 30.f);
    closeMenu->addTo(shared_from_this(), 2);
}

void StrelLoginTip::changeState(int code) {
    switch (code) {
        case CONNECTING:
        case CONNECT_SUCCESS:
        case CONNECT_FAILURE:
        case USER_CANCEL:
        case Switch_Account:
            title->setString(Language::getLocalString(titleKey(code)));
            tip->setString(Language::getLocalString(tipsKey(code)));
            // While connecting there is no result to confirm yet, so OK stays hidden; each of the
            // other four codes shows it.
            okMenu->setVisible(code != CONNECTING);
            // Stays set through later codes until gotoStartScene uses it up.
            if (code == Switch_Account) switchState = true;
            break;
        case Hide_CloseBtn: hideClose(); break;
        case show_CloseBtn: showClose(); break;
        default: break;  // the panel knows the codes above only
    }
}

void StrelLoginTip::confirm() {
    UserData::getInstance().setStopBack(false);
    gotoStartScene();
    removeFromParent();
}

void StrelLoginTip::gotoStartScene() {
    if (!switchState) return;
    // Cleared before the scene change, so a second call does not start another one.
    switchState = false;
    runNewStartScene();
}

void StrelLoginTip::setClose(std::function<void()> callback) {
    std::weak_ptr<StrelLoginTip> weak = std::static_pointer_cast<StrelLoginTip>(shared_from_this());
    closeMenu->setTouchFunc([weak, callback](int, const std::shared_ptr<UIButtonItem>&) {
        // The locked pointer keeps the panel alive to the end of the handler, even when removal
        // drops the parent's reference. An empty callback still closes the panel.
        auto self = weak.lock();
        if (!self) return;
        if (callback) callback();
        UserData::getInstance().setStopBack(false);
        self->removeFromParent();
    });
}

void StrelLoginTip::hideClose() { closeMenu->setVisible(false); }

void StrelLoginTip::showClose() { closeMenu->setVisible(true); }

}  // namespace app::strel
