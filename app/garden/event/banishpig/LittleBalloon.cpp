/*
 * Builds the one-hit balloon: the constructor picks its files, then create passes the entry and
 * the pig to init.
 */
#include "app/garden/event/banishpig/LittleBalloon.h"

namespace app {

LittleBalloon::LittleBalloon() { useFiles("balloon", 60.f, 150.f); }

std::shared_ptr<LittleBalloon> LittleBalloon::create(const BalloonEntry& entry, const std::shared_ptr<FlyingPig>& pig) {
    auto balloon = std::make_shared<LittleBalloon>();
    balloon->init(entry, pig);
    return balloon;
}

}  // namespace app
