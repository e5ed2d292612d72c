// A title scene that records what the online layer asks of it.
#pragma once

#include <string>
#include <vector>

#include "app/network/OnlineSeams.h"
#include "engine/Scene.h"

namespace testing_support {

// Stands in for the title scene and writes each hook call into one list of names, so a test can
// compare both the calls and their order.
class FakeStartScene : public engine::Scene, public app::network::StartSceneHooks {
public:
    // A false argument is recorded under its own text, so an unexpected value shows up in the
    // comparison.
    void setHadUpdateInfo(bool done) override { calls.push_back(done ? "hadUpdateInfo" : "hadUpdateInfo false"); }
    void updateResources() override { calls.push_back("updateResources"); }
    void showPlayMenu() override { calls.push_back("showPlayMenu"); }
    void setPassNet(bool on) override { calls.push_back(on ? "passNet" : "passNet false"); }
    void showLimitRegBox() override { calls.push_back("showLimitRegBox"); }

    std::vector<std::string> calls;
};

/// Records the cloud account updates.
class FakeCloudAccount : public app::network::CloudAccount {
public:
    // Answers with success and an empty table before returning; the failure reply is never used.
    void updateAccountInfo(const engine::Value& info, app::network::Reply ok, app::network::Reply) override {
        updates.push_back(info);
        ok(engine::Value::table());
    }
    std::vector<engine::Value> updates;
};

}  // namespace testing_support
