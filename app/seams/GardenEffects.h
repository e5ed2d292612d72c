// What the garden scene uses of the garden effects (built later): the quest
// effect layer and its effects, the particle presets and the shop's sign.
// Effect entries are the records of a quest state's `effects` list, with
// their `questId` set. Plugged in by the game (Game::plugSeams); without one
// the quest effect layer is a plain node and no effect is shown.
#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/Value.h"

namespace app {

class GardenScene;

class GardenEffects {
public:
    virtual ~GardenEffects() = default;
    /// The layer of the quest effects, added to the scroll view's content at z 999.
    [[nodiscard]] virtual engine::Node::Ptr createQuestEffectLayer() = 0;
    /// A quest effect (type 2) on the quest effect layer.
    virtual void createQuestEffect(const engine::Value& entry) = 0;
    /// A particle preset (type 3).
    virtual void playParticleEffect(const engine::Value& entry) = 0;
    /// Removes every effect of the quest from the quest effect layer.
    virtual void removeEffectByQuestId(const std::string& questId) = 0;
    /// The player's shop name on the shop sign.
    virtual void showShopName(GardenScene& scene) = 0;
};

}  // namespace app
