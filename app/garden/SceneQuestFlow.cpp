/*
 * Ties the quests of one garden scene to the story engine, the characters and the scene itself.
 * SceneQuestHost stands in the middle: it owns the GardenQuests, which call back through the
 * QuestFlowHost half, while the story actions reach the scene through the StoryScene half.
 * SceneQuestFlow makes the host when first asked for a scene and replaces it when another scene
 * comes along. The host holds its scene weakly, so calls that need the scene do nothing or give a
 * default answer once it is gone; several that carry a completion still run it then, so that the
 * story can go on.
 */
#include "app/garden/SceneQuestFlow.h"

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/config/config.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/BirdTalkBubble.h"
#include "app/garden/BuildEffectManager.h"
#include "app/garden/BuildingSelectLayer.h"
#include "app/garden/DramaLayer.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/GardenQuests.h"
#include "app/garden/GardenScene.h"
#include "app/garden/QuestFlowHost.h"
#include "app/garden/TimeQuestNode.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/base/TiledMapLayer.h"
#include "app/garden/bird/BirdBase.h"
#include "app/garden/pluggableAI/StoryActionHost.h"
#include "app/seams/GardenEffects.h"
#include "app/seams/GardenHud.h"
#include "engine/ScrollView.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "velk/AppGameConfig.h"

namespace app {

namespace {

BirdActionManager& story() { return *BirdActionManager::getInstance(); }

// Null when the element under this id is not a character or there is none, so callers test the
// result before use.
std::shared_ptr<BirdBase> birdOf(const std::string& id) {
    return std::dynamic_pointer_cast<BirdBase>(ElementManager::getInstance()->getElement(id));
}

/// Every character on the map whose bird record shows it.
std::vector<std::shared_ptr<BirdBase>> shownBirds() {
    std::vector<std::shared_ptr<BirdBase>> birds;
    auto* garden = GardenManager::getInstance();
    if (!garden) return birds;
    // Iterators are used because the id is the key of each record. A record without "show" counts
    // as 0 and is left out, and so is one that is shown but has no character on the map.
    for (auto it = garden->birds().begin(); it != garden->birds().end(); ++it)
        if (auto bird = birdOf(it.key()); bird && it.value().value("show", 0) == 1) birds.push_back(bird);
    return birds;
}

// Lists in engine::Value count from 1, so the loop runs from 1 up to and including the length. An
// empty list gives an empty vector.
std::vector<std::string> textsOf(const engine::Value& list) {
    std::vector<std::string> texts;
    for (size_t i = 1; i <= list.length(); ++i) texts.push_back(list.get(static_cast<double>(i)).asString());
    return texts;
}

// Keeps "not given" apart from 0: a key without a usable number yields nullopt, and the receiver
// can then choose its own default, while an explicit 0 is passed on as 0.
std::optional<float> optionalNumber(const engine::Value& options, const char* key) {
    auto n = options.get(key).toNumber();
    return n ? std::optional<float>(static_cast<float>(*n)) : std::nullopt;
}

}  // namespace

/// The garden around one scene's quest flow, and that scene's side of the story actions.
class SceneQuestHost : public QuestFlowHost, public StoryScene {
public:
    // The scene must already belong to a shared_ptr, because shared_from_this is called on it; a
    // host cannot be made from within the scene's own constructor. The quests receive a reference
    // to this host, so the host must stay at one address for as long as they live.
    explicit SceneQuestHost(GardenScene& scene) : m_sceneNode(std::static_pointer_cast<GardenScene>(scene.shared_from_this())), m_quests(*this) {}

    // A scene that has been destroyed locks to null and matches nothing, so a new scene that
    // happens to get the same address is not taken for the old one.
    [[nodiscard]] bool serves(const GardenScene& scene) const { return m_sceneNode.lock().get() == &scene; }
    GardenQuests& quests() { return m_quests; }

