// The garden scene as the story operations see it (GardenStoryStage): its
// nodes, its scroll view and the neighbours it reaches. Held by the scene;
// it refers to the scene weakly, so nothing runs on a scene that is gone.
#pragma once

#include <memory>

#include "app/garden/scene/GardenStoryStage.h"

namespace app {

class GardenScene;

class GardenSceneStage : public GardenStoryStage {
public:
    explicit GardenSceneStage(std::weak_ptr<GardenScene> scene) : m_scene(std::move(scene)) {}

    [[nodiscard]] engine::Node::Ptr sceneNode() override;
    [[nodiscard]] engine::Node::Ptr uiLayer() override;
    [[nodiscard]] engine::Node::Ptr mapUi() override;
    [[nodiscard]] engine::Node::Ptr friendsStrip() override;
    [[nodiscard]] engine::Node::Ptr scrollContent() override;
    [[nodiscard]] bool isScrollTouchEnabled() const override;
    void setScrollTouchEnabled(bool enabled) override;
    [[nodiscard]] engine::Vec2 mapPointToWorld(const engine::Vec2& mapPoint) const override;
    [[nodiscard]] engine::Node::Ptr createCutIn(const std::string& className, std::function<void()> completion) override;
    void raiseCakeFlag() override;
    [[nodiscard]] Flight createResourceFlying(const engine::Vec2& target, const std::string& kind, int count,
                                              std::function<void()> firstArrival,
                                              std::function<void()> everyArrival) override;

private:
    std::weak_ptr<GardenScene> m_scene;
};

}  // namespace app
