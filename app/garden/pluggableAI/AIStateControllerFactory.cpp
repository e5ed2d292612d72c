/*
 * Builds the controller of one garden character. The character is locked only while its name is
 * read, then wrapped in an adapter through which the AIStateController asks for its id and action
 * delay.
 */
#include "app/garden/pluggableAI/AIStateControllerFactory.h"

#include "app/garden/bird/BirdBase.h"
#include "app/garden/pluggableAI/AIStateController.h"

namespace app {

namespace {

/// A garden character as its controller reads it; the character owns the controller, so it
/// is held weakly.
class BirdCharacter : public AICharacter {
public:
    BirdCharacter(std::weak_ptr<BirdBase> bird, std::string id) : m_bird(std::move(bird)), m_id(std::move(id)) {}
    [[nodiscard]] std::string getBirdId() const override { return m_id; }
    [[nodiscard]] double getActionDelay() const override {
        auto bird = m_bird.lock();
        // A character that is already gone reports no delay.
        return bird ? bird->getActionDelay() : 0.0;
    }

private:
    std::weak_ptr<BirdBase> m_bird;
    // Kept as text, so the id can still be read after the character is gone.
    std::string m_id;
};

}  // namespace

std::shared_ptr<CharacterAI> AIStateControllerFactory::createController(const std::weak_ptr<BirdBase>& bird,
                                                                        const engine::Value& aiConfig) {
    auto held = bird.lock();
    if (!held) return nullptr;
    auto character = std::make_shared<BirdCharacter>(bird, held->getBirdName());
    if (aiConfig.isNil()) return std::make_shared<AIStateController>(character, nullptr, m_stage);
    const GardenJson config = aiConfig.toOrderedJson();
    // `config` is a local, so the pointer to it is good only during this constructor call.
    return std::make_shared<AIStateController>(character, &config, m_stage);
}

}  // namespace app
