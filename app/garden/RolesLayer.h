// The notebook's Roles page: ten cards of the story's cast in two rows, the
// first five open, the rest locked ("???"). An open card's ID card shows the
// character's biography and fun facts, fixed English texts of this page that
// read the same in every language. While an ID card is open its black layer
// takes every touch.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "engine/ui/ScrollView.h"

namespace app {

class ExtraFunctionPanel;

class RolesLayer : public engine::Node {
public:
    struct RoleText {
        std::string name;
        std::string biography;
        std::string funFacts;
    };
    struct RoleUser {
        bool unlocked = false;
    };
    static constexpr int ROLE_COUNT = 10;
    static constexpr int UNLOCKED_ROLES = 5;
    static constexpr float CARD_STEP_X = 230.f;
    static constexpr float CARD_STEP_Y = 260.f;
    static constexpr float COLUMN_WIDTH = 220.f;
    static constexpr engine::Color4B TEXT_COLOR{122, 92, 82, 255};
    static constexpr uint8_t DETAIL_OPACITY = 120;

    static std::shared_ptr<RolesLayer> create(ExtraFunctionPanel* notebook);

    [[nodiscard]] static std::vector<RoleText> getRolesBaseData();
    [[nodiscard]] static std::vector<RoleUser> getRolesUserData();
    void showRolesScrollView();
    /// The ID card of role `role` (from 1); nothing for a locked role.
    void showRoleDetail(int role);

    ExtraFunctionPanel* parentDelegate = nullptr;  // the notebook, this page's owner
    std::vector<RoleText> rolesBaseData;
    std::vector<RoleUser> rolesUserData;
    std::shared_ptr<engine::LayerColor> bg;
    std::shared_ptr<engine::ScrollView> rolesScrollView;
    std::shared_ptr<engine::LayerColor> detailBlackBg;
};

}  // namespace app
