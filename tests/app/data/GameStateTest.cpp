/*
 * Drives GameState2 through real files in the test's writable folder and checks both what it
 * returns and what it leaves on disk. A save asks the listener for a table, writes it as JSON and,
 * when there is a key, wraps it as "=QP=" plus an object with the text s and its hash h. A load
 * takes the same path backwards and hands the listener either the values or an error code. Many
 * tests share the fixture's listener, whose recorded codes pile up until a test clears them. Later
 * tests cover the generations kept beside the current file, the limits on input, and saves put off
 * to the end of a frame.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/data/GameState2.h"
#include "engine/io/Crypto.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/app/AppTest.h"

using app::GameState2;
using engine::Value;

namespace {

// The hash is the MD5 of the text s with this key appended, so tests that build signed files by
// hand need the same key that initStore() passes by default.
constexpr const char* KEY = "0123456789abcdef0123456789abcdef";

// Stores the owner table as its JSON text under "data", and records every event.
class GameStateTest : public testing_support::AppTest {
protected:
    // What this returns for "save" becomes the contents of the file, and what it returns for
    // "load" is what load() gives its caller.
    std::optional<Value> listen(const GameState2::Event& event) {
        events.push_back(event.name);
        // The error check comes before the names, so a failed load is recorded and its values are
        // not parsed.
        if (event.errorCode) {
            errorCodes.push_back(*event.errorCode);
            return std::nullopt;
        }
        if (event.name == "save") {
            Value stored = Value::table();
            stored.set("data", event.values().toJsonText());
            return stored;
        }
        if (event.name == "load") {
            loadedSigned = event.encode;
            // The owner table is JSON inside a JSON string. The store has already undone the
            // file's own level, so this second parse is needed to get the table back.
            auto parsed = Value::parseJson(event.values().get("data").asString());
            if (!parsed) return std::nullopt;
            return parsed.value;
        }
        return std::nullopt;
    }
    // The listener holds a pointer to the fixture, so a store must not outlive its test. An empty
    // key selects the unsigned form. A failed assertion here ends this helper, not the calling
    // test.
    void initStore(GameState2& store, const std::string& key = KEY) {
        ASSERT_TRUE(store.init([this](const GameState2::Event& e) { return listen(e); }, "pop_data", key));
    }
    // A missing file makes value() throw, so call this only after a save or a write.
    std::string fileText() { return engine::FileUtils::getInstance()->getStringFromFile(writable("pop_data")).value(); }
    void writeFile(const std::string& text) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, writable("pop_data")));
    }

    std::vector<std::string> events;
    // Grows over all loads of a test. Tests that compare the whole vector clear it first, which
    // also proves that one load reports exactly one code.
    std::vector<int> errorCodes;
    // Set by the last successful "load" event: true after a signed file, false after a plain one.
    bool loadedSigned = false;
};

// Builds a new but equal table on each call, so tests can change one copy and still compare a
// loaded record with another.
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
    // The four characters of the marker are not JSON and have to be skipped before parsing.
    Value outer = Value::parseJsonOrThrow(text.substr(4));
    EXPECT_EQ(outer.get("h").asString(), engine::crypto::md5Hex(outer.get("s").asString() + KEY));
    EXPECT_EQ(text.find(KEY), std::string::npos);  // the key is never stored

    // A second store has nothing in memory from the save, so the record can only come from the
    // file.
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

    // Joins any text and hash into the signed form without checking that they match, so a case can
    // break the hash alone or keep it right and break the contents.
    auto signedWith = [](const std::string& s, const std::string& h) {
        Value wrapper = Value::table();
        wrapper.set("h", h);
        wrapper.set("s", s);
        return "=QP=" + wrapper.toJsonText();
    };
    std::string tamperedS = goodS;
    // The four letters need no JSON escape, so they can be found in s as they are. The replacement
    // has the same length and leaves s valid JSON, so the old hash is the one thing wrong.
    tamperedS.replace(tamperedS.find("Rosa"), 4, "Evil");
    // Valid JSON, but a list. It is signed with a correct hash, so the refusal must come from its
    // shape and not from the hash.
    const std::string notObject = "[1,2]";

    struct Case {
        const char* name;
        std::string contents;
        int code;
    };
    const Case cases[] = {
        {"tampered s with the old h", signedWith(tamperedS, goodH), GameState2::ERROR_HASH_MISS_MATCH},
        {"outer text is no JSON", "=QP={not json", GameState2::ERROR_INVALID_FILE_CONTENTS},
        {"s is no object", signedWith(notObject, engine::crypto::md5Hex(notObject + KEY)),
         GameState2::ERROR_INVALID_FILE_CONTENTS},
        {"unsigned plain JSON", Value::parseJsonOrThrow(goodS).toJsonText(), GameState2::ERROR_INVALID_FILE_CONTENTS},
    };
    // The store has saved once, so there is no previous generation to fall back on and each
    // refused file makes load() return nothing. The file is written again for each case because a
    // refused one is moved aside.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.contents);
        errorCodes.clear();
        engine::LogCapture quiet;
        EXPECT_FALSE(store.load().has_value());
        EXPECT_EQ(errorCodes, std::vector<int>{c.code});
    }

    // A missing file has its own code, which lets a first start be told apart from a damaged file.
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
    // Without a key there is neither marker nor wrapper: the listener's table is the outermost
    // JSON object.
    EXPECT_NE(text.substr(0, 4), "=QP=");
    auto loaded = store.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, sampleRecord());
    EXPECT_FALSE(loadedSigned);
}

TEST_F(GameStateTest, RefusesMissingListenerAndInvalidSaveResult) {
    engine::LogCapture log;
    GameState2 store;
    // Without a listener nothing could supply or take the values, so init() refuses it instead of
    // failing at the first save.
    EXPECT_FALSE(store.init(nullptr, "pop_data", KEY));
    EXPECT_TRUE(log.contains("GameState2.init() - invalid eventListener"));

    GameState2 broken;
    // The listener returns a number where save() needs a table. The empty file name also shows the
    // default, "state.txt".
    ASSERT_TRUE(broken.init([](const GameState2::Event&) { return std::optional<Value>(Value(3)); }, "", KEY));
    EXPECT_EQ(broken.getGameStatePath(), writable("state.txt"));
    EXPECT_FALSE(broken.save(sampleRecord()));
    EXPECT_TRUE(log.contains("GameState2.save() - listener return invalid data"));
    // The result is checked before writing, so a refused save does not leave a file behind.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(writable("state.txt")));
}

// The exact bytes of a save: earlier builds' files must keep loading and a
// later build must write what they wrote. Covers the real encrypting listener,
// escapes at both JSON levels, and the unsigned form.
TEST_F(GameStateTest, SavedFileBytesArePinned) {
    // Each entry pins one rule of the writer: numeric keys become text, 2.5 and -0.125 keep their
    // fraction, 1e20 is written as 1e+20, control characters are escaped, and the two UTF-8 bytes
    // of the accented letter pass unchanged. Entries appear in the order they were set.
    Value record = Value::table();
    record.set(1, 12);
    record.set(2.5, -0.125);
    record.set("coin", 1234567);
    record.set("name", "R\"o\\sa\n\t\x01 \xc3\xa9");
    Value nested = Value::table();
    nested.set(20261231, 1e20);
    nested.set("x", 0.1);
    record.set("days", nested);

    GameState2 encrypted;
    ASSERT_TRUE(encrypted.init(GameState2::encryptedTableListener(engine::crypto::toBytes("cipher-key-16byt"), "err"),
                               "pop_data", KEY));
    ASSERT_TRUE(encrypted.save(record));
    // Pinning works because equal input encrypts to equal bytes. A change in key order, number
    // format or escaping would alter s, and with it the hash.
    EXPECT_EQ(fileText(), "=QP={\"h\":\"9721e2562c4af38fde0e2f6704164cf9\",\"s\":\"{\\\"data\\\":\\\"E2yRK1cdA84hw8fyEiLzt4"
                          "fgc48iuENw7Bv9gdRlFyGbw3CS/RR4xawyuKskLl/hS8bioCE/0wqARCsUPlcFUw84toQ5SEWgQ1kKQKCFhd2UtqLzMe0Sf2"
                          "RpeMWPxFtM9qfltGkFt+NkgnZ+Rt1pwYSBpT6YOckG3Wpd4A==\\\"}\"}");
    auto loaded = encrypted.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, record);

    // Without encryption both levels of escaping can be seen. A quote in the record's JSON becomes
    // \" inside "data" and then \\\" inside s.
    GameState2 signedJson;
    initStore(signedJson);
    ASSERT_TRUE(signedJson.save(record));
    EXPECT_EQ(fileText(), "=QP={\"h\":\"075e97b86a9d66c7af9b506e3e2c0234\",\"s\":\"{\\\"data\\\":\\\"{\\\\\\\"1\\\\\\\":12,"
                          "\\\\\\\"2.5\\\\\\\":-0.125,\\\\\\\"coin\\\\\\\":1234567,\\\\\\\"name\\\\\\\":\\\\\\\"R\\\\\\\\\\"
                          "\\\\\"o\\\\\\\\\\\\\\\\sa\\\\\\\\n\\\\\\\\t\\\\\\\\u0001 \xC3\xA9\\\\\\\",\\\\\\\"days\\\\\\\":{"
                          "\\\\\\\"20261231\\\\\\\":1e+20,\\\\\\\"x\\\\\\\":0.1}}\\\"}\"}");

    // With no wrapper the record is escaped once, so the same quote appears in the file as \".
    GameState2 plain;
    initStore(plain, "");
    ASSERT_TRUE(plain.save(record));
    EXPECT_EQ(fileText(), "{\"data\":\"{\\\"1\\\":12,\\\"2.5\\\":-0.125,\\\"coin\\\":1234567,\\\"name\\\":\\\"R\\\\\\\"o\\"
                          "\\\\\\sa\\\\n\\\\t\\\\u0001 \xC3\xA9\\\",\\\"days\\\":{\\\"20261231\\\":1e+20,\\\"x\\\":0.1}}\"}");
}

// Every character JSON must escape, at every offset within the scanner's
// sixteen- and eight-byte steps, comes back through both JSON levels.
TEST_F(GameStateTest, StoredTextsWithEscapesAtAnyOffsetRoundTrip) {
    for (const std::string& key : {std::string(KEY), std::string()}) {
        // Steps of three reach every position within eight bytes: offsets 0 to 21 leave the
        // remainders 0, 3, 6, 1, 4, 7, 2, 5.
        for (size_t offset = 0; offset < 40; offset += 3) {
            std::string payload(offset, 'a');
            // Stays below 0x80 because single bytes above that are not valid UTF-8 and would come
            // back replaced.
            for (int c = 1; c < 0x80; ++c) payload += static_cast<char>(c);
            // Puts a quote and a backslash right before the closing quote, where a wrong escape
            // would end the string too early or too late.
            payload += "tail\"\\";
            GameState2 store;
            // Stays empty if the "load" event never arrives, so the comparison below fails then
            // too.
            std::optional<std::string> loadedPayload;
            ASSERT_TRUE(store.init(
                [&](const GameState2::Event& event) -> std::optional<Value> {
                    if (event.name == "save") {
                        Value stored = Value::table();
                        stored.set("data", payload);
                        return stored;
                    }
                    if (event.name == "load" && !event.errorCode) loadedPayload = event.values().get("data").asString();
                    // Any table lets load() succeed; the text itself is compared outside, through
                    // loadedPayload.
                    return Value::table();
                },
                "pop_data", key));
            ASSERT_TRUE(store.save(Value::table()));
            ASSERT_TRUE(store.load());
            EXPECT_EQ(loadedPayload, payload) << offset << (key.empty() ? " unsigned" : " signed");
        }
    }
}

namespace {
bool exists(const std::string& path) { return engine::FileUtils::getInstance()->isFileExist(path); }
}  // namespace

TEST_F(GameStateTest, DamagedFileIsKeptAsideAndThePreviousGenerationLoads) {
    GameState2 store;
    initStore(store);
    Value first = sampleRecord();
    ASSERT_TRUE(store.save(first));
    Value second = sampleRecord();
    second.set("life", 4);
    // The second save moves the first file to the previous path, so the two generations differ in
    // "life": 3 before, 4 now.
    ASSERT_TRUE(store.save(second));
    ASSERT_TRUE(exists(store.getPreviousPath()));

    std::string text = fileText();
    // Flipping a bit always changes the byte and keeps the length, so the damage cannot be told
    // from the file size.
    text[text.size() / 2] ^= 1;  // one flipped bit
    writeFile(text);
    engine::LogCapture log;
    GameState2 reader;
    initStore(reader);
    auto loaded = reader.load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, first);
    EXPECT_TRUE(log.contains("could not read " + writable("pop_data")));
    EXPECT_TRUE(log.contains("used the previous generation"));
    // The copy set aside holds the damaged bytes exactly, not a repaired or shortened form.
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(writable("pop_data.unreadable.1")), text);

    // The next save writes a new current file; the previous generation stays the good one.
    ASSERT_TRUE(reader.save(second));
    // A third store shows that the save after a recovery can be read from disk, whatever the
    // reader still held.
    GameState2 again;
    initStore(again);
    EXPECT_EQ(again.load(), second);
}

TEST_F(GameStateTest, UnreadableGenerationsAreNeverOverwrittenAndDefaultsComeLast) {
    GameState2 store;
    initStore(store);
    ASSERT_TRUE(store.save(sampleRecord()));
    ASSERT_TRUE(store.save(sampleRecord()));
    auto* files = engine::FileUtils::getInstance();
    // The name with number 1 is taken in advance, so the newly damaged file has to go to number 2.
    ASSERT_TRUE(files->writeStringToFile("older damage", writable("pop_data.unreadable.1")));
    writeFile("=QP={broken");
    ASSERT_TRUE(files->writeStringToFile("=QP={also broken", store.getPreviousPath()));

    engine::LogCapture log;
    errorCodes.clear();
    EXPECT_FALSE(store.load().has_value());
    // Two files failed but one code is reported, because the listener hears the outcome of the
    // whole load and not of each generation.
    EXPECT_EQ(errorCodes, std::vector<int>{GameState2::ERROR_INVALID_FILE_CONTENTS});
    EXPECT_TRUE(log.contains("starting from defaults"));
    EXPECT_EQ(files->getStringFromFile(writable("pop_data.unreadable.1")), "older damage");
    EXPECT_EQ(files->getStringFromFile(writable("pop_data.unreadable.2")), "=QP={broken");
    // The previous generation has its own numbering, so it gets number 1 although the current file
    // needed 2.
    EXPECT_EQ(files->getStringFromFile(writable("pop_data.prev.unreadable.1")), "=QP={also broken");
    // Both files were moved, not copied, so the next save finds the place free.
    EXPECT_FALSE(exists(writable("pop_data")));
}

// After a change of the signing key the old file is unreadable, not lost: the next save
// of the defaults goes to a new file and the old one stays aside.
TEST_F(GameStateTest, ChangedSigningKeyKeepsTheOldRecordAside) {
    GameState2 store;
    initStore(store);
    ASSERT_TRUE(store.save(sampleRecord()));
    const std::string original = fileText();

    engine::LogCapture quiet;
    GameState2 rekeyed;
    initStore(rekeyed, "ffffffffffffffffffffffffffffffff");
    // The load must come before the save: it finds that the hash does not match the new key and
    // moves the old file out of the way.
    EXPECT_FALSE(rekeyed.load().has_value());
    ASSERT_TRUE(rekeyed.save(Value::table()));
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(writable("pop_data.unreadable.1")), original);
}

TEST_F(GameStateTest, FilesNestedPastTheLimitOrOversizedAreRefusedNotACrash) {
    GameState2 store;
    initStore(store, "");
    // The brackets are balanced and the JSON is well formed, so depth is the reason for the
    // refusal. Parsing 40000 levels by recursion could exhaust the stack.
    writeFile("{\"data\":" + std::string(40000, '[') + std::string(40000, ']') + "}");
    engine::LogCapture quiet;
    errorCodes.clear();
    EXPECT_FALSE(store.load().has_value());
    EXPECT_EQ(errorCodes, std::vector<int>{GameState2::ERROR_INVALID_FILE_CONTENTS});

    // The refused file was moved aside, and resize_file() needs an existing one.
    writeFile("{}");
    // One byte past the limit is the smallest size that must be refused.
    std::filesystem::resize_file(writable("pop_data"), GameState2::MAX_FILE_BYTES + 1);  // sparse: no disk used
    errorCodes.clear();
    EXPECT_FALSE(store.load().has_value());
    EXPECT_EQ(errorCodes, std::vector<int>{GameState2::ERROR_INVALID_FILE_CONTENTS});
}

TEST_F(GameStateTest, DeferredSavesOfOneFrameShareOneWrite) {
    GameState2 store;
    initStore(store);
    int saves = 0;
    // The second init() replaces the listener with one that also counts "save" events.
    ASSERT_TRUE(store.init(
        [this, &saves](const GameState2::Event& e) {
            if (e.name == "save") ++saves;
            return listen(e);
        },
        "pop_data", KEY));
    Value record = sampleRecord();
    // Ten records are handed over in one frame, and the last, with life 10, is the one that must
    // reach the file.
    for (int life = 1; life <= 10; ++life) {
        record.set("life", life);
        ASSERT_TRUE(store.saveDeferred(record));
    }
    EXPECT_TRUE(store.hasPendingSave());
    EXPECT_FALSE(exists(writable("pop_data")));  // nothing written inside the frame

    // The waiting save is written when the director finishes the step, so without this call the
    // reader would find no file.
    director->step(1.f / 60);  // the frame ends
    EXPECT_FALSE(store.hasPendingSave());
    GameState2 reader;
    initStore(reader);
    EXPECT_EQ(reader.load(), record);
    EXPECT_FALSE(exists(store.getPreviousPath()));  // one write: no generation in between

    // Before anything is sent, and when the store ends, a waiting save is written too.
    record.set("life", 11);
    ASSERT_TRUE(store.saveDeferred(record));
    // The call is static and needs no store, so code about to send data need not know which stores
    // have something waiting.
    EXPECT_TRUE(GameState2::flushPendingSaves());
    EXPECT_EQ(reader.load(), record);
    {
        // The block ends the life of this store while its save is still waiting, so the write has
        // to come from its destructor.
        GameState2 closing;
        initStore(closing);
        record.set("life", 12);
        ASSERT_TRUE(closing.saveDeferred(record));
    }
    EXPECT_EQ(reader.load(), record);
    // Ten calls in the loop and one with life 11 make 11; the store named closing uses a listener
    // that does not count. So the listener runs for each deferred call, and the write alone is
    // shared.
    EXPECT_EQ(saves, 11);
}

TEST_F(GameStateTest, StoredTextThatIsNotUtf8StillReadsBack) {
    GameState2 store;
    ASSERT_TRUE(store.init(
        [](const GameState2::Event& e) -> std::optional<Value> {
            // On "load" the values go back unchanged, so the test sees the text exactly as the
            // file gave it.
            if (e.name != "save") return e.name == "load" ? std::optional<Value>(e.values()) : std::nullopt;
            Value stored = Value::table();
            stored.set("data", "Ro\xffsa");
            return stored;
        },
        "pop_data", KEY));
    ASSERT_TRUE(store.save(Value::table()));
    auto loaded = store.load();
    ASSERT_TRUE(loaded);
    // The byte 0xFF cannot occur in UTF-8. It comes back as the replacement character U+FFFD,
    // which is the three bytes EF BF BD, and the letters around it survive.
    EXPECT_EQ(loaded->get("data").asString(), "Ro\xEF\xBF\xBDsa");
}
