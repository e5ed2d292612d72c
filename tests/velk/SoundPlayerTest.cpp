#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/velk/VelkTest.h"
#include "velk/SoundPlayer.h"

using velk::SoundPlayer;
using Kind = SoundPlayer::RecordKind;

namespace {

class SoundPlayerTest : public testing_support::VelkTest {
protected:
    void SetUp() override {
        VelkTest::SetUp();
        SoundPlayer::resetInstance(SoundPlayer::Output::Silent);
        player = SoundPlayer::getInstance();
        auto text = engine::FileUtils::getInstance()->getStringFromFile("velk/audio_config.json");
        ASSERT_TRUE(text);
        config = *text;
        ASSERT_TRUE(player->init(config, false, false));
    }
    void TearDown() override {
        SoundPlayer::resetInstance(SoundPlayer::Output::Silent);
        VelkTest::TearDown();
    }

    /// "kind:id" lines of the record since the last call.
    std::vector<std::string> take() {
        static const char* names[] = {"music-start",  "music-stop",    "music-pause",    "music-resume",
                                      "effect-start", "effect-stop",   "effect-finish",  "effects-pause",
                                      "effects-resume", "loaded",      "unloaded",       "refused"};
        std::vector<std::string> out;
        for (const auto& r : player->getRecord()) out.push_back(std::string(names[int(r.kind)]) + ":" + r.id);
        player->clearRecord();
        return out;
    }

