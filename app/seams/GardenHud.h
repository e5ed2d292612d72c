// The garden HUD (GardenSceneMapUi, built later) as the garden scene hosts it:
// a node on the scene's root layer with the operations the scene forwards.
// The maker builds it with the scene's parameter record; the HUD then builds
// its buttons and top bar and runs its entry checks as it enters. Plugged in
// by the game (Game::plugSeams); without one the garden has no HUD and the
// forwarded calls do nothing.
#pragma once

#include <memory>

#include "app/AdministrateFrame.h"
#include "engine/nodes/Node.h"
#include "engine/Value.h"

namespace app {

class BvBar;

class GardenHud : public PopupHud {
public:
    [[nodiscard]] virtual engine::Node::Ptr node() = 0;
    virtual void updateTopBarBox() = 0;
    virtual void updateMailBtn() = 0;
    virtual void setMailBtn(bool flag) = 0;
    virtual void setDailyDitVisible(bool flag) = 0;
    virtual void showUIBtns() = 0;
    virtual void hideUIBtns() = 0;
    virtual void showTopBarBox() = 0;
    virtual void hideTopBarBox() = 0;
    /// Shows (true) or hides the notebook and next-level buttons while a design is chosen.
    virtual void setBuildSelectButtonsVisible(bool visible) = 0;
    /// The Bv counter of the top bar; none while the bar shows none.
    [[nodiscard]] virtual std::shared_ptr<BvBar> getBvBar() { return nullptr; }
};

class GardenHudMaker {
public:
    virtual ~GardenHudMaker() = default;
    [[nodiscard]] virtual std::shared_ptr<GardenHud> createHud(const engine::Value& params) = 0;
};

}  // namespace app
