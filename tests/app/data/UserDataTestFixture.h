// A fresh game per test with a clock the test sets, the network reachable, and
// the record's data tables from tests/fixtures/userdata.
#pragma once

#include <optional>
#include <string>

#include "app/config/config.h"
#include "app/data/DailySignData.h"
#include "app/data/DataClock.h"
#include "app/data/UserData.h"
#include "app/utils/SaveText.h"
#include "app/utils/utils.h"
#include "engine/io/Crypto.h"
#include "engine/io/FileUtils.h"
#include "engine/io/HttpClient.h"
#include "engine/io/UserDefault.h"
#include "tests/support/app/AppTest.h"
#include "velk/GameConfig.h"

namespace testing_support {

class UserDataTest : public AppTest {
protected:
    // 2026-12-30 12:00:00 UTC
    static constexpr double START_SEC = 1798632000.0;

    void SetUp() override {
        AppTest::SetUp();
        setOnline(true);
        now = START_SEC;
        app::data::clock::setSourceForTests([this] { return now; });
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/userdata", true);
    }

    app::UserData& record() { return app::UserData::getInstance(); }
    /// A new process: the record and the preferences are read again from their files; its
    /// main started a stand-in server listening on `standInPort`, or none.
    app::UserData& restart(std::optional<int> standInPort = std::nullopt) {
        restartGame();
        app::data::clock::setSourceForTests([this] { return now; });
        app::gameState().standInPort = standInPort;
        app::UserData::getInstance().init();
        return app::UserData::getInstance();
    }
    [[nodiscard]] bool saveFileExists() const {
        return engine::FileUtils::getInstance()->isFileExist(writable(app::UserData::FILE_NAME));
    }
    /// The save text inside "pop_data", decrypted with the configured key.
    [[nodiscard]] std::optional<engine::Value> storedRecord() const {
        auto text = engine::FileUtils::getInstance()->getStringFromFile(writable(app::UserData::FILE_NAME));
        if (!text || text->substr(0, 4) != "=QP=") return std::nullopt;
        auto outer = engine::Value::parseJsonOrThrow(text->substr(4));
        auto inner = engine::Value::parseJsonOrThrow(outer.get("s").asString());
        auto cipher = engine::crypto::base64Decode(inner.get("data").asString());
        if (!cipher) return std::nullopt;
        auto key = engine::crypto::toBytes(velk::GameConfig::getInstance().getString("saveFile.cipherKey"));
        auto plain = engine::crypto::xxteaDecrypt(*cipher, key);
        if (!plain) return std::nullopt;
        return app::utils::t_S2T(engine::crypto::toString(*plain));
    }

    double now = START_SEC;
    void setOnline(bool online) { engine::HttpClient::setReachabilityOverride(online); }
};

}  // namespace testing_support
