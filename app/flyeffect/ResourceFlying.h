// A reward burst: a full-screen layer whose origin the caller places at the
// start point; `start` makes the icons there, which all spring out on the next
// scheduler tick and fly into the counter at `targetPos`. The counter is
// updated once (setRes, on the first arrival) and animated at every arrival
// (playAnimation); after the last arrival the burst removes itself.
//
//     auto burst = ResourceFlying::create(counterPos, "cash", 28, updateCounter, bounceCounter);
//     scene->addChild(burst, 60000);
//     burst->setPosition(startPos);
//     burst->start();
//
// While in the scene it hears the custom event "moveOffset" ({"x", "y"} as
// JSON) and shifts itself by that much.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/flyeffect/FlyingObj.h"
#include "engine/nodes/Layer.h"

namespace app {

class ResourceFlying : public engine::Layer {
public:
    using Callback = std::function<void()>;
    static constexpr const char* MOVE_OFFSET_EVENT = "moveOffset";

    /// `targetPos` in screen (world) points; `type` "diamond", "gold", "cash" or "flower"
    /// (any other type flies gold coins). Both callbacks are required.
    static std::shared_ptr<ResourceFlying> create(const engine::Vec2& targetPos, const std::string& type, int amount,
                                                  Callback setRes, Callback playAnimation);

    /// Turns the target into the burst's space and makes max(1, amount) icons at the origin;
    /// `flowerId` is read for "flower" only.
    void start(int flowerId = 0);
    /// Where the icons' numbers come from (velk::RandomUtils by default; tests seed that).
    void setRandom(FlyingObj::Random random) { m_random = std::move(random); }

    /// The icon of a type (the fallback for a type without one).
    [[nodiscard]] static std::shared_ptr<FlyingObj> makeIcon(const std::string& type, int flowerId);

    engine::Vec2 targetPos;
    std::string resourceType;
    int amounts = 0;
    Callback setRes;
    Callback playAnimation;
    std::vector<std::shared_ptr<FlyingObj>> flyCoinTabs;
    int coinCount = 0;

    ResourceFlying() = default;  // make_shared only

protected:
    void onEnter() override;

private:
    void getCurCount();

    FlyingObj::Random m_random;
};

}  // namespace app
