/*
 * Tests that GameState2 writes a record to a file, reads it back with or without a signature, and
 * reports each failed load by a code. The store leaves the form of the data to a listener: save()
 * hands it the values and stores the table it returns, and load() hands it the stored table and
 * returns the record it rebuilds. The fixture's listen() plays that part and notes what it was
 * told, so initStore() has to come before the first save or load.
 */
#include <gtest/gtest.h>

#include "app/data/GameState2.h"
#include "engine/Crypto.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/EngineTest.h"

using app::GameState2;
using engine::Value;

namespace {

constexpr const char* KEY = "0123456789abcdef0123456789abcdef";

// Stores the owner table as its JSON text under "data", and records every event.
class GameStateTest : public testing_support::EngineTest {
protected:
    // The error code is looked at before the event's name, so an event that carries one is only
    // recorded and its values are never parsed.
    std::optional<Value> listen(const GameState2::Event& event) {
        events.push_back(event.name);
        if (event.errorCode) {
            errorCodes.push_back(*event.errorCode);
            return std::nullopt;
        }
        // The record goes in as a string, so the file holds JSON text inside JSON; the "load"
        // branch undoes exactly this step and must change together with it.
        if (event.name == "save") {
            Value stored = Value::table();
            stored.set("data", event.values().toJsonText());
            return stored;
        }
        if (event.name == "load") {
            loadedSigned = event.encode;
            auto parsed = Value::parseJson(event.values().get("data").asString());
            if (!parsed) return std::nullopt;
            return parsed.value;
        }
        return std::nullopt;
    }
    // The lambda keeps a pointer to the fixture, so a store must not outlive the test; the stores
    // here are locals of the test bodies and end first.
    void initStore(GameState2& store, const std::string& key = KEY) {
        ASSERT_TRUE(store.init([this](const GameState2::Event& e) { return listen(e); }, "pop_data", key));
    }
    std::string fileText() { return engine::FileUtils::getInstance()->getStringFromFile(writable("pop_data")).value(); }
    void writeFile(const std::string& text) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, writable("pop_data")));
    }

    std::vector<std::string> events;
    std::vector<int> errorCodes;
    bool loadedSigned = false;
};

Value sampleRecord() {
    Value record = Value::table();
    record.set("life", 3);
    record.set("name", "Rosa");
    return record;
}

}  // namespace

TEST_F(GameStateTest, SignedFileRoundTrips) {
    GameState2 store;
    initStore(store);
    EXPECT_EQ(store.getGameStatePath(), writable("pop_data"));
    ASSERT_TRUE(store.save(sampleRecord()));

    std::string text = fileText();
    ASSERT_EQ(text.substr(0, 4), "=QP=");
    Value outer = Value::parseJsonOrThrow(text.substr(4));
    // The hash covers the exact text of "s" followed by the key. Even a change of spacing in "s"
    // would need a new "h".
    EXPECT_EQ(outer.get("h").asString(), engine::crypto::md5Hex(outer.get("s").asString() + KEY));
    EXPECT_EQ(text.find(KEY), std::string::npos);  // the key is never stored

    GameState2 reader;
    initStore(reader);
    auto loaded = reader.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, sampleRecord());
    EXPECT_TRUE(loadedSigned);
}

TEST_F(GameStateTest, LoadErrorsReachTheListenerWithTheirCode) {
    GameState2 store;
    initStore(store);
    ASSERT_TRUE(store.save(sampleRecord()));
    Value outer = Value::parseJsonOrThrow(fileText().substr(4));
    std::string goodS = outer.get("s").asString();
    std::string goodH = outer.get("h").asString();

    auto signedWith = [](const std::string& s, const std::string& h) {
        Value wrapper = Value::table();
        wrapper.set("h", h);
        wrapper.set("s", s);
        return "=QP=" + wrapper.toJsonText();
    };
    std::string tamperedS = goodS;
    // Swaps four letters for four, so "s" stays well-formed JSON and the old hash is the one thing
    // that no longer fits.
    tamperedS.replace(tamperedS.find("Rosa"), 4, "Evil");
    const std::string notObject = "[1,2]";

    struct Case {
        const char* name;
        std::string contents;
        int code;
    };
    // Each case gets one step further or fails in its own way: "[1,2]" carries a correct hash, so
    // it is refused for its shape and not for its signature, and the plain JSON is refused because
    // this store has a key.
    const Case cases[] = {
        {"tampered s with the old h", signedWith(tamperedS, goodH), GameState2::ERROR_HASH_MISS_MATCH},
        {"outer text is no JSON", "=QP={not json", GameState2::ERROR_INVALID_FILE_CONTENTS},
        {"s is no object", signedWith(notObject, engine::crypto::md5Hex(notObject + KEY)),
         GameState2::ERROR_INVALID_FILE_CONTENTS},
        {"unsigned plain JSON", Value::parseJsonOrThrow(goodS).toJsonText(), GameState2::ERROR_INVALID_FILE_CONTENTS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.contents);
        // Cleared in each round because the comparison is with the whole list: a load must report
        // exactly one code, not merely include the right one.
        errorCodes.clear();
        engine::LogCapture quiet;
        EXPECT_FALSE(store.load().has_value());
        EXPECT_EQ(errorCodes, std::vector<int>{c.code});
    }

    engine::FileUtils::getInstance()->removeFile(writable("pop_data"));
    errorCodes.clear();
    engine::LogCapture quiet;
    EXPECT_FALSE(store.load().has_value());
    EXPECT_EQ(errorCodes, std::vector<int>{GameState2::ERROR_STATE_FILE_NOT_FOUND});
}

TEST_F(GameStateTest, StoreWithoutKeyWritesAndReadsPlainJson) {
    GameState2 store;
    initStore(store, "");
    ASSERT_TRUE(store.save(sampleRecord()));
    std::string text = fileText();
    EXPECT_NE(text.substr(0, 4), "=QP=");
    auto loaded = store.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, sampleRecord());
    EXPECT_FALSE(loadedSigned);
}

TEST_F(GameStateTest, RefusesMissingListenerAndInvalidSaveResult) {
    engine::LogCapture log;
    GameState2 store;
    EXPECT_FALSE(store.init(nullptr, "pop_data", KEY));
    EXPECT_TRUE(log.contains("GameState2.init() - invalid eventListener"));

    GameState2 broken;
    // init() accepts any callable listener, since what it returns is first seen during a save.
    // This one answers with the number 3 where a table is needed.
    ASSERT_TRUE(broken.init([](const GameState2::Event&) { return std::optional<Value>(Value(3)); }, "", KEY));
    EXPECT_EQ(broken.getGameStatePath(), writable("state.txt"));
    EXPECT_FALSE(broken.save(sampleRecord()));
    EXPECT_TRUE(log.contains("GameState2.save() - listener return invalid data"));
    // The listener's answer is checked before anything is written, so a refused save leaves no
    // file behind.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(writable("state.txt")));
}
