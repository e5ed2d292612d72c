/*
 * Passes the calls of story actions and of the quest flow on to the part of the garden scene that
 * does the work: the story operations, the camera, the map, the effects, the option strip or the
 * HUD. Option tables are unpacked here into typed arguments. Targets that may be absent are tested
 * on each call; a repair or a window without its target runs the completion at once, while the
 * drama calls answer false and leave it to the caller. No state is kept here besides the scene
 * reference, so the order of calls matters only to the targets.
 */
#include "app/garden/GardenQuestCardLayer.h"
#include "app/garden/scene/GardenSceneStory.h"

#include "app/garden/GardenSceneMapUi.h"
#include "app/garden/GardenSceneUI.h"
#include "app/garden/TimeQuestUILayer.h"

#include "app/AdministrateFrame.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/BuildEffectManager.h"
#include "app/garden/BuildingSelectLayer.h"
#include "app/garden/DramaLayer.h"
#include "app/garden/DramaMgr.h"
#include "app/garden/GardenManager.h"
#include "app/garden/quest/GardenQuests.h"
#include "app/garden/popupview/GardenIncomingLetter.h"
#include "app/garden/GardenScene.h"
#include "app/garden/effects/GardenSceneEffects.h"
#include "app/guide/GardenGuideManager.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/base/TiledMapLayer.h"
#include "engine/ui/ScrollView.h"

