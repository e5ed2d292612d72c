// One board tutorial: its steps in the order the overlay shows them.
//
// Entries are shared: GuideData hands out the table's own object, so what a
// caller writes into one (the item tip's cell, a raiser's target) is what every
// later lookup of the run sees. The table is never copied.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/guide/GuideStep.h"

namespace app {

struct GuideEntry {
    std::vector<GuideStep> action;  // 1 to 8 steps
    /// A once-only tutorial; false (the repeat build switch) makes every lookup return it.
    bool isGuideOne = true;
    /// A fixed random seed for the level's board while its tutorial is due (two level entries).
    std::string seedNum;

    /// The step at a 1-based place, or nullptr.
    [[nodiscard]] const GuideStep* step(size_t index) const {
        return index >= 1 && index <= action.size() ? &action[index - 1] : nullptr;
    }
    [[nodiscard]] GuideStep* step(size_t index) {
        return index >= 1 && index <= action.size() ? &action[index - 1] : nullptr;
    }
};

using GuideEntryPtr = std::shared_ptr<GuideEntry>;

}  // namespace app
