// Archive and geometry helpers of the native layer.
//
// Unpacking is safe by construction: every entry name is checked before a byte
// is written, and an archive with any entry that would land outside the target
// folder (absolute, "..", or through a link), a name twice, more entries or more
// unpacked bytes than the limits is refused as a whole. Entries are written to a
// staging folder inside the target and moved into place only when all of them
// checked out, so a refused archive leaves the target as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace velk {

class Utils {
public:
    /// Called with 0..100 as entries are written (on the unpacking thread).
    using UnzipProgress = std::function<void(int percent)>;

    /// Caps on what one archive may unpack to (settings "unzip.maxTotalBytes" and
    /// "unzip.maxEntries" of the configuration).
    struct UnzipLimits {
        uint64_t maxTotalBytes = uint64_t{1} << 30;
        uint64_t maxEntries = 65536;
        /// The configured caps; read on the main thread (the configuration is not shared).
        static UnzipLimits fromConfig();
    };

    /// Unpacks `archive` into `folder` (made when missing). True on success;
    /// on failure the reason is logged. Runs on the calling thread. Without limits
    /// given, the configured ones hold.
    static bool unzipToDirectory(const std::string& archive, const std::string& folder);
    static bool unzipToDirectory(const std::string& archive, const std::string& folder,
                                 const UnzipProgress& progress);
    static bool unzipToDirectory(const std::string& archive, const std::string& folder,
                                 const UnzipProgress& progress, const UnzipLimits& limits);

    /// Whether a zip entry name stays inside its folder: relative, no ".." part,
    /// no backslash, no drive letter.
    static bool isSafeEntryName(const std::string& name);

    /// Splits a simple polygon (either winding, no self-crossings) into
    /// triangles by ear clipping: three points a triangle, counter-clockwise.
    /// Fewer than 3 points, or a polygon with no area, gives none.
    static std::vector<engine::Vec2> triangulate(const std::vector<engine::Vec2>& points);
};

}  // namespace velk
