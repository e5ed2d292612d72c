// A title scene that records what the online layer asks of it.
#pragma once

#include <string>
#include <vector>

#include "app/network/OnlineSeams.h"
#include "engine/Scene.h"

namespace testing_support {

class FakeStartScene : public engine::Scene, public app::network::StartSceneHooks {
public:
    void setHadUpdateInfo(bool done) override { calls.push_back(done ? "hadUpdateInfo" : "hadUpdateInfo false"); }
    void updateResources() override { calls.push_back("updateResources"); }
    void showPlayMenu() override { calls.push_back("showPlayMenu"); }
    void setPassNet(bool on) override { calls.push_back(on ? "passNet" : "passNet false"); }
    void showLimitRegBox() override { calls.push_back("showLimitRegBox"); }

    std::vector<std::string> calls;
};

}  // namespace testing_support
