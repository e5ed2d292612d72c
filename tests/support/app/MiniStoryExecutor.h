// A minimal story executor for the dialogue's tests: a live action list played
// head first, as the story engine plays a scene. It is the story's action list
// (StoryActionList) and the receiver of "BirdActionManager":
//  - "AddCheckPoint" waits at the head until a "CheckPoint" with its event and
//    step (compared as text) arrives; a message for one further back removes it;
//  - "StartDrama" starts the drama `id` and goes on at once (its first
//    checkpoint arrives while it is still at the head);
//  - "HideDrama" and "ShowDrama" call the overlay and wait for its callback;
//  - "Wait" waits `time` seconds on the virtual clock;
//  - any other action goes on at once.
// Every action that ran and every checkpoint that was released is recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/garden/DramaLayer.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/MessageCenter.h"
#include "app/seams/StoryActionList.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"

namespace testing_support {

class MiniStoryExecutor : public app::StoryActionList,
                          public app::MessageReceiver,
                          public std::enable_shared_from_this<MiniStoryExecutor> {
public:
    struct Action {
        std::string name;
        engine::Value data;
    };

    static Action checkPoint(int step) {
        engine::Value data = engine::Value::table();
        data.set("event", "drama");
        data.set("step", step);
        return {"AddCheckPoint", data};
    }
    static Action startDrama(const std::string& id) {
        engine::Value data = engine::Value::table();
        data.set("id", id);
        return {"StartDrama", data};
    }
    static Action wait(double seconds) {
        engine::Value data = engine::Value::table();
        data.set("time", seconds);
        return {"Wait", data};
    }
    static Action named(const std::string& name) { return {name, {}}; }

    /// Plays `actions` from the head.
    void play(std::vector<Action> actions) {
        m_list = std::move(actions);
        runHead();
    }

    size_t actionCount() const override { return m_list.size(); }
    std::string actionName(size_t index) const override { return m_list.at(index).name; }
    engine::Value actionData(size_t index) const override { return m_list.at(index).data; }
    void removeAction(size_t index) override { m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(index)); }

    void checkMessage(const std::string& message, const engine::Value& data) override {
        if (message != "CheckPoint") return;
        for (size_t i = 0; i < m_list.size(); ++i) {
            const Action& action = m_list[i];
            if (action.name != "AddCheckPoint") continue;
            if (action.data.get("event").asString() != data.get("event").asString() ||
                action.data.get("step").asString() != data.get("step").asString())
                continue;
            released.push_back(static_cast<int>(data.get("step").asInt()));
            if (i == 0) next();
            else removeAction(i);
            return;
        }
    }

    [[nodiscard]] bool finished() const { return m_list.empty(); }
    [[nodiscard]] std::string head() const { return m_list.empty() ? "" : m_list.front().name; }

    std::vector<std::string> ran;  // names of the actions started, in order
    std::vector<int> released;     // steps of the checkpoints released, in order

private:
    void next() {
        if (!m_list.empty()) m_list.erase(m_list.begin());
        runHead();
    }

    void runHead() {
        if (m_list.empty()) return;
        const Action action = m_list.front();
        ran.push_back(action.name);
        auto weak = weak_from_this();
        auto done = [weak] {
            if (auto self = weak.lock()) self->next();
        };
        app::DramaMgr* dramas = app::DramaMgr::getInstance();
        if (action.name == "AddCheckPoint") return;
        if (action.name == "StartDrama") {
            dramas->playStory(action.data.get("id").asString());
            done();
        } else if (action.name == "HideDrama" || action.name == "ShowDrama") {
            auto layer = dramas->getStoryLayer();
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

    std::vector<Action> m_list;
    std::shared_ptr<engine::Node> m_clock;
};

}  // namespace testing_support