    // ---- QuestFlowHost: the story engine
    void clearStoryQueue() override { story().clear(); }
    bool isInStory() const override { return story().inStory; }
    void setInStory(bool inStory) override { story().inStory = inStory; }
    // An empty text stands for "no quest" on this interface, where the story engine has an empty
    // optional. The setter below translates the other way, so an empty id never gets stored as a
    // quest.
    std::string storyQuestId() const override { return story().questId.value_or(""); }
    void setStoryQuestId(const std::string& id) override {
        if (id.empty()) story().questId.reset();
        else story().questId = id;
    }
    void setPlayInit(bool playInit) override { story().isPlayInit = playInit; }
    void setSelectSkinId(int position) override { story().selectSkinId = position; }
    bool autoCompleteBuilding() const override { return story().autoCompleteBuilding; }
    std::string storyType() const override { return story().type; }
    void addAction(const std::string& bird, const std::string& name, const engine::Value& data) override {
        story().addAction(bird, name, data);
    }
    // Just the result Ran counts as success; whatever else loadSceneScript reports becomes false.
    bool runStoryScript(const std::string& name) override { return story().loadSceneScript(name) == ScriptLoad::Ran; }
    void startBirdAction() override { story().startBirdAction(BirdActionManager::MAIN_CHARACTER); }
    void exitStoryPlay() override { story().exitStoryPlay(); }

    // ---- the characters
    void fastFinishMainCharacter() override {
        if (auto dovaz = G_Dovaz()) dovaz->fastFinishCurrentBehaviuor();
    }
    void killMainCharacterState() override {
        if (auto dovaz = G_Dovaz()) dovaz->killCurrentState();
    }
    void mainCharacterIdle() override {
        auto dovaz = G_Dovaz();
        if (!dovaz) return;
        // The delay is set around this one action and put back to 0 afterwards, so that actions
        // begun later do not inherit it. The three calls have to stay in this order.
        dovaz->setActionDelay(GardenScene::IDLE_START_DELAY_SEC);
        dovaz->doRandomAction();
        dovaz->setActionDelay(0.f);
    }
    void mainCharacterLevelAction(bool won) override {
        if (auto dovaz = G_Dovaz()) dovaz->doLevelAction(won);
    }
    void changeAvatarOfAll(const std::string& questId) override {
        // A character without a state controller is passed by, as it has no avatar to change here.
        for (const auto& bird : shownBirds())
            if (auto* ai = bird->getStateController()) ai->changeAvatar(questId);
    }
    void tapCharacter(const std::string& id) override {
        if (auto bird = birdOf(id); bird && bird->getStateController()) bird->getStateController()->leaderAI();
    }
    void executeCustomerAI(const std::string& id, bool arriving) override {
        // This has to come before the lookup, so that a character created by the call is found by
        // birdOf. If there is still none, nothing happens.
        story().checkCreateBird(id);
        if (auto bird = birdOf(id)) bird->doCustomerAction(arriving);
    }
    void clearAllTalkBubble() override {
        if (auto* ops = storyOps()) ops->clearAllTalkBubble();
    }
    bool isTalkingInDrama(const std::string& id) const override {
        auto bird = birdOf(id);
        auto bubble = bird ? bird->getTalkBubble() : nullptr;
        // The mere presence of the key "drama" in the bubble's data counts, whatever its value. No
        // character or no bubble means false.
        return bubble && bubble->getTalkData().has("drama");
    }

