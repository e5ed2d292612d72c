// The characters on a garden world's map as the quest flow asks for them: the
// main character's behaviours, every shown character's reactions, the
// customers and the talk bubbles. Characters are found by id in the world's
// element registry; "shown" is the bird record's `show` in the world's garden
// model.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/garden/quest/QuestFlowHost.h"

namespace app {

class BirdBase;
class GardenCharacter;
class GardenWorld;

class GardenCharacters : public QuestCharacters {
public:
    /// The main character's first idle pick after a story or an entry waits this long.
    static constexpr float IDLE_START_DELAY_SEC = 5.f;

    explicit GardenCharacters(GardenWorld& world) : m_world(world) {}

    void fastFinishMainCharacter() override;
    void killMainCharacterState() override;
    void mainCharacterIdle() override;
    void mainCharacterLevelAction(bool won) override;
    void changeAvatarOfAll(const std::string& questId) override;
    void tapCharacter(const std::string& birdId) override;
    void executeCustomerAI(const std::string& birdId, bool arriving) override;
    /// Every visible character's bubble closes.
    void clearAllTalkBubble() override;
    [[nodiscard]] bool isTalkingInDrama(const std::string& birdId) const override;
    [[nodiscard]] std::optional<engine::Vec2> guidePointOf(const std::string& birdId) const override;

    /// The character of that id on the map, or nullptr.
    [[nodiscard]] std::shared_ptr<BirdBase> bird(const std::string& birdId) const;
    /// The main character of the world's story, or nullptr.
    [[nodiscard]] std::shared_ptr<GardenCharacter> mainCharacter() const;
    /// Every character on the map whose bird record shows it.
    [[nodiscard]] std::vector<std::shared_ptr<BirdBase>> shownBirds() const;

private:
    GardenWorld& m_world;  // owns this
};

}  // namespace app
