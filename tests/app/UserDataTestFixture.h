// A fresh player record per test: the headless director, a clock the test sets,
// the network reachable, and the record's data tables from tests/fixtures/userdata.
#pragma once

#include <optional>
#include <string>

#include "app/data/DataClock.h"
#include "app/data/UserData.h"
#include "app/utils/SaveText.h"
#include "engine/Crypto.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/UserDefault.h"
#include "tests/support/EngineTest.h"
#include "velk/GameConfig.h"

namespace testing_support {

// record() only hands out the instance, so a test calls init() itself before using it; restart()
// does that on its own.
class UserDataTest : public EngineTest {
protected:
    // 2026-12-30 12:00:00 UTC
    static constexpr double START_SEC = 1798632000.0;

    void SetUp() override {
        EngineTest::SetUp();
        velk::GameConfig::reset();
        engine::HttpClient::setReachabilityOverride(true);
        now = START_SEC;
        // The source reads "now" at each call, so a test moves time by assigning to it. It
        // captures this fixture, which is why TearDown has to remove it.
        app::data::clock::setSourceForTests([this] { return now; });
        engine::FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/userdata", true);
        // Dropped last, so that the next record is built with the test's clock, configuration and
        // tables in place.
        app::UserData::resetInstance();
    }
    void TearDown() override {
        // The record goes first, while its clock and configuration still stand.
        app::UserData::resetInstance();
        app::data::clock::setSourceForTests(nullptr);
        engine::HttpClient::setReachabilityOverride(std::nullopt);
        velk::GameConfig::reset();
        EngineTest::TearDown();
    }

    app::UserData& record() { return app::UserData::getInstance(); }
    /// A new process: the record and the preferences are read again from their files.
    app::UserData& restart() {
        app::UserData::resetInstance();
        // The preferences are held in memory as well; without this reset they would not be read
        // from their file again.
        engine::UserDefault::resetInstance();
        app::UserData::getInstance().init();
        return app::UserData::getInstance();
    }
    [[nodiscard]] bool saveFileExists() const {
        return engine::FileUtils::getInstance()->isFileExist(writable(app::UserData::FILE_NAME));
    }
    /// The save text inside "pop_data", decrypted with the configured key.
    [[nodiscard]] std::optional<engine::Value> storedRecord() const {
        auto text = engine::FileUtils::getInstance()->getStringFromFile(writable(app::UserData::FILE_NAME));
        // A missing file, another prefix or a failed decryption gives nullopt, while malformed
        // JSON throws.
        if (!text || text->substr(0, 4) != "=QP=") return std::nullopt;
        auto outer = engine::Value::parseJsonOrThrow(text->substr(4));
        // The value of "s" is itself JSON text, so it is parsed a second time.
        auto inner = engine::Value::parseJsonOrThrow(outer.get("s").asString());
        std::string latin = inner.get("data").asString();
        engine::crypto::Bytes cipher;
        for (size_t i = 0; i < latin.size(); ++i) {
            auto c = static_cast<uint8_t>(latin[i]);
            // The cipher bytes are stored as Latin-1 characters in UTF-8, so a byte from 0x80 up
            // takes two. For example, C3 A9 gives (3 << 6) | 0x29 = 0xE9, and ++i steps over the
            // second one.
            if (c < 0x80) cipher.push_back(c);
            else cipher.push_back(static_cast<uint8_t>(((c & 0x03) << 6) | (static_cast<uint8_t>(latin[++i]) & 0x3F)));
        }
        auto key = engine::crypto::toBytes(velk::GameConfig::getInstance().getString("saveFile.cipherKey"));
        auto plain = engine::crypto::xxteaDecrypt(cipher, key);
        if (!plain) return std::nullopt;
        return app::utils::t_S2T(engine::crypto::toString(*plain));
    }

    double now = START_SEC;
};

}  // namespace testing_support
