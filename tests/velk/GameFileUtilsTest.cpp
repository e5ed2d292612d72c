/*
 * Exercises the file helpers and the pixel reader of GameFileUtils on real files in the writable
 * folder the VelkTest fixture gives. Names for saving and reading are relative to that folder,
 * while getColor also takes the full path that writable() builds. Refusals are checked twice, by
 * the return value and by the captured log.
 */
#include "velk/GameFileUtils.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/Log.h"
#include "tests/support/velk/VelkTest.h"

using velk::GameFileUtils;

class GameFileUtilsTest : public testing_support::VelkTest {};

TEST_F(GameFileUtilsTest, SaveFileAppendsAndReSaveFileReplaces) {
    // A missing file answers an empty optional, which differs from the empty string an existing
    // but empty file answers at the end of this block.
    EXPECT_FALSE(GameFileUtils::getFileDataByName("gameServerLog.txt"));
    EXPECT_TRUE(GameFileUtils::saveFile("a;", "gameServerLog.txt"));
    EXPECT_TRUE(GameFileUtils::saveFile("b;", "gameServerLog.txt"));
    EXPECT_EQ(GameFileUtils::getFileDataByName("gameServerLog.txt"), "a;b;");
    EXPECT_TRUE(GameFileUtils::reSaveFile("c;", "gameServerLog.txt"));
    EXPECT_EQ(GameFileUtils::getFileDataByName("gameServerLog.txt"), "c;");
    EXPECT_TRUE(GameFileUtils::reSaveFile("", "gameServerLog.txt"));
    EXPECT_EQ(GameFileUtils::getFileDataByName("gameServerLog.txt"), "");
    // sub-folders are made
    EXPECT_TRUE(GameFileUtils::saveFile("x", "logs/day/one.txt"));
    EXPECT_EQ(GameFileUtils::getFileDataByName("logs/day/one.txt"), "x");
    EXPECT_TRUE(std::filesystem::exists(writable("logs/day/one.txt")));
}

TEST_F(GameFileUtilsTest, RefusesNamesThatLeaveTheWritableFolder) {
    const std::string outside = writable("../outside_gfu.txt");
    // Each name breaks the rule in its own way. For instance "a/../../outside_gfu.txt" enters a,
    // steps back, then climbs one folder above the writable one.
    for (const std::string name : {"", "/tmp/x.txt", "../outside_gfu.txt", "a/../../outside_gfu.txt", "..", "a\\b",
                                   "folder/"}) {
        // A new capture for each name keeps an earlier name's message from satisfying the check.
        engine::LogCapture log;
        EXPECT_FALSE(GameFileUtils::saveFile("bad", name)) << name;
        EXPECT_FALSE(GameFileUtils::reSaveFile("bad", name)) << name;
        EXPECT_FALSE(GameFileUtils::getFileDataByName(name)) << name;
        EXPECT_TRUE(log.contains("refused")) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists("/tmp/x.txt") && GameFileUtils::getFileDataByName("/tmp/x.txt"));
    // Two dots inside a longer segment are not a parent step, so the test must go by whole
    // segments and not search for "..".
    EXPECT_TRUE(GameFileUtils::isPlainRelativeName("a..b/c.txt"));
}

TEST_F(GameFileUtilsTest, GetColorReadsAPixelCountingRowsFromTheBottom) {
    // 2 x 3 image: the top row red, the bottom row half-transparent blue.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 2, 3, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(image, nullptr);
    auto* px = static_cast<uint8_t*>(image->pixels);
    auto put = [&](int x, int rowFromTop, engine::Color4B c) {
        // Rows lie pitch bytes apart, which may exceed width * 4, so the row offset must not be
        // worked out from the width.
        uint8_t* p = px + rowFromTop * image->pitch + x * 4;
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    };
    for (int x = 0; x < 2; ++x) {
        put(x, 0, {255, 0, 0, 255});
        put(x, 1, {0, 255, 0, 255});
        put(x, 2, {0, 0, 255, 128});
    }
    // Alpha 0 shows that a fully transparent pixel is still answered as a colour, not as a
    // failure.
    put(1, 2, {10, 20, 30, 0});
    const std::string path = writable("mask.png");
    ASSERT_EQ(IMG_SavePNG(image, path.c_str()), 0);
    SDL_FreeSurface(image);

    // In this image of three rows, y = 0 is row 2 from the top and y = 2 is row 0.
    EXPECT_EQ(GameFileUtils::getColor(path, 0, 0), engine::Color4B(0, 0, 255, 128));
    EXPECT_EQ(GameFileUtils::getColor(path, 0, 2), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(GameFileUtils::getColor(path, 1, 1), engine::Color4B(0, 255, 0, 255));
    EXPECT_EQ(GameFileUtils::getColor(path, 1, 0)->a, 0);
    // Valid x is 0 to 1 here, so 2 is the first column outside.
    EXPECT_FALSE(GameFileUtils::getColor(path, 2, 0));
    EXPECT_FALSE(GameFileUtils::getColor(path, 0, -1));
    engine::LogCapture log;
    EXPECT_FALSE(GameFileUtils::getColor("no_such_mask.png", 0, 0));
    EXPECT_TRUE(log.contains("no_such_mask.png"));
    GameFileUtils::reSaveFile("not a png", "broken.png");
    EXPECT_FALSE(GameFileUtils::getColor(writable("broken.png"), 0, 0));
}
