// The game's Android activity, answering as a desktop: the expansion file is
// the package's file that the configuration names ("android.expansionFile",
// none by default), the cache folder is "cache" in the writable folder, and
// there is no splash screen to hide.
#pragma once

#include <string>

namespace velk {

class GameActivity {
public:
    /// An answer of (success, path).
    struct PathResult {
        bool success = false;
        std::string path;
    };

    /// The expansion file's full path, or (false, "") when none is configured or found.
    [[nodiscard]] static PathResult getObbPatchPath(bool patch);
    /// The cache folder (created when missing), without a trailing "/".
    [[nodiscard]] static PathResult getCachePath();
    /// Records the request; a desktop shows no splash screen.
    static void hideSplash();
    [[nodiscard]] static int getHideSplashRequests();
    static void reset();
};

}  // namespace velk
