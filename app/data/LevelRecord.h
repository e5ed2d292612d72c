// A level's record: number, best score and stars (nothing creates one yet).
#pragma once

namespace app {

struct LevelRecord {
    int level = 0;
    double bestScore = 0;
    int star = 0;
};

}  // namespace app
