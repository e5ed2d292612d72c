// A scene with a HUD node, as the garden has: the top bar's counters open
// their popups on it, and the top bar's rebuilds are counted.
#pragma once

#include <memory>

#include "app/AdministrateFrame.h"
#include "app/GameScreen.h"
#include "engine/nodes/Scene.h"

namespace testing_support {

class Hud : public engine::Node, public app::PopupHud {
public:
    void hideBtnWhenPopupview(bool) override {}
    void showBtnWhenClosePopupview(bool) override {}
};

class GardenLikeScene : public engine::Scene, public app::GameScreen {
public:
    app::PopupHud* getMapUi() override { return hud.get(); }
    engine::Node::Ptr getMapUiNode() override { return hud; }
    void updateTopBarBox() override { ++topBarUpdates; }
    std::shared_ptr<Hud> hud;
    int topBarUpdates = 0;
};

}  // namespace testing_support
