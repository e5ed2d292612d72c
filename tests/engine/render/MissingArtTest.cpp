// The game ships without art: missing images and frames are expected, noted
// once each at debug level and summed up in one info line at the end of a run.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {

// Requests images that do not exist through sprites, nine-part sprites, the texture cache and a
// whole application run, then compares the captured log lines and the cache's set of missing names
// with what is expected. Each test creates its LogCapture before it makes any request, so the
// counts cover everything logged after that. linesAt sorts the lines by level and
// threeHeadlessFrames keeps an application run short.
class MissingArtTest : public testing_support::EngineTest {
protected:
    static int linesAt(const LogCapture& log, const std::string& level) {
        int n = 0;
        // rfind from position 0 can only match at the start, so "debug: x" counts for "debug"
        // while a line that merely mentions the level further on does not.
        for (const auto& line : log.lines()) n += line.rfind(level + ": ", 0) == 0;
        return n;
    }
    static AppOptions threeHeadlessFrames() {
        AppOptions options;
        options.headless = true;
        options.frames = 3;
        return options;
    }
};

TEST_F(MissingArtTest, EachMissingImageOrFrameIsNotedOnceAtDebugLevel) {
    LogCapture log;
    // The second pass asks for the same four names; one line per request would give 8 lines
    // instead of 4.
    for (int twice = 0; twice < 2; ++twice) {
        scene->addChild(Sprite::create("ui/never_packed.png"));
        scene->addChild(Sprite::create("#never_packed_frame.png"));
        scene->addChild(Scale9Sprite::create("#never_packed_panel.png", Rect(1, 1, 1, 1)));
        director->getTextureCache()->addImageAsync("ui/never_loaded.png", [](std::shared_ptr<Texture2D>) {});
    }
    // The set and the log are read after a step, so that a miss the asynchronous request reports
    // late is counted too.
    step(0.f);
    EXPECT_EQ(director->getTextureCache()->getMissingArt(),
              (std::set<std::string>{"ui/never_packed.png", "#never_packed_frame.png", "#never_packed_panel.png",
                                     "ui/never_loaded.png"}));
    EXPECT_EQ(linesAt(log, "debug"), 4);
    EXPECT_EQ(log.lines().size(), 4u) << "no error or warning for art missing by design";

    // Dropping the four debug lines leaves the summary as the only line the next checks can find.
    log.clear();
    director->getTextureCache()->reportMissingArt();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(linesAt(log, "info"), 1);
    EXPECT_TRUE(log.contains("4 images are not packaged")) << log.lines()[0];
    EXPECT_TRUE(log.contains("ui/never_packed.png"));
}

TEST_F(MissingArtTest, AnUndecodableImageIsStillAnError) {
    LogCapture log;
    // A decoding failure gives null and one error, and the name stays out of the missing set.
    EXPECT_EQ(director->getTextureCache()->addImage("sprites/broken.png"), nullptr);
    EXPECT_EQ(linesAt(log, "error"), 1);
    EXPECT_TRUE(director->getTextureCache()->getMissingArt().empty());
}

TEST_F(MissingArtTest, ARunEndsWithOneLineForTheMissingArt) {
    LogCapture log;
    Application app;
    EXPECT_EQ(app.run(threeHeadlessFrames(), [&] {
        scene->addChild(Sprite::create("ui/shop_sign.png"));
        scene->addChild(Sprite::create("#close.png"));
    }), 0);
    EXPECT_EQ(linesAt(log, "error") + linesAt(log, "warning"), 0);
    EXPECT_EQ(linesAt(log, "info"), 1);
    EXPECT_TRUE(log.contains("art: 2 images are not packaged")) << (log.lines().empty() ? "" : log.lines().back());
}

TEST_F(MissingArtTest, ARunWithNothingMissingSaysNothingAboutArt) {
    LogCapture log;
    Application app;
    EXPECT_EQ(app.run(threeHeadlessFrames(), [] {}), 0);
    EXPECT_FALSE(log.contains("art:"));
}

}  // namespace
