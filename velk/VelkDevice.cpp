/*
 * Answers the game's device calls on a desktop: values come from GameConfig, store calls pass to
 * StandInStore, and much of what the game asks for goes into a record. What is kept between calls
 * sits in one DeviceState behind state(), which reset replaces whole. A text lookup runs from
 * getLocalString through getNativeLocalString, which loads the native table at first use, and then
 * through the wrapper. A web address must pass isOpenableUrl before openURL records it and gives
 * it to the set launcher or to xdg-open. The state has no lock, so the calls belong on one thread.
 */
#include "velk/VelkDevice.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "velk/GameConfig.h"
#include "engine/io/JsonLimits.h"

// POSIX leaves the declaration of environ to the program; posix_spawn below needs it to hand the
// opener the same environment.
extern char** environ;

namespace velk {

namespace {

struct DeviceState {
    VelkDevice::Record record;
    std::string currentKey;
    bool tableLoaded = false;
    std::map<std::string, std::string> nativeTable;
    VelkDevice::UrlLauncher launcher;
    VelkDevice::LocalStringWrapper wrapper;
};

// Built at the first call, so that a lookup made while other static objects are still being built
// finds it ready.
DeviceState& state() {
    static DeviceState instance;
    return instance;
}

// Tries the PATH folders in order and returns the first match that may be executed. For
// "/usr/bin::/bin" it tries /usr/bin, passes over the empty entry, which a shell would read as the
// current folder, and ends with /bin.
std::optional<std::string> findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string list = path;
    size_t start = 0;
    // The end itself is let in: after a trailing colon start equals the size, the last entry reads
    // as empty and the loop ends.
    while (start <= list.size()) {
        size_t colon = list.find(':', start);
        std::string dir = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return std::nullopt;
}

// The desktop opener, started without a shell: the address is one argv entry,
// so nothing in it can become a command or an option.
bool launchWithXdgOpen(const std::string& url) {
    auto opener = findOnPath("xdg-open");
    if (!opener) {
        engine::logInfo("no xdg-open on this system: the address is not opened");
        return false;
    }
    // argv takes writable characters, so both strings are copied; the copies have to live until
    // posix_spawn returns.
    std::string program = *opener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        engine::logWarning("could not start xdg-open");
        return false;
    }
    // Reap the opener so it does not linger as a zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    // True says only that the opener started, as its exit status is thrown away.
    return true;
}

void loadNativeTable() {
    DeviceState& s = state();
    if (s.tableLoaded) return;
    // Set before the read, so a missing or malformed table is reported once and not tried again
    // until reset.
    s.tableLoaded = true;
    GameConfig& config = GameConfig::getInstance();
    std::string name = config.getString("language.nativeStringTable");
    if (name.empty()) return;
    // Only the first placeholder is replaced; 6 is the length of "{lang}". With the language "de",
    // "text/{lang}.json" becomes "text/de.json".
    if (size_t at = name.find("{lang}"); at != std::string::npos) name.replace(at, 6, config.getLanguage());
    auto text = engine::FileUtils::getInstance()->getStringFromFile(name);
    if (!text) {
        engine::logWarning("native string table '", name, "' not found: lookups give their keys");
        return;
    }
    auto table = engine::parseJsonWithin(*text).value_or(nlohmann::json());
    if (!table.is_object()) {
        engine::logError("native string table '", name, "' is not a JSON object: lookups give their keys");
        return;
    }
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it->is_string()) s.nativeTable[it.key()] = it->get<std::string>();
}

}  // namespace

void VelkDevice::reset() {
    // The object is assigned to, not replaced, so a reference from getRecord stays valid and shows
    // the emptied record.
    state() = DeviceState{};
}

const VelkDevice::Record& VelkDevice::getRecord() {
    return state().record;
}

std::string VelkDevice::getAppVersion() { return GameConfig::getInstance().getAppVersion(); }
std::string VelkDevice::getBuildVersion() { return GameConfig::getInstance().getBuildVersion(); }
std::string VelkDevice::getUUID() { return GameConfig::getInstance().getDeviceId(); }
std::string VelkDevice::getChannel() { return GameConfig::getInstance().getChannel(); }
std::string VelkDevice::getDeviceVersion() { return GameConfig::getInstance().getDeviceVersion(); }
std::string VelkDevice::getPhoneModule() { return GameConfig::getInstance().getPhoneModel(); }
std::string VelkDevice::getPlatform() { return GameConfig::getInstance().getPlatform(); }
std::string VelkDevice::getCurrentLanguage() { return GameConfig::getInstance().getDeviceLanguage(); }

