/*
 * Answers path questions from the configuration and the file utilities, and counts splash requests
 * in one number shared by the whole process until reset sets it to zero.
 */
#include "velk/GameActivity.h"

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "velk/GameConfig.h"

namespace velk {

namespace {
int g_hideSplashRequests = 0;
}

GameActivity::PathResult GameActivity::getObbPatchPath(bool /*patch*/) {
    const std::string name = GameConfig::getInstance().getString("android.expansionFile");
    if (name.empty()) return {false, ""};
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(name);
    // A lookup that finds nothing gives an empty path, so success never comes with an empty one.
    if (path.empty()) return {false, ""};
    return {true, path};
}

GameActivity::PathResult GameActivity::getCachePath() {
    auto* files = engine::FileUtils::getInstance();
    std::string path = files->getWritablePath() + "cache";
    // The folder is made only when it is not there yet.
    if (!files->isDirectoryExist(path) && !files->createDirectory(path)) {
        engine::logWarning("could not make the cache folder '", path, "'");
        return {false, ""};
    }
    return {true, path};
}

void GameActivity::hideSplash() {
    ++g_hideSplashRequests;
}

int GameActivity::getHideSplashRequests() {
    return g_hideSplashRequests;
}

void GameActivity::reset() {
    g_hideSplashRequests = 0;
}

}  // namespace velk
