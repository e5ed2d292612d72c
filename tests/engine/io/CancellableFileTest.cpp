/*
 * Opens a real 2 x 2 PNG through a stream tied to an atomic flag: it decodes while the flag is
 * false, reads give nothing once it is true, and a missing file gives no stream.
 */
#include "engine/io/CancellableFile.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/io/FileUtils.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {

class CancellableFileTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        png = FileUtils::getInstance()->fullPathForFilename("sprites/rgb2x2.png");
    }
    std::string png;
    std::atomic<bool> cancel{false};
};

TEST_F(CancellableFileTest, DecodesAsAPlainFileWhileNotCancelled) {
    ASSERT_FALSE(png.empty());
    SDL_RWops* rw = openCancellableFile(png, cancel);
    ASSERT_NE(rw, nullptr);
    // The 1 makes SDL_image close the stream whether or not the decode succeeds, so the test must
    // not close it again.
    SDL_Surface* image = IMG_LoadTyped_RW(rw, 1, "png");
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 2);
    EXPECT_EQ(image->h, 2);
    SDL_FreeSurface(image);
}

TEST_F(CancellableFileTest, ReadsStopOnceCancelledAndTheDecodeFails) {
    SDL_RWops* rw = openCancellableFile(png, cancel);
    ASSERT_NE(rw, nullptr);
    char head[8];
    EXPECT_EQ(SDL_RWread(rw, head, 1, 4), 4u);
    // The stream is already open and four bytes in, so the flag has to be looked at by later reads
    // too, not just at opening.
    cancel = true;
    EXPECT_EQ(SDL_RWread(rw, head, 1, 4), 0u);
    EXPECT_EQ(std::string(SDL_GetError()), "the load was cancelled");
    EXPECT_EQ(SDL_RWseek(rw, 0, RW_SEEK_SET), 0);
    EXPECT_EQ(IMG_LoadTyped_RW(rw, 1, "png"), nullptr);  // closes the stream
}

TEST_F(CancellableFileTest, MissingFileOpensNothing) {
    EXPECT_EQ(openCancellableFile(png + ".absent", cancel), nullptr);
}

}  // namespace