    // ---- the scene
    void initRepair(const std::string& questId, const std::string& step, bool skipDepth) override {
        auto* garden = GardenManager::getInstance();
        auto scene = m_sceneNode.lock();
        if (!garden || !scene) return;
        // The lookup gives null for an id it does not know, and then no repair is begun;
        // initRepair takes the record by reference, so the test cannot be dropped.
        if (const GardenJson* quest = garden->getQuestById(questId)) scene->builds().initRepair(*quest, step, skipDepth);
    }
    void checkRemoveBuildSelect() override {
        if (auto scene = m_sceneNode.lock()) scene->checkRemoveBuildSelect();
    }
    // Turns the untyped parameters into a BuildingSelectParams and opens the selection strip on
    // the scene. Both callbacks move into the strip, which decides when they run; if the scene is
    // gone, neither is called.
    void openDesignChoice(const engine::Value& params, std::function<void(const std::string&)> ok,
                          std::function<void()> cancel) override {
        auto scene = m_sceneNode.lock();
        if (!scene) return;
        const engine::Value& repair = params.get("repair");
        BuildingSelectParams strip;
        strip.repairId = repair.get("id").asString();
        strip.questId = repair.get("questId").asString();
        strip.steps = textsOf(repair.get("step"));
        strip.selectStep = params.get("select_step").asString();
        strip.okCallback = std::move(ok);
        strip.withoutSelectCallback = std::move(cancel);
        // Only a real boolean true sets these two flags. A missing key, the number 1 or the text
        // "true" all leave them false.
        strip.fromDesign = params.get("fromDesign").isBool() && params.get("fromDesign").asBool();
        strip.isGuide = params.get("isGuide").isBool() && params.get("isGuide").asBool();
        // Copied out now because strip is moved into the layer on the next line and should not be
        // read after that.
        const bool redesign = strip.fromDesign;
        auto layer = BuildingSelectLayer::create(std::move(strip));
        if (redesign) {
            // A design change is cancelled by the scene when a quest starts over it.
            layer->setName(GardenScene::BUILD_SELECT);
            // The scene keeps the cancel function, possibly for longer than the layer is open. The
            // weak pointer keeps it from holding a closed layer alive, and calling it then does
            // nothing.
            std::weak_ptr<BuildingSelectLayer> weak = layer;
            scene->setBuildSelectCancel([weak] {
                if (auto open = weak.lock()) open->_withoutSelectCallback();
            });
        }
        scene->addChild(layer, BuildingSelectLayer::SCENE_Z_ORDER);
    }
    void removeQuestEffects(const std::string& questId) override {
        if (auto* effects = Game::current().gardenEffects()) effects->removeEffectByQuestId(questId);
    }
    void playBuildEffect(const std::string& effect, const std::vector<std::string>& ids) override {
        ElementManager::getInstance()->createElementEffect(ids, effect, nullptr);
    }
    bool isRoofFaded() const override {
        auto scene = m_sceneNode.lock();
        auto roof = scene ? scene->roof().getRoofTopPic() : nullptr;
        // Opacity runs from 0 to 255, so 99 counts as faded and 100 does not. Without a scene or a
        // roof picture the answer is false.
        return roof && roof->getOpacity() < 100;
    }
    void showUIWhenStoryPlayEnd() override {
        auto scene = m_sceneNode.lock();
        if (!scene) return;
        if (const auto& view = scene->getScrollView()) view->setTouchEnabled(true);
        scene->showUIBtns();
        scene->showTopBarBox();
    }
    void hideBtnWhenSelectBuilding() override {
        if (auto scene = m_sceneNode.lock()) scene->hideBtnWhenSelectBuilding();
    }
    void showBtnWhenSelectBuilding() override {
        if (auto scene = m_sceneNode.lock()) scene->showBtnWhenSelectBuilding();
    }
    // Hands out the result of the level once. The key is erased after reading, so a second call
    // gives nullopt, the same as when the key is missing or holds no boolean; nullopt therefore
    // means "no result waiting", not "lost".
    std::optional<bool> takeNormalWin() override {
        auto scene = m_sceneNode.lock();
        if (!scene || !scene->params().isTable() || !scene->params().get("isNormalWin").isBool()) return std::nullopt;
        const bool won = scene->params().get("isNormalWin").asBool();
        scene->params().erase("isNormalWin");
        return won;
    }
    void showTips(const std::string& text) override {
        if (auto* ops = storyOps()) ops->showTips(text);
    }
    void removeCakeAnim() override {
        if (auto* ops = storyOps()) ops->removeCakeAnim();
    }
    void addToUnloadList(const engine::Value& data) override {
        auto scene = m_sceneNode.lock();
        if (scene && scene->getTiledMapLayer()) scene->getTiledMapLayer()->addToUnlaodList(data.get("id").asString());
    }
    void updateTimeQuestView(const std::vector<std::string>& running, const std::vector<std::string>& finished) override {
        if (auto layer = timeQuestLayer()) layer->updateView(running, finished);
    }
    void showSpeedConfirmBox(const std::string& questId, bool flag) override {
        if (auto layer = timeQuestLayer()) layer->showSpeedConfirmBox(questId, flag);
    }

