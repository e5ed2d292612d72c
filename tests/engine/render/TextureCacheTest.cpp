/*
 * Checks how the texture cache decodes, stores, releases and reports images, and how it finds
 * placeholder sizes. addImage answers at once, while addImageAsync leaves decoding to workers and
 * runs its callback in a later director step on the main thread. The asynchronous tests therefore
 * pump steps until a report arrives, and several then step a little more to catch a duplicate. The
 * default pixel format is static state that the tests change, so the fixture puts it back after
 * each one.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <thread>

#include "engine/ErrorBoundary.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {

class TextureCacheTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The base must run first, since the next line already uses its director.
        EngineTest::SetUp();
        cache = director->getTextureCache();
    }
    void TearDown() override {
        // Done here rather than in the tests, because a failed ASSERT leaves a test early and the
        // format would leak into the next one.
        Texture2D::setDefaultPixelFormat(PixelFormat::RGBA8888);
        EngineTest::TearDown();
    }

    // Taken from the director of SetUp, so it isn't to be used after Director::resetInstance();
    // the reset test works only with the new director from then on.
    TextureCache* cache = nullptr;
};

TEST_F(TextureCacheTest, DecodesPngIntoRgbaRowsFromTheTop) {
    auto texture = cache->addImage("sprites/rgb2x2.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    // Four different pixels fix the orientation: with rows from the bottom up, (0, 0) would be
    // blue instead of red.
    EXPECT_EQ(texture->getPixel(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(texture->getPixel(1, 0), Color4B(0, 255, 0, 255));
    EXPECT_EQ(texture->getPixel(0, 1), Color4B(0, 0, 255, 255));
    // Only alpha is checked, as the colour of a fully transparent pixel doesn't show.
    EXPECT_EQ(texture->getPixel(1, 1).a, 0);
}

TEST_F(TextureCacheTest, SecondLoadOfTheSameFileIsTheCachedTexture) {
    auto first = cache->addImage("sprites/rgb2x2.png");
    auto full = FileUtils::getInstance()->fullPathForFilename("sprites/rgb2x2.png");
    // The relative name and the full path must lead to one entry, which is stored under the full
    // path.
    EXPECT_EQ(cache->addImage(full), first);
    EXPECT_EQ(cache->getTextureForKey("sprites/rgb2x2.png"), first);
    EXPECT_EQ(cache->getTextureForKey(full), first);
    ASSERT_EQ(cache->getCachedTextureInfo().size(), 1u);
    EXPECT_EQ(cache->getCachedTextureInfo()[0].key, full);
}

TEST_F(TextureCacheTest, RemovalByTextureKeyUnusedAndAll) {
    auto a = cache->addImage("sprites/rgb2x2.png");
    cache->addImage("sprites/sheet.png");
    cache->addImage("sprites/panel.png");

    EXPECT_TRUE(cache->removeTexture(a));
    // The return value tells whether something was removed, so the second call gives false.
    EXPECT_FALSE(cache->removeTexture(a));
    EXPECT_EQ(cache->getTextureForKey("sprites/rgb2x2.png"), nullptr);
    EXPECT_EQ(a->getPixelsWide(), 2);  // the holder keeps its texture

    EXPECT_TRUE(cache->removeTextureForKey("sprites/sheet.png"));
    EXPECT_FALSE(cache->removeTextureForKey("sprites/sheet.png"));

    // The entry was just removed, so this loads the image again, this time with a holder.
    auto held = cache->addImage("sprites/sheet.png");
    cache->removeUnusedTextures();  // panel.png is held by no one
    ASSERT_EQ(cache->getCachedTextureInfo().size(), 1u);
    // Counts holders outside the cache: `held` is the one, and the cache's own reference isn't
    // included.
    EXPECT_EQ(cache->getCachedTextureInfo()[0].useCount, 1);
    EXPECT_EQ(cache->getTextureForKey("sprites/sheet.png"), held);

    cache->removeAllTextures();
    EXPECT_TRUE(cache->getCachedTextureInfo().empty());
}

TEST_F(TextureCacheTest, MissingOrUndecodableImageIsNullAndLoggedOnce) {
    // One name has no file, the other has a file that can't be decoded; both must behave alike.
    for (const char* name : {"sprites/nothing_here.png", "sprites/broken.png"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(cache->addImage(name), nullptr);
        EXPECT_EQ(cache->addImage(name), nullptr);
        // Two failed calls but one line: a repeated request for a bad image stays quiet, which
        // keeps a per-frame lookup from flooding the log.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(name));
    }
    EXPECT_TRUE(cache->getCachedTextureInfo().empty());
}

TEST_F(TextureCacheTest, TextureRecordsThePixelFormatInForceAtLoad) {
    Texture2D::setDefaultPixelFormat(PixelFormat::RGBA4444);
    auto sixteen = cache->addImage("sprites/rgb2x2.png");
    Texture2D::setDefaultPixelFormat(PixelFormat::RGBA8888);
    auto thirtyTwo = cache->addImage("sprites/sheet.png");
    EXPECT_EQ(sixteen->getPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_EQ(thirtyTwo->getPixelFormat(), PixelFormat::RGBA8888);

    // An asynchronous load keeps the format of its request, even when it changes before the report.
    std::shared_ptr<Texture2D> loaded;
    Texture2D::setDefaultPixelFormat(PixelFormat::RGB565);
    cache->addImageAsync("sprites/panel.png", [&](std::shared_ptr<Texture2D> t) { loaded = std::move(t); });
    Texture2D::setDefaultPixelFormat(PixelFormat::RGBA8888);
    ASSERT_TRUE(pumpUntil([&] { return loaded != nullptr; }));
    EXPECT_EQ(loaded->getPixelFormat(), PixelFormat::RGB565);
    // Delivering an RGB565 texture must not disturb the default in force at that time.
    EXPECT_EQ(Texture2D::getDefaultPixelFormat(), PixelFormat::RGBA8888);
}

// A scene's batch is more files than there are decode workers: each is decoded once, with its
// own pixels, in the format of its request. Half are RGB without alpha, which the decoder hands
// over in another layout and the cache converts.
TEST_F(TextureCacheTest, ABatchLargerThanTheWorkersGivesEveryFileItsPixelsAndFormat) {
    // Three files for each worker, so that requests have to queue.
    constexpr int FILES = int(TextureCache::MAX_DECODE_WORKERS) * 3;
    std::vector<std::string> names;
    for (int i = 0; i < FILES; ++i) {
        const bool opaque = i % 2 == 0;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
            0, 3, 2, 32, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32);
        ASSERT_TRUE(surface);
        // The index is coded into the colour, so swapped results show: file 3 is filled with (30,
        // 200, 252, 128). The surface without alpha drops the 128.
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, Uint8(i * 10), 200, Uint8(255 - i), 128));
        if (opaque) {
            // Saved as 24-bit RGB.
            SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
            // The conversion returned a new surface, so the old one is freed before its pointer is
            // overwritten.
            SDL_FreeSurface(surface);
            surface = rgb;
        }
        names.push_back(writable("batch" + std::to_string(i) + ".png"));
        ASSERT_EQ(IMG_SavePNG(surface, names.back().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }
    // Sized in advance and written by index, so the order in which loads finish doesn't matter.
    std::vector<std::shared_ptr<Texture2D>> loaded(FILES);
    std::vector<int> reports(FILES, 0);
    for (int i = 0; i < FILES; ++i) {
        // Format goes by i % 3 and alpha by i % 2, so files 0 to 3 already give all four pairs.
        // The default changes between requests, which would expose a format read at decode or
        // delivery time.
        Texture2D::setDefaultPixelFormat(i % 3 ? PixelFormat::RGBA4444 : PixelFormat::RGBA8888);
        // The index is captured by copy, since the loop has moved on when the callback runs.
        cache->addImageAsync(names[size_t(i)], [&, i](std::shared_ptr<Texture2D> t) {
            ++reports[size_t(i)];
            loaded[size_t(i)] = std::move(t);
        });
    }
    Texture2D::setDefaultPixelFormat(PixelFormat::RGBA8888);
    ASSERT_TRUE(pumpUntil([&] { return cache->getPendingAsyncCount() == 0; }));
    for (int i = 0; i < 5; ++i) director->step(0.f);
    for (int i = 0; i < FILES; ++i) {
        SCOPED_TRACE(names[size_t(i)]);
        EXPECT_EQ(reports[size_t(i)], 1);
        ASSERT_TRUE(loaded[size_t(i)]);
        EXPECT_EQ(loaded[size_t(i)]->getPixelFormat(), i % 3 ? PixelFormat::RGBA4444 : PixelFormat::RGBA8888);
        EXPECT_EQ(loaded[size_t(i)]->getPixelsWide(), 3);
        // 200 and 128 can't be expressed in four bits per channel, so a texture marked RGBA4444
        // must still hold full 8-bit pixels. Files saved as RGB read back with alpha 255.
        EXPECT_EQ(loaded[size_t(i)]->getPixel(2, 1), Color4B(Uint8(i * 10), 200, Uint8(255 - i), i % 2 ? 128 : 255));
    }
}

TEST_F(TextureCacheTest, AsyncLoadReportsOnceOnTheMainThreadInALaterStep) {
    const auto mainThread = std::this_thread::get_id();
    int reports = 0;
    std::shared_ptr<Texture2D> loaded;
    // A default id stands for no thread, so it can't match the main thread by accident.
    std::thread::id reportThread;
    cache->addImageAsync("sprites/rgb2x2.png", [&](std::shared_ptr<Texture2D> t) {
        ++reports;
        loaded = std::move(t);
        reportThread = std::this_thread::get_id();
    });
    EXPECT_EQ(reports, 0);
    ASSERT_TRUE(pumpUntil([&] { return reports > 0; }));
    for (int i = 0; i < 5; ++i) director->step(0.f);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reportThread, mainThread);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded, cache->getTextureForKey("sprites/rgb2x2.png"));
    EXPECT_EQ(cache->getPendingAsyncCount(), 0u);
}

// A headless run that saves its frame waits for the workers before each step: after the wait,
// the next step delivers every load asked for, decoded or failed.
TEST_F(TextureCacheTest, AfterTheWaitForBackgroundWorkTheNextStepDeliversEveryLoad) {
    director->waitForBackgroundWork();  // nothing at the workers: returns at once
    int reports = 0;
    for (const char* name : {"sprites/sheet.png", "sprites/panel.png", "sprites/rgb2x2.png", "sprites/broken.png"})
        cache->addImageAsync(name, [&](std::shared_ptr<Texture2D>) { ++reports; });
    director->waitForBackgroundWork();
    // One step only: no pumping is allowed to help, and the undecodable file counts among the four
    // reports.
    director->step(0.f);
    EXPECT_EQ(reports, 4);
    EXPECT_EQ(cache->getPendingAsyncCount(), 0u);
}

TEST_F(TextureCacheTest, AsyncLoadOfAbsentImageReportsNullExactlyOnce) {
    for (const char* name : {"sprites/nothing_here.png", "sprites/broken.png", ""}) {
        SCOPED_TRACE(name);
        int reports = 0;
        // Starts false, so that only a callback given null can make it true.
        bool gotNull = false;
        cache->addImageAsync(name, [&](std::shared_ptr<Texture2D> t) {
            ++reports;
            gotNull = t == nullptr;
        });
        // A failure known early is still not reported during the call.
        EXPECT_EQ(reports, 0);
        ASSERT_TRUE(pumpUntil([&] { return reports > 0; }));
        for (int i = 0; i < 5; ++i) director->step(0.f);
        EXPECT_EQ(reports, 1);
        EXPECT_TRUE(gotNull);
    }
}

TEST_F(TextureCacheTest, EveryRequestForOneFileGetsItsOwnReport) {
    std::vector<std::shared_ptr<Texture2D>> reports;
    auto record = [&](std::shared_ptr<Texture2D> t) { reports.push_back(std::move(t)); };
    cache->addImageAsync("sprites/sheet.png", record);
    cache->addImageAsync("sprites/sheet.png", record);
    // Both requests were made before any step, so the second meets a load still under way and must
    // get a report of its own.
    ASSERT_TRUE(pumpUntil([&] { return reports.size() >= 2; }));

    // Already cached: still answered in a later step, never during the call.
    cache->addImageAsync("sprites/sheet.png", record);
    EXPECT_EQ(reports.size(), 2u);
    director->step(0.f);
    for (int i = 0; i < 5; ++i) director->step(0.f);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_TRUE(reports[0]);
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(reports[1], reports[2]);
}

TEST_F(TextureCacheTest, ThrowingCallbackIsReportedAndOthersStillRun) {
    std::vector<std::string> errors;
    setErrorHandler([&](const std::string&, const std::string& what) { errors.push_back(what); });
    int reports = 0;
    // The throwing callback is queued first, for the same image, so the other one running proves
    // that the exception didn't stop the delivery.
    cache->addImageAsync("sprites/panel.png", [&](std::shared_ptr<Texture2D>) { throw std::runtime_error("boom"); });
    cache->addImageAsync("sprites/panel.png", [&](std::shared_ptr<Texture2D>) { ++reports; });
    ASSERT_TRUE(pumpUntil([&] { return reports > 0; }));
    setErrorHandler(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "boom");
}

TEST_F(TextureCacheTest, DirectorResetWithLoadsInFlightDoesNotReport) {
    int reports = 0;
    // Two files asked for twice each, so shared requests are dropped too.
    for (int i = 0; i < 4; ++i)
        cache->addImageAsync(i % 2 ? "sprites/sheet.png" : "sprites/panel.png", [&](auto) { ++reports; });
    Director::resetInstance();  // joins the worker; the dropped requests never call back
    director = Director::getInstance();
    for (int i = 0; i < 5; ++i) director->step(0.f);
    EXPECT_EQ(reports, 0);
}

TEST_F(TextureCacheTest, PlaceholderSizesComeFromTheTableOrTheDefault) {
    LogCapture log;
    // Succeeds although one entry is bad: that entry is logged and skipped, and its name gets the
    // default of 64 by 64 like an unlisted one.
    ASSERT_TRUE(cache->loadPlaceholderSizes("sprites/placeholder_sizes.json"));
    EXPECT_TRUE(log.contains("bad_entry"));
    struct Case {
        const char* name;
        Size size;
    } cases[] = {
        {"ui/big_button.png", {120, 40}},  // listed with its extension, asked with folders
        {"#big_button.png", {120, 40}},    // a frame name
        {"effects/star.pvr.ccz", {30, 31}},  // listed by short name
        {"bad_entry", {64, 64}},
        {"unlisted.png", {64, 64}},
    };
    for (const auto& c : cases) EXPECT_EQ(cache->getPlaceholderSize(c.name), c.size) << c.name;
    // Drops the leading '#', the folders and both extensions, not just the last one.
    EXPECT_EQ(placeholderShortName("#ui/tower_01.pvr.ccz"), "tower_01");
}

}  // namespace
