// The contents of the board tutorial table (GuideData): the 54 entries by id.
#pragma once

#include <map>

#include "app/guide/GuideEntry.h"

namespace app {

/// Every entry, new objects each call, with `isGuideOne` as given.
[[nodiscard]] std::map<int, GuideEntryPtr> makeGuideTable(bool isGuideOne);

}  // namespace app
