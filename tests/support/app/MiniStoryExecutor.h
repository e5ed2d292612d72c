// A minimal story executor for the dialogue's tests, given to the garden
// world as its characters' AI (GardenWorld::setCharacterAI): each controller
// plays the list it is handed head first, as the action executor does.
//  - "AddCheckPoint" waits at the head; the story record releases it on its
//    "CheckPoint" message (BirdActionManager::checkPoint);
//  - "StartDrama" goes through the story record's helper (the dialogue starts
//    and the list goes on at once, its first checkpoint arriving while it is
//    still at the head);
//  - "HideDrama" and "ShowDrama" call the overlay and wait for its callback;
//  - "Wait" waits `time` seconds on the virtual clock;
//  - any other action goes on at once.
// When a story's list runs dry the story ends (exitStoryPlay). The names of the
// actions started are recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/garden/BirdActionManager.h"
#include "app/garden/DramaLayer.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/pluggableAI/CharacterAI.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/actions/Sequence.h"

namespace testing_support {

class MiniStoryExecutor : public app::CharacterAI,
                          public app::CharacterState,
                          public std::enable_shared_from_this<MiniStoryExecutor> {
public:
    void pause() override { killCurrentState(); }
    void killCurrentState() override {
        m_list.clear();
        m_running = false;
        if (m_clock) m_clock->stopAllActions();
    }
    void createStateByActions(app::ActionList actions, bool mainThread) override {
        killCurrentState();
        m_list = std::move(actions);
        m_mainThread = mainThread;
        m_running = true;
    }
    void excuteState() override { runHead(); }
    app::CharacterState* getCurState() override { return m_running ? this : nullptr; }

    app::ActionList& actionList() override { return m_list; }
    void doNextAction() override {
        if (!m_list.empty()) m_list.pop_front();
        runHead();
    }

    std::vector<std::string> ran;  // names of the actions started, in order

private:
    void runHead() {
        if (!m_running) return;
        if (m_list.empty()) {
            m_running = false;
            if (m_mainThread) app::BirdActionManager::getInstance()->exitStoryPlay();
            return;
        }
        const app::StoryAction action = m_list.front();
        ran.push_back(action.name);
        auto done = [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->doNextAction();
        };
        if (action.name == "AddCheckPoint") return;
        if (action.name == "StartDrama") {
            app::BirdActionManager::getInstance()->startDrama(action.data, done);
        } else if (action.name == "HideDrama" || action.name == "ShowDrama") {
            auto layer = app::DramaMgr::getInstance()->getStoryLayer();
            if (!layer) done();
            else if (action.name == "HideDrama") layer->hideDrama(done);
            else layer->showDrama(done);
        } else if (action.name == "Wait") {
            if (!m_clock) {
                m_clock = engine::Node::create();
                engine::Director::getInstance()->getRunningScene()->addChild(m_clock);
            }
            m_clock->runAction(engine::Sequence::create(
                engine::DelayTime::create(static_cast<float>(action.data.get("time").asNumber())),
                engine::CallFunc::create(done)));
        } else {
            done();
        }
    }

    app::ActionList m_list;
    bool m_mainThread = false;
    bool m_running = false;
    std::shared_ptr<engine::Node> m_clock;
};

/// Gives every character a minimal executor; the main character's is kept for the test.
class MiniStoryAIFactory : public app::CharacterAIFactory {
public:
    std::shared_ptr<app::CharacterAI> createController(const std::weak_ptr<app::BirdBase>& bird,
                                                       const engine::Value&) override {
        auto controller = std::make_shared<MiniStoryExecutor>();
        auto owner = bird.lock();
        if (owner && owner->getBirdName() == app::BirdActionManager::MAIN_CHARACTER) main = controller;
        return controller;
    }
    std::shared_ptr<MiniStoryExecutor> main;
};

}  // namespace testing_support
