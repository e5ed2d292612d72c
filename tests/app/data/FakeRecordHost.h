// A stand-in for the player record that holds a group of members: a member
// table of its own, filled with the group's defaults, and a count of saves.
#pragma once

#include "app/data/UserRecordGroup.h"
#include "engine/Value.h"

namespace testing_support {

struct FakeRecordHost : app::UserRecordGroup::Host {
    engine::Value table = engine::Value::table();
    int saves = 0;

    engine::Value& members() override { return table; }
    bool save() override {
        ++saves;
        return true;
    }
};

}  // namespace testing_support
