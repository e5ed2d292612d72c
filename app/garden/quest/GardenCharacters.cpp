/*
 * Turns the quest flow's requests into calls on the map's characters. Each call looks its
 * character up again, by id in the element registry or through the story, and holds no pointer
 * between calls, so an absent character just makes the request do nothing.
 */
#include "app/garden/quest/GardenCharacters.h"

#include "app/garden/BirdActionManager.h"
#include "app/garden/BirdTalkBubble.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/bird/BirdBase.h"
#include "velk/SkeletonNode.h"

namespace app {

namespace {
constexpr float GUIDE_POINT_RISE = 50.f;
}  // namespace

std::shared_ptr<BirdBase> GardenCharacters::bird(const std::string& birdId) const {
    // The cast gives nullptr both for an unknown id and for an element that is not a BirdBase, so
    // callers need a single test.
    return std::dynamic_pointer_cast<BirdBase>(m_world.elements().getElement(birdId));
}

std::vector<std::shared_ptr<BirdBase>> GardenCharacters::shownBirds() const {
    std::vector<std::shared_ptr<BirdBase>> birds;
    const GardenManager* garden = m_world.model();
    if (!garden) return birds;
    // A character needs both an element on the map and show == 1; a record without show counts as
    // 0.
    for (auto it = garden->birds().begin(); it != garden->birds().end(); ++it)
        if (auto shown = bird(it.key()); shown && it.value().value("show", 0) == 1) birds.push_back(shown);
    return birds;
}

std::shared_ptr<GardenCharacter> GardenCharacters::mainCharacter() const { return m_world.story()->getMainCharacter(); }

void GardenCharacters::fastFinishMainCharacter() {
    if (auto dovaz = mainCharacter()) dovaz->fastFinishCurrentBehaviuor();
}

void GardenCharacters::killMainCharacterState() {
    // killCurrentState is reached through BirdBase, so a main character of another type is left
    // alone.
    if (auto dovaz = std::dynamic_pointer_cast<BirdBase>(mainCharacter())) dovaz->killCurrentState();
}

void GardenCharacters::mainCharacterIdle() {
    auto dovaz = mainCharacter();
    if (!dovaz) return;
    // The delay applies to this one pick; it is set back to 0 afterwards so that later picks do
    // not wait as well.
    dovaz->setActionDelay(IDLE_START_DELAY_SEC);
    dovaz->doRandomAction();
    dovaz->setActionDelay(0.f);
}

void GardenCharacters::mainCharacterLevelAction(bool won) {
    if (auto dovaz = mainCharacter()) dovaz->doLevelAction(won);
}

void GardenCharacters::changeAvatarOfAll(const std::string& questId) {
    for (const auto& shown : shownBirds())
        if (auto* ai = shown->getStateController()) ai->changeAvatar(questId);
}

void GardenCharacters::tapCharacter(const std::string& birdId) {
    if (auto tapped = bird(birdId); tapped && tapped->getStateController()) tapped->getStateController()->leaderAI();
}

void GardenCharacters::executeCustomerAI(const std::string& birdId, bool arriving) {
    // Comes before the lookup, which could otherwise miss a customer not yet on the map.
    m_world.story()->checkCreateBird(birdId);
    if (auto customer = bird(birdId)) customer->doCustomerAction(arriving);
}

void GardenCharacters::clearAllTalkBubble() {
    // Goes by the node's visibility, not by the show record that shownBirds uses.
    for (const auto& element : m_world.elements().getAllElement()) {
        auto character = std::dynamic_pointer_cast<BirdBase>(element);
        if (character && character->isVisible())
            if (auto bubble = character->getTalkBubble()) bubble->exitChat();
    }
}

bool GardenCharacters::isTalkingInDrama(const std::string& birdId) const {
    auto talking = bird(birdId);
    auto bubble = talking ? talking->getTalkBubble() : nullptr;
    return bubble && bubble->getTalkData().has("drama");
}

std::optional<engine::Vec2> GardenCharacters::guidePointOf(const std::string& birdId) const {
    auto guided = bird(birdId);
    // Without a skeleton there is no point to give; otherwise it is the skeleton's origin in world
    // space, raised by GUIDE_POINT_RISE.
    if (!guided || !guided->getSpine()) return std::nullopt;
    return guided->getSpine()->convertToWorldSpace({0.f, 0.f}) + engine::Vec2(0.f, GUIDE_POINT_RISE);
}

}  // namespace app
