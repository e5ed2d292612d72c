// What the world map's pieces (the marker bird, the map chest) expect of the
// screen that hosts them: the running scene offers this interface.
//
// The screen also holds a child "layer_1" with a MapSceneUI child named
// "MapSceneUI", whose mission and house buttons the map's two tutorials point at.
#pragma once

#include <functional>
#include <memory>

#include "engine/nodes/Node.h"

namespace app::mapscene {

class CoinBox;
class WorldLevelButton;

class WorldMapHost {
public:
    virtual ~WorldMapHost() = default;
    /// The node under which the level-start panel opens.
    [[nodiscard]] virtual engine::Node::Ptr ui() = 0;
    /// Plays the hatchling reward of a won level over `button`, then calls `done` (once).
    virtual void runHatchling(const std::shared_ptr<WorldLevelButton>& button, std::function<void()> done) = 0;
    /// A chest paid out `amount` soft currency.
    virtual void getBoxCoin(const std::shared_ptr<CoinBox>& chest, double amount) = 0;
};

}  // namespace app::mapscene
