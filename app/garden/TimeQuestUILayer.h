// The garden map's timed-quest layer: above each running timed quest a timer
// bar with the time left and its speed-up price in diamonds, a finish button
// once the time is up. The garden scene adds it to the map's scroll view at
// z 1000, passes it the running and finished timed quests every second and
// asks it for the speed-up box of a quest just started.
//
// It stands switched off (SWITCHED_ON): the constructor prints a notice and
// returns before initUI, and updateView and showSpeedConfirmBox return at
// once, so the layer shows nothing and sells no speed-up. What stands behind
// each is its own member (initUI, showView, openSpeedConfirmBox), built in full.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/Layer.h"

namespace app {

class GardenWorld;
class UIButton;
class VelkLabelTTF;

class TimeQuestUILayer : public engine::Layer {
public:
    static constexpr bool SWITCHED_ON = false;
    static constexpr const char* NAME = "TimeQuestUILayer";
    static constexpr const char* SPEED_UP_BOX = "app.garden.popupview.GardenBuildingAccePanel";
    static constexpr const char* DIAMOND_STORE = "GoldShop";
    static constexpr const char* NETWORK_WARNING = "NetworkWarnning";
    static constexpr float NODE_SIZE = 100.f;
    static constexpr float BAR_SCALE = 1.4f;

    struct StartUI {
        engine::Node::Ptr timeUI;
        std::shared_ptr<VelkLabelTTF> timeText;
        std::shared_ptr<VelkLabelTTF> goldText;
        bool isHide = false;  // hidden while its speed-up box is open
    };
    struct FinishUI {
        engine::Node::Ptr ui;
        std::shared_ptr<UIButton> okBtn;
    };

    /// `world` is the garden scene's, which outlives the layer.
    static std::shared_ptr<TimeQuestUILayer> create(GardenWorld& world);
    explicit TimeQuestUILayer(GardenWorld& world);

    /// The running and finished timed quests: returns at once while switched off.
    void updateView(const std::vector<std::string>& running, const std::vector<std::string>& finished);
    /// The speed-up box of a quest (`hideTimer`: its timer hides while the box is open): returns
    /// at once while switched off.
    void showSpeedConfirmBox(const std::string& questId, bool hideTimer);

    // What the layer does when switched on
    void initUI();
    /// updateView's work: timers and finish buttons made, refreshed, shown, hidden or removed.
    void showView(const std::vector<std::string>& running, const std::vector<std::string>& finished);
    /// showSpeedConfirmBox's work.
    void openSpeedConfirmBox(const std::string& questId, bool hideTimer);
    void updateStartUI(const std::string& questId);
    void createStartUI(const std::string& questId);
    void updateFinishUI(const std::string& questId);
    void createFinishUI(const std::string& questId);
    /// Spends `price` diamonds on finishing the quest now (QuestSpeedUp::buy).
    void doSpeedBuild(int price, const std::string& questId);
    [[nodiscard]] static bool isInArray(const std::vector<std::string>& list, const std::string& value);

    [[nodiscard]] const std::map<std::string, StartUI>& startUI() const { return m_startUI; }
    [[nodiscard]] const std::map<std::string, FinishUI>& finishUI() const { return m_finishUI; }
    [[nodiscard]] const engine::Node::Ptr& pContainer() const { return m_pContainer; }

private:
    /// The node of a quest's marker at its `ui_pos` on the map; nullptr without one.
    engine::Node::Ptr makeMarker(const std::string& questId);
    /// The price shown on the quest's timer, else the price of its time left.
    [[nodiscard]] int shownPrice(const std::string& questId) const;
    void confirmSpeedUp(const std::string& questId);

    GardenWorld& m_world;  // the scene's, which outlives the layer
    std::map<std::string, StartUI> m_startUI;
    std::map<std::string, FinishUI> m_finishUI;
    engine::Node::Ptr m_pContainer;
};

}  // namespace app
