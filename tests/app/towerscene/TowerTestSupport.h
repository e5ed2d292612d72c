// Shared by the tower's scene tests: a season reply of passed floors, and the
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

/// Registers each name as a RecordingBox that also lands in `opened` as it opens.
inline void recordTowerPopups(const std::vector<std::string>& names, OpenedPopups& opened) {
    for (const auto& name : names)
        app::ModuleRegistry::getInstance().registerPopup(name, [&opened, name](const engine::Value& p) {
            opened.emplace_back(name, p);
            return RecordingBox::create(p);
        });
}

}  // namespace testing_support
