// The banish-pig mini-game over a friend's garden: a sky with drifting
// clouds and one to three pigs hanging from balloons on one of four sets of
// places. The layer takes every touch no balloon takes, so the garden below
// is still while it shows. When the last pig has left it tells the friends'
// strip, clears the garden scene's handle and removes itself.
//
// Started with the friend's counts {bigNum, littleNum}, whose sum the deal
// keeps to 1..3: big pigs take the first places; counts above three places
// drop the rest (logged); a sum of 0 removes the layer at once.
#pragma once

#include <memory>
#include <string>

#include "engine/nodes/Layer.h"
#include "engine/Value.h"

namespace app {

class BanishPigLayer : public engine::Layer {
public:
    static constexpr int PLACES = 3;
    static constexpr float CLOUD_STEP_SEC = 0.6f;

    static std::shared_ptr<BanishPigLayer> create(const engine::Value& counts);

    void setFlyingPigCount(int count) { flyingPigCount = count; }
    [[nodiscard]] int getFlyingPigCount() const { return flyingPigCount; }
    /// A pig left; at 0 the game ends.
    void decreaseFlyingPigCount();
    /// The end: the friends' strip re-reads its counts and hides the friend's dot, the scene
    /// forgets the layer, the layer goes.
    void eventClear();
    void initCloudsLayer();
    /// A cloud whose left middle starts at (x, y) and drifts `speed` px each 0.6 s, coming
    /// back in from the left once past the right edge.
    void createFloatingCloud(const std::string& picture, float x, float y, float speed);
    void initFlyingPigs();
    void addListener();
    void onEnter() override;
    void onExit() override;

    /// The account of the garden shown (the garden scene's owner); "" without one.
    [[nodiscard]] std::string ownerAccount() const;
    /// The place set (1..4) and its shuffled places, as chosen by initFlyingPigs.
    [[nodiscard]] int placeSet() const { return m_placeSet; }

    std::string name = "BanishPigLayer";
    int flyingPigCount = -1;
    engine::Value banishPigEventConfig;
    engine::Node::Ptr cloudsLayer;

    BanishPigLayer() = default;  // make_shared only

private:
    int m_placeSet = 0;
    bool m_cleared = false;
};

}  // namespace app
