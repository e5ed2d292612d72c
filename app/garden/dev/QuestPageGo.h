// A development player of the quest page: the switch "questPageGo" (N, in a
// development build) plays N quests in a run as a player would. At each idle
// garden it credits the stars the first card lacks through the level record
// (as won levels would), taps the HUD's notebook button, waits 3 s on the
// page and taps that card's Go; during the story it taps the dialogue
// through (a line a second), names the shop "Bloom" and takes the first design. A box
// the garden's entry chain opens is answered after a second: the stage-up's
// COLLECT, the back key on any other. After the N-th quest it goes on answering
// the boxes that quest's end raises until the garden has stood clear for
// SETTLE_SEC, then stops, so the run ends on the garden the last quest left.
// With "questPageGoLines" (K) it taps only K lines after the last Go and
// leaves the dialogue standing there, so the run ends inside that story.
#pragma once

#include <memory>
#include <string>

#include "engine/nodes/Node.h"

namespace app {

class GardenScene;

class QuestPageGo : public engine::Node {
public:
    static constexpr const char* NAME = "questPageGo";
    static constexpr const char* SHOP_NAME = "Bloom";
    static constexpr float PAGE_WAIT_SEC = 3.f;
    static constexpr float IDLE_SEC = 0.5f;
    static constexpr float BOX_READ_SEC = 1.f;
    static constexpr float TAP_GAP_SEC = 1.f;
    static constexpr float SETTLE_SEC = 5.f;
    static constexpr int MAX_STARS_A_LEVEL = 3;

    /// Puts the player on `scene` when the switch asks for quests still to play; false otherwise.
    static bool start(GardenScene& scene);
    /// Whether the switch is on in this build (the name entry then answers by itself).
    [[nodiscard]] static bool isOn();

    explicit QuestPageGo(GardenScene& scene) : m_scene(scene) {}
    void onEnter() override;

private:
    void tick(float dt);
    void openPage();
    void tapGo();
    /// Whether the run's N quests have had their Go.
    [[nodiscard]] static bool allPlayed();
    /// Whether the dialogue is still tapped: always, unless "questPageGoLines" (K) holds it after
    /// K lines past the last Go.
    [[nodiscard]] bool tapsLeft() const;

    GardenScene& m_scene;  // this node's parent
    float m_idle = 0.f;
    float m_boxOpen = 0.f;  // seconds an entry box has stood
    float m_sinceTap = 0.f;
    float m_onPage = -1.f;  // seconds on the page, -1 while none is open
    float m_settle = 0.f;   // seconds the garden has stood clear after the last quest
    bool m_settled = false;  // the last quest's boxes are answered: nothing more to do
    int m_linesAfterLast = 0;  // dialogue lines tapped since the last Go
    std::string m_questId;
};

}  // namespace app
