// Opening the sound device on a machine that may have no sound card: the
// outcome is at most one line of ours, never the sound library's own probe.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/velk/VelkTest.h"
#include "velk/SoundPlayer.h"

namespace {

class SoundDeviceTest : public testing_support::VelkTest {
protected:
    void SetUp() override {
        VelkTest::SetUp();
        if (const char* driver = std::getenv("SDL_AUDIODRIVER")) savedDriver = driver;
        unsetenv("SDL_AUDIODRIVER");  // the real probe, as a player's start has it
    }
    void TearDown() override {
        if (savedDriver) setenv("SDL_AUDIODRIVER", savedDriver->c_str(), 1);
        VelkTest::TearDown();
    }
    std::optional<std::string> savedDriver;
};

TEST_F(SoundDeviceTest, OpeningTheDeviceSaysAtMostOneLine) {
    engine::LogCapture log;
    testing::internal::CaptureStderr();
    {
        velk::SoundPlayer player(velk::SoundPlayer::Output::Auto);
        auto table = engine::FileUtils::getInstance()->getStringFromFile("velk/audio_config.json");
        ASSERT_TRUE(table && player.init(*table, false, false));
        player.playEffect("common_click");  // needs the device: it starts opening
        EXPECT_TRUE(player.isOpeningDevice());
    }  // the player waits for the opening to end, then closes what it opened
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    EXPECT_LE(log.lines().size(), 1u);
    for (const auto& line : log.lines()) EXPECT_NE(line.find("sound:"), std::string::npos) << line;
}

}  // namespace