    SoundPlayer* player = nullptr;
    std::string config;
    engine::LogCapture logs;  // missing sound files are expected here
};

using Lines = std::vector<std::string>;

TEST_F(SoundPlayerTest, ReadsTheSoundTable) {
    EXPECT_FALSE(player->isUsingDevice());
    const auto* home = player->findSound("amb_garden_home");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->music);
    EXPECT_FLOAT_EQ(home->volume, 0.8f);
    EXPECT_EQ(home->ambientId, "amb_garden_birds");
    EXPECT_FLOAT_EQ(home->lengthSec, 30.f);
    const auto* loop = player->findSound("outofmoves_loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_FALSE(loop->music);
    EXPECT_TRUE(loop->loop);
    struct Case { const char* id; size_t files; };
    for (Case c : {Case{"bird_chirp", 3}, Case{"common_click", 1}, Case{"no_files", 0}, Case{"nothing", 0}})
        EXPECT_EQ(player->getSoundFileCount(c.id), c.files) << c.id;
}

TEST_F(SoundPlayerTest, MalformedTableIsLoggedAndThePlayerStaysUsable) {
    for (const char* bad : {"{ not json", "[]", "{\"audio\": 3}", "{\"sounds\": {}}"}) {
        logs.clear();
        EXPECT_FALSE(player->init(bad, false, false)) << bad;
        EXPECT_TRUE(logs.contains("audio/config.json is malformed")) << bad;
    }
    EXPECT_NE(player->playEffect("common_click"), SoundPlayer::INVALID_HANDLE);  // the old table stays

    SoundPlayer::resetInstance(SoundPlayer::Output::Silent);
    player = SoundPlayer::getInstance();
    // A bad entry is skipped; the rest of the table holds.
    EXPECT_TRUE(player->init("{\"audio\": {\"a\": 5, \"b\": [\"effect\", 1, 0, \"\", 0.1, 0, 0, \"bb.wav,\"]}}",
                             false, false));
    EXPECT_TRUE(logs.contains("entry 'a'"));
    EXPECT_EQ(player->getSoundFileCount("b"), 1u);
    logs.clear();
    EXPECT_EQ(player->playEffect("a"), SoundPlayer::INVALID_HANDLE);
    EXPECT_TRUE(logs.contains("unknown sound id 'a'"));
    player->playBackgroundMusic("zzz");
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
}

TEST_F(SoundPlayerTest, PreloadCallsBackOncePerFileInALaterStep) {
    std::vector<bool> replies;
    player->preloadEffectForId("bird_chirp", [&](bool ok) { replies.push_back(ok); });
    player->preloadEffectForId("no_files", [&](bool ok) { replies.push_back(ok); });
    player->preloadEffectForId("nothing", [&](bool ok) { replies.push_back(ok); });
    EXPECT_TRUE(logs.contains("unknown sound id 'nothing'"));
    EXPECT_TRUE(replies.empty());
    step(0.f);
    // The first file exists, the other two are missing and still answer.
    EXPECT_EQ(replies, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(take(), (Lines{"loaded:bird_chirp"}));
    step(0.f);
    EXPECT_EQ(replies.size(), 3u);

    player->unloadEffectForId("bird_chirp");
    EXPECT_EQ(take(), (Lines{"unloaded:bird_chirp"}));
}

TEST_F(SoundPlayerTest, MissingSoundFileIsSilentAndLoggedOnce) {
    logs.clear();
    engine::resetLogOnce();
    player->playEffect("voice_one");
    player->playEffect("voice_one");
    size_t mentions = 0;
    for (const auto& line : logs.lines()) mentions += line.find("voice_one.wav") != std::string::npos;
    EXPECT_EQ(mentions, 1u);
    EXPECT_EQ(player->getPlayingEffectCount(), 2u);
}

TEST_F(SoundPlayerTest, MusicWithAmbientAfterSwitchesWhenTheMainTrackEnds) {
    player->playBackgroundMusic("amb_garden_home", true);
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
    EXPECT_EQ(take(), (Lines{"music-start:amb_garden_home"}));
    advance(10.f, 0.5f);
    player->pauseBackgroundMusic();  // the clock of the track stops too
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    advance(100.f, 1.f);
    player->resumeBackgroundMusic();
    EXPECT_EQ(take(), (Lines{"music-pause:amb_garden_home", "music-resume:amb_garden_home"}));
    advance(19.9f, 0.1f);
    EXPECT_EQ(player->getBackgroundMusicId(), "amb_garden_home");
    player->playBackgroundMusic("amb_garden_home", true);  // already playing: no restart
    advance(0.2f, 0.1f);
    EXPECT_EQ(take(), (Lines{"music-stop:amb_garden_home", "music-start:amb_garden_birds"}));
    EXPECT_EQ(player->getBackgroundMusicId(), "amb_garden_birds");
    advance(120.f, 1.f);
    EXPECT_EQ(player->getBackgroundMusicId(), "amb_garden_birds");  // the ambient loops on
    EXPECT_TRUE(take().empty());

    player->playBackgroundMusic("amb_garden_home");  // without the flag: the track loops
    advance(60.f, 1.f);
    EXPECT_EQ(player->getBackgroundMusicId(), "amb_garden_home");
    EXPECT_EQ(take(), (Lines{"music-stop:amb_garden_birds", "music-start:amb_garden_home"}));

    player->playBackgroundMusic("map_mightymountain", true);  // unknown length: the ambient follows at once
    step(0.f);
    step(0.f);
    EXPECT_EQ(player->getBackgroundMusicId(), "amb_mightymountain_map");
    player->stopBackgroundMusic();
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    EXPECT_EQ(player->getBackgroundMusicId(), "");
}

// The scenes' two calls: the main track, then its ambient with the flag. The main track plays
// out once, the ambient then loops, and nothing warns of a missing ambient.
TEST_F(SoundPlayerTest, AnAmbientAskedForAfterTheMainTrackFollowsIt) {
    ASSERT_TRUE(player->init(R"({"audio": {
        "ingame": ["music", 1, 1, "", 20, 0, 0, ["ingame.ogg"]],
        "amb_ingame": ["music", 1, 1, "", 0, 0, 0, ["amb_ingame.ogg"]]}})",
                             false, false));
    logs.clear();
    player->playBackgroundMusic("ingame");
    player->playBackgroundMusic("amb_ingame", true);
    advance(19.f, 0.5f);
    EXPECT_EQ(player->getBackgroundMusicId(), "ingame");
    player->playBackgroundMusic("amb_ingame", true);  // asked again: the main track is not restarted
    advance(2.f, 0.5f);
    EXPECT_EQ(player->getBackgroundMusicId(), "amb_ingame");
    advance(60.f, 1.f);
    EXPECT_EQ(player->getBackgroundMusicId(), "amb_ingame");  // the ambient loops on
    EXPECT_EQ(take(), (Lines{"music-start:ingame", "music-stop:ingame", "music-start:amb_ingame"}));
    for (const auto& line : logs.lines()) EXPECT_EQ(line.find("ambient"), std::string::npos) << line;

    // Switched off and on, the pair starts again from the main track.
    player->setMusicEnbale(false);
    player->setMusicEnbale(true);
    EXPECT_EQ(player->getBackgroundMusicId(), "ingame");
    advance(21.f, 0.5f);
    EXPECT_EQ(player->getBackgroundMusicId(), "amb_ingame");

    // Another main track alone loops, with no follow-up left over.
    player->playBackgroundMusic("ingame");
    advance(60.f, 1.f);
    EXPECT_EQ(player->getBackgroundMusicId(), "ingame");
}

