/*
 * Flips the stored music, sound-effect and vibration preferences and picks the picture for each
 * state. Every toggle reads the old value once, stores its opposite and returns the new state,
 * which a view can pass straight to the matching image function.
 */
#include "app/common/ui/SettingSwitches.h"

#include "app/data/UserData.h"
#include "engine/io/UserDefault.h"
#include "velk/SoundPlayer.h"

namespace app::SettingSwitches {

const char* musicImage(bool on) { return on ? "#music_open.png" : "#music_close.png"; }
const char* effectImage(bool on) { return on ? "#effect_open.png" : "#effect_close.png"; }
const char* librateImage(bool on) { return on ? "#librate_open.png" : "#librate_close.png"; }

bool toggleMusic() {
    UserData& user = UserData::getInstance();
    const bool wasOn = user.isMusicEnabled();
    user.setMusicEnabled(!wasOn);
    // The same new value goes under a second key, so both stored copies must change together.
    engine::UserDefault::getInstance()->setBoolForKey(AUTO_MUSIC_KEY, !wasOn);
    auto* sound = velk::SoundPlayer::getInstance();
    // wasOn is the state before the flip, so true means the music has just been switched off.
    if (wasOn) sound->pauseBackgroundMusic();
    else sound->resumeBackgroundMusic();
    return !wasOn;
}

bool toggleEffect() {
    UserData& user = UserData::getInstance();
    const bool wasOn = user.isEffectEnabled();
    user.setEffectEnabled(!wasOn);
    auto* sound = velk::SoundPlayer::getInstance();
    if (wasOn) sound->pauseAllEffects();
    else sound->resumeAllEffects();
    return !wasOn;
}

bool toggleVibrate() {
    UserData& user = UserData::getInstance();
    const bool wasOn = user.isOpenShakeVibrateEnabled();
    user.setOpenShakeVibrateEnabled(!wasOn);
    return !wasOn;
}

}  // namespace app::SettingSwitches
