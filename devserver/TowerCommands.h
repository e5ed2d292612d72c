// The stand-in zone's pig tower: the eight "piggytower/" commands over the
// tower tables (TowerStore), on the request's clock (GameServerOptions::clock).
//
// Seasons: the configured ids in rotation, season n opening on Monday 00:00 UTC
// n weeks after 1970-01-05 and closing six days later; a season written
// through the server (GameServer::setTowerSeason) takes the place of the
// rotation's. Each season has `towerRivals` rivals: rival k has passed floors
// 1..1 + (k - 1) mod 15 with scores of 60,000 to 100,000 drawn from the season
// number, the same in every run. Ranks go by season total (the sum of the best
// floor scores), a tie to the earlier total. When a season has ended its
// players' final ranks and medals are written (1901 ranks 1-10, 1902 11-200,
// 1903 201-1000, 1904 beyond) the next time the tower is asked.
#pragma once

#include <map>
#include <string>

#include "devserver/FeatureCommands.h"

namespace devserver {

inline constexpr int TOWER_FLOORS = 15;
inline constexpr int64_t TOWER_WEEK_SEC = 7 * 86400;
inline constexpr int64_t TOWER_OPEN_SEC = 6 * 86400;
inline constexpr int64_t TOWER_FIRST_MONDAY = 4 * 86400;  // 1970-01-05 00:00 UTC
inline constexpr size_t TOWER_GLOBAL_ROWS = 50;
inline constexpr size_t TOWER_FLOOR_ROWS = 20;
inline constexpr size_t TOWER_MAX_FRIENDS = 30;
inline constexpr double TOWER_GOLDEN_RANK = 100;

/// Command name to handler.
[[nodiscard]] const std::map<std::string, CommandHandler>& towerCommands();

}  // namespace devserver
