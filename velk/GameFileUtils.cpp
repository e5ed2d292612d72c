/*
 * Appends, replaces and reads text files under the writable folder, and samples one pixel of an
 * image. The three text calls build their path through pathFor, which answers an empty path for a
 * refused name, and then leave the work to the engine's FileUtils. getColor takes its path from
 * the search-path lookup instead and decodes the image anew on every call, keeping nothing between
 * calls.
 */
#include "velk/GameFileUtils.h"

#include <SDL_image.h>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"

namespace velk {

namespace {
// The full path below the writable folder, or "" when the name is refused.
std::string pathFor(const std::string& name, const char* caller) {
    if (!GameFileUtils::isPlainRelativeName(name)) {
        engine::logWarning("GameFileUtils::", caller, ": refused file name \"", name, "\"");
        return "";
    }
    return engine::FileUtils::getInstance()->getWritablePath() + name;
}
}  // namespace

bool GameFileUtils::isPlainRelativeName(const std::string& name) { return engine::FileUtils::isPlainRelativePath(name); }

bool GameFileUtils::saveFile(const std::string& text, const std::string& name) {
    std::string path = pathFor(name, "saveFile");
    // The empty-path test comes first, so a refused name gives false and no file is touched.
    return !path.empty() && engine::FileUtils::getInstance()->appendStringToFile(text, path);
}

bool GameFileUtils::reSaveFile(const std::string& text, const std::string& name) {
    std::string path = pathFor(name, "reSaveFile");
    return !path.empty() && engine::FileUtils::getInstance()->writeStringToFileAtomically(text, path);
}

std::optional<std::string> GameFileUtils::getFileDataByName(const std::string& name) {
    std::string path = pathFor(name, "getFileDataByName");
    if (path.empty()) return std::nullopt;
    return engine::FileUtils::getInstance()->getStringFromFile(path);
}

std::optional<engine::Color4B> GameFileUtils::getColor(const std::string& imagePath, int x, int y) {
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(imagePath);
    if (path.empty()) {
        engine::logOnce(engine::LogLevel::Warning, "GameFileUtils::getColor: no image \"" + imagePath + "\"");
        return std::nullopt;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        engine::logOnce(engine::LogLevel::Warning,
                        "GameFileUtils::getColor: cannot decode \"" + path + "\": " + IMG_GetError());
        return std::nullopt;
    }
    // Converting to RGBA32 fixes the layout at four bytes per pixel in the order R, G, B, A,
    // whatever format the image had, which the byte reads below depend on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    std::optional<engine::Color4B> color;
    if (x >= 0 && y >= 0 && x < rgba->w && y < rgba->h) {
        SDL_LockSurface(rgba);
        // In an image 100 pixels high, y = 0 gives row 99 and y = 99 gives row 0; the range check
        // above keeps the row inside the surface.
        int row = rgba->h - 1 - y;  // rows are stored from the top
        // Rows are stepped by pitch, not by width * 4, because a surface may pad its rows.
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch + x * 4;
        color = engine::Color4B(p[0], p[1], p[2], p[3]);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return color;
}

}  // namespace velk