    // ---- the HUD and the tutorials (not in the game yet but for the top bar)
    void updateTopBarBox() override {
        if (auto scene = m_sceneNode.lock()) scene->updateTopBarBox();
    }
    void checkAutoBox() override {}
    void shakeNoteBook() override {}
    void popNoteBook() override {}
    void closeNoteBook() override {}
    void goNextLevel() override {}
    void openBvPanel() override {}
    void shakeScaleNoteBook() override {}
    void showBtnWhenCloseQuestPanel() override {}
    void hideBtnWhenPopupview() override {}
    void showQuestCard(const engine::Value&) override {}
    void openFlowerOrder(const engine::Value& params) override {
        auto scene = m_sceneNode.lock();
        engine::Node::Ptr parent = scene ? scene->getMapUiNode() : nullptr;
        if (parent) AdministrateFrame::getInstance()->newBox("FlowerSelectLayer", parent, params);
    }
    // The false answer tells the caller that no guide is on show. The function given to
    // setGuideStepCallBack is dropped, so nothing may depend on its being called.
    bool checkGuideShow(const std::string&, const engine::Value&) override { return false; }
    void setGuideStepCallBack(const std::string&, int, std::function<void()>) override {}
    std::optional<engine::Vec2> guidePointOf(const std::string& birdId) const override {
        auto bird = birdOf(birdId);
        if (!bird || !bird->getSpine()) return std::nullopt;
        // The origin of the character's skeleton in world coordinates, raised by 50 points. As the
        // result is a world point taken at this moment, it goes out of date once the character or
        // the map moves.
        return bird->getSpine()->convertToWorldSpace({0.f, 0.f}) + engine::Vec2(0.f, 50.f);
    }

