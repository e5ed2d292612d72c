// Loads and frees the resource entries of the scene profiles: 0 an image,
// 1 a sprite sheet {plist, image}, 2 a skeleton {json, atlas, texture}, 3 a
// sound id of "audio/config.json".
//
// A batch counts the reports of its entries and calls its completion once,
// when the expected number has arrived. Every entry reports exactly once, also
// when its load fails and for an entry of a kind the batch cannot load, so a
// caller waiting on a batch never hangs; a sound entry reports once per file.
#pragma once

#include <functional>
#include <string>

#include "app/config/resources.h"

namespace app {

class ResourceBatchLoader {
public:
    using Callback = std::function<void()>;

    /// Starts the load of every entry; `done` runs once all have reported, at once when
    /// none will. Without `allowSound` (the 32-bit list) a sound entry is refused: an
    /// error and one report.
    static void load(const ResourceList& list, bool allowSound, Callback done);
    /// Frees every entry (kinds 0 to 3) now.
    static void unload(const ResourceList& list);
    /// The number of reports a load of `list` brings: 1 an entry, a sound entry the number of its files.
    [[nodiscard]] static int countReports(const ResourceList& list);
    /// The files of a sound id in "audio/config.json" that count (names longer than 4 characters).
    [[nodiscard]] static int soundFileCount(const std::string& id);

    ResourceBatchLoader() = delete;
};

}  // namespace app
