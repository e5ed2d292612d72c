#include "app/garden/quest/GardenStandIns.h"

#include "engine/Log.h"

namespace app {

namespace {

void passedOver(const std::string& what) { engine::logInfo("GardenStandIns: ", what, " is passed over in this build"); }

}  // namespace

void GardenStandIns::showLetter(const Completion& done) {
    passedOver("ShowLetterInStory (no letter popup)");
    if (done) done();
}

}  // namespace app
