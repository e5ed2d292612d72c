// What the garden's quest flow and story ask of neighbours not in the game
// yet: the HUD's notebook, quest cards, Bv panel and entry boxes, the garden
// tutorials, the letter popup and the new-area panel. Each answers as a
// garden without them does (no tutorial starts); the two story commands are
// logged and passed over, so a story always goes on. One per garden world;
// the HUD, tutorial, notebook and letters work replaces these where they
// stand.
#pragma once

#include <functional>
#include <string>

#include "engine/Value.h"

namespace app {

class GardenStandIns {
public:
    using Completion = std::function<void()>;

    // The HUD
    /// The entry checks without the daily sign-in, then the raffle check.
    void checkAutoBox() {}
    void shakeNoteBook() {}
    void popNoteBook() {}
    void closeNoteBook() {}
    void goNextLevel() {}
    void openBvPanel() {}
    void shakeScaleNoteBook() {}
    void showBtnWhenCloseQuestPanel() {}
    void hideBtnWhenPopupview() {}
    void showQuestCard(const engine::Value& /*cards*/) {}

    // The tutorials
    bool checkGuideShow(const std::string& /*id*/, const engine::Value& /*stepOverrides*/) { return false; }
    void setGuideStepCallBack(const std::string& /*id*/, int /*step*/, std::function<void()> /*action*/) {}

    // Story commands
    /// "ShowLetterInStory": no letter popup yet.
    void showLetter(const Completion& done);
    /// "CallWindows": no new-area panel yet.
    void callWindows(const engine::Value& options, const Completion& done);
};

}  // namespace app
