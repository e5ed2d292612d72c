// What the garden's quest flow and story ask of neighbours not in the game
// yet: the HUD's notebook, quest cards, Bv panel and entry boxes, the garden
// tutorials, and the HUD's side of the letter and new-zone commands. Each
// answers as a garden without them does (no tutorial starts); the two story
// commands open the letter and the new-zone celebration and go on once the
// player has seen them. One per garden world; the HUD and tutorial work
// replaces these where they stand.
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
    /// "ShowLetterInStory": the letter on the running scene; `done` once it is tapped away (at
    /// once, logged, when the popup manager refuses it).
    void showLetter(const Completion& done);
    /// "CallWindows": {name = "NewZoneUnlocked"} shows the new-zone celebration and goes on when
    /// it ends; any other name goes on at once.
    void callWindows(const engine::Value& options, const Completion& done);
};

}  // namespace app
