// The level record on its own: its JSON (the board's input) against the
// fixture level file it was built from, later changes to the open table, and
// the files that make no record.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/LevelData.h"
#include "engine/Log.h"

namespace {

using app::LevelData;
using Json = nlohmann::ordered_json;

// A missing fixture leaves the text empty, and Json::parse then throws, so the test fails instead
// of running on an empty level. The ordered JSON type keeps the fields in file order, which the
// key comparisons rely on.
Json fixtureLevel(const std::string& name) {
    std::ifstream in(std::string(TEST_FIXTURES_DIR) + "/levels/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

std::vector<std::string> keysOf(const Json& json) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    return keys;
}

class LevelDataTest : public ::testing::Test {
protected:
    // Each test gets a newly built record, so changes made by one never reach another, while
    // "file" stays untouched as the reference.
    void SetUp() override { ASSERT_TRUE(record.init(file, {{10013, 10542}})); }
    const Json file = fixtureLevel("flower3/common/map-1.json");
    LevelData record;
};

TEST_F(LevelDataTest, ItsJsonHoldsTheFilesFieldsAsWrittenAndItsOwnFieldsInPlaceOfTheFiles) {
    const std::string text = record.toJson();
    const Json out = Json::parse(text);

    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"row", "col", "step", "targets", "data", "portal", "seed",
                                                     "weights", "scores", "difficulty", "banBoom", "originTargets",
                                                     "mapMode", "levelDiff"}));
    for (const char* board : {"row", "col", "step", "data", "portal", "seed", "weights", "scores", "difficulty"})
        EXPECT_EQ(out[board], file[board]) << board;
    // Untouched means as written: the hole in the portal list, a whole number too large for a
    // double, a float that happens to be whole.
    EXPECT_NE(text.find(R"("portal":[[],[null,[1,2,3,1]]])"), std::string::npos) << text;
    // The number is 2^53 + 1; passing through a double would turn it into 9007199254740992.
    EXPECT_NE(text.find(R"("seed":9007199254740993)"), std::string::npos) << text;
    // Searched in the text because a comparison of parsed JSON treats 1.0 and 1 as equal and would
    // miss a change of form.
    EXPECT_NE(text.find(R"("weights":[1.0,2.5,3])"), std::string::npos) << text;

    EXPECT_EQ(out["targets"], Json::parse("[[10010,20],[10540,5]]"));
    EXPECT_EQ(out["originTargets"], file["targets"]);
    EXPECT_EQ(out["banBoom"], true);  // the file's 1, as the record's flag
    EXPECT_NE(text.find(R"("levelDiff":0)"), std::string::npos) << "integers stay integers: " << text;
    EXPECT_NE(text.find(R"("mapMode":0)"), std::string::npos) << text;
}

TEST_F(LevelDataTest, LaterChangesReachTheJsonAndChangeOnlyWhatTheyName) {
    record.set("stepWorldPos", engine::Value::list({120, 40}));
    record.set("step", 28);
    Json out = Json::parse(record.toJson());
    EXPECT_EQ(out["step"], 28);
    EXPECT_EQ(keysOf(out).back(), "stepWorldPos");
    // An empty value removes the record's own entry, so the file's field shows through again, with
    // its type: the number 28 gives way to the string "25".
    record.set("step", engine::Value());
    EXPECT_EQ(Json::parse(record.toJson())["step"], "25") << "an erased member shows the file's again";

    // Matches whole cells only: "1:0", "140" and "5:1" contain the digit 1 but stay as they are.
    // Target ids are not touched either.
    record.replaceElement("1", "7");
    out = Json::parse(record.toJson());
    EXPECT_EQ(out["data"], Json::parse(R"([[["1:0","2","3"],["4","140","5:1"],["7","7","2"]],
                                           [["0","0","0"],["0","9:2","0"],["0","0","0"]]])"));
    EXPECT_EQ(out["targets"], Json::parse("[[10010,20],[10540,5]]"));

    // Swaps the id and keeps the amount, 20. The file's list stays readable under "originTargets",
    // and the earlier change to the board remains in force.
    record.replaceTarget(10010, 10011);
    out = Json::parse(record.toJson());
    EXPECT_EQ(out["targets"], Json::parse("[[10011,20],[10540,5]]"));
    EXPECT_EQ(out["originTargets"], file["targets"]);
    EXPECT_EQ(out["data"][0][2][0], "7");
    EXPECT_EQ(record.targets(), (std::vector<LevelData::Target>{{10011, 20}, {10540, 5}}));
}

// An empty object is refused like a wrong type. After a failed init() the record stays usable: it
// reports itself empty and writes "{}".
TEST(LevelDataFiles, AFileThatIsNotAnObjectOrHoldsNothingMakesNoRecord) {
    for (const char* text : {"{}", "[]", "[{\"step\":1}]", "5", "\"map\"", "null"}) {
        LevelData record;
        EXPECT_FALSE(record.init(Json::parse(text), {})) << text;
        EXPECT_TRUE(record.empty()) << text;
        EXPECT_EQ(record.toJson(), "{}") << text;
        EXPECT_TRUE(record.targets().empty()) << text;
    }
}

// Ids may be numbers or numeric strings, so "10020": "10030" becomes 10020 to 10030. Rows with the
// key "x" or the values "y", 1.5 or [1] are dropped one by one without losing the good rows, and a
// list in place of the object gives an empty table.
TEST(LevelDataFiles, TheTargetTableKeepsOnlyWholeIdsForWholeIds) {
    engine::LogCapture log;
    const auto table = LevelData::parseTargetTable(
        Json::parse(R"({"10013": 10542, "x": 1, "10020": "10030", "10021": "y", "10022": 1.5, "10023": [1]})"));
    EXPECT_EQ(table, (LevelData::TargetTable{{10013, 10542}, {10020, 10030}}));
    EXPECT_TRUE(log.contains("10021"));
    EXPECT_TRUE(LevelData::parseTargetTable(Json::parse("[1, 2]")).empty());
}

}  // namespace
