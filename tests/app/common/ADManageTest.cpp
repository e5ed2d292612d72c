// The advertising manager: the player's sound switches across an advert that
// succeeds, fails, or never answers, and the placements it refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/common/ADManage.h"
#include "app/config/AdsConfig.h"
#include "app/data/UserData.h"
#include "engine/io/UserDefault.h"
#include "tests/support/app/AppTest.h"
#include "velk/SoundPlayer.h"
#include "velk/VelkDevice.h"

using app::ADManage;
using engine::Value;

namespace {

// Puts a service of its own behind ADManage that notes each placement and keeps the reply function
// in pendingReply. The test thereby decides when an advert answers, with what result, or that it
// does not answer.
class ADManageTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The lambda reads the member at the time of the call, so a test can change ready after
        // the service is set.
        ADManage::setAdService({.isReady = [this](const std::string&) { return ready; },
                                .showAd = [this](const std::string& placement,
                                                 std::function<void(int, const std::string&)> reply) {
                                    shown.push_back(placement);
                                    pendingReply = std::move(reply);
                                }});
    }
    void TearDown() override {
        // The service's lambdas hold a pointer to this fixture, so they must be gone before it is
        // destroyed.
        ADManage::setAdService({});
        AppTest::TearDown();
    }
    static app::UserData& user() { return app::UserData::getInstance(); }
    static bool pref(const char* key) { return engine::UserDefault::getInstance()->getBoolForKey(key, false); }
    static int soundRecords(velk::SoundPlayer::RecordKind kind) {
        int n = 0;
        // The comparison counts as 0 or 1, so the sum is the number of records of that kind.
        for (const auto& r : velk::SoundPlayer::getInstance()->getRecord()) n += r.kind == kind;
        return n;
    }
    void showRewarded() {
        ADManage::checkAndShowAD(app::AdsConfig::Video_Rewarded, [this](int result, const Value& data) {
            results.push_back(result);
            replies.push_back(data);
        });
    }

    int ready = 1;
    std::vector<std::string> shown;
    std::function<void(int, const std::string&)> pendingReply;
    std::vector<int> results;
    std::vector<Value> replies;
};

