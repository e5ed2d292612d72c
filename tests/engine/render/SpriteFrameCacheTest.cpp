/*
 * Checks sprite sheet parsing and the shared frame cache, from plist text to frames, textures and
 * loaded flags. Sheets of formats 0 and 1 and malformed ones go straight to parseSpriteSheet as
 * text; the other tests load files through the cache, which also needs the sheet's image. The
 * cache is a singleton, so a test that expects zero frames depends on nothing being left in it
 * beforehand. The later tests cover who owns a name when frames are replaced, removed or shared
 * between sheets, and how that changes whether a sheet still counts as loaded.
 */
#include "engine/render/SpriteFrameCache.h"

#include <map>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "engine/render/TextureCache.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {

class SpriteFrameCacheTest : public testing_support::EngineTest {
protected:
    // Asks for the instance on each call, so no pointer is kept across Director::resetInstance().
    SpriteFrameCache* frames() { return SpriteFrameCache::getInstance(); }
};

// Takes the format as text so that a test can write values no int can hold, such as 1e20. The
// frames and extraMeta strings are pasted in unescaped: frames must be key and value pairs for the
// frames dictionary, extraMeta pairs for the metadata one.
std::string plistWithFormatText(const std::string& format, const std::string& frames,
                                const std::string& extraMeta = "") {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><real>" + format + "</real>" + extraMeta +
           "</dict></dict></plist>";
}

// For whole-number formats: plistWithFrames(2, "") gives a format 2 sheet with an empty frames
// dictionary.
std::string plistWithFrames(int format, const std::string& frames, const std::string& extraMeta = "") {
    return plistWithFormatText(std::to_string(format), frames, extraMeta);
}

TEST_F(SpriteFrameCacheTest, Format2FramesGiveRectRotationOffsetAndOriginalSize) {
    auto result = frames()->addSpriteFramesWithFile("sprites/sheet.plist");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.frameCount, 3u);
    EXPECT_TRUE(frames()->isSpriteFramesWithFileLoaded("sprites/sheet.plist"));

    auto plain = frames()->getSpriteFrameByName("plain.png");
    auto rotated = frames()->getSpriteFrameByName("rotated.png");
    auto trimmed = frames()->getSpriteFrameByName("trimmed.png");
    // Stops the test here if a name is absent, since the lines below dereference all three.
    ASSERT_TRUE(plain && rotated && trimmed);
    // The image beside the plist, shared by all its frames and cached.
    EXPECT_EQ(plain->getTexture(), director->getTextureCache()->getTextureForKey("sprites/sheet.png"));
    EXPECT_EQ(rotated->getTexture(), plain->getTexture());

    EXPECT_EQ(plain->getRect(), Rect(0, 0, 4, 3));
    EXPECT_FALSE(plain->isRotated());
    EXPECT_EQ(plain->getOriginalSize(), Size(4, 3));
    EXPECT_EQ(rotated->getRect(), Rect(4, 0, 5, 2));
    EXPECT_TRUE(rotated->isRotated());
    EXPECT_EQ(trimmed->getRect(), Rect(8, 0, 4, 4));
    EXPECT_EQ(trimmed->getOffset(), Vec2(1, -1));
    // The original size is that of the untrimmed picture: 8 by 6, though only 4 by 4 pixels of it
    // lie in the sheet.
    EXPECT_EQ(trimmed->getOriginalSize(), Size(8, 6));
}

TEST_F(SpriteFrameCacheTest, Format3ReadsSpriteFieldsAndAliases) {
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sprites/sheet3.plist"));
    auto leaf = frames()->getSpriteFrameByName("leaf.png");
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->getRect(), Rect(11, 1, 3, 5));
    EXPECT_TRUE(leaf->isRotated());
    EXPECT_EQ(leaf->getOffset(), Vec2(-0.5f, 2));
    EXPECT_EQ(leaf->getOriginalSize(), Size(6, 9));
    // Compares pointers: an alias is a second name for the same SpriteFrame object, not an equal
    // copy. The removal test depends on this when it counts who still holds the frame.
    EXPECT_EQ(frames()->getSpriteFrameByName("leaf_alias.png"), leaf);
}

