// The settings views: the garden's settings popup (its version line, switches
// that really silence and resume the sound player and stay so after a
// restart, the profile round trip in the garden only, the closing buttons)
// and the gear strip SettingReturn (its button tables, slots and remembered
// position).
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameScreen.h"
#include "app/config/config.h"
#include "app/data/UserData.h"
#include "app/garden/popupview/EditProfilePanel.h"
#include "app/garden/popupview/SettingPanel.h"
#include "app/garden/popupview/SettingReturn.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "tests/support/app/BoxTest.h"
#include "tests/support/app/FakeSeams.h"
#include "tests/support/app/HudScene.h"
#include "tests/support/engine/Input.h"
#include "velk/GameConfig.h"
#include "velk/SoundPlayer.h"

namespace {

using app::SettingPanel;
using app::SettingReturn;
using Kind = velk::SoundPlayer::RecordKind;

// Attached to the game, this screen is what makes the settings popup act as in the garden. It
// hands out the address of its own hud, so it has to outlive its use; the fixture holds it for
// that.
class GardenScreen : public app::GameScreen {
public:
    app::PopupHud* getMapUi() override { return &hud; }
    testing_support::Hud hud;
};

class SettingPanelTest : public testing_support::BoxTest {
protected:
    // Tests start outside the garden and call this when they need the buttons that work only
    // there.
    void inGarden() { game().attachScreen(scene, screen); }
    std::shared_ptr<SettingPanel> openPanel() {
        auto panel = open<SettingPanel>(SettingPanel::MODULE);
        advance(0.5f);
        return panel;
    }
    // A switch shows its state by its picture alone, so the tests read the resource name of the
    // normal image.
    static std::string imageOf(const app::UIButton& button) {
        return button.getMenuItem()->getNormalImage()->getResourceName();
    }
    // Tells whether such an entry exists since the last clearRecord(), not when or how often it
    // was made.
    static bool recorded(Kind kind) {
        const auto& record = velk::SoundPlayer::getInstance()->getRecord();
        return std::any_of(record.begin(), record.end(), [kind](const auto& r) { return r.kind == kind; });
    }
    std::shared_ptr<GardenScreen> screen = std::make_shared<GardenScreen>();
};

TEST_F(SettingPanelTest, TheVersionLineShowsTheBuildUpToItsFirstDash) {
    struct Case {
        const char* build;
        const char* shown;
    };
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("appVersion", "1.3.2"));
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("buildVersion", "1-x"));
    auto panel = openPanel();
    const std::string version = app::Language::getLocalString("UpdateScene_00006");
    EXPECT_EQ(textBelow(panel, "version"), version + "1.3.2 - 1");
    // rfind with start 0 can match only at the beginning, so this checks that the line starts with
    // the localized text.
    EXPECT_TRUE(textBelow(panel, "customer")->rfind(app::Language::getLocalString("UpdateScene_00008"), 0) == 0);
    // A build without a dash is shown whole, as "2024" is; "25-abc" is cut to 25.
    for (const Case& c : {Case{"1", "1.3.2 - 1"}, Case{"25-abc", "1.3.2 - 25"}, Case{"2024", "1.3.2 - 2024"}}) {
        SCOPED_TRACE(c.build);
        EXPECT_EQ(SettingPanel::versionLine("1.3.2", c.build), version + c.shown);
    }
}

