// A title screen that records what the online layer asks of it.
#pragma once

#include <string>
#include <vector>

#include "app/GameScreen.h"
#include "app/network/StartSceneHooks.h"

namespace testing_support {

// Serves as the screen and as its hooks at once, noting each hook call in order in a single list
// for the tests to compare.
class FakeStartScreen : public app::GameScreen, public app::network::StartSceneHooks {
public:
    void setHadUpdateInfo(bool done) override { calls.push_back(done ? "hadUpdateInfo" : "hadUpdateInfo false"); }
    void updateResources() override { calls.push_back("updateResources"); }
    void showPlayMenu() override { calls.push_back("showPlayMenu"); }
    void setPassNet(bool on) override { calls.push_back(on ? "passNet" : "passNet false"); }
    void showLimitRegBox() override { calls.push_back("showLimitRegBox"); }
    // Hands out the object itself, so calls made through the screen land in the same list.
    app::network::StartSceneHooks* startSceneHooks() override { return this; }

    std::vector<std::string> calls;
};

}  // namespace testing_support
