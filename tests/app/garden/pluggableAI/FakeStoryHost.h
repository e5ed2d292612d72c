// A recording stand-in for the garden around the action executor and the AI
// controllers: every operation is logged as "operation bird" (or "operation"),
// completions are kept by operation name for the test to run, each character
// on the map has a real action node on the running scene (so stopping it
// cancels its timers), and behaviour scripts come from a table.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/garden/pluggableAI/AIStateController.h"
#include "app/garden/pluggableAI/StoryActionHost.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace garden_test {

// Lets a test drive story code one step at a time: the overridden operations leave a line in
// `calls`, and those that finish later go through `keep`, which parks their callback in `pending`
// until the test runs it with `complete`. No operation finishes by itself, so the test decides
// when a step ends and in which order. `m_nodes` decides who is on the map; `place`, `addBird` and
// `removeBird` change it, and the lookups read it. The public fields are either set before a scene
// is played, such as `scripts` and `questId`, or read afterwards, such as `advanced` and
// `storiesEnded`.
class FakeStoryHost : public app::StoryActionHost {
public:
    explicit FakeStoryHost(std::shared_ptr<engine::Scene> scene) : m_scene(std::move(scene)) {}

    /// Puts a character on the map (with its action node).
    void place(const std::string& birdId) {
        // A character already placed keeps its node, so an `addBird` for someone on the map does
        // not cut off the timers running on it.
        if (m_nodes.count(birdId)) return;
        auto node = engine::Node::create();
        m_scene->addChild(node);
        m_nodes[birdId] = node;
    }
    /// Runs and forgets the completion kept for `operation`; false when none is kept.
    bool complete(const std::string& operation) {
        auto it = pending.find(operation);
        if (it == pending.end()) return false;
        // Taken out of the map before it runs: the callback may start the next action, which can
        // keep a new completion under the same text, and erasing afterwards would drop that one.
        auto done = std::move(it->second);
        pending.erase(it);
        // An empty entry can exist, because reading `pending[...]` for a missing name creates one;
        // it is removed and still counts as completed.
        if (done) done();
        return true;
    }
    // The whole line has to match: "pause lily" is found, "pause" alone is not. It tells neither
    // how often nor in which order calls came; use `calls` for that.
    [[nodiscard]] bool logged(const std::string& call) const {
        for (const auto& line : calls)
            if (line == call) return true;
        return false;
    }

    std::vector<std::string> calls;
    std::vector<std::string> advanced;  // the story actions reported done, in order
    // Replaced at each report, so it is empty once the last action of a list has been reported.
    app::ActionList restAfter;          // what the story had left at the last report
    // Keyed by the same text as the line in `calls`, so a repeated identical call replaces the
    // callback kept before. An operation started without a callback has no entry here, which is
    // how a test sees that a step is not awaited.
    std::map<std::string, Completion> pending;
    std::map<std::string, app::ActionList> scripts;  // script id -> actions (any character)
    std::string questId;
    // Starts true, so finding it false proves that `setAutoCompleteBuilding` was called.
    bool autoComplete = true;
    // While false, `showDrama` and `hideDrama` refuse: they return false, log nothing and keep no
    // callback.
    bool hasDramaOverlay = false;
    int storiesEnded = 0;
    // Runs inside `pauseBird`, after the call is logged, so a test can act in the middle of a
    // pause.
    std::function<void()> onPause;  // extra work when a character is paused

    // The story engine
    app::ActionList getActionListByStoryId(const std::string& birdId, const std::string& scriptId) override {
        // Logged before the lookup, so a request for an unknown script is visible too, although it
        // gives an empty list.
        calls.push_back("load " + scriptId);
        auto it = scripts.find(scriptId);
        if (it == scripts.end()) return {};
        app::ActionList actions;
        // "reza" gets the whole script; another character gets its own actions and those that name
        // nobody, in script order. From actions for lily, kiko and "", lily receives the first and
        // the last.
        for (const auto& action : it->second)
            if (birdId == "reza" || action.bird.empty() || action.bird == birdId) actions.push_back(action);
        return actions;
    }
    void exitStoryPlay() override {
        calls.push_back("exitStoryPlay");
        ++storiesEnded;
    }
    std::string storyQuestId() const override { return questId; }
    void setAutoCompleteBuilding(bool value) override { autoComplete = value; }
    void startDrama(const engine::Value& options) override { calls.push_back("startDrama " + options.get("id").asString()); }
    void blackScreen(const engine::Value&) override { calls.push_back("blackScreen"); }
    void showBuildingEffect(const engine::Value&, Completion done) override { keep("showBuildingEffect", done); }
    void setBuildingVisible(const engine::Value&) override { calls.push_back("setBuildingVisible"); }
    void setShade(const engine::Value&) override { calls.push_back("setShade"); }
    // Both parts are copied, so a test can read them after the story has moved on or ended.
    void storyAdvanced(const app::StoryAction& finished, const app::ActionList& rest) override {
        advanced.push_back(finished.name);
        restAfter = rest;
    }