TEST_F(ADManageTest, SwitchesAreOffWhileTheAdvertPlaysAndComeBackWithItsReply) {
    struct Case {
        const char* name;
        bool music, effects;
        int result;
        const char* text;
    };
    // The texts cover both forms of a reply: valid JSON reaches the callback as a decoded value,
    // anything else, such as the third case's words, as a plain string.
    const Case cases[] = {
        {"success, both on", true, true, 1, R"({"reward":5})"},
        {"failure, both on", true, true, 0, R"({"code":-1})"},
        {"music off by the player", false, true, 1, "not json"},
        {"both off", false, false, 0, "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user().setMusicEnabled(c.music);
        user().setEffectEnabled(c.effects);
        results.clear();
        replies.clear();

        showRewarded();
        ASSERT_TRUE(pendingReply);
        EXPECT_FALSE(user().isMusicEnabled());
        EXPECT_FALSE(user().isEffectEnabled());
        // This key remembers the music switch rather than the advert: with music off beforehand it
        // stays false although an advert is playing. The device's ambient music is paused under
        // the same condition.
        EXPECT_EQ(pref(ADManage::IS_SHOW_AD_KEY), c.music);
        EXPECT_EQ(velk::VelkDevice::getRecord().ambientMusicPaused, c.music);

        // A moved-from std::function is left in an unspecified state, so the member is emptied by
        // hand. The next round's check of pendingReply then proves that a new advert was asked
        // for.
        auto reply = std::move(pendingReply);
        pendingReply = nullptr;
        reply(c.result, c.text);
        EXPECT_EQ(user().isMusicEnabled(), c.music);
        EXPECT_EQ(user().isEffectEnabled(), c.effects);
        EXPECT_FALSE(pref(ADManage::IS_SHOW_AD_KEY));
        EXPECT_FALSE(pref(ADManage::SOUND_HELD_KEY));
        EXPECT_FALSE(velk::VelkDevice::getRecord().ambientMusicPaused);
        ASSERT_EQ(results, std::vector<int>{c.result});
        auto parsed = Value::parseJson(c.text);
        EXPECT_EQ(replies[0], parsed.ok ? parsed.value : Value(c.text));
    }
}

TEST_F(ADManageTest, AnAdvertThatNeverAnswersGivesTheSwitchesBackAtTheNextStart) {
    user().setMusicEnabled(true);
    user().setEffectEnabled(true);
    showRewarded();
    ASSERT_FALSE(user().isMusicEnabled());

    // Starts a new game while the reply is still outstanding, so the switches can come back only
    // from what was saved.
    restartGame();
    EXPECT_FALSE(user().isMusicEnabled()) << "the saved switch is off until the start gives it back";
    ADManage::restoreInterruptedAd();
    EXPECT_TRUE(user().isMusicEnabled());
    EXPECT_TRUE(user().isEffectEnabled());
    EXPECT_FALSE(pref(ADManage::SOUND_HELD_KEY));

    // The first restore has cleared the held mark. A second one must leave the player's own choice
    // alone, or each start would turn the music back on.
    user().setMusicEnabled(false);
    ADManage::restoreInterruptedAd();
    EXPECT_FALSE(user().isMusicEnabled()) << "with no advert held, nothing is switched on";
}

TEST_F(ADManageTest, ASecondAdvertKeepsTheFirstOnesRememberedSwitches) {
    user().setMusicEnabled(true);
    user().setEffectEnabled(false);
    showRewarded();
    // The first advert has already turned both switches off. Remembering them again here would
    // store "off" for the music and lose the player's setting.
    ADManage::checkAndShowAD(app::AdsConfig::Video_Interstitial, nullptr);
    ASSERT_EQ(shown.size(), 2u);
    // showAd overwrites pendingReply, so this answers the second advert; one reply is enough to
    // bring back the settings from before the first.
    pendingReply(1, "{}");
    EXPECT_TRUE(user().isMusicEnabled());
    EXPECT_FALSE(user().isEffectEnabled());
}

TEST_F(ADManageTest, NothingHappensWhenNotReadyOrForAnUnknownPlacement) {
    user().setMusicEnabled(true);
    // Two refusals are checked one after the other: a known placement while the service is not
    // ready, then a ready service with a placement ADManage does not know. Neither may touch the
    // switches or call the callback.
    ready = 0;
    showRewarded();
    ready = 1;
    ADManage::checkAndShowAD("Banner", [this](int r, const Value&) { results.push_back(r); });
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(user().isMusicEnabled());
    EXPECT_TRUE(results.empty());
}

TEST_F(ADManageTest, ResumeWithoutPauseSwitchesNothingOn) {
    user().setMusicEnabled(false);
    user().setEffectEnabled(true);
    velk::SoundPlayer::getInstance()->pauseAllEffects();
    // Cleared after the pause, so that the record holds only what resumeSound does.
    velk::SoundPlayer::getInstance()->clearRecord();
    ADManage::resumeSound();
    EXPECT_FALSE(user().isMusicEnabled());
    // The effects are resumed in the player although no advert had paused them, while the saved
    // music switch stays off.
    EXPECT_EQ(soundRecords(velk::SoundPlayer::RecordKind::EffectsResumed), 1);
}

TEST_F(ADManageTest, TheNativeServiceFailsThroughTheCallbackWithItsTextDecoded) {
    // An empty service removes the fixture's lambdas, so the request goes to the platform's own
    // road and pendingReply is not involved.
    ADManage::setAdService({});
    user().setMusicEnabled(true);
    ADManage::showAD(app::AdsConfig::Video_Rewarded, [this](int r, const Value& data) {
        results.push_back(r);
        replies.push_back(data);
    });
    advance(0.1f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(replies[0].get("code").asNumber(), -1) << "the reply's text is decoded";
}

}  // namespace