TEST_F(SoundPlayerTest, StoppingTheMainTrackCancelsItsFollowUp) {
    player->playBackgroundMusic("amb_garden_home", true);
    advance(5.f, 1.f);
    player->stopBackgroundMusic();
    advance(60.f, 1.f);
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    EXPECT_EQ(take(), (Lines{"music-start:amb_garden_home", "music-stop:amb_garden_home"}));
}

TEST_F(SoundPlayerTest, SwitchesStopAndAllowPlayback) {
    player->playBackgroundMusic("amb_garden_birds");
    player->playEffect("outofmoves_loop");
    take();
    player->setMusicEnbale(false);
    player->setSFXEnbale(false);
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    EXPECT_EQ(player->getPlayingEffectCount(), 0u);
    EXPECT_EQ(player->playEffect("common_click"), SoundPlayer::INVALID_HANDLE);
    player->addSoundIdForList("voice_one");
    player->playBackgroundMusic("amb_garden_home");
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    EXPECT_EQ(take(), (Lines{"music-stop:amb_garden_birds", "effect-stop:outofmoves_loop", "refused:common_click",
                             "refused:voice_one", "refused:amb_garden_home"}));

    player->setMusicEnbale(true);  // the music asked for last starts
    EXPECT_EQ(player->getBackgroundMusicId(), "amb_garden_home");
    player->setSFXEnbale(true);
    EXPECT_NE(player->playEffect("common_click"), SoundPlayer::INVALID_HANDLE);

    // init carries the players' settings in.
    ASSERT_TRUE(player->init(config, true, true));
    EXPECT_FALSE(player->isMusicEnabled());
    EXPECT_FALSE(player->isEffectEnabled());
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
}

TEST_F(SoundPlayerTest, EffectsEndAfterTheirLengthOrWhenStopped) {
    auto click = player->playEffect("common_click");
    auto loop = player->playEffect("outofmoves_loop");
    ASSERT_NE(click, SoundPlayer::INVALID_HANDLE);
    ASSERT_NE(loop, click);
    step(0.19f);
    EXPECT_TRUE(player->isEffectPlaying(click));
    step(0.02f);
    EXPECT_FALSE(player->isEffectPlaying(click));
    advance(10.f, 1.f);
    EXPECT_TRUE(player->isEffectPlaying(loop));  // loops until stopped
    player->stopEffect(loop);
    player->stopEffect(loop);  // twice is harmless, as is an invalid handle
    player->stopEffect(SoundPlayer::INVALID_HANDLE);
    EXPECT_FALSE(player->isEffectPlaying(loop));
    EXPECT_EQ(take(), (Lines{"effect-start:common_click", "effect-start:outofmoves_loop", "effect-finish:common_click",
                             "effect-stop:outofmoves_loop"}));

    // Pausing holds the clock of every effect.
    auto chirp = player->playEffect("bird_chirp");
    player->pauseAllEffects();
    advance(3.f, 1.f);
    EXPECT_TRUE(player->isEffectPlaying(chirp));
    player->resumeAllEffects();
    step(0.51f);
    EXPECT_FALSE(player->isEffectPlaying(chirp));

    // The files of an id take turns.
    player->clearRecord();
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i) player->playEffect("bird_chirp");
    for (const auto& r : player->getRecord())
        if (r.kind == Kind::EffectStarted) files.push_back(r.file);
    EXPECT_EQ(files, (std::vector<std::string>{"chirp_b.wav", "chirp_c.wav", "velk/click.wav", "chirp_b.wav"}));
    player->stopAllEffects();
    EXPECT_EQ(player->getPlayingEffectCount(), 0u);
}

