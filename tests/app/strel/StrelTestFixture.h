// The account layer's tests run against the SDK stand-in and the stand-in
// servers, on a plain running scene, with a stand-in title scene registered
// under the title's name that counts how often it is made.
#pragma once

#include <memory>
#include <string>

#include "app/LoadingScene.h"
#include "app/ModuleRegistry.h"
#include "app/network/ServerManager.h"
#include "tests/app/network/NetworkTestFixture.h"
#include "velk/RODUZIVO.h"

namespace testing_support {

class StrelTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        velk::RODUZIVO::reset();
        game().modules().replaceScene(app::LoadingScene::START_SCENE, [this](const engine::Value&) {
            ++titleScenesMade;
            return engine::Scene::create();
        });
        scene = engine::Scene::create();
        director->replaceScene(scene);
        step(0.f);
    }

    /// Registers a new device account on the backend and makes it the player's.
    std::string registerDevice() {
        Outcome outcome;
        app::network::ServerManager::registerDevice(outcome.ok(), outcome.fail());
        EXPECT_TRUE(wait(outcome));
        record().setGameUUID(outcome.result.get("uuid").asString());
        record().setCustomerId(outcome.result.get("customerId"));
        record().setToken(outcome.result.get("token"));
        return record().getGameUUID();
    }

    std::shared_ptr<engine::Scene> scene;
    int titleScenesMade = 0;
};

}  // namespace testing_support
