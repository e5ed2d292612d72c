// The garden effects the game plugs into the garden scene (the GardenEffects
// seam): the scene's quest effect layer (QuestEffectLayer), the effects of
// the quests' data on it, and the shop's name on its sign. It keeps the layer
// of the scene that made it last, weakly: a garden scene that is gone leaves
// nothing to show effects on.
#pragma once

#include <memory>

#include "app/seams/GardenEffects.h"

namespace app {

class QuestEffectLayer;

class GardenSceneEffects : public GardenEffects {
public:
    [[nodiscard]] engine::Node::Ptr createQuestEffectLayer() override;
    /// A skeletal effect of the quest's data, at its `pos` (or its map point).
    void createQuestEffect(const engine::Value& entry) override;
    void playParticleEffect(const engine::Value& entry) override;
    void removeEffectByQuestId(const std::string& questId) override;
    void showShopName(GardenScene& scene) override;

    [[nodiscard]] std::shared_ptr<QuestEffectLayer> getQuestEffectLayer() const { return m_layer.lock(); }

private:
    std::weak_ptr<QuestEffectLayer> m_layer;
};

}  // namespace app
