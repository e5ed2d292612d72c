/*
 * Checks that GameTracker's static calls each add one JSON object on its own line to a single
 * file, in call order. The tests make their calls first, then read the file back through lines()
 * and compare parsed values, so member order and spacing don't matter.
 */
#include "velk/GameTracker.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "tests/support/velk/VelkTest.h"

using velk::GameTracker;

class GameTrackerTest : public testing_support::VelkTest {
protected:
    // Parsing throws on a line that isn't complete JSON, so reading the file also checks its
    // format. A missing file gives an empty vector.
    std::vector<nlohmann::json> lines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(writable(GameTracker::FILE_NAME));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(GameTrackerTest, EachCallAppendsOneJsonLine) {
    GameTracker::logFirebaseEvent("game_start", R"({"site": 10})", 350);
    GameTracker::logFirebaseEvent("GameWinDig", "", 323);
    GameTracker::trackProgression("game", "Day3", "12", 2);
    GameTracker::trackEventWithEventId("open_shop");
    GameTracker::setUserID("u-42");
    GameTracker::setUserProperty("vip", "3");
    auto all = lines();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0], nlohmann::json::parse(
                          R"({"kind":"logFirebaseEvent","name":"game_start","params":{"site":10},"number":350})"));
    // Empty parameter text is stored as an empty object, not as an empty string.
    EXPECT_EQ(all[1]["params"], nlohmann::json::object());
    EXPECT_EQ(all[2], nlohmann::json::parse(
                          R"({"kind":"trackProgression","progression":"game","day":"Day3","level":"12","status":2})"));
    EXPECT_EQ(all[3]["eventId"], "open_shop");
    EXPECT_EQ(all[4]["userId"], "u-42");
    EXPECT_EQ(all[5]["value"], "3");
}

TEST_F(GameTrackerTest, CredentialLikeMembersAreMasked) {
    GameTracker::logFirebaseEvent("login", R"({"accessToken":"abc123","user":{"Password":"hunter2","name":"ann"},"list":[{"secret_key":"k"}]})", 1);
    // Here the property's name, not a JSON key, is what gets the value masked.
    GameTracker::setUserProperty("push_token", "tok-999");
    const std::string text = [&] {
        std::ifstream in(writable(GameTracker::FILE_NAME));
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }();
    // The raw text is searched so that a value left under any member is found. The single letter
    // keeps its quotes because it also occurs in words such as "kind".
    for (const char* secret : {"abc123", "hunter2", "tok-999", "\"k\""}) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    auto all = lines();
    EXPECT_EQ(all[0]["params"]["accessToken"], "***");
    EXPECT_EQ(all[0]["params"]["user"]["Password"], "***");
    EXPECT_EQ(all[0]["params"]["user"]["name"], "ann");
    EXPECT_EQ(all[0]["params"]["list"][0]["secret_key"], "***");
    EXPECT_EQ(all[1]["value"], "***");
}

TEST_F(GameTrackerTest, ParametersThatAreNotJsonAreKeptAsText) {
    GameTracker::logFirebaseEvent("odd", "{not json", 5);
    auto all = lines();
    ASSERT_EQ(all.size(), 1u);
    // Text that doesn't parse becomes a JSON string, so the line itself stays parseable.
    EXPECT_EQ(all[0]["params"], "{not json");
    EXPECT_EQ(all[0]["number"], 5);
}
