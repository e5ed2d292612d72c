/*
 * Holds two constant tables in function-local statics: each is built on the first call of its
 * accessor and lives until the program ends, so callers may keep the returned reference, and every
 * call yields the same object.
 */
#include "app/garden/scene/GardenTables.h"

namespace app {

const std::vector<GardenArea>& GardenAreaConfigData() {
    // Rows are filled by position, in the declaration order of GardenArea and GardenAreaMask.
    // Swapping two neighbouring int fields there, such as sx and sy, would still compile but turn
    // the first area's point (504, 5809) into (5809, 504).
    static const std::vector<GardenArea> areas = {
        {"ch1_save_trappedbird", 1, 504, 5809, "unlock_01", {"ch1_grow_coconut_trees"}, "GardenAreaConfigData_0001",
         {{"c1zhezhao_01", 1421, 1465}, {"c1zhezhao_02", 1421, 1465}, {"c1zhezhao_03", 1421, 1465},
          {"c1zhezhao_04", 1421, 1464}, {"c1zhezhao_05", 1421, 1464}, {"c1zhezhao_06", 1421, 1464}}},
        {"ch2_new_day", 1, 2280, 5074, "unlock_02", {"ch1_plant_trees"}, "GardenAreaConfigData_0002",
         {{"c2zhezhao1part_01", 1935, 1673}, {"c2zhezhao1part_02", 1935, 1673}, {"c2zhezhao1part_03", 1935, 1672},
          {"c2zhezhao1part_04", 1935, 1672}}},
        {"ch2_clear_spall", 2, 736, 3188, "unlock_03", {"ch2_plant_bush", "ch2_decorate_office"},
         "GardenAreaConfigData_0003",
         {{"c2zhezhao2part_01", 1413, 1280}, {"c2zhezhao2part_02", 1414, 1280}, {"c2zhezhao2part_03", 1413, 1280},
          {"c2zhezhao2part_04", 1413, 1280}, {"c2zhezhao2part_05", 1414, 1280}, {"c2zhezhao2part_06", 1413, 1280}}},
        {"ch1_no_this_quest", 2, 0, 3634, "unlock_04", {"ch3_eat_food"}, "GardenAreaConfigData_0003",
         {{"c3zhezhao_01", 2050, 1817}, {"c3zhezhao_02", 2049, 1817}, {"c3zhezhao_03", 2050, 1817},
          {"c3zhezhao_04", 2050, 1816}, {"c3zhezhao_05", 2049, 1816}, {"c3zhezhao_06", 2050, 1816}}},
    };
    return areas;
}

const std::vector<GardenQuestDayGift>& GardenQuestDayConfig() {
    // The quest does not identify a row: the last two share one and differ in reward, 500 against
    // 700 of item 1280.
    static const std::vector<GardenQuestDayGift> gifts = {
        {"ch2_start_new_day", {{1280, 300}, {1281, 1}}},
        {"ch3_landscape_the_remaining_flower_beds", {{1280, 500}, {1281, 1}, {1283, 1}}},
        {"ch3_landscape_the_remaining_flower_beds", {{1280, 700}, {1281, 1}, {1541, 1}}},
    };
    return gifts;
}

}  // namespace app
