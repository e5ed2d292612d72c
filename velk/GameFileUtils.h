// Text files in the writable folder and the colour of an image's pixel.
//
// File names are relative to the writable folder and may name sub-folders
// ("logs/a.txt", made when missing); a name that is empty, absolute or has a
// ".." part is refused with a logged warning.
#pragma once

#include <optional>
#include <string>

#include "engine/Types.h"

namespace velk {

class GameFileUtils {
public:
    /// Appends `text` to the file (made when missing). True on success.
    static bool saveFile(const std::string& text, const std::string& name);
    /// Replaces the file's content with `text` (all or nothing). True on success.
    static bool reSaveFile(const std::string& text, const std::string& name);
    /// The file's content; nullopt when missing, unreadable or refused.
    [[nodiscard]] static std::optional<std::string> getFileDataByName(const std::string& name);

    /// The RGBA colour of pixel (x, y) of an image found through the search
    /// paths; x from the left edge, y from the bottom edge, in image pixels.
    /// nullopt when the image is missing or undecodable, or the pixel lies outside.
    [[nodiscard]] static std::optional<engine::Color4B> getColor(const std::string& imagePath, int x, int y);

    /// Whether `name` may be used below the writable folder (see above).
    [[nodiscard]] static bool isPlainRelativeName(const std::string& name);
};

}  // namespace velk
