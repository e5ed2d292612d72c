// The device services the game calls: versions, channel and device id from the
// configuration (velk/GameConfig.h), native text lookups, vibration, sharing,
// the rating page and web addresses, push registration, and the store
// (answered by velk/StandInStore.h).
//
// All calls return at once and are made on the main thread; answers arrive
// there at a later step. What a desktop cannot do is recorded (getRecord) so
// that tests and developers can see what the game asked for.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "velk/StandInStore.h"

namespace velk {

class VelkDevice {
public:
    /// What the game asked of the device since the last reset.
    struct Record {
        std::vector<int> vibrations;               // durations in ms of the vibrations made
        std::vector<std::string> shares;           // texts or image files handed to sharing
        std::vector<std::string> openedUrls;       // addresses accepted by openURL
        int ratingPageRequests = 0;
        int pushRequests = 0;
        bool ambientMusicPaused = false;           // puaseMilleuBgMusic / resumeMilleuBgMusic
    };
    /// The game's wrapper of the text lookup: given the key and the native answer, the text
    /// every getLocalString returns.
    using LocalStringWrapper = std::function<std::string(const std::string& key, const std::string& nativeText)>;
    /// Opens an accepted address; true when it was handed on. Replaceable for tests.
    using UrlLauncher = std::function<bool(const std::string& url)>;
    /// The share answer: true when the content was handed on.
    using ShareCallback = std::function<void(bool success)>;

    /// Forgets the record, the lookup state, the native table, the wrapper and the launcher (tests).
    static void reset();
    [[nodiscard]] static const Record& getRecord();

    // Versions and identity
    [[nodiscard]] static std::string getAppVersion();    // dotted, e.g. "1.3.2"
    [[nodiscard]] static std::string getBuildVersion();  // the build is its part before the first "-"
    [[nodiscard]] static std::string getUUID();          // device id (configured or generated and kept)
    [[nodiscard]] static std::string getChannel();
    [[nodiscard]] static std::string getDeviceVersion();
    [[nodiscard]] static std::string getPhoneModule();   // the phone model
    [[nodiscard]] static std::string getPlatform();      // "android" unless configured otherwise
    /// The device's own language code (configuration "language.device").
    [[nodiscard]] static std::string getCurrentLanguage();

    // Texts
    /// The text of `key`: the native answer (getNativeLocalString), passed through the wrapper
    /// when the game installed one. Every lookup makes `key` the current language key.
    static std::string getLocalString(const std::string& key, bool keyWhenMissing = true);
    /// The native text of `key`: from the native string table when one is configured and
    /// holds the key; otherwise the key itself when `keyWhenMissing` is true, else "".
    /// Makes `key` the current language key; never goes through the wrapper.
    static std::string getNativeLocalString(const std::string& key, bool keyWhenMissing = true);
    /// Replaces the lookup of getLocalString for the whole process; nullptr removes it.
    static void setLocalStringWrapper(LocalStringWrapper wrapper);
    /// The key of the latest getLocalString ("" before the first).
    [[nodiscard]] static std::string getCurLanguageKey();

    // Vibration
    [[nodiscard]] static bool canVibrate();
    [[nodiscard]] static bool isVibrateAvailable() { return canVibrate(); }
    /// Vibrates for `durationMs` (recorded); nothing happens on a device that cannot.
    static void vibrate(int durationMs, int strength = 0);

    // Sharing, pages, push
    static void share(const std::string& text);
    /// Shares an image file (a name in the writable folder or through the search paths);
    /// the answer reports whether the file could be handed on.
    static void sendSharePhoto(const std::string& imageName, const std::string& title, const std::string& link,
                               ShareCallback callback);
    /// Opens the store's rating page (configuration "device.ratingUrl"); recorded either way.
    static void openRatingPage();
    static void goToComment() { openRatingPage(); }
    /// Opens an http or https address in the desktop's browser; any other address is
    /// refused (false). The address is passed as one argument, never through a shell.
    static bool openURL(const std::string& url);
    /// Whether `url` is an address openURL accepts.
    [[nodiscard]] static bool isOpenableUrl(const std::string& url);
    static void setUrlLauncher(UrlLauncher launcher);
    /// Asks for push permission (recorded; a desktop has no push).
    static void showPush();
    static void puaseMilleuBgMusic();
    static void resumeMilleuBgMusic();

    // Store (answered by the stand-in store; codes in velk/StandInStore.h)
    static void payProduct(const std::string& productId, const std::string& purchaseId,
                           StandInStore::ResultCallback callback);
    static void getUnconsumePurchase(StandInStore::ResultCallback callback);
    static void checkUnconsumePurchase();
    static void consumePurchase(const std::string& recordJson, StandInStore::ResultCallback callback);
};

}  // namespace velk