TEST_F(SpriteFrameCacheTest, OlderFormatsParseFromText) {
    // Format 0 spreads a frame over single number keys, and integer and real elements are both
    // accepted. Frame a.png gives every key, while b.png leaves out the offset and original size
    // to reach the defaults.
    auto format0 = parseSpriteSheet(plistWithFrames(
        0, "<key>a.png</key><dict><key>x</key><integer>1</integer><key>y</key><real>2</real>"
           "<key>width</key><integer>3</integer><key>height</key><integer>4</integer>"
           "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>"
           "<key>originalWidth</key><integer>-6</integer><key>originalHeight</key><integer>8</integer></dict>"
           "<key>b.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
           "<key>width</key><integer>2</integer><key>height</key><integer>2</integer></dict>"));
    ASSERT_TRUE(format0.ok()) << format0.error;
    // Guards the indexing below; frames come back in the order the text lists them.
    ASSERT_EQ(format0.frames.size(), 2u);
    EXPECT_EQ(format0.frames[0].rect, Rect(1, 2, 3, 4));
    EXPECT_EQ(format0.frames[0].offset, Vec2(0.5f, -1));
    EXPECT_EQ(format0.frames[0].originalSize, Size(6, 8));  // negative widths were written by old tools
    EXPECT_EQ(format0.frames[1].originalSize, Size(2, 2));  // absent: the frame's own size

    // The spaces inside the braces must not matter: "{{ 5, 6 },{ 7, 8 }}" reads as x 5, y 6, width
    // 7, height 8. The rotated key is set to true here so that the check below proves it is
    // ignored.
    auto format1 = parseSpriteSheet(plistWithFrames(
        1, "<key>c.png</key><dict><key>frame</key><string>{{ 5, 6 },{ 7, 8 }}</string>"
           "<key>offset</key><string>{1,2}</string><key>sourceSize</key><string>{9,10}</string>"
           "<key>rotated</key><true/></dict>",
        "<key>textureFileName</key><string>atlas.png</string>"));
    ASSERT_TRUE(format1.ok()) << format1.error;
    EXPECT_EQ(format1.textureFileName, "atlas.png");
    EXPECT_EQ(format1.frames[0].rect, Rect(5, 6, 7, 8));
    EXPECT_FALSE(format1.frames[0].rotated);  // format 1 has no rotation
    EXPECT_EQ(format1.frames[0].originalSize, Size(9, 10));
}