std::string VelkDevice::getLocalString(const std::string& key, bool keyWhenMissing) {
    std::string native = getNativeLocalString(key, keyWhenMissing);
    // Copied: the wrapper may replace itself.
    if (auto wrapper = state().wrapper) return wrapper(key, native);
    return native;
}

void VelkDevice::setLocalStringWrapper(LocalStringWrapper wrapper) { state().wrapper = std::move(wrapper); }

std::string VelkDevice::getNativeLocalString(const std::string& key, bool keyWhenMissing) {
    // Noted before the search, so a key that is missing also becomes the current one. A wrapper
    // that looks up another key leaves that one as the current key.
    state().currentKey = key;
    loadNativeTable();
    const auto& table = state().nativeTable;
    if (auto it = table.find(key); it != table.end()) return it->second;
    return keyWhenMissing ? key : std::string();
}

std::string VelkDevice::getCurLanguageKey() {
    return state().currentKey;
}

bool VelkDevice::canVibrate() {
    return GameConfig::getInstance().getBool("device.canVibrate");
}

void VelkDevice::vibrate(int durationMs, int /*strength*/) {
    if (!canVibrate() || durationMs <= 0) return;
    state().record.vibrations.push_back(durationMs);
}

void VelkDevice::share(const std::string& text) {
    state().record.shares.push_back(text);
}

void VelkDevice::sendSharePhoto(const std::string& imageName, const std::string& /*title*/,
                                const std::string& /*link*/, ShareCallback callback) {
    auto* files = engine::FileUtils::getInstance();
    bool found = !imageName.empty() && (files->isFileExist(files->getWritablePath() + imageName) ||
                                        files->isFileExist(imageName));
    if (found) state().record.shares.push_back(imageName);
    else engine::logWarning("share: image '", imageName, "' not found");
    // The answer goes through the director with found and the callback copied into it, as both
    // locals may be gone by the time it runs.
    if (callback) engine::Director::getInstance()->runOnMainThread([callback, found] { callback(found); });
}

void VelkDevice::openRatingPage() {
    ++state().record.ratingPageRequests;
    std::string url = GameConfig::getInstance().getString("device.ratingUrl");
    if (!url.empty()) openURL(url);
}

bool VelkDevice::isOpenableUrl(const std::string& url) {
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    std::string head = lower(url.substr(0, 8));
    size_t schemeLength = head.rfind("https://", 0) == 0 ? 8 : head.rfind("http://", 0) == 0 ? 7 : 0;
    if (schemeLength == 0 || url.size() == schemeLength) return false;
    // No spaces or control characters: a browser would not take them as one address.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

bool VelkDevice::openURL(const std::string& url) {
    if (!isOpenableUrl(url)) {
        engine::logWarning("openURL: refused an address that is not http or https");
        return false;
    }
    // Recorded once accepted, so the entry stays even when the launcher then fails.
    state().record.openedUrls.push_back(url);
    const UrlLauncher& launcher = state().launcher;
    return launcher ? launcher(url) : launchWithXdgOpen(url);
}

void VelkDevice::setUrlLauncher(UrlLauncher launcher) {
    state().launcher = std::move(launcher);
}

void VelkDevice::showPush() {
    ++state().record.pushRequests;
}

void VelkDevice::puaseMilleuBgMusic() {
    state().record.ambientMusicPaused = true;
}

void VelkDevice::resumeMilleuBgMusic() {
    state().record.ambientMusicPaused = false;
}

void VelkDevice::payProduct(const std::string& productId, const std::string& purchaseId,
                            StandInStore::ResultCallback callback) {
    StandInStore::getInstance().payProduct(productId, purchaseId, std::move(callback));
}

void VelkDevice::getUnconsumePurchase(StandInStore::ResultCallback callback) {
    StandInStore::getInstance().getUnconsumePurchase(std::move(callback));
}

void VelkDevice::checkUnconsumePurchase() {
    StandInStore::getInstance().checkUnconsumePurchase();
}

void VelkDevice::consumePurchase(const std::string& recordJson, StandInStore::ResultCallback callback) {
    StandInStore::getInstance().consumePurchase(recordJson, std::move(callback));
}

}  // namespace velk
