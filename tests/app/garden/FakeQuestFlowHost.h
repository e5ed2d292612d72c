// The garden around the quest flow for its tests: the recording stand-in of
// the executor's garden (FakeStoryHost) plus a small story engine in memory
// (story files from a table, the pending queue handed to the main character's
// real AI controller, the story's end reported to the flow) and a recording
// scene, HUD and tutorials. A quest thus plays end to end on the real flow,
// executor and controller, with only the script reader and the art replaced.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/garden/quest/GardenQuests.h"
#include "app/garden/quest/QuestFlowHost.h"
#include "app/garden/pluggableAI/AIStateController.h"
#include "tests/app/garden/pluggableAI/FakeStoryHost.h"

namespace garden_test {

// Plays a quest's story from memory and notes calls as strings in the inherited list, so a test
// can check what was asked for and in what order. The flow fills the queue through addAction or
// runStoryScript, and startBirdAction moves it into the real controller, which runs the actions.
// When the story ends, exitStoryPlay resets the story state and reports back to the flow, which
// closes the loop. The test must set both flow and mainCharacter before a story runs, since they
// are used without a null check. Dialogs and tutorials do not open here: their callbacks are kept
// for the test to call.
class FakeQuestFlowHost : public FakeStoryHost,
                          public app::QuestStory,
                          public app::QuestCharacters,
                          public app::QuestScene {
public:
    using FakeStoryHost::FakeStoryHost;

    /// The flow and the main character's controller this garden drives (made by the test).
    app::GardenQuests* flow = nullptr;
    // Not owned, like flow above: both objects must outlive the calls that reach them through this
    // garden.
    app::AIStateController* mainCharacter = nullptr;
    std::map<std::string, app::ActionList> storyFiles;  // file -> the actions its RunScript queues
    app::ActionList queue;
    bool inStory = false, playInit = false;
    // What playInit was when the last accepted hand-over began, kept apart because setPlayInit can
    // change the live flag before the test looks.
    bool playInitAtHandOver = false;
    // Set by a test to make startBirdAction end the story instead of handing the queue over.
    bool refuseHandOver = false;
    // Position 1 is the resting value: an accepted hand-over and the end of a story both go back
    // to it.
    int selectSkinId = 1;
    engine::Value designParams;
    std::function<void(const std::string&)> designOk;
    std::function<void()> designCancel;
    // Empty means there is no level result waiting, which differs from false, a lost level.
    std::optional<bool> normalWin;
    // Ids for which checkGuideShow answers true; an id left out counts as a tutorial that does not
    // start.
    std::set<std::string> guidesThatStart;
    std::map<std::string, std::function<void()>> guideSteps;  // "id step" -> action
    // The point guidePointOf gives for olivia; while it is empty she has none, like the other
    // birds.
    std::optional<engine::Vec2> oliviaPoint;
    engine::Value flowerOrder;
    std::set<std::string> talkingInDrama;

    // The story engine
    void clearStoryQueue() override { queue.clear(); }
    bool isInStory() const override { return inStory; }
    void setInStory(bool value) override { inStory = value; }
    std::string storyQuestId() const override { return questId; }
    void setStoryQuestId(const std::string& id) override { questId = id; }
    void setPlayInit(bool value) override { playInit = value; }
    void setSelectSkinId(int position) override { selectSkinId = position; }
    bool isAutoCompleteBuilding() const override { return autoComplete; }
    std::string storyType() const override { return "story"; }
    void addAction(const std::string& bird, const std::string& name, engine::Value data) override {
        queue.push_back({bird, name, data});
    }
    // Appends copies of the table's actions behind what is already queued, so one file can be run
    // again and two files run in a row keep their order. An unknown file returns false and leaves
    // the queue as it was, though the call is still noted.
    bool runStoryScript(const std::string& file) override {
        calls.push_back("runStoryScript " + file);
        auto it = storyFiles.find(file);
        if (it == storyFiles.end()) return false;
        queue.insert(queue.end(), it->second.begin(), it->second.end());
        return true;
    }
    // Hands the queue to the main character's controller and starts it. A refused hand-over ends
    // the story through exitStoryPlay, so the flow hears of the end from inside this call.
    void startBirdAction() override {
        calls.push_back("startBirdAction");
        if (refuseHandOver) {  // as the story record does without a main character
            exitStoryPlay();
            return;
        }
        playInitAtHandOver = playInit;
        selectSkinId = 1;
        // An init play must carry out the quest's repair even if the script has none. With questId
        // ch1_shop and one queued talk, the controller gets two actions: the talk, then reza's
        // ExcuteRepair with state init and questId ch1_shop. A script with its own ExcuteRepair
        // gets no second one.
        const bool hasRepair = std::any_of(queue.begin(), queue.end(), [](const app::StoryAction& a) { return a.name == "ExcuteRepair"; });
        if (playInit && !hasRepair) {
            engine::Value data = engine::Value::table();
            data.set("state", "init");
            data.set("questId", questId);
            queue.push_back({"reza", "ExcuteRepair", data});
        }
        // The queue is emptied before the controller runs, because running actions can come back
        // here to queue more or to end the story. A moved-from list has no promised content, hence
        // the explicit clear.
        auto actions = std::move(queue);
        queue.clear();
        mainCharacter->createStateByActions(std::move(actions), true);
        mainCharacter->excuteState();
    }
    // Does nothing outside a story, so the flow is told of one end per story even if this is
    // called twice.
    void exitStoryPlay() override {
        if (!inStory) return;
        FakeStoryHost::exitStoryPlay();
        autoComplete = true;
        // Cleared before the flow is told: storyFinished may ask isInStory or start the next
        // story, and resetting afterwards would wipe that new story's state.
        inStory = false;
        queue.clear();
        selectSkinId = 1;
        flow->storyFinished();
    }

    // The characters and the scene
    void fastFinishMainCharacter() override { calls.push_back("fastFinishMainCharacter"); }
    // Reaches the real controller as well as the record, so a state that is running really is
    // stopped.
    void killMainCharacterState() override {
        calls.push_back("killMainCharacterState");
        mainCharacter->killCurrentState();
    }
    void mainCharacterIdle() override { calls.push_back("mainCharacterIdle"); }
    void mainCharacterLevelAction(bool won) override {
        calls.push_back(std::string("mainCharacterLevelAction ") + (won ? "won" : "lost"));
    }
    void changeAvatarOfAll(const std::string& id) override { calls.push_back("changeAvatarOfAll " + id); }
    void tapCharacter(const std::string& id) override { calls.push_back("tapCharacter " + id); }
    void executeCustomerAI(const std::string& id, bool arriving) override {
        calls.push_back(std::string(arriving ? "arrive " : "leave ") + id);
    }
    void clearAllTalkBubble() override { calls.push_back("clearAllTalkBubble"); }
    bool isTalkingInDrama(const std::string& id) const override { return talkingInDrama.count(id) > 0; }
    void showTips(const std::string& text) override { calls.push_back("showTips " + text); }
    // Passed on to the base garden's version, with no entry added here.
    void playCashAnimation(double x, double y) override { FakeStoryHost::playCashAnimation(x, y); }
    void removeCakeAnim() override { calls.push_back("removeCakeAnim"); }
    void addToUnloadList(const engine::Value&) override { calls.push_back("addToUnloadList"); }
    // Notes just the two counts: two running quests and one finished give "updateTimeQuestView 2
    // 1".
    void updateTimeQuestView(const std::vector<std::string>& running, const std::vector<std::string>& finished) override {
        calls.push_back("updateTimeQuestView " + std::to_string(running.size()) + " " + std::to_string(finished.size()));
    }
    void showSpeedConfirmBox(const std::string& id, bool flag) override {
        calls.push_back("showSpeedConfirmBox " + id + (flag ? " true" : " false"));
    }
    void shakeScaleNoteBook() override { calls.push_back("shakeScaleNoteBook"); }
    void showBtnWhenCloseQuestPanel() override { calls.push_back("showBtnWhenCloseQuestPanel"); }
    void hideBtnWhenPopupview() override { calls.push_back("hideBtnWhenPopupview"); }
    void showQuestCard(const engine::Value&) override { calls.push_back("showQuestCard"); }
    // Notes the request and passes it to the real flow, which takes over the completion; a story's
    // repair thus changes the quest itself.
    void doRepair(const std::string& id, const std::string& state, Completion done) override {
        calls.push_back("doRepair " + id + " " + state);
        flow->doRepair(id, state, std::move(done));
    }
    void initRepair(const std::string& id, const std::string& step, bool) override {
        calls.push_back("initRepair " + id + " " + step);
    }
    void checkRemoveBuildSelect() override { calls.push_back("checkRemoveBuildSelect"); }
    // Keeps the parameters and both answers instead of opening a box. The test plays the player by
    // calling designOk with an option or designCancel; a later choice replaces the ones kept.
    void openDesignChoice(const engine::Value& params, std::function<void(const std::string&)> ok,
                          std::function<void()> cancel) override {
        calls.push_back("openDesignChoice");
        designParams = params;
        designOk = std::move(ok);
        designCancel = std::move(cancel);
    }
    void removeQuestEffects(const std::string& id) override { calls.push_back("removeQuestEffects " + id); }
    void playBuildEffect(const std::string& effect, const std::vector<std::string>&) override {
        calls.push_back("playBuildEffect " + effect);
    }
    bool isRoofFaded() const override { return false; }
    void showUIWhenStoryPlayEnd() override { calls.push_back("showUIWhenStoryPlayEnd"); }
    void hideBtnWhenSelectBuilding() override { calls.push_back("hideBtnWhenSelectBuilding"); }
    void showBtnWhenSelectBuilding() override { calls.push_back("showBtnWhenSelectBuilding"); }
    // Hands the result out once: the exchange leaves normalWin empty, so a second call finds
    // nothing until the test sets it again.
    std::optional<bool> takeNormalWin() override { return std::exchange(normalWin, std::nullopt); }

    // The HUD and the tutorials
    void updateTopBarBox() override { calls.push_back("updateTopBarBox"); }
    void checkAutoBox() override { calls.push_back("checkAutoBox"); }
    void shakeNoteBook() override { calls.push_back("shakeNoteBook"); }
    void popNoteBook() override { calls.push_back("popNoteBook"); }
    void closeNoteBook() override { calls.push_back("closeNoteBook"); }
    void goNextLevel() override { calls.push_back("goNextLevel"); }
    void openBvPanel() override { calls.push_back("openBvPanel"); }
    void openFlowerOrder(const engine::Value& params) override {
        calls.push_back("openFlowerOrder " + params.get("customerName").asString());
        flowerOrder = params;
    }
    bool checkGuideShow(const std::string& id, const engine::Value&) override {
        calls.push_back("checkGuideShow " + id);
        return guidesThatStart.count(id) > 0;
    }
    // Stores the action without running it; the test fires it by its key, so step 2 of a guide
    // named g is found under "g 2". Setting the same step again replaces the action.
    void setGuideStepCallBack(const std::string& id, int step, std::function<void()> action) override {
        guideSteps[id + " " + std::to_string(step)] = std::move(action);
    }
    std::optional<engine::Vec2> guidePointOf(const std::string& birdId) const override {
        return birdId == "olivia" ? oliviaPoint : std::nullopt;
    }
};

}  // namespace garden_test