    // ---- StoryScene: what the scene does for the story actions
    void addBird(const std::string& birdId) override {
        if (auto* ops = storyOps()) ops->addBird(birdId);
    }
    void removeBird(const std::string& birdId) override {
        if (auto* ops = storyOps()) ops->removeBird(birdId);
    }
    void setRoleVisible(const std::string& birdId, const engine::Value& options) override {
        if (auto* ops = storyOps()) ops->setRoleVisible(birdId, options);
    }
    // The road back from story to quests: a story action asks for the repair here, and the quests
    // carry it out with the help of this same host.
    void doRepair(const std::string& questId, const std::string& state, Completion done) override {
        m_quests.doRepair(questId, state, std::move(done));
    }
    void setCamera(const engine::Value& options) override {
        auto scene = m_sceneNode.lock();
        if (!scene) return;
        // The position is always handed over, while "canvScale" goes along as nullopt when it is
        // absent.
        scene->camera().setCamera(MapPoint{static_cast<float>(options.get("x").asNumber()),
                                           static_cast<float>(options.get("y").asNumber())},
                                  optionalNumber(options, "canvScale"));
    }
    void setCameraScale(const engine::Value& options, Completion done) override {
        auto scene = m_sceneNode.lock();
        // With no scene to zoom, the completion runs at once, otherwise the story action waiting
        // for it would never end. It may be empty, hence the test before the call.
        if (!scene) return done ? done() : void();
        // A missing "dur" becomes 0, but a missing "scale" or "delay" is passed on as nullopt for
        // the camera to settle.
        scene->camera().setCameraScale(optionalNumber(options, "scale"), optionalNumber(options, "dur").value_or(0.f),
                                       optionalNumber(options, "delay"), std::move(done));
    }
    void playQuestEffect(const engine::Value& options) override {
        if (auto* effects = Game::current().gardenEffects()) effects->createQuestEffect(options);
    }
    void playParticleEffect(const engine::Value& options) override {
        if (auto* effects = Game::current().gardenEffects()) effects->playParticleEffect(options);
    }
    void playTopEffect(const engine::Value& options) override {
        if (auto* ops = storyOps()) ops->playTopEffect(options);
    }
    void playBuildEffects(const engine::Value& entries, Completion done) override {
        // The entries are read into typed records in their given order, counting from 1 as in
        // textsOf. The completion goes to playEffect even when the list is empty.
        std::vector<BuildEffectManager::EffectEntry> list;
        for (size_t i = 1; i <= entries.length(); ++i)
            list.push_back(BuildEffectManager::EffectEntry::fromValue(entries.get(static_cast<double>(i))));
        BuildEffectManager::playEffect(list, std::move(done));
    }
    void shadyGradient(double holdSec) override {
        if (auto* ops = storyOps()) ops->shadyGradient(holdSec);
    }
    void showLetter(Completion done) override {
        // There is no window to wait for, so the step is logged and reported as done straight
        // away; the story script then moves on to its next action. The same holds for callWindows
        // below.
        passedOver("ShowLetterInStory (no letter popup)");
        if (done) done();
    }
    void callWindows(const engine::Value&, Completion done) override {
        passedOver("CallWindows (no new-area panel)");
        if (done) done();
    }
    void unlockFogArea(int area) override {
        if (auto* ops = storyOps()) ops->unlockFogArea(area);
    }
    void updateShopName(Completion done) override {
        // The return matters: the completion has been moved to the scene's operations, which now
        // answer for it. The line after it is for a missing scene alone, so the completion is not
        // used twice. updatePigName and setAsideSpine follow the same pattern.
        if (auto* ops = storyOps()) return ops->updateShopName(std::move(done));
        if (done) done();
    }
    void updatePigName(Completion done) override {
        if (auto* ops = storyOps()) return ops->updatePigName(std::move(done));
        if (done) done();
    }
    void playCashAnimation(double x, double y) override {
        if (auto* ops = storyOps()) ops->playCashAnimation({static_cast<float>(x), static_cast<float>(y)});
    }
    // False means that there is no overlay and that the completion was not run. Unlike in
    // updateShopName, the caller then has to carry on by itself. hideDrama answers the same way.
    bool showDrama(Completion done) override {
        const auto& overlay = DramaMgr::getInstance()->getStoryLayer();
        if (!overlay) return false;
        overlay->showDrama(std::move(done));
        return true;
    }
    bool hideDrama(Completion done) override {
        const auto& overlay = DramaMgr::getInstance()->getStoryLayer();
        if (!overlay) return false;
        overlay->hideDrama(std::move(done));
        return true;
    }
    void setAsideSpine(const engine::Value& options, Completion done) override {
        if (auto* ops = storyOps()) return ops->setAsideSpine(options, std::move(done));
        if (done) done();
    }
    void toBuildInStory(const engine::Value& ids) override {
        if (auto* ops = storyOps()) ops->toBuildInStory(textsOf(ids));
    }
    void toRemoveInStory(const engine::Value& ids) override {
        if (auto* ops = storyOps()) ops->toRemoveInStory(textsOf(ids));
    }
    void writeAnimation(const engine::Value& options) override {
        if (auto* ops = storyOps()) ops->WriteAnimation(options);
    }
    void playAudio(const std::string& soundId) override {
        if (auto* ops = storyOps()) ops->playAudio(soundId);
    }
    // Handled by the story engine and not by the scene, so it does not depend on the scene still
    // being there.
    void blackScreen(const engine::Value& options) override { story().blackScreen(options, nullptr); }

private:
    void passedOver(const std::string& what) { engine::logInfo("SceneQuestFlow: ", what, " is passed over in this build"); }
    std::shared_ptr<TimeQuestNode> timeQuestLayer() const {
        auto scene = m_sceneNode.lock();
        return scene ? scene->getTimeQuestUILayer() : nullptr;
    }
    /// The running scene's story operations; nullptr once the scene is gone.
    GardenSceneStoryOps* storyOps() const {
        // The lock ends with this function, so the pointer does not keep the scene alive. Callers
        // use it at once and must not store it.
        auto scene = m_sceneNode.lock();
        return scene ? &scene->storyOps() : nullptr;
    }

