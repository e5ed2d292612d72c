// Shared by the tower's scene tests: season replies of passed floors, and the
// popups the tower opens recorded by name with their parameters.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/ModuleRegistry.h"
#include "engine/Value.h"
#include "tests/support/app/PopupFakes.h"

namespace testing_support {

using OpenedPopups = std::vector<std::pair<std::string, engine::Value>>;

/// An init reply's `levelInfo` with floors 1..top passed, `stars` each.
inline engine::Value towerFloors(int top, int stars = 2) {
    engine::Value info = engine::Value::table();
    for (int f = 1; f <= top; ++f) {
        engine::Value r = engine::Value::table();
        r.set("level", f);
        r.set("star", stars);
        r.set("score", 1000);
        info.set(std::to_string(f), std::move(r));
    }
    engine::Value data = engine::Value::table();
    data.set("levelInfo", std::move(info));
    return data;
}

/// An init reply with floors 1..top passed, the given golden floors, open for an hour.
inline engine::Value towerSeason(int top, const std::vector<int>& golden = {}) {
    engine::Value data = towerFloors(top);
    engine::Value gold = engine::Value::array();
    for (int f : golden) gold.set(static_cast<double>(gold.length() + 1), f);
    data.set("goldenLevel", std::move(gold));
    engine::Value times = engine::Value::table();
    times.set("startTime", 0);
    times.set("endTime", 3600);
    data.set("residualTime", std::move(times));
    return data;
}

/// Registers each name as a RecordingBox that also lands in `opened` as it opens.
inline void recordTowerPopups(const std::vector<std::string>& names, OpenedPopups& opened) {
    for (const auto& name : names)
        app::ModuleRegistry::getInstance().registerPopup(name, [&opened, name](const engine::Value& p) {
            opened.emplace_back(name, p);
            return RecordingBox::create(p);
        });
}

}  // namespace testing_support
