// The tower scene's guide checks, called by the tower's popups as they close
// (the rules popup, the floor-box popup, the tower-passed popup). Only the
// tower scene offers them (GameScreen::towerSceneHooks).
#pragma once

namespace app {

class TowerSceneHooks {
public:
    virtual ~TowerSceneHooks() = default;
    /// The first-floor guide (9934), after the rules popup.
    virtual void checkGuideForDown() = 0;
    /// The tower-passed guide (9933), after the floor-box popup.
    virtual void checkGuideForShow() = 0;
    /// The golden-floor guide (9935).
    virtual void checkGuideForGolad() = 0;
};

}  // namespace app
