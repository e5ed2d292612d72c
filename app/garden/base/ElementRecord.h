// One entry of a chapter's element file "json/garden/chapter<N>/buildingList.json":
// a building or decoration with its anchor, its look, the cells it blocks, its
// footprint for the depth sort and its tap rectangles; and the reader of those
// files, which refuses oversized or too deeply nested input and never throws.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/garden/base/MapCoordinates.h"
#include "engine/Types.h"
#include "engine/Value.h"

namespace app {

struct ElementRecord {
    enum class Type { Image, Spine };

    std::string id;                    // the element node's name ("1_060")
    Type type = Type::Image;           // "image", anything else a skeleton
    MapPoint pos;                      // posX, posY: bottom centre of an image, origin of a skeleton
    std::string imageName;             // frame name without ".png", ending in "_c" + chapter
    std::string spineJson;             // skeleton file name without extension
    std::optional<float> scale;
    std::optional<std::string> loop, appear, tap, skin;
    std::vector<TileIndex> obstacles;  // cells blocked for walking
    std::optional<MapPoint> leftPos, rightPos;  // footprint ends before widening
    bool ignoreZoder = false;          // keeps a fixed z order, out of the depth sort
    std::optional<int> zorder;
    std::vector<engine::Rect> rectArr;  // tap rectangles: x, y of the top-left corner above the anchor
    // Read by the quest flow and the design options.
    std::string tinyname;
    std::string iconImg;
    std::string iconImgBtn;            // the furniture overlay's icon frame (without "#" and ".png"); "" none
    engine::Value price;
};

using ElementRecords = std::map<std::string, ElementRecord>;

struct ElementFileResult {
    ElementRecords records;
    std::vector<std::string> skipped;  // why records were left out ("<id>: posX is not a number")
    std::string error;                 // why the whole file was refused; empty when read
    [[nodiscard]] bool ok() const { return error.empty(); }
};

class ElementRecordReader {
public:
    static constexpr size_t MAX_FILE_BYTES = 16u << 20;
    static constexpr int MAX_DEPTH = 16;
    static constexpr size_t MAX_RECORDS = 100000;
    static constexpr size_t MAX_LIST_ENTRIES = 200000;  // obstacles or rectangles of one record

    /// Parses a whole element file (an object from element id to record). A record that is not
    /// well formed is skipped with its reason; the file is refused only when it is not such an object.
    [[nodiscard]] static ElementFileResult parse(std::string_view text);
    /// One record; nullopt with `reason` set when it is not well formed.
    [[nodiscard]] static std::optional<ElementRecord> parseRecord(const std::string& key, const engine::Value& value,
                                                                  std::string& reason);
};

/// The deepest nesting of arrays and objects in JSON text (strings skipped); stops counting past `limit`.
[[nodiscard]] int jsonNestingDepth(std::string_view text, int limit);

}  // namespace app
