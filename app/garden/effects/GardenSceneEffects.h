// A garden world's effects: the scene's quest effect layer (QuestEffectLayer),
// the effects of the quests' data on it (entries of a quest state's `effects`
// list, with their `questId` set), and the shop's name on its sign. It keeps
// the layer weakly: a garden scene that is gone leaves nothing to show effects
// on.
#pragma once

#include <memory>

#include "engine/nodes/Node.h"
#include "engine/Value.h"

namespace app {

class QuestEffectLayer;

class GardenSceneEffects {
public:
    /// A new quest effect layer (for the scroll view's content at z 999), kept as this world's.
    [[nodiscard]] std::shared_ptr<QuestEffectLayer> createQuestEffectLayer();
    /// Shows this world's effects on a layer that another world made (a friend's garden in the
    /// same scene).
    void useQuestEffectLayer(const std::shared_ptr<QuestEffectLayer>& layer) { m_layer = layer; }
    /// A skeletal effect of the quest's data (type 2), at its `pos` (or its map point).
    void createQuestEffect(const engine::Value& entry);
    /// A particle preset (type 3).
    void playParticleEffect(const engine::Value& entry);
    /// Removes every effect of the quest from the layer.
    void removeEffectByQuestId(const std::string& questId);
    /// The player's shop name on the shop sign.
    void showShopName();

    [[nodiscard]] std::shared_ptr<QuestEffectLayer> getQuestEffectLayer() const { return m_layer.lock(); }

private:
    std::weak_ptr<QuestEffectLayer> m_layer;
};

}  // namespace app