    // Weak, so that the host never prolongs the life of a scene. Each method locks it anew and
    // keeps that lock until its call into the scene is over.
    std::weak_ptr<GardenScene> m_sceneNode;
    // Declared last so that it is built after the scene pointer and destroyed before it; a call
    // back into the host while the quests are being torn down still finds m_sceneNode intact.
    GardenQuests m_quests;
};

// Both are defined here, after SceneQuestHost, because the unique_ptr that holds the host needs
// the complete type to destroy it.
SceneQuestFlow::SceneQuestFlow() = default;
SceneQuestFlow::~SceneQuestFlow() = default;

// Every entry that needs the quests comes through here, so no separate set-up call is required. A
// different scene, or the end of the old one, discards the former host with its GardenQuests and
// whatever state they held. References from an earlier call end with that host, so fetch them anew
// and do not keep them.
GardenQuests& SceneQuestFlow::questsOf(GardenScene& scene) {
    if (!m_host || !m_host->serves(scene)) m_host = std::make_unique<SceneQuestHost>(scene);
    return m_host->quests();
}

StoryScene* SceneQuestFlow::storyScene(GardenScene& scene) {
    // Called for its side effect: it makes sure that m_host exists and belongs to this scene
    // before the pointer is handed out. That pointer lasts until the host is replaced.
    questsOf(scene);
    return m_host.get();
}

void SceneQuestFlow::completeQuest(GardenScene& scene, const std::string& questId) {
    questsOf(scene).completeQuest(questId);
}

void SceneQuestFlow::checkTriggerStory(GardenScene& scene) {
    GardenQuests& quests = questsOf(scene);
    // The condition groups as (debug flag or hot-update debug) ? configured quest : empty text.
    // Outside the two debug modes the name is empty, and the branch below is skipped.
    const std::string devQuest = Game::current().runState().IsOpenHouseDebug || velk::AppGameConfig::GetIsDebugHotUpdate()
                                     ? velk::AppGameConfig::GetGardenQuestToDo()
                                     : std::string();
    if (!m_devQuestDone && !devQuest.empty()) {
        // Set before the lookup, so the configured quest is tried once per SceneQuestFlow, even if
        // its id is unknown or completing it leads back into this method.
        m_devQuestDone = true;
        if (auto* garden = GardenManager::getInstance(); garden && garden->getQuestById(devQuest)) {
            // toDoTask's road, on this scene: it may not be the director's running scene yet.
            engine::logInfo("SceneQuestFlow: gardenQuestToDo advances ", devQuest);
            quests.completeQuest(devQuest);
            // Having advanced the quest, this call leaves out the ordinary trigger check. With an
            // unknown id it does not return here but warns once and goes on to that check.
            return;
        }
        engine::logWarning("SceneQuestFlow: gardenQuestToDo names no quest: ", devQuest);
    }
    quests.checkTriggerStory();
}

void SceneQuestFlow::startCheckTimeQuest(GardenScene& scene) { questsOf(scene).startCheckTimeQuest(); }

void SceneQuestFlow::stopCheckTimeQuest(GardenScene& scene) { questsOf(scene).stopCheckTimeQuest(); }

// Goes straight to the scene and neither needs nor creates a host, so an existing host and its
// quests stay in place.
void SceneQuestFlow::replaceGarden(GardenScene& scene, const engine::Value& data, bool own) {
    scene.replaceGarden(data, own);
}

void SceneQuestFlow::checkMessage(GardenScene& scene, const std::string& message, const engine::Value& data) {
    questsOf(scene).checkMessage(message, data);
}

}  // namespace app