namespace app {

namespace {

// The lists are tables counted from 1, so the loop includes length() itself: a list of three texts
// is read at keys 1, 2 and 3. An empty list gives an empty vector.
std::vector<std::string> textsOf(const engine::Value& list) {
    std::vector<std::string> texts;
    for (size_t i = 1; i <= list.length(); ++i) texts.push_back(list.get(static_cast<double>(i)).asString());
    return texts;
}

// When the key holds no number the result is nullopt and not 0, so the camera can tell an absent
// option from a given zero.
std::optional<float> optionalNumber(const engine::Value& options, const char* key) {
    auto n = options.get(key).toNumber();
    return n ? std::optional<float>(static_cast<float>(*n)) : std::nullopt;
}

// Completions may be empty, and calling an empty std::function throws.
void finish(const StoryScene::Completion& done) {
    if (done) done();
}

}  // namespace

GardenWorld& GardenSceneStory::world() const { return m_scene.world(); }

// ---- StoryScene

void GardenSceneStory::addBird(const std::string& birdId) { m_scene.storyOps().addBird(birdId); }

void GardenSceneStory::removeBird(const std::string& birdId) { m_scene.storyOps().removeBird(birdId); }

void GardenSceneStory::setRoleVisible(const std::string& birdId, const engine::Value& options) {
    m_scene.storyOps().setRoleVisible(birdId, options);
}

// With a quest store, the completion is moved into it and is its to run. Without one, it runs at
// once, so that a story waiting for the repair goes on.
void GardenSceneStory::doRepair(const std::string& questId, const std::string& state, Completion done) {
    if (auto* quests = world().quests()) return quests->doRepair(questId, state, std::move(done));
    finish(done);
}

void GardenSceneStory::setCamera(const engine::Value& options) {
    m_scene.camera().setCamera(MapPoint{static_cast<float>(options.get("x").asNumber()),
                                        static_cast<float>(options.get("y").asNumber())},
                               optionalNumber(options, "canvScale"));
}

// A missing duration becomes 0 here, whereas a missing scale or delay reaches the camera as
// nullopt and is settled there.
void GardenSceneStory::setCameraScale(const engine::Value& options, Completion done) {
    m_scene.camera().setCameraScale(optionalNumber(options, "scale"), optionalNumber(options, "dur").value_or(0.f),
                                    optionalNumber(options, "delay"), std::move(done));
}

void GardenSceneStory::playQuestEffect(const engine::Value& options) { world().effects().createQuestEffect(options); }

void GardenSceneStory::playParticleEffect(const engine::Value& options) {
    world().effects().playParticleEffect(options);
}

void GardenSceneStory::playTopEffect(const engine::Value& options) { m_scene.storyOps().playTopEffect(options); }

// The table is turned into a typed list first, in its own order, because the effect manager takes
// the entries as a whole together with one completion for the batch.
void GardenSceneStory::playBuildEffects(const engine::Value& entries, Completion done) {
    std::vector<BuildEffectManager::EffectEntry> list;
    for (size_t i = 1; i <= entries.length(); ++i)
        list.push_back(BuildEffectManager::EffectEntry::fromValue(entries.get(static_cast<double>(i))));
    BuildEffectManager::playEffect(list, std::move(done));
}

void GardenSceneStory::shadyGradient(double holdSec) { m_scene.storyOps().shadyGradient(holdSec); }

void GardenSceneStory::showLetter(Completion done) { GardenIncomingLetter::showInStory(done); }

// A missing HUD must not stop the story at this action, so the completion then runs at once.
// Otherwise the HUD takes it over.
void GardenSceneStory::callWindows(const engine::Value& options, Completion done) {
    if (auto* hud = m_scene.getUI())
        hud->callWindows(options, std::move(done));
    else if (done)
        done();
}

void GardenSceneStory::unlockFogArea(int area) { m_scene.storyOps().unlockFogArea(area); }

void GardenSceneStory::updateShopName(Completion done) { m_scene.storyOps().updateShopName(std::move(done)); }

void GardenSceneStory::updatePigName(Completion done) { m_scene.storyOps().updatePigName(std::move(done)); }

void GardenSceneStory::playCashAnimation(double x, double y) {
    m_scene.storyOps().playCashAnimation({static_cast<float>(x), static_cast<float>(y)});
}

bool GardenSceneStory::showDrama(Completion done) {
    const auto& overlay = world().dramas().getStoryLayer();
    if (!overlay) return false;
    overlay->showDrama(std::move(done));
    return true;
}

bool GardenSceneStory::hideDrama(Completion done) {
    const auto& overlay = world().dramas().getStoryLayer();
    if (!overlay) return false;
    overlay->hideDrama(std::move(done));
    return true;
}

void GardenSceneStory::setAsideSpine(const engine::Value& options, Completion done) {
    m_scene.storyOps().setAsideSpine(options, std::move(done));
}

void GardenSceneStory::toBuildInStory(const engine::Value& ids) { m_scene.storyOps().toBuildInStory(textsOf(ids)); }

void GardenSceneStory::toRemoveInStory(const engine::Value& ids) {
    m_scene.storyOps().toRemoveInStory(textsOf(ids));
}

void GardenSceneStory::writeAnimation(const engine::Value& options) { m_scene.storyOps().WriteAnimation(options); }

void GardenSceneStory::playAudio(const std::string& soundId) { m_scene.storyOps().playAudio(soundId); }

// The empty completion means that this action does not report when the black screen has ended.
void GardenSceneStory::blackScreen(const engine::Value& options) { world().story()->blackScreen(options, nullptr); }

void GardenSceneStory::hideUIWhenStoryPlayStart() { m_scene.storyOps().hideUIWhenStoryPlayStart(); }

// ---- QuestScene: the map, the strip and the effects

void GardenSceneStory::initRepair(const std::string& questId, const std::string& step, bool skipDepth) {
    // Both lookups can fail: without a garden model, or with an id it does not know, no repair is
    // started and the caller is not told.
    const GardenManager* garden = world().model();
    if (const GardenJson* quest = garden ? garden->getQuestById(questId) : nullptr)
        m_scene.builds().initRepair(*quest, step, skipDepth);
}

void GardenSceneStory::checkRemoveBuildSelect() { m_scene.checkRemoveBuildSelect(); }

// Builds the option strip from the repair entry (its id, quest and step list) and the step
// selected beforehand, then puts it on the scene. Both callbacks are moved into the strip, so the
// answer comes later, through one of them, and not from this call.
void GardenSceneStory::openDesignChoice(const engine::Value& params, std::function<void(const std::string&)> ok,
                                        std::function<void()> cancel) {
    const engine::Value& repair = params.get("repair");
    BuildingSelectParams strip;
    strip.repairId = repair.get("id").asString();
    strip.questId = repair.get("questId").asString();
    strip.steps = textsOf(repair.get("step"));
    strip.selectStep = params.get("select_step").asString();
    strip.okCallback = std::move(ok);
    strip.withoutSelectCallback = std::move(cancel);
    // The type is tested before the value is read, so a missing flag, or one that is not a
    // boolean, counts as false.
    strip.fromDesign = params.get("fromDesign").isBool() && params.get("fromDesign").asBool();
    strip.isGuide = params.get("isGuide").isBool() && params.get("isGuide").asBool();
    // Read before the strip's data is moved away on the next line; after the move its fields
    // should not be relied on.
    const bool redesign = strip.fromDesign;
    auto layer = BuildingSelectLayer::create(std::move(strip));
    if (redesign) {
        // A design change is cancelled by the scene when a quest starts over it.
        layer->setName(GardenScene::BUILD_SELECT);
        // The scene keeps the cancel callback, so a strong pointer in it would keep a closed strip
        // alive. With the weak one, a cancel after the strip is gone does nothing.
        std::weak_ptr<BuildingSelectLayer> weak = layer;
        m_scene.setBuildSelectCancel([weak] {
            if (auto open = weak.lock()) open->_withoutSelectCallback();
        });
    }
    m_scene.addChild(layer, BuildingSelectLayer::SCENE_Z_ORDER);
}

void GardenSceneStory::removeQuestEffects(const std::string& questId) {
    world().effects().removeEffectByQuestId(questId);
}

void GardenSceneStory::playBuildEffect(const std::string& effect, const std::vector<std::string>& ids) {
    world().elements().createElementEffect(ids, effect, nullptr);
}

// Opacity runs from 0 to 255 and the limit is 100, so the answer changes in the middle of a fade:
// at 150 the roof still counts as shown, at 99 as faded. Without a roof picture the answer is
// false.
bool GardenSceneStory::isRoofFaded() const {
    auto roof = m_scene.roof().getRoofTopPic();
    return roof && roof->getOpacity() < 100;
}

void GardenSceneStory::showUIWhenStoryPlayEnd() {
    // The HUD, the secondary layer and the friends strip a story's start hid come back with it.
    m_scene.storyOps().showUIWhenStoryPlayEnd();
    // The scroll view is set directly here as well, whatever its present state, before the buttons
    // and the top bar come back.
    if (const auto& view = m_scene.getScrollView()) view->setTouchEnabled(true);
    m_scene.showUIBtns();
    m_scene.showTopBarBox();
}

void GardenSceneStory::hideBtnWhenSelectBuilding() { m_scene.hideBtnWhenSelectBuilding(); }

void GardenSceneStory::showBtnWhenSelectBuilding() { m_scene.showBtnWhenSelectBuilding(); }

std::optional<bool> GardenSceneStory::takeNormalWin() {
    engine::Value& params = m_scene.params();
    if (!params.isTable() || !params.get("isNormalWin").isBool()) return std::nullopt;
    // Copied out before the erase, which destroys the stored value.
    const bool won = params.get("isNormalWin").asBool();
    params.erase("isNormalWin");
    return won;
}

void GardenSceneStory::showTips(const std::string& text) { m_scene.storyOps().showTips(text); }

void GardenSceneStory::removeCakeAnim() { m_scene.storyOps().removeCakeAnim(); }

// Only the id is taken from the data. Without a map layer the request is dropped and not kept for
// a later map.
void GardenSceneStory::addToUnloadList(const engine::Value& data) {
    if (const auto& map = m_scene.getTiledMapLayer()) map->addToUnlaodList(data.get("id").asString());
}

void GardenSceneStory::updateTimeQuestView(const std::vector<std::string>& running,
                                           const std::vector<std::string>& finished) {
    if (const auto& layer = m_scene.getTimeQuestUILayer()) layer->updateView(running, finished);
}

void GardenSceneStory::showSpeedConfirmBox(const std::string& questId, bool flag) {
    if (const auto& layer = m_scene.getTimeQuestUILayer()) layer->showSpeedConfirmBox(questId, flag);
}

// ---- QuestScene: the HUD, the quest cards and the tutorials

void GardenSceneStory::updateTopBarBox() { m_scene.updateTopBarBox(); }

// The raffle is checked together with the auto box, so a caller needs one call for both. Without a
// HUD neither is checked.
void GardenSceneStory::checkAutoBox() {
    auto* hud = m_scene.getUI();
    if (!hud) return;
    hud->checkAutoBox();
    hud->checkRaffle();
}

void GardenSceneStory::shakeNoteBook() {
    if (auto* hud = m_scene.getUI()) hud->shakeBookNoteBookBt();
}

void GardenSceneStory::popNoteBook() {
    if (auto* hud = m_scene.getUI()) hud->popNoteBook();
}

void GardenSceneStory::closeNoteBook() {
    if (auto* hud = m_scene.getUI()) hud->closeNoteBook();
}

void GardenSceneStory::goNextLevel() {
    if (auto* hud = m_scene.getUI()) hud->goNextLevel();
}

// The Bv tutorial's step looks for the HUD's Bv counter, which the HUD does not have.
void GardenSceneStory::openBvPanel() {}

void GardenSceneStory::shakeScaleNoteBook() {
    if (auto* hud = m_scene.getUI()) hud->shakeScaleBookNoteBookBtn();
}

// The secondary layer and the HUD are tested separately, so the absence of one does not keep the
// other's buttons hidden.
void GardenSceneStory::showBtnWhenCloseQuestPanel() {
    if (const auto& layer = m_scene.getUILayer()) layer->showBtnWhenCloseQuestPanel();
    if (auto* hud = m_scene.getUI()) hud->showBtnWhenCloseQuestPanel();
}

void GardenSceneStory::hideBtnWhenPopupview() {
    if (auto* hud = m_scene.getUI()) hud->hideBtnWhenPopupview(true);
}

void GardenSceneStory::showQuestCard(const engine::Value& cards) {
    if (const auto& layer = m_scene.getCardLayer()) layer->showCard(cards);
}

// The box gets the map UI node as its parent; while that node does not stand, no order box is
// opened.
void GardenSceneStory::openFlowerOrder(const engine::Value& params) {
    if (auto parent = m_scene.getMapUiNode()) AdministrateFrame::getInstance()->newBox("FlowerSelectLayer", parent, params);
}

bool GardenSceneStory::checkGuideShow(const std::string& id, const engine::Value& stepOverrides) {
    // Over the garden and the HUD: it waits for a box the entry opened meanwhile.
    return GardenGuideManager::getInstance().checkHudGuideShow(id, stepOverrides).value_or(false);
}

// The action is handed to a manager reached as a singleton and not to this scene, so it should not
// count on scene objects that may be gone when the step comes.
void GardenSceneStory::setGuideStepCallBack(const std::string& id, int step, std::function<void()> action) {
    GardenGuideManager::getInstance().setGuideStepCallBackById(id, step, std::move(action));
}

}  // namespace app
