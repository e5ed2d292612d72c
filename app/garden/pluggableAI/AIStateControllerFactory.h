// The characters' AI as the game plugs it (Game::Seams::characterAI): every
// garden character gets an AIStateController over its AI configuration,
// acting on the garden through the game's StoryActionStage.
#pragma once

#include <memory>

#include "app/garden/pluggableAI/StoryActionHost.h"
#include "app/seams/CharacterAI.h"

namespace app {

class AIStateControllerFactory : public CharacterAIFactory {
public:
    /// `stage`: what the controllers act on (the game's StoryActionStage; a fake in tests).
    explicit AIStateControllerFactory(std::shared_ptr<StoryActionHost> stage) : m_stage(std::move(stage)) {}

    [[nodiscard]] std::shared_ptr<CharacterAI> createController(const std::weak_ptr<BirdBase>& bird,
                                                                const engine::Value& aiConfig) override;

private:
    std::shared_ptr<StoryActionHost> m_stage;
};

}  // namespace app