    // The characters
    bool hasBirdOnMap(const std::string& birdId) const override { return m_nodes.count(birdId) > 0; }
    engine::Node::Ptr birdActionNode(const std::string& birdId) override {
        auto it = m_nodes.find(birdId);
        return it == m_nodes.end() ? nullptr : it->second;
    }
    void pauseBird(const std::string& birdId) override {
        calls.push_back("pause " + birdId);
        if (onPause) onPause();
    }
    void resumeBird(const std::string& birdId) override { calls.push_back("resume " + birdId); }
    // Stops what runs on the character's node but leaves `pending` alone, so a test can still
    // deliver a completion after the character was stopped.
    void fastFinishBird(const std::string& birdId) override {
        calls.push_back("fastFinish " + birdId);
        if (auto node = birdActionNode(birdId)) node->stopAllActions();
    }
    // The options are not part of the text, so two walks of one character share a single slot in
    // `pending`.
    void walkToPoint(const std::string& birdId, const engine::Value&, Completion done) override {
        keep("walkToPoint " + birdId, done);
    }
    // The animation's name is part of the text, so two different animations of one character can
    // wait side by side.
    void playAnimation(const std::string& birdId, const engine::Value& options, Completion done) override {
        keep("playAnimation " + birdId + " " + options.get("animation").asString(), done);
    }
    void showText(const std::string& birdId, const engine::Value&, Completion done) override {
        keep("showText " + birdId, done);
    }
    void setBirdPoint(const std::string& birdId, double x, double y) override {
        calls.push_back("setBirdPoint " + birdId + " " + engine::Value::numberToText(x) + "," +
                        engine::Value::numberToText(y));
    }
    void setBirdSkin(const std::string& birdId, const std::string& skin) override {
        calls.push_back("setBirdSkin " + birdId + " " + skin);
    }

    // The scene
    void addBird(const std::string& birdId) override {
        calls.push_back("addBird " + birdId);
        place(birdId);
    }
    void removeBird(const std::string& birdId) override {
        calls.push_back("removeBird " + birdId);
        // Must come before the erase: `birdActionNode` looks the node up in `m_nodes`, and without
        // the entry the node would stay in the scene.
        if (auto node = birdActionNode(birdId)) node->removeFromParent();
        m_nodes.erase(birdId);
    }
    void setRoleVisible(const std::string& birdId, const engine::Value&) override {
        calls.push_back("setRoleVisible " + birdId);
    }
    void doRepair(const std::string& quest, const std::string& state, Completion done) override {
        keep("doRepair " + quest + " " + state, done);
    }
    void setCamera(const engine::Value&) override { calls.push_back("setCamera"); }
    void setCameraScale(const engine::Value&, Completion done) override { keep("setCameraScale", done); }
    void playQuestEffect(const engine::Value& o) override { calls.push_back("playQuestEffect " + o.get("questId").asString()); }
    void playParticleEffect(const engine::Value& o) override {
        calls.push_back("playParticleEffect " + o.get("questId").asString());
    }
    void playTopEffect(const engine::Value&) override { calls.push_back("playTopEffect"); }
    void playBuildEffects(const engine::Value&, Completion done) override { keep("playBuildEffects", done); }
    void shadyGradient(double hold) override { calls.push_back("shadyGradient " + engine::Value::numberToText(hold)); }
    void showLetter(Completion done) override { keep("showLetter", done); }
    void callWindows(const engine::Value&, Completion done) override { keep("callWindows", done); }
    void unlockFogArea(int area) override { calls.push_back("unlockFogArea " + std::to_string(area)); }
    void updateShopName(Completion done) override { keep("updateShopName", done); }
    void updatePigName(Completion done) override { keep("updatePigName", done); }
    void playCashAnimation(double, double) override { calls.push_back("playCashAnimation"); }
    // The result tells the caller whether a completion will follow. On false `done` is dropped, so
    // the caller has to go on by itself.
    bool showDrama(Completion done) override {
        if (!hasDramaOverlay) return false;
        keep("showDrama", done);
        return true;
    }
    bool hideDrama(Completion done) override {
        if (!hasDramaOverlay) return false;
        keep("hideDrama", done);
        return true;
    }
    void setAsideSpine(const engine::Value&, Completion done) override { keep("setAsideSpine", done); }
    void toBuildInStory(const engine::Value&) override { calls.push_back("toBuildInStory"); }
    void toRemoveInStory(const engine::Value&) override { calls.push_back("toRemoveInStory"); }
    void writeAnimation(const engine::Value&) override { calls.push_back("writeAnimation"); }
    void playAudio(const std::string& id) override { calls.push_back("playAudio " + id); }

private:
    // Every call is logged, but only a real callback is stored, so `complete` returns false for an
    // operation that nobody waits for.
    void keep(const std::string& call, Completion done) {
        calls.push_back(call);
        if (done) pending[call] = std::move(done);
    }

    std::shared_ptr<engine::Scene> m_scene;
    std::map<std::string, engine::Node::Ptr> m_nodes;
};

/// A character as the controller reads it.
struct FakeCharacter : app::AICharacter {
    explicit FakeCharacter(std::string id) : id(std::move(id)) {}
    std::string getBirdId() const override { return id; }
    double getActionDelay() const override { return actionDelay; }
    std::string id;
    double actionDelay = 0;
};

/// An action from its parts, options given as JSON text.
inline app::StoryAction action(const std::string& bird, const std::string& name, const std::string& json = "{}") {
    return {bird, name, engine::Value::parseJsonOrThrow(json)};
}

}  // namespace garden_test
