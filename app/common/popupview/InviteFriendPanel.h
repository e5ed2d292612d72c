// The invite-friends reward ladder: one booster for every five invited
// friends up to 25, a bar of the invitations so far and an invite button. A
// display only: the invited count is fixed at 17 and the buttons do nothing.
#pragma once

#include <memory>
#include <string>

#include "app/common/popupview/NewBox.h"
#include "app/common/ui/ProgressBar.h"
#include "engine/ui/TableView.h"

namespace app {

class InviteFriendPanel : public NewBox {
public:
    static constexpr const char* NAME = "InviteFriendPanel";
    static constexpr int maxFriendsNum = 25;
    static constexpr int STEPS = 5;
    static constexpr int FRIENDS_PER_STEP = 5;
    static constexpr engine::Size CELL_SIZE{185.f, 230.f};

    /// The parameters are not read.
    static std::shared_ptr<InviteFriendPanel> create();

    /// Step i (1..5): the friends it needs, and its reward item (1281 ... 1285).
    [[nodiscard]] static int stepNeed(int step) { return FRIENDS_PER_STEP * step; }
    [[nodiscard]] static int stepItem(int step) { return 1280 + step; }
    [[nodiscard]] bool isCollectable(int step) const { return stepNeed(step) <= friendsNum; }

    void inviteFriend() {}
    void collectReward() {}
    void showInviteReward() {}

    [[nodiscard]] const std::shared_ptr<ui::ProgressBar>& progressBar() const { return m_bar; }
    [[nodiscard]] const std::shared_ptr<engine::TableView>& ladder() const { return m_ladder; }
    [[nodiscard]] const std::shared_ptr<UIButton>& inviteButton() const { return m_invite; }

    int friendsNum = 17;

    InviteFriendPanel() = default;  // make_shared only

private:
    void build();
    void buildLadder(const engine::Vec2& centre);
    void fillCell(engine::TableViewCell& cell, int step);

    std::shared_ptr<ui::ProgressBar> m_bar;
    std::shared_ptr<engine::TableView> m_ladder;
    std::shared_ptr<UIButton> m_invite;
};

}  // namespace app
