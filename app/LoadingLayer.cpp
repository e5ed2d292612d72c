/*
 * Draws a full-screen loading curtain that swallows touches while one scene gives way to another.
 * The curtain, its progress counter and its begun flag live in the running game's CurtainState, so
 * the counter goes on when the layer moves between scenes. getInstance supplies the layer, onBegin
 * fades it in and lets the bar creep, and takeOverAndFinish hangs it on the new scene and calls
 * onEnd. From there finishStep runs the bar to its end, fades the picture out, calls the stored
 * callback and detaches the layer.
 */
#include "app/LoadingLayer.h"

#include <algorithm>

#include "app/Game.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"

namespace app {

namespace {

constexpr const char* BACKGROUND = "loadingBg.jpg";
constexpr const char* TEXT_KEY = "LoadingScene_00001";
constexpr float FADE_SEC = 0.1f;
constexpr float BEGIN_WAIT_SEC = 1.f;
// One point per step while loading, so the bar needs at least 2 seconds to creep from 0 to 100.
constexpr float CREEP_STEP_SEC = 0.02f;
// Two points per step at the end: from 40 to 100 takes 30 steps, at least 0.3 seconds.
constexpr float FINISH_STEP_SEC = 0.01f;
constexpr float UNBEGUN_WAIT_SEC = 0.5f;

CurtainState& state() { return Game::current().curtain(); }

}  // namespace

LoadingLayer::LoadingLayer() = default;

// The layer can outlive the director, so the director is asked for only if it is still alive.
LoadingLayer::~LoadingLayer() {
    if (m_listener)
        if (auto* director = engine::Director::instanceIfAlive()) director->getEventDispatcher()->removeEventListener(m_listener);
}

std::shared_ptr<LoadingLayer> LoadingLayer::getInstance(const engine::Value& param) {
    auto& s = state();
    const std::string name = param.get("name").asString();
    // These two scenes get a newly built curtain. The old one may still be held by its parent, so
    // its listener is taken off first; otherwise it would go on swallowing touches.
    if (name == "BattleScene" || name == "OtherScene") {
        if (s.instance) s.instance->removeListener();
        s.instance = nullptr;
    }
    if (!s.instance) {
        s.instance = std::make_shared<LoadingLayer>();
        s.instance->build();
    }
    // A reused curtain lost its listener when it last finished; regListener does nothing if one is
    // still there.
    s.instance->regListener();
    return s.instance;
}

std::shared_ptr<LoadingLayer> LoadingLayer::current() { return state().instance; }

void LoadingLayer::dropInstance() {
    auto& s = state();
    if (s.instance) {
        s.instance->removeListener();
        s.instance->removeFromParent();
    }
    // Releases the instance and resets the counter and the begun flag together, so this comes
    // after the last use of s.instance.
    s = CurtainState{};
}

int LoadingLayer::getCounter() { return state().counter; }
bool LoadingLayer::isBegun() { return state().begun; }

void LoadingLayer::build() {
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    setContentSize(win);

    m_loadBG = engine::Sprite::create(BACKGROUND);
    const engine::Size picture = m_loadBG->getContentSize();
    m_loadBG->setPosition(win.width / 2, win.height / 2);
    // A picture without a size keeps its scale, which avoids a division by zero. Scaling only
    // enlarges.
    if (picture.width > 0 && picture.height > 0) {
        if (win.width > picture.width)
            m_loadBG->setScale(win.width / picture.width);
        else if (win.height > picture.height)
            m_loadBG->setScale(win.height / picture.height);
    }
    addChild(m_loadBG, 10);

    // Looked up first, so that the label takes this key's offset row.
    auto label = utils::labelParams(Language::getLocalString(TEXT_KEY), 55, std::nullopt,
                                    {picture.width / 2 - 450, picture.height / 2 - 260}, m_loadBG);
    label.additionalKerning = 1;
    utils::createLabel(label)->setName("text");

    auto frame = engine::Sprite::create("#progress_bg.png");
    frame->setPosition(picture.width / 2, picture.height * 0.27f + 10);
    m_loadBG->addChild(frame, 20);

    m_progressBar = engine::ProgressTimer::create(engine::Sprite::create("#progress_bar.png"));
    m_progressBar->setType(engine::ProgressTimer::Type::Bar);
    // Midpoint x = 0 with a change rate along x alone makes the bar grow from its left edge at
    // full height.
    m_progressBar->setMidpoint({0, 0});
    m_progressBar->setBarChangeRate({1, 0});
    m_progressBar->setPosition(frame->getPosition());
    m_progressBar->setPercentage(0);
    m_loadBG->addChild(m_progressBar, 30);

    state().counter = 0;
}

void LoadingLayer::regListener() {
    // m_listener can hold only one listener; a second registration would lose the handle needed to
    // remove the first.
    if (m_listener) return;
    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    // Claiming each touch, together with swallowing, keeps it from the controls under the curtain.
    m_listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

void LoadingLayer::removeListener() {
    if (!m_listener) return;
    if (auto* director = engine::Director::instanceIfAlive()) director->getEventDispatcher()->removeEventListener(m_listener);
    m_listener = nullptr;
}

void LoadingLayer::onBegin(Callback cb) {
    auto& s = state();
    s.begun = true;
    s.counter = 0;
    m_loadBG->setOpacity(0);
    m_progressBar->setPercentage(0);

    // The callback runs after the fade and the wait, 0.1 + 1 = 1.1 seconds, so the curtain covers
    // the screen before the caller's work starts.
    if (cb) {
        m_loadBG->runAction(engine::Sequence::create(engine::FadeIn::create(FADE_SEC),
                                                     engine::DelayTime::create(BEGIN_WAIT_SEC),
                                                     engine::CallFunc::create(std::move(cb))));
    } else {
        m_loadBG->runAction(engine::FadeIn::create(FADE_SEC));
    }

    // Ends a creep left from an earlier onBegin, which would otherwise advance the counter twice
    // as fast.
    m_progressBar->stopAllActions();
    // Held weakly because the bar owns this endless action: a strong pointer in it would keep the
    // bar alive for good.
    std::weak_ptr<engine::ProgressTimer> bar = m_progressBar;
    m_progressBar->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(CREEP_STEP_SEC), engine::CallFunc::create([bar] {
            auto& st = state();
            // Stops at 100 and stays there until finishStep ends the creep.
            st.counter = std::min(100, st.counter + 1);
            if (auto locked = bar.lock()) locked->setPercentage(static_cast<float>(st.counter));
        }))));
}