TEST_F(SpriteFrameCacheTest, MalformedSheetsSayWhy) {
    // One sheet text and a part of the error it must give. An empty reason marks a text that must
    // parse.
    struct Case {
        std::string text;
        std::string reason;
    } cases[] = {
        {"<plist><dict><key>frames</key>", "not well-formed XML"},
        {"<plist><array/></plist>", "no top-level <dict>"},
        {plistWithFrames(2, ""), ""},  // an empty sheet is fine
        {"<plist><dict><key>metadata</key><dict/></dict></plist>", "no 'frames' dictionary"},
        {plistWithFrames(7, ""), "unsupported format 7"},
        // Far outside an int: refused as written, never converted.
        {plistWithFormatText("1e20", ""), "unsupported format 1e20"},
        {plistWithFormatText("-4e9", ""), "unsupported format -4e9"},
        {plistWithFrames(2, "<key>a.png</key><dict><key>frame</key><string>{{1,2},{3}}</string></dict>"),
         "frame 'a.png': frame is not a rectangle"},
        {plistWithFrames(2, "<key>a.png</key><dict><key>offset</key><string>{0,0}</string></dict>"),
         "frame 'a.png': frame is missing"},
        {plistWithFrames(0, "<key>a.png</key><dict><key>x</key><string>left</string></dict>"),
         "frame 'a.png': x is not a number"},
        {plistWithFrames(2, "<key>a.png</key><string>oops</string>"), "frame 'a.png' is not a dictionary"},
        {plistWithFrames(2, "<key>a.png</key>"), "key 'a.png' has no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto sheet = parseSpriteSheet(c.text);
        if (c.reason.empty()) {
            EXPECT_TRUE(sheet.ok()) << sheet.error;
        } else {
            // Looks for the reason as a substring, so the error may carry more detail around it.
            EXPECT_NE(sheet.error.find(c.reason), std::string::npos) << sheet.error;
            // A failed parse hands out no frames at all, so a caller can't pick up half a sheet.
            EXPECT_TRUE(sheet.frames.empty());
        }
    }
}

TEST_F(SpriteFrameCacheTest, UnreadableSheetOrImageAddsNothingAndLogs) {
    std::string dir = writableDir;
    // Makes the files written below reachable by bare name, as the cases ask for them. File names
    // are appended straight to dir, so it has to end with a separator.
    FileUtils::getInstance()->addSearchPath(dir, true);
    FileUtils::getInstance()->writeStringToFile("<plist><dict>", dir + "bad.plist");
    // This sheet parses well and fails only at its image, which doesn't exist. It shows that a
    // late failure adds nothing either.
    FileUtils::getInstance()->writeStringToFile(
        plistWithFrames(2, "<key>x.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>",
                        "<key>textureFileName</key><string>gone.png</string>"),
        dir + "noimage.plist");
    struct Case {
        const char* plist;
        const char* logged;
    } cases[] = {{"missing.plist", "not found"}, {"bad.plist", "not well-formed"}, {"noimage.plist", "gone.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plist);
        // A new capture for each case, so a message from an earlier one can't satisfy the checks.
        LogCapture log;
        auto result = frames()->addSpriteFramesWithFile(c.plist);
        EXPECT_FALSE(result.ok());
        // The log must name the sheet that failed as well as the cause.
        EXPECT_TRUE(log.contains(c.plist)) << result.error;
        EXPECT_TRUE(log.contains(c.logged)) << result.error;
        EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded(c.plist));
    }
    // Frame x.png of noimage.plist was parsed correctly; had it been added before the image was
    // loaded, the count would be 1.
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, AsyncSheetLoadsReportOnceInALaterStepAlsoOnFailure) {
    std::string dir = writableDir;
    FileUtils::getInstance()->addSearchPath(dir, true);
    FileUtils::getInstance()->writeStringToFile(
        plistWithFrames(2, "<key>x.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>",
                        "<key>textureFileName</key><string>gone.png</string>"),
        dir + "noimage.plist");
    // Keeps a list for each sheet rather than a flag, so that a second report for one request
    // would show.
    std::map<std::string, std::vector<SpriteSheetLoad>> reports;
    auto request = [&](const std::string& plist) {
        // The plist name is captured by copy because the callback runs after request() has
        // returned, when the string behind the reference may be gone. The map outlives the
        // pumping, so a reference to it is enough.
        frames()->addSpriteFramesWithFileAsync(plist, [&reports, plist](const SpriteSheetLoad& r) {
            reports[plist].push_back(r);
        });
    };
    LogCapture log;
    for (const char* plist : {"sprites/sheet.plist", "missing.plist", "noimage.plist"}) request(plist);
    EXPECT_TRUE(reports.empty()) << "reports come in a later step";
    // The map gains an entry only when a callback runs, so size 3 means that each sheet has
    // reported at least once.
    ASSERT_TRUE(pumpUntil([&] { return reports.size() == 3; }));
    // Extra steps give an unwanted second report time to arrive before the sizes are checked.
    for (int i = 0; i < 5; ++i) step(0.f);

    ASSERT_EQ(reports["sprites/sheet.plist"].size(), 1u);
    EXPECT_TRUE(reports["sprites/sheet.plist"][0].ok()) << reports["sprites/sheet.plist"][0].error;
    EXPECT_EQ(reports["sprites/sheet.plist"][0].frameCount, 3u);
    auto plain = frames()->getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTexture(), director->getTextureCache()->getTextureForKey("sprites/sheet.png"));
    for (const char* failed : {"missing.plist", "noimage.plist"}) {
        ASSERT_EQ(reports[failed].size(), 1u) << failed;
        EXPECT_FALSE(reports[failed][0].ok()) << failed;
        EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded(failed));
    }
    EXPECT_TRUE(log.contains("gone.png"));

    // A sheet already loaded answers too, once and later.
    request("sprites/sheet.plist");
    // Still one: even a sheet that needs no reading isn't answered during the call.
    EXPECT_EQ(reports["sprites/sheet.plist"].size(), 1u);
    step(0.f);
    ASSERT_EQ(reports["sprites/sheet.plist"].size(), 2u);
    // The repeated load reports the sheet's 3 frames, not 0 for nothing newly added.
    EXPECT_EQ(reports["sprites/sheet.plist"][1].frameCount, 3u);
}

TEST_F(SpriteFrameCacheTest, ImageCanBeGivenByPathOrTexture) {
    // The given path takes the place of the image beside the plist; the width of 12 pixels is
    // checked on the texture the frame ends up with.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sprites/sheet.plist", "sprites/panel.png"));
    EXPECT_EQ(frames()->getSpriteFrameByName("plain.png")->getTexture()->getPixelsWide(), 12);
    frames()->removeSpriteFramesFromFile("sprites/sheet.plist");

    auto texture = director->getTextureCache()->addImage("sprites/rgb2x2.png");
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sprites/sheet3.plist", texture));
    // The frame uses the very texture passed in, with no copy and no lookup of the sheet's own
    // image.
    EXPECT_EQ(frames()->getSpriteFrameByName("leaf.png")->getTexture(), texture);
}

