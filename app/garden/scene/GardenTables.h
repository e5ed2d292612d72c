// Two small garden tables that no screen reads in this build: the garden areas
// that open with their masks, and the quest-day gifts of the garden model.
#pragma once

#include <vector>

#include "app/config/config.h"

namespace app {

struct GardenAreaMask {
    const char* image;
    int x;
    int y;
};

struct GardenArea {
    const char* nextQuestId;
    int openChapterId;
    int sx, sy;  // map point
    const char* unlockId;
    std::vector<const char*> flagQuestId;
    const char* desKey;  // the string-table key of its description
    std::vector<GardenAreaMask> masks;
};

struct GardenQuestDayGift {
    const char* quest;
    std::vector<ItemAmount> reward;
};

[[nodiscard]] const std::vector<GardenArea>& GardenAreaConfigData();
[[nodiscard]] const std::vector<GardenQuestDayGift>& GardenQuestDayConfig();

}  // namespace app
