// One action of a story or behaviour queue: the character it is for, the
// command name and the command's options (numbers may arrive as texts).
#pragma once

#include <string>

#include "engine/Value.h"

namespace app {

struct Action {
    std::string bird;
    std::string name;
    engine::Value data;
};

}  // namespace app