TEST_F(SettingPanelTest, SwitchesSilenceAndResumeTheSoundPlayerAndStaySoAfterARestart) {
    auto& user = app::UserData::getInstance();
    ASSERT_TRUE(user.isMusicEnabled());
    // Effects start switched off, the opposite of the music, so the panel has to draw one switch
    // closed and the first tap on it must switch on.
    user.setEffectEnabled(false);
    auto panel = openPanel();
    EXPECT_EQ(panel->librateBtn(), nullptr) << "the desktop cannot vibrate";
    EXPECT_EQ(imageOf(*panel->effectBtn()), "#effect_close.png");

    auto* sound = velk::SoundPlayer::getInstance();
    auto config = engine::FileUtils::getInstance()->getStringFromFile("audio/config.json");
    ASSERT_TRUE(config);
    ASSERT_TRUE(sound->init(*config, false, false));
    // Music has to be playing first, or switching it off would have nothing to stop.
    sound->playBackgroundMusic("amb_garden_home", true);
    ASSERT_TRUE(sound->isBackgroundMusicPlaying());
    // Starting the music above may leave an entry of its own; without clearing, the MusicStarted
    // check below could pass on that one.
    sound->clearRecord();
    tapButton(*panel->musicBtn());
    EXPECT_FALSE(user.isMusicEnabled());
    // The fallback is true, so a false can come only from a value that was really stored.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("auto_music", true));
    EXPECT_TRUE(recorded(Kind::MusicStopped));
    EXPECT_FALSE(sound->isBackgroundMusicPlaying()) << "the garden's music stops at once";
    EXPECT_EQ(imageOf(*panel->musicBtn()), "#music_close.png");
    tapButton(*panel->musicBtn());
    EXPECT_TRUE(recorded(Kind::MusicStarted));
    EXPECT_TRUE(sound->isBackgroundMusicPlaying()) << "and comes back when switched on";

    tapButton(*panel->effectBtn());
    EXPECT_TRUE(user.isEffectEnabled());
    EXPECT_EQ(imageOf(*panel->effectBtn()), "#effect_open.png");
    // The second tap switches the effects off again and the third one on, so they end enabled.
    tapButton(*panel->effectBtn());
    EXPECT_TRUE(recorded(Kind::EffectsPaused));
    EXPECT_EQ(sound->playEffect("common_menu"), velk::SoundPlayer::INVALID_HANDLE) << "effects off: none plays";
    tapButton(*panel->effectBtn());
    EXPECT_TRUE(recorded(Kind::EffectsResumed));
    // Music is left off and effects on, the reverse of how the test began, so both checks after
    // the restart depend on what the taps saved.
    tapButton(*panel->musicBtn());

    scene->removeAllChildren();
    restartGame();
    // The instances are fetched again, not used through the references taken before the restart.
    EXPECT_FALSE(app::UserData::getInstance().isMusicEnabled());
    EXPECT_FALSE(velk::SoundPlayer::getInstance()->isMusicEnabled()) << "the player starts from \"music\"";
    EXPECT_TRUE(velk::SoundPlayer::getInstance()->isEffectEnabled());
}

TEST_F(SettingPanelTest, ThereIsAVibrationSwitchWhereTheDeviceCanVibrate) {
    // The override comes before the panel opens, because the button exists only if the device can
    // vibrate when the panel is built.
    ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("device.canVibrate", "true"));
    auto panel = openPanel();
    ASSERT_TRUE(panel->librateBtn());
    tapButton(*panel->librateBtn());
    // Vibration is on by default, so a single tap switches it off.
    EXPECT_FALSE(app::UserData::getInstance().isOpenShakeVibrateEnabled());
    EXPECT_EQ(imageOf(*panel->librateBtn()), "#librate_close.png");
}

TEST_F(SettingPanelTest, TheProfileRoundTripAndTheClosingButtonsWorkInTheGardenOnly) {
    auto panel = openPanel();
    // These taps come before inGarden(), so neither the profile button nor the closing button may
    // have an effect.
    tapButton(*panel->ensureBtn());
    tapButton(*panel->termsBtn1());
    advance(0.5f);
    EXPECT_EQ(opened<SettingPanel>(SettingPanel::MODULE), panel) << "outside the garden both do nothing";

    inGarden();
    tapButton(*panel->ensureBtn());
    advance(0.5f);
    auto profile = opened<app::EditProfilePanel>(app::EditProfilePanel::MODULE);
    ASSERT_TRUE(profile);
    EXPECT_FALSE(panel->getParent());
    profile->onClose();
    advance(0.5f);
    auto fresh = opened<SettingPanel>(SettingPanel::MODULE);
    ASSERT_TRUE(fresh);
    // The old panel is still held here, so its address cannot be reused and the comparison really
    // tells two objects apart.
    EXPECT_NE(fresh, panel);

    // Each button closes the panel it is tapped on. The first round uses the one the profile
    // brought back, the later ones open their own.
    for (auto button : {&SettingPanel::termsBtn, &SettingPanel::termsBtn1, &SettingPanel::termsBtn2}) {
        auto shown = opened<SettingPanel>(SettingPanel::MODULE);
        if (!shown) shown = openPanel();
        tapButton(*((*shown).*button)());
        advance(0.5f);
        EXPECT_FALSE(shown->getParent());
    }
}

