/*
 * Shows video adverts and keeps the game silent around them. The path through checkAndShowAD is
 * pauseSound, showAD, then resumeSound on the reply, while showAD alone leaves the sound
 * untouched. The state that links pausing and resuming lives in the preferences, not in memory,
 * which lets restoreInterruptedAd finish the job in a later run.
 */
#include "app/common/ADManage.h"

#include "app/config/AdsConfig.h"
#include "app/data/UserData.h"
#include "engine/Log.h"
#include "engine/io/UserDefault.h"
#include "velk/ADSManage.h"
#include "velk/SoundPlayer.h"
#include "velk/VelkDevice.h"

namespace app {
namespace {

engine::UserDefault& prefs() { return *engine::UserDefault::getInstance(); }

ADManage::AdService& service() {
    static ADManage::AdService s;
    return s;
}

bool isKnownPlacement(const std::string& placement) {
    return placement == AdsConfig::Video_Interstitial || placement == AdsConfig::Video_Rewarded;
}

}  // namespace

void ADManage::setAdService(AdService s) { service() = std::move(s); }

void ADManage::preLoadAd() { engine::logDebug("ADManage: preLoadAd"); }

int ADManage::isReady(const std::string& placement) {
    // Each of the two service functions falls back to the native one on its own, so a replacement
    // may set just one of them.
    if (service().isReady) return service().isReady(placement);
    return velk::ADSManage::isReady(placement);
}

void ADManage::checkAndShowAD(const std::string& placement, ResultCallback callback) {
    if (isReady(placement) < 1 || !isKnownPlacement(placement)) return;
    // Must come before showAD: a service that replies at once would otherwise resume first and
    // leave the switches off afterwards.
    pauseSound();
    showAD(placement, [callback = std::move(callback)](int result, const engine::Value& data) {
        resumeSound();
        if (callback) callback(result, data);
    });
}

void ADManage::showAD(const std::string& placement, ResultCallback callback) {
    auto reply = [callback = std::move(callback)](int result, const std::string& text) {
        auto parsed = engine::Value::parseJson(text);
        // Text that is not JSON still reaches the callback, as a plain string value.
        engine::Value data = parsed.ok ? parsed.value : engine::Value(text);
        if (callback) callback(result, data);
    };
    if (service().showAd) service().showAd(placement, std::move(reply));
    else velk::ADSManage::showAd(placement, std::move(reply));
}

void ADManage::pauseSound() {
    UserData& user = UserData::getInstance();
    auto* sound = velk::SoundPlayer::getInstance();
    // A second advert while one holds the switches would remember them as off for good.
    const bool held = prefs().getBoolForKey(SOUND_HELD_KEY, false);
    const bool musicOn = user.isMusicEnabled();
    if (musicOn) {
        sound->pauseBackgroundMusic();
        velk::VelkDevice::puaseMilleuBgMusic();
        prefs().setBoolForKey(IS_SHOW_AD_KEY, true);
    }
    const bool effectsOn = user.isEffectEnabled();
    if (effectsOn) sound->pauseAllEffects();
    if (!held) {
        prefs().setBoolForKey(MUSIC_WAS_ON_KEY, musicOn);
        // The held flag is set after both remembered values, so code that finds it set can rely on
        // them.
        prefs().setBoolForKey(EFFECTS_WERE_ON_KEY, effectsOn);
        prefs().setBoolForKey(SOUND_HELD_KEY, true);
    }
    user.setMusicEnabled(false);
    user.setEffectEnabled(false);
}

void ADManage::resumeSound() {
    UserData& user = UserData::getInstance();
    if (prefs().getBoolForKey(SOUND_HELD_KEY, false)) {
        // Switches are only ever turned on here. A player who had music off has false remembered,
        // and the switch stays off.
        if (prefs().getBoolForKey(MUSIC_WAS_ON_KEY, false)) user.setMusicEnabled(true);
        if (prefs().getBoolForKey(EFFECTS_WERE_ON_KEY, false)) user.setEffectEnabled(true);
    }
    // Clearing the keys makes a repeated call restore no switches, and lets the next advert
    // remember fresh values.
    prefs().deleteValueForKey(MUSIC_WAS_ON_KEY);
    prefs().deleteValueForKey(EFFECTS_WERE_ON_KEY);
    prefs().deleteValueForKey(SOUND_HELD_KEY);
    prefs().setBoolForKey(IS_SHOW_AD_KEY, false);
    auto* sound = velk::SoundPlayer::getInstance();
    // Reads the switches after they were given back; any earlier they would still be off and
    // nothing would resume.
    if (user.isMusicEnabled()) {
        sound->resumeBackgroundMusic();
        velk::VelkDevice::resumeMilleuBgMusic();
    }
    if (user.isEffectEnabled()) sound->resumeAllEffects();
}

void ADManage::restoreInterruptedAd() {
    if (prefs().getBoolForKey(SOUND_HELD_KEY, false)) resumeSound();
}

}  // namespace app