void LoadingLayer::onLoop() { UserData::getInstance().setStopBack(false); }

void LoadingLayer::onEnd(Callback cb) {
    // Kept in a member because finishStep runs many times before the callback is due. A second
    // onEnd before then replaces it.
    m_endCallback = std::move(cb);
    finishStep();
}

void LoadingLayer::finishStep() {
    auto& s = state();
    s.counter += 2;
    std::weak_ptr<LoadingLayer> weakSelf = std::static_pointer_cast<LoadingLayer>(shared_from_this());
    // From 55 the counter goes 57, 59 and on to 99, then 101 leaves this branch. A bar that has
    // already crept to 100 goes straight to the fade.
    if (s.counter <= 100) {
        m_progressBar->setPercentage(static_cast<float>(s.counter));
        // On the first step this ends onBegin's creep, which would otherwise keep adding to the
        // same counter.
        m_progressBar->stopAllActions();
        m_progressBar->runAction(engine::Sequence::create(engine::DelayTime::create(FINISH_STEP_SEC),
                                                          engine::CallFunc::create([weakSelf] {
                                                              if (auto self = weakSelf.lock()) self->finishStep();
                                                          })));
        return;
    }
    m_progressBar->stopAllActions();
    m_loadBG->setOpacity(255);
    auto done = engine::CallFunc::create([weakSelf] {
        // The strong pointer keeps the layer alive to the end of this function, even if the
        // callback or removeFromParent lets go of its other owners.
        auto self = weakSelf.lock();
        if (!self) return;
        // Emptied before the call, so a callback that calls onEnd again does not have its new
        // callback wiped.
        Callback cb = std::move(self->m_endCallback);
        self->m_endCallback = nullptr;
        if (cb) cb();
        self->removeFromParent();
        self->removeListener();
    });
    // A curtain that never went through onBegin is held for 0.5 seconds before it fades, so it
    // does not just flash by.
    if (s.begun)
        m_loadBG->runAction(engine::Sequence::create(engine::FadeOut::create(FADE_SEC), done));
    else
        m_loadBG->runAction(engine::Sequence::create(engine::DelayTime::create(UNBEGUN_WAIT_SEC),
                                                     engine::FadeOut::create(FADE_SEC), done));
    // Cleared only after the branch above has read it.
    s.begun = false;
}

void LoadingLayer::takeOverAndFinish(const engine::Node::Ptr& scene, Callback cb, int zOrder) {
    // Holds the layer while it has no parent, since removeFromParent may drop an owner. With a
    // null scene it stays detached, and onEnd is still called.
    auto self = std::static_pointer_cast<LoadingLayer>(shared_from_this());
    removeFromParent();
    if (scene) scene->addChild(self, zOrder);
    onEnd(std::move(cb));
}

}  // namespace app