TEST_F(SpriteFrameCacheTest, RemovingFramesAndSheets) {
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sprites/sheet.plist"));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sprites/sheet3.plist"));
    // A frame without a texture is enough here, as only its identity is compared.
    auto mine = SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 1, 1));
    frames()->addSpriteFrame(mine, "plain.png");  // replaces the sheet's frame of that name

    frames()->removeSpriteFramesFromFile("sprites/sheet.plist");
    EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded("sprites/sheet.plist"));
    EXPECT_EQ(frames()->getSpriteFrameByName("rotated.png"), nullptr);
    EXPECT_EQ(frames()->getSpriteFrameByName("plain.png"), mine);  // not the sheet's any more
    EXPECT_TRUE(frames()->getSpriteFrameByName("leaf.png"));

    // A sheet missing one of its frames loads again in full.
    frames()->removeSpriteFrameByName("leaf_alias.png");
    EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded("sprites/sheet3.plist"));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sprites/sheet3.plist"));
    EXPECT_TRUE(frames()->getSpriteFrameByName("leaf_alias.png"));

    // From here the test itself owns a reference to the frame of leaf.png.
    auto held = frames()->getSpriteFrameByName("leaf.png");
    // The alias points at the same frame, so its reference goes first; then `held` alone is what
    // keeps leaf.png from counting as unused.
    frames()->removeSpriteFrameByName("leaf_alias.png");
    // Leaves the cache as the only holder of this frame, so the sweep below must drop plain.png.
    mine.reset();
    frames()->removeUnusedSpriteFrames();
    EXPECT_EQ(frames()->getSpriteFrameByName("leaf.png"), held);
    EXPECT_EQ(frames()->getSpriteFrameByName("plain.png"), nullptr);

    frames()->removeSpriteFrames();
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
}

// Two sheets may hold a picture under one name (scenes that share it each load their own sheet):
// dropping one sheet leaves the name to the other while that one is loaded.
TEST_F(SpriteFrameCacheTest, ANameTwoSheetsHoldStaysWhileEitherIsLoaded) {
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sprites/sheet.plist"));
    auto kept = frames()->getSpriteFrameByName("plain.png");  // a sprite still shows the first sheet's
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sprites/shared.plist"));
    frames()->removeSpriteFramesFromFile("sprites/shared.plist");
    // The name falls back to the first sheet's frame, the same object as before, which `kept` has
    // held alive while it was replaced.
    EXPECT_EQ(frames()->getSpriteFrameByName("plain.png"), kept);
    EXPECT_TRUE(frames()->isSpriteFramesWithFileLoaded("sprites/sheet.plist"));

    // Nothing keeps the first sheet's frame once the second replaced it: the first reads again.
    kept.reset();
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sprites/shared.plist"));
    frames()->removeSpriteFramesFromFile("sprites/shared.plist");
    EXPECT_EQ(frames()->getSpriteFrameByName("plain.png"), nullptr);
    // Losing plain.png alone makes the whole sheet count as not loaded. That lets the next add
    // read the file again and bring the name back.
    EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded("sprites/sheet.plist"));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sprites/sheet.plist"));
    EXPECT_TRUE(frames()->getSpriteFrameByName("plain.png"));
    EXPECT_TRUE(frames()->getSpriteFrameByName("rotated.png"));

    // The first loaded after the second, and the first dropped: the second's frame stays.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sprites/shared.plist"));
    // The frame now under the name belongs to shared.plist, which was added last. Removing
    // sheet.plist by name alone would take it away too.
    auto second = frames()->getSpriteFrameByName("plain.png");
    frames()->removeSpriteFramesFromFile("sprites/sheet.plist");
    EXPECT_EQ(frames()->getSpriteFrameByName("plain.png"), second);
}

TEST_F(SpriteFrameCacheTest, DirectorResetEmptiesTheCache) {
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sprites/sheet.plist"));
    Director::resetInstance();
    // The fixture's pointer refers to the instance just reset, so it is fetched again before
    // further use.
    director = Director::getInstance();
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
    EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded("sprites/sheet.plist"));
}

}  // namespace
