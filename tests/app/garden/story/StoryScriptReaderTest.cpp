#include "app/garden/story/StoryScriptReader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/garden/story/StoryLanguage.h"
#include "engine/io/FileUtils.h"

namespace {

using app::StoryScriptReader;

std::string script(const std::string& body) { return "function RunScript()\n" + body + "\tAddLastAction()\nend\n"; }

TEST(StoryScriptReaderTest, ReadsCallsWithTheirIdsOptionsListsAndBareNumbers) {
    auto result = StoryScriptReader::parse(
        script("\tSetBirdToPoint(\"lily\", {x = \"4300\", y = \"-22.5\", skin = \"\",})\n"
               "\n"
               "\tPlayBuildingEffect(\"reza\", {effects = {{effect = \"dynamicAppear\", id = {'1_104_8', \"1_031\",}, "
               "delay = \"0.4\"},}, delay = 0.02})\n"
               "\tRemoveBird(\"lily\")\n"
               "\tGetBird(\"kiko\")\n"),
        "scene.story");
    ASSERT_TRUE(result.ok()) << result.error;
    // Four calls from the body and the AddLastAction() that script() adds make five; the blank
    // line yields none.
    ASSERT_EQ(result.calls.size(), 5u);
    const auto& place = result.calls[0];
    EXPECT_EQ(place.command, "SetBirdToPoint");
    EXPECT_EQ(place.bird, "lily");
    EXPECT_EQ(place.line, 2);
    EXPECT_EQ(place.options.get("x"), engine::Value("4300"));  // texts stay texts until a command converts
    EXPECT_EQ(place.options.get("skin"), engine::Value(""));
    const auto& effect = result.calls[1];
    EXPECT_EQ(effect.options.get("delay"), engine::Value(0.02));
    // Lists count from 1, so get(1) is the first entry. Its id list mixes single and double quotes
    // and ends in a comma, and the two quote forms read alike.
    const auto& entry = effect.options.get("effects").get(1);
    EXPECT_EQ(entry.get("effect"), engine::Value("dynamicAppear"));
    EXPECT_EQ(entry.get("id").get(1), engine::Value("1_104_8"));
    EXPECT_EQ(entry.get("id").get(2), engine::Value("1_031"));
    EXPECT_TRUE(result.calls[2].options.isNil());
    EXPECT_EQ(result.calls[4].command, "AddLastAction");
}

TEST(StoryScriptReaderTest, RefusesMalformedFilesNamingTheLine) {
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"unterminated text", script("\tWait(\"reza\", {delay = \"1})\n"), 2, "unterminated text"},
        {"missing comma", script("\tWait(\"reza\", {delay = \"1\"\n\t\tinfo = \"x\"})\n"), 3, "comma is missing"},
        {"unknown command", script("\tWait(\"reza\", {delay = \"1\"})\n\tos_execute(\"reza\", {})\n"), 3,
         "unknown command \"os_execute\""},
        {"nested call", script("\tWait(\"reza\", {delay = GetBird(\"lily\")})\n"), 2, "cannot stand inside"},
        {"number option that is none", script("\tWait(\"reza\", {delay = \"soon\"})\n"), 2,
         "reads \"delay\" as a number"},
        {"deep braces", script("\tPlayBuildingEffect(\"reza\", {effects = {{id = {{\"a\"}}}}})\n"), 2, "too deep"},
        {"comment", script("\t-- a note\n"), 2, "comment"},
        {"two calls on a line", script("\tAddBird(\"lily\") AddBird(\"kiko\")\n"), 2, "one command call a line"},
        {"id-only command with options", script("\tAddBird(\"lily\", {})\n"), 2, "only the character id"},
        {"bare flag", script("\tSetRoleVisible(\"lily\", {visible = false})\n"), 2, "written as text"},
        {"duplicate key", script("\tWait(\"reza\", {delay = \"1\", delay = \"2\"})\n"), 2, "given twice"},
        {"unclosed braces", "function RunScript()\n\tWait(\"reza\", {delay = \"1\"\n", 2, "not closed"},
        {"no end", "function RunScript()\n\tAddLastAction()\n", 3, "before the \"end\""},
        {"code after end", script("") + "os.exit()\n", 4, "nothing may follow"},
        {"not a script", "local x = 1\n", 1, "starts with"},
    };
    for (const auto& c : cases) {
        auto result = StoryScriptReader::parse(c.text, "bad.story");
        EXPECT_FALSE(result.ok()) << c.what;
        EXPECT_TRUE(result.calls.empty()) << c.what;
        EXPECT_EQ(result.error.rfind("bad.story:" + std::to_string(c.line) + ":", 0), 0u) << c.what << ": " << result.error;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.what << ": " << result.error;
    }
}

TEST(StoryScriptReaderTest, RefusesAHugeFileUnreadAndDeepBracesWithoutRecursing) {
    std::string huge = script(std::string(10 * 1024 * 1024, ' '));
    auto result = StoryScriptReader::parse(huge, "huge.story");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error.rfind("huge.story:1:1:", 0), 0u) << result.error;

    // A parser that recursed once per brace would go 100000 calls down here, so the depth limit
    // has to stop it first.
    std::string deep = script("\tWait(\"reza\", {a = " + std::string(100000, '{'));
    result = StoryScriptReader::parse(deep, "deep.story");
    EXPECT_NE(result.error.find("too deep"), std::string::npos) << result.error;
}

TEST(StoryScriptReaderTest, ReadsTheChapterOneScenes) {
    for (const char* scene : {"ch1_see_who_is_at_the_door_init", "ch1_fix_the_steps_complete",
                              "ch1_install_lighting_around_the_room_complete"}) {
        const std::string file = std::string(GAME_SOURCE_DIR) + "/" + app::STORY_PLAY_FOLDER + scene +
                                 app::STORY_SCRIPT_EXTENSION;
        auto text = engine::FileUtils::getInstance()->getStringFromFile(file);
        ASSERT_TRUE(text) << file;
        auto result = StoryScriptReader::parse(*text, scene);
        EXPECT_TRUE(result.ok()) << result.error;
        // back() on an empty vector is undefined, so this check has to end the test before the
        // next line runs.
        ASSERT_FALSE(result.calls.empty());
        EXPECT_EQ(result.calls.back().command, "AddLastAction") << scene;
    }
}

}  // namespace
