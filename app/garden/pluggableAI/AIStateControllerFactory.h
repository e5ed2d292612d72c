// The characters' AI of a garden world: every garden character gets an
// AIStateController over its AI configuration, acting on the garden through
// the world's StoryActionStage.
#pragma once

#include <memory>

#include "app/garden/pluggableAI/StoryActionHost.h"
#include "app/garden/pluggableAI/CharacterAI.h"

namespace app {

class AIStateControllerFactory : public CharacterAIFactory {
public:
    /// `stage`: what the controllers act on (the world's StoryActionStage; a fake in tests).
    explicit AIStateControllerFactory(std::shared_ptr<StoryActionHost> stage) : m_stage(std::move(stage)) {}

    [[nodiscard]] std::shared_ptr<CharacterAI> createController(const std::weak_ptr<BirdBase>& bird,
                                                                const engine::Value& aiConfig) override;

private:
    std::shared_ptr<StoryActionHost> m_stage;
};

}  // namespace app
