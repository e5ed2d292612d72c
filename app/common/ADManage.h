// Video adverts (an interstitial and a rewarded placement, AdsConfig) through
// the native ad service, with the game's sound silenced while one plays.
//
// While an advert stands, the player's music and effect switches are off in
// the saved settings; what they were is kept in the preferences until it is
// given back, which happens when the advert's reply comes (success or
// failure) and, should the run end before any reply, at the next start
// (restoreInterruptedAd). A second advert while one stands keeps the first
// one's remembered switches.
#pragma once

#include <functional>
#include <string>

#include "engine/Value.h"

namespace app {

class ADManage {
public:
    /// The advert's result and its text, decoded from JSON when it decodes.
    using ResultCallback = std::function<void(int result, const engine::Value& data)>;
    /// What the game asks of the native ad service (velk::ADSManage by default).
    struct AdService {
        std::function<int(const std::string& placement)> isReady;
        std::function<void(const std::string& placement, std::function<void(int, const std::string&)> reply)> showAd;
    };

    static constexpr const char* IS_SHOW_AD_KEY = "isShowAD";        // set while an advert paused the music
    static constexpr const char* SOUND_HELD_KEY = "adSoundHeld";     // an advert holds the switches
    static constexpr const char* MUSIC_WAS_ON_KEY = "adMusicWasOn";
    static constexpr const char* EFFECTS_WERE_ON_KEY = "adEffectsWereOn";

    /// Replaces the native ad service (tests); an empty service goes back to the native one.
    static void setAdService(AdService service);

    /// Prints a debug line; nothing to preload here.
    static void preLoadAd();
    /// The native answer: 1 or more when an advert of `placement` can be shown.
    [[nodiscard]] static int isReady(const std::string& placement);
    /// For a known placement that is ready: silences the sound, shows the advert, and on its
    /// reply gives the sound back before `callback` gets the result. Otherwise nothing happens.
    static void checkAndShowAD(const std::string& placement, ResultCallback callback);
    /// Shows the advert; `callback` (optional) gets the result and the decoded text.
    static void showAD(const std::string& placement, ResultCallback callback = {});
    static void hideAD() {}
    static void checkState() {}

    /// Pauses what plays and switches music and effects off, remembering what was on.
    static void pauseSound();
    /// Switches back on what pauseSound found on, then resumes what the switches allow.
    static void resumeSound();
    /// At start: gives the switches back when the last run ended while an advert held them.
    static void restoreInterruptedAd();
};

}  // namespace app
