// Archive and geometry helpers of the native layer.
//
// Unpacking is safe by construction: every entry name is checked before a byte
// is written, and an archive with any entry that would land outside the target
// folder (absolute, "..", or through a link) is refused as a whole.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace velk {

class Utils {
public:
    /// Called with 0..100 as entries are written (on the unpacking thread).
    using UnzipProgress = std::function<void(int percent)>;

    /// Unpacks `archive` into `folder` (made when missing). True on success;
    /// on failure the reason is logged. Runs on the calling thread.
    static bool unzipToDirectory(const std::string& archive, const std::string& folder);
    static bool unzipToDirectory(const std::string& archive, const std::string& folder,
                                 const UnzipProgress& progress);

    /// Whether a zip entry name stays inside its folder: relative, no ".." part,
    /// no backslash, no drive letter.
    static bool isSafeEntryName(const std::string& name);

    /// Splits a simple polygon (either winding, no self-crossings) into
    /// triangles by ear clipping: three points a triangle, counter-clockwise.
    /// Fewer than 3 points, or a polygon with no area, gives none.
    static std::vector<engine::Vec2> triangulate(const std::vector<engine::Vec2>& points);
};

}  // namespace velk
