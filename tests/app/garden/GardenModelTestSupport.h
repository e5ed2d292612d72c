// The garden model on the fixture chapters of tests/fixtures/garden/model
// (chapters 1 and 2; 3 to 5 are missing): a fresh GardenManager plugged as the
// game's garden model, a fake game server that holds back or fails its replies
// as each test says, and the log captured (the missing chapters log errors).
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/data/UserData.h"
#include "app/garden/GardenManager.h"
#include "app/utils/utils.h"
#include "engine/io/FileUtils.h"
#include "engine/io/JsonLimits.h"
#include "engine/Log.h"
#include "engine/io/UserDefault.h"
#include "tests/support/app/AppTest.h"
#include "tests/support/app/FakeSeams.h"

namespace garden_test {

using app::GardenJson;
using app::GardenManager;

class GardenModelTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        logs = std::make_unique<engine::LogCapture>();
        // The fixture chapters alone: the shipped chapters beyond them are not part of the fixture.
        engine::FileUtils::getInstance()->setSearchPaths(
            {std::string(TEST_FIXTURES_DIR) + "/garden/model", TEST_FIXTURES_DIR});
        app::UserData::getInstance().setGameUUID("account-a");
        server = std::make_shared<testing_support::FakeGameServer>();
        server->onSubmitGardenData = [this](const engine::Value& merged, app::ServerReply ok, app::ServerReply fail) {
            submitted.push_back(merged.toOrderedJson());
            pendingOk = std::move(ok);
            pendingFail = std::move(fail);
            if (!online) answerFailure();
        };
        plugNewGarden();
    }
    void TearDown() override {
        pendingOk = nullptr;
        pendingFail = nullptr;
        if (HasFailure())
            for (const auto& line : logs->lines()) std::fprintf(stderr, "%s\n", line.c_str());
        logs.reset();
        AppTest::TearDown();
    }
    /// A new model (as after a start), plugged and loaded from the fixture chapters.
    void plugNewGarden() {
        app::utils::setLanguage("en");
        garden = std::make_shared<GardenManager>();
        game().plugSeams({.gameServer = server, .gardenModel = garden});
        garden->init();
    }
    /// A new process of the same player (signed in to the same account).
    void restartWithNewGarden() {
        restartGame();
        app::UserData::getInstance().setGameUUID("account-a");
        plugNewGarden();
    }
    void answerSuccess() {
        auto ok = std::move(pendingOk);
        pendingOk = nullptr;
        pendingFail = nullptr;
        if (ok) ok(engine::Value::table());
    }
    void answerFailure() {
        auto fail = std::move(pendingFail);
        pendingOk = nullptr;
        pendingFail = nullptr;
        if (fail) fail(app::offlineFailure());
    }
    /// Applies a quest save given as JSON text on top of the fresh configuration.
    void loadSave(const std::string& questsJson) {
        GardenJson save = GardenJson::object();
        save["quests"] = GardenJson::parse(questsJson);
        garden->loadGardenData(save, true);
    }
    [[nodiscard]] std::string state(const std::string& id) const {
        return garden->getQuestById(id)->value("state", std::string());
    }
    [[nodiscard]] GardenJson readWritable(const std::string& name) const {
        auto text = engine::FileUtils::getInstance()->getStringFromFile(writable(name));
        auto json = text ? engine::parseJsonWithin<GardenJson>(*text) : std::nullopt;
        return json ? *json : GardenJson();
    }
    void writeWritable(const std::string& name, const std::string& text) const {
        std::ofstream(writable(name)) << text;
    }
    [[nodiscard]] bool logged(const std::string& part) const {
        for (const auto& line : logs->lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<engine::LogCapture> logs;
    std::shared_ptr<testing_support::FakeGameServer> server;
    std::shared_ptr<GardenManager> garden;
    std::vector<GardenJson> submitted;
    app::ServerReply pendingOk, pendingFail;
    bool online = false;
};

}  // namespace garden_test
