// The named frames of loaded sprite sheets. One process-wide cache; the
// director's reset (and resetInstance()) empties it.
//
// Sheets are property lists as texture packers write them, formats 0 to 3:
//   0: x, y, width, height, offsetX, offsetY, originalWidth, originalHeight
//   1: frame "{{x,y},{w,h}}", offset "{x,y}", sourceSize "{w,h}"
//   2: as 1, plus rotated
//   3: textureRect, textureRotated, spriteOffset, spriteSourceSize, spriteSize, aliases
// The sheet's image is metadata/textureFileName beside the plist, else the
// plist's name with ".png".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteFrame.h"

namespace engine {

/// One frame as a sheet lists it.
struct SheetFrame {
    std::string name;
    Rect rect;  // texture pixels, top left; upright size
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

/// A parsed sheet, or the reason it could not be read.
struct SpriteSheet {
    int format = 0;
    std::string textureFileName;  // from the metadata; empty when not given
    std::vector<SheetFrame> frames;
    std::string error;  // empty when the sheet was read
    [[nodiscard]] bool ok() const { return error.empty(); }
};

/// Reads a sheet from property-list text.
[[nodiscard]] SpriteSheet parseSpriteSheet(const std::string& plistText);

/// What adding a sheet did: its frame count, or why nothing was added.
struct SpriteSheetLoad {
    size_t frameCount = 0;
    std::string error;  // empty on success
    [[nodiscard]] bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    /// Forgets every frame and sheet (tests; the director's reset calls it).
    static void resetInstance();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    /// Adds the frames of a sheet (a loaded sheet is not read again). Failures are logged with the reason.
    SpriteSheetLoad addSpriteFramesWithFile(const std::string& plist);
    /// As above with the sheet's image given.
    SpriteSheetLoad addSpriteFramesWithFile(const std::string& plist, const std::string& texturePath);
    SpriteSheetLoad addSpriteFramesWithFile(const std::string& plist, const std::shared_ptr<Texture2D>& texture);
    /// Called once per asynchronous sheet request, on the main thread, with what the load did.
    using AsyncCallback = std::function<void(const SpriteSheetLoad&)>;
    /// Reads the sheet now and its image on the texture cache's worker; `callback` runs in a
    /// later step exactly once, also when the sheet or its image is absent or already loaded.
    void addSpriteFramesWithFileAsync(const std::string& plist, AsyncCallback callback);
    [[nodiscard]] bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    /// Adds or replaces one frame by name.
    void addSpriteFrame(const std::shared_ptr<SpriteFrame>& frame, const std::string& name);
    /// The frame, or nullptr (not logged: callers may only be asking).
    [[nodiscard]] std::shared_ptr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    /// Removes the frames the sheet added (frames added again since by another sheet stay).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromTexture(const std::shared_ptr<Texture2D>& texture);
    /// Drops the frames no sprite or animation holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    [[nodiscard]] size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    SpriteSheetLoad load(const std::string& plist, const std::string* texturePath,
                         const std::shared_ptr<Texture2D>* texture);
    static std::string plistKey(const std::string& plist);
    static SpriteSheetLoad failure(const std::string& plist, const std::string& why);
    /// The sheet text read and parsed, or the failure.
    static SpriteSheet readSheet(const std::string& plist, SpriteSheetLoad& failed);
    /// The image a sheet names: its metadata's file beside the plist, else the plist's name with ".png".
    static std::string imageNameFor(const std::string& key, const SpriteSheet& sheet);
    SpriteSheetLoad addSheet(const std::string& key, const SpriteSheet& sheet, const std::shared_ptr<Texture2D>& texture);
    /// A sheet missing any of its frames counts as not loaded, so that loading it again restores them.
    void forgetIncompleteSheets();

    std::map<std::string, std::shared_ptr<SpriteFrame>> m_frames;
    // plist key -> the frames it added, so that removing the sheet spares frames replaced since
    std::map<std::string, std::map<std::string, std::weak_ptr<SpriteFrame>>> m_sheetFrames;
};

}  // namespace engine