TEST_F(SettingPanelTest, TheGearStripListsItsButtonsOnEvenSlotsAndRemembersItsPosition) {
    struct Case {
        bool quit, vibrate;
        std::vector<const char*> images;
    };
    const std::vector<Case> cases = {
        {true, true, {"#music_open.png", "#effect_open.png", "#librate_open.png", "#home_btn.png"}},
        {true, false, {"#music_open.png", "#effect_open.png", "#home_btn.png"}},
        {false, true, {"#music_open.png", "#effect_open.png", "#librate_open.png"}},
        {false, false, {"#music_open.png", "#effect_open.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quit ? "quit" : "no quit") + (c.vibrate ? ", vibration" : ""));
        ASSERT_FALSE(velk::GameConfig::getInstance().setOverride("device.canVibrate", c.vibrate ? "true" : "false"));
        // Without a quit callback the strip has no home button, and getSettingItems() gives
        // nothing.
        auto strip = SettingReturn::create(c.quit ? SettingReturn::QuitCallback([] {}) : nullptr);
        ASSERT_EQ(strip->buttons().size(), c.images.size());
        const float w = strip->strip()->getContentSize().width;
        const float n = static_cast<float>(c.images.size());
        for (size_t i = 0; i < c.images.size(); ++i) {
            EXPECT_EQ(imageOf(*strip->buttons()[i]), c.images[i]);
            // The formula comes to (i + 1) * w / (n + 1), equal gaps with one free at either end:
            // a strip 500 wide with 4 buttons has them at 100, 200, 300 and 400.
            EXPECT_FLOAT_EQ(strip->buttonPos()[i].x, w / (n + 1) + static_cast<float>(i) * (w - w / (n + 1)) / n);
        }
        EXPECT_EQ(static_cast<bool>(strip->getSettingItems()), c.quit);
    }

    const engine::Size visible = director->getVisibleSize();
    // With no position given so far, the gear sits 50 in from the right and top edges.
    EXPECT_EQ(SettingReturn::create()->settingBtn()->getPosition(), (engine::Vec2{visible.width - 50.f, visible.height - 50.f}));
    // This strip is dropped at once, yet the next one made without a position stands at 300, 400:
    // the position is remembered outside the object. A value that is not a pair leaves the
    // remembered one as it was.
    SettingReturn::create(nullptr, {}, false, engine::Value::parseJsonOrThrow("[300, 400]"));
    EXPECT_EQ(SettingReturn::create()->settingBtn()->getPosition(), (engine::Vec2{300.f, 400.f}));
    SettingReturn::create(nullptr, {}, false, engine::Value("no pair"));
    EXPECT_EQ(SettingReturn::create()->settingBtn()->getPosition(), (engine::Vec2{300.f, 400.f}));

    // Without a level the strip reacts to every touch, and leaves the tutorial's mark alone.
    auto strip = SettingReturn::create();
    scene->addChild(strip);
    // The mark is set before the tap so that a change by the strip would show.
    app::gameState().GUideCurrSate = "running";
    testing_support::tapPoint(strip->settingBtn()->getPosition());
    EXPECT_TRUE(strip->showSettingItems());
    EXPECT_EQ(app::gameState().GUideCurrSate, "running");
    // The info is built hidden, and showAppInfo() then reveals it at its fixed opacity.
    strip->initAppInfo();
    ASSERT_TRUE(strip->appInfo());
    EXPECT_FALSE(strip->appInfo()->isVisible());
    strip->showAppInfo();
    EXPECT_TRUE(strip->appInfo()->isVisible());
    EXPECT_EQ(strip->appInfo()->getOpacity(), SettingReturn::APP_INFO_OPACITY);
}

}  // namespace