TEST_F(SoundPlayerTest, SoundListPlaysIdsOneAfterAnother) {
    player->addSoundIdForList("voice_one");
    player->addSoundIdForList("voice_two");
    player->addSoundIdForList("unknown_line");  // logged, skipped
    EXPECT_EQ(take(), (Lines{"effect-start:voice_one"}));
    advance(1.4f, 0.1f);
    EXPECT_TRUE(take().empty());
    advance(0.2f, 0.1f);
    EXPECT_EQ(take(), (Lines{"effect-finish:voice_one", "effect-start:voice_two"}));
    advance(1.1f, 0.1f);
    EXPECT_EQ(take(), (Lines{"effect-finish:voice_two"}));
    player->addSoundIdForList("voice_two");  // an idle list starts at once
    EXPECT_EQ(take(), (Lines{"effect-start:voice_two"}));
    player->stopAllEffects();  // empties the list too
    player->addSoundIdForList("voice_one");
    EXPECT_EQ(take(), (Lines{"effect-stop:voice_two", "effect-start:voice_one"}));
}

}  // namespace

namespace {

// The mixer path, on SDL's dummy audio driver.
class SoundDevicePlayerTest : public SoundPlayerTest {
protected:
    void SetUp() override {
        SoundPlayerTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SoundPlayer::resetInstance(SoundPlayer::Output::Auto);
        player = SoundPlayer::getInstance();
    }
    void TearDown() override {
        SoundPlayer::resetInstance(SoundPlayer::Output::Silent);  // joins an opener still at work
        unsetenv("SDL_AUDIODRIVER");
        SoundPlayerTest::TearDown();
    }
    /// Reads `table` and plays its click, which needs the device, then waits for it to open.
    void openDeviceWith(const std::string& table) {
        ASSERT_TRUE(player->init(table, false, false));
        EXPECT_FALSE(player->isOpeningDevice()) << "nothing opens before a sound needs the device";
        player->playEffect("common_click");
        EXPECT_TRUE(player->isOpeningDevice());
        EXPECT_FALSE(player->isUsingDevice()) << "the first click is silent while the device opens";
        ASSERT_TRUE(pumpUntil([&] { return !player->isOpeningDevice(); }));
        player->stopAllEffects();
        player->clearRecord();
    }
};

// The same calls, handles and switches as without a device.
TEST_F(SoundDevicePlayerTest, DeviceOutputKeepsTheSameContract) {
    openDeviceWith(config);
    if (!player->isUsingDevice()) GTEST_SKIP() << "no dummy audio driver here";
    auto click = player->playEffect("common_click");  // a real file
    auto loop = player->playEffect("outofmoves_loop");  // missing: silent, still tracked
    EXPECT_NE(click, SoundPlayer::INVALID_HANDLE);
    EXPECT_TRUE(player->isEffectPlaying(loop));
    player->pauseAllEffects();
    player->resumeAllEffects();
    player->stopAllEffects();
    EXPECT_EQ(player->getPlayingEffectCount(), 0u);
    std::vector<bool> replies;
    player->preloadEffectForId("common_click", [&](bool ok) { replies.push_back(ok); });
    step(0.f);
    EXPECT_EQ(replies, (std::vector<bool>{true}));
    player->playBackgroundMusic("amb_garden_home", true);  // missing file: timed by its length
    advance(30.5f, 0.5f);
    EXPECT_EQ(player->getBackgroundMusicId(), "amb_garden_birds");
    player->setMusicEnbale(false);
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    player->unloadEffectForId("common_click");
}

// A title's music starts while the device is still opening: it moves onto the device, and a
// track heard once still hands over to its ambient when the mixer says it has ended.
TEST_F(SoundDevicePlayerTest, MusicAskedForWhileTheDeviceOpensMovesOntoIt) {
    const std::string table = R"({"audio": {
        "common_click": ["effect", 1, 0, "", 0.2, 0, 0, ["velk/click.wav"]],
        "title": ["music", 1, 1, "title_ambient", 600, 0, 0, ["velk/click.wav"]],
        "title_ambient": ["music", 1, 1, "", 0, 0, 0, ["velk/click.wav"]]}})";
    ASSERT_TRUE(player->init(table, false, false));
    player->playBackgroundMusic("title", true);
    EXPECT_TRUE(player->isOpeningDevice());
    ASSERT_TRUE(pumpUntil([&] { return !player->isOpeningDevice(); }));
    if (!player->isUsingDevice()) GTEST_SKIP() << "no dummy audio driver here";
    EXPECT_TRUE(Mix_PlayingMusic());
    // The clock stands still: only the mixer's end of the short track can bring the ambient.
    EXPECT_TRUE(pumpUntil([&] { return player->getBackgroundMusicId() == "title_ambient"; }));
    EXPECT_TRUE(Mix_PlayingMusic());
}

}  // namespace
