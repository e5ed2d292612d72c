/*
 * Answers a hit according to the hit count: up to one hit shakes the balloon, from two on it pops.
 */
#include "app/garden/event/banishpig/BigBalloon.h"

#include "app/garden/event/banishpig/FlyingPig.h"

namespace app {

BigBalloon::BigBalloon() { useFiles("2balloon", 100.f, 250.f); }

std::shared_ptr<BigBalloon> BigBalloon::create(const BalloonEntry& entry, const std::shared_ptr<FlyingPig>& pig) {
    auto balloon = std::make_shared<BigBalloon>();
    balloon->init(entry, pig);
    return balloon;
}

void BigBalloon::clickBalloon() {
    if (clickedTimes >= 2) {
        pop();
        return;
    }
    // The queued loop follows the one-shot on track 0, so the balloon returns to rest by itself.
    balloonSpine->setAnimation(0, "attacked", false);
    balloonSpine->addAnimation(0, spineAnim, true);
    if (auto pig = flyingPigNode.lock()) pig->scarePig();
}

}  // namespace app
