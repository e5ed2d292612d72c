/*
 * Carries each operation of a story or behaviour to one of three places: the world's story engine,
 * the character with the given id, or the scene that shows the world. Characters and scene are
 * looked up afresh on every call, so one that comes or goes between two actions is noticed. When
 * the target is absent, an operation that takes a completion calls it on the spot, while showDrama
 * and hideDrama answer false and leave the next step to the caller. Story engine calls are passed
 * straight through.
 */
#include "app/garden/pluggableAI/StoryActionStage.h"

#include "app/garden/BirdActionManager.h"
#include "app/garden/scene/GardenSceneStory.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/bird/BirdBase.h"
#include "engine/Log.h"
#include "velk/SoundPlayer.h"

namespace app {

namespace {

// An empty completion means nobody waits; calling an empty std::function would throw, hence the
// test.
void finish(const StoryScene::Completion& done) {
    if (done) done();
}

}  // namespace

// The cast gives nullptr both for an unknown id and for an element that is not a BirdBase, so
// callers handle the two cases alike.
std::shared_ptr<BirdBase> StoryActionStage::bird(const std::string& birdId) const {
    return std::dynamic_pointer_cast<BirdBase>(m_world.elements().getElement(birdId));
}

StoryScene* StoryActionStage::scene(const char* operation) {
    if (StoryScene* ops = m_world.sceneStory()) return ops;
    // insert() reports true only for a name not yet in the set. Two addBird calls without a scene
    // log one line, and a removeBird after them logs its own. The set is not emptied here, so a
    // later gap stays quiet for names already logged.
    if (m_reportedMissing.insert(operation).second)
        engine::logWarning("StoryActionStage: no garden scene runs for ", operation, "; it is passed over");
    return nullptr;
}

// ---- The story engine

ActionList StoryActionStage::getActionListByStoryId(const std::string& birdId, const std::string& scriptId) {
    return m_world.story()->getActionListByStoryId(birdId, scriptId);
}

void StoryActionStage::exitStoryPlay() { m_world.story()->exitStoryPlay(); }

// questId is optional; no value reads as "", which the host interface defines as no story playing.
std::string StoryActionStage::storyQuestId() const { return m_world.story()->questId.value_or(""); }

void StoryActionStage::setAutoCompleteBuilding(bool autoComplete) { m_world.story()->autoCompleteBuilding = autoComplete; }

// The host interface has no completion for this operation, so the second argument stays null.
void StoryActionStage::startDrama(const engine::Value& options) { m_world.story()->startDrama(options, nullptr); }

void StoryActionStage::showBuildingEffect(const engine::Value& ids, Completion done) {
    std::vector<std::string> list;
    // Script lists count from 1, so the loop includes length(): a list of two ids is read at 1 and
    // 2.
    for (size_t i = 1; i <= ids.length(); ++i) list.push_back(ids.get(static_cast<double>(i)).asString());
    m_world.story()->showBuildingEffect(list, done);
}

void StoryActionStage::setBuildingVisible(const engine::Value& options) { m_world.story()->setBuildingVisible(options, nullptr); }

void StoryActionStage::setShade(const engine::Value& options) { m_world.story()->setShade(options, nullptr); }

void StoryActionStage::storyAdvanced(const StoryAction& finished, const ActionList& rest) {
    m_world.story()->storyAdvanced(finished, rest);
}

// ---- The characters

bool StoryActionStage::hasBirdOnMap(const std::string& birdId) const {
    // Looks for any element with this id, without the BirdBase cast that bird() makes.
    return m_world.elements().getElement(birdId) != nullptr;
}

engine::Node::Ptr StoryActionStage::birdActionNode(const std::string& birdId) {
    auto character = bird(birdId);
    return character ? character->getActionNode() : nullptr;
}

void StoryActionStage::pauseBird(const std::string& birdId) {
    // With no such character on the map this does nothing, and so do the other character calls
    // that have no completion.
    if (auto character = bird(birdId)) character->pauseBehaviour();
}

void StoryActionStage::resumeBird(const std::string& birdId) {
    if (auto character = bird(birdId)) character->resumeBehaviour();
}

void StoryActionStage::fastFinishBird(const std::string& birdId) {
    if (auto character = bird(birdId)) character->fastFinishCurrentBehaviuor();
}

void StoryActionStage::walkToPoint(const std::string& birdId, const engine::Value& options, Completion done) {
    // `done` is moved only when a character takes it over. In the other branch it is still whole
    // and is called here, so an action for an absent character does not hold up its queue.
    if (auto character = bird(birdId)) character->walkToPoint(options, std::move(done));
    else finish(done);
}

void StoryActionStage::playAnimation(const std::string& birdId, const engine::Value& options, Completion done) {
    if (auto character = bird(birdId)) character->playAnimation(options, std::move(done));
    else finish(done);
}

void StoryActionStage::showText(const std::string& birdId, const engine::Value& options, Completion done) {
    if (auto character = bird(birdId)) character->showText(options, std::move(done));
    else finish(done);
}

void StoryActionStage::setBirdPoint(const std::string& birdId, double x, double y) {
    // The script's doubles are narrowed to the floats of a map point.
    if (auto character = bird(birdId)) character->setPoint(MapPoint{static_cast<float>(x), static_cast<float>(y)});
}

void StoryActionStage::setBirdSkin(const std::string& birdId, const std::string& skin) {
    if (auto character = bird(birdId)) character->setSkin(skin);
}

// ---- The scene: the running screen's operations, else passed over

void StoryActionStage::addBird(const std::string& birdId) {
    // Scene operations without a completion simply do nothing when no scene is there, since nobody
    // waits for them.
    if (auto* ops = scene("addBird")) ops->addBird(birdId);
}

void StoryActionStage::removeBird(const std::string& birdId) {
    if (auto* ops = scene("removeBird")) ops->removeBird(birdId);
}

void StoryActionStage::setRoleVisible(const std::string& birdId, const engine::Value& options) {
    if (auto* ops = scene("setRoleVisible")) ops->setRoleVisible(birdId, options);
}

void StoryActionStage::doRepair(const std::string& questId, const std::string& state, Completion done) {
    // The return matters: it keeps finish() from running after the scene has taken `done`. The
    // other scene operations with a completion that return nothing follow the same pattern.
    if (auto* ops = scene("doRepair")) return ops->doRepair(questId, state, std::move(done));
    finish(done);
}

void StoryActionStage::setCamera(const engine::Value& options) {
    if (auto* ops = scene("setCamera")) ops->setCamera(options);
}

void StoryActionStage::setCameraScale(const engine::Value& options, Completion done) {
    if (auto* ops = scene("setCameraScale")) return ops->setCameraScale(options, std::move(done));
    finish(done);
}

void StoryActionStage::playQuestEffect(const engine::Value& options) {
    if (auto* ops = scene("playQuestEffect")) ops->playQuestEffect(options);
}

void StoryActionStage::playParticleEffect(const engine::Value& options) {
    if (auto* ops = scene("playParticleEffect")) ops->playParticleEffect(options);
}

void StoryActionStage::playTopEffect(const engine::Value& options) {
    if (auto* ops = scene("playTopEffect")) ops->playTopEffect(options);
}

void StoryActionStage::playBuildEffects(const engine::Value& entries, Completion done) {
    if (auto* ops = scene("playBuildEffects")) return ops->playBuildEffects(entries, std::move(done));
    finish(done);
}

void StoryActionStage::shadyGradient(double holdSec) {
    if (auto* ops = scene("shadyGradient")) ops->shadyGradient(holdSec);
}

void StoryActionStage::showLetter(Completion done) {
    if (auto* ops = scene("showLetter")) return ops->showLetter(std::move(done));
    finish(done);
}

void StoryActionStage::callWindows(const engine::Value& options, Completion done) {
    if (auto* ops = scene("callWindows")) return ops->callWindows(options, std::move(done));
    finish(done);
}

void StoryActionStage::unlockFogArea(int area) {
    if (auto* ops = scene("unlockFogArea")) ops->unlockFogArea(area);
}

void StoryActionStage::updateShopName(Completion done) {
    if (auto* ops = scene("updateShopName")) return ops->updateShopName(std::move(done));
    finish(done);
}

void StoryActionStage::updatePigName(Completion done) {
    if (auto* ops = scene("updatePigName")) return ops->updatePigName(std::move(done));
    finish(done);
}

void StoryActionStage::playCashAnimation(double x, double y) {
    if (auto* ops = scene("playCashAnimation")) ops->playCashAnimation(x, y);
}

bool StoryActionStage::showDrama(Completion done) {
    auto* ops = scene("showDrama");
    // Without a scene the && stops at once: `done` is dropped uncalled and false tells the caller
    // not to wait for it. With one, the scene's own answer is passed on.
    return ops && ops->showDrama(std::move(done));
}

bool StoryActionStage::hideDrama(Completion done) {
    auto* ops = scene("hideDrama");
    return ops && ops->hideDrama(std::move(done));
}

void StoryActionStage::setAsideSpine(const engine::Value& options, Completion done) {
    if (auto* ops = scene("setAsideSpine")) return ops->setAsideSpine(options, std::move(done));
    finish(done);
}

void StoryActionStage::toBuildInStory(const engine::Value& ids) {
    if (auto* ops = scene("toBuildInStory")) ops->toBuildInStory(ids);
}

void StoryActionStage::toRemoveInStory(const engine::Value& ids) {
    if (auto* ops = scene("toRemoveInStory")) ops->toRemoveInStory(ids);
}

void StoryActionStage::writeAnimation(const engine::Value& options) {
    if (auto* ops = scene("writeAnimation")) ops->writeAnimation(options);
}

void StoryActionStage::playAudio(const std::string& soundId) {
    // The scene plays the sound when there is one. Otherwise the shared sound player does, so a
    // sound does not depend on a scene.
    if (auto* ops = scene("playAudio")) return ops->playAudio(soundId);
    velk::SoundPlayer::getInstance()->playEffect(soundId);
}

void StoryActionStage::blackScreen(const engine::Value& options) {
    if (auto* ops = scene("blackScreen")) ops->blackScreen(options);
}

}  // namespace app
