// The quest book: a full-screen notebook page over the garden with a task tab
// (the quests bought with stars, one GardenTaskItem row each, under the quest
// day's bar), a mail tab (the lives mailbox) and a bird-manual tab (one
// GardenManualItem row per manual bird, under the shared invitation cooldown).
// The manual tab has no button: it shows only when the bird unlock
// celebration opens the book with {activation = true, unlockId}.
//
// Nothing in the game opens the book; the celebration that would is opened by
// nothing either. It is a popup of the manager (priority 9), not a NewBox: it
// builds its own page and animations and closes through close(). The back key
// does what the close button does, and nothing while the close button is
// hidden (the task tab locked).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AdministrateFrame.h"
#include "app/garden/GardenManager.h"
#include "engine/nodes/ClippingRectangleNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/ListView.h"

namespace velk {
class SkeletonNode;
}

namespace app {

namespace ui {
class ProgressBar;
}
class GardenManualItem;
class UIButton;
class VelkLabelTTF;
struct GardenTaskRow;

class GardenQuestPanelNew : public PopupView {
public:
    static constexpr const char* NAME = "GardenQuestPanelNew";
    static constexpr const char* MODULE = "app.garden.popupview.GardenQuestPanelNew";
    static constexpr const char* DIAMOND_STORE = "GoldShop";
    /// The sheet of the book's and its rows' pictures.
    static constexpr const char* SHEET = "garden_questbook.plist";
    static constexpr float CLOSE_SEC = 0.25f;
    static constexpr float LAYER_FADE_SEC = 0.15f;
    static constexpr uint8_t LAYER_OPACITY = 85;
    static constexpr float REFRESH_SEC = 1.f;
    static constexpr float ACTIVATION_GUIDE_SEC = 0.8f;
    static constexpr int ACTIVATION_TOP_LEVEL = 40;
    static constexpr const char* ACTIVATION_GUIDE = "106";
    static constexpr int MIN_ROWS = 5;
    static constexpr float LIST_WIDTH = 520.f;
    static constexpr float LIST_HEIGHT = 580.f;
    static constexpr float DAY_BAR_ROOM = 50.f;
    static constexpr float DAY_BAR_Y = 750.f;
    static constexpr engine::Vec2 LIST_AT{80.f, 125.f};  // (80, 170) on a page taller than ours
    static constexpr engine::Size MANUAL_SIZE{580.f, 600.f};
    static constexpr float COOLING_MANUAL_HEIGHT = 560.f;
    static constexpr float TAB_UP_Y = 104.f;
    static constexpr float TAB_DOWN_Y = 74.f;
    static constexpr float TASK_TAB_X = 120.f;
    static constexpr float OTHER_TAB_X = 250.f;
    static constexpr float TAB_JUMP_SEC = 0.2f;
    static constexpr float ROW_RISE_STAGGER_SEC = 0.25f;
    static constexpr const char* COOLDOWN_PREFIX = "GardenQuestPanelNew_00001";  // text keys
    static constexpr const char* TITLE_TEXT = "GardenQuestPanelNew_00002";

    enum class Tab { Task, Mail, Manual };

    /// The manager's factory: nothing, or {activation = true, unlockId = manual bird 1..5}.
    static std::shared_ptr<GardenQuestPanelNew> create(const engine::Value& params);

    /// Closes the book; `delaySec`, when given, replaces the 0.25 s of the closing animation.
    void close(std::optional<float> delaySec = std::nullopt);
    /// The back key: close(), except while the task tab is locked (the close button hidden).
    void onClose() override;
    [[nodiscard]] engine::Node::Ptr getContentNode() const override { return node; }
    void onEnter() override;
    void onExit() override;

    /// True while "manualTime" lies after now.
    [[nodiscard]] bool CDSign() const;
    /// Shows the running cooldown and starts its 1 s timer.
    void checkTimeCD();
    void removeTaskItem(const std::shared_ptr<GardenTaskRow>& row);
    void insertTaskItem();
    void checkTaskItemPos(const std::shared_ptr<GardenTaskRow>& row);
    void taskTouchClose();
    void taskTouchOpen();
    void showTaskPanel();
    void showMailPanel();
    void showManualPanel();
    void showDayProgressBar();
    void hideDayProgressBar();
    void showTimeIcon();
    void hideTimeIcon();
    void openManualAllBtn();
    void closeManualAllBtn();
    void updateViewSize();
    /// Nothing calls these three.
    void updateTime(const std::string& text);
    void showTitleDesc();
    void hideTitleDesc();
    /// The first row's quest started as a tap on its button would.
    void guideBtnClick();

    // Build and animation steps
    void closePanel();
    void initStaticBg();
    void createBtn();
    void avoidTouchThroughPanel();
    void createTimeIcon();
    void createTaskView();
    void createMailView();
    void createManualView();
    void playAnimation();
    /// Returns the length of the closing animation.
    float playEndAnimation();
    void playLayerAnimation(bool opening);
    void startCheckTimeQuest();
    void updateCheckTimeQuest();

    engine::Value params;
    engine::Node::Ptr node;
    std::shared_ptr<engine::Sprite> rootBg;
    ShowTaskDatas taskData;
    std::vector<std::shared_ptr<GardenTaskRow>> taskList;
    std::vector<std::shared_ptr<GardenManualItem>> manualList;
    std::array<bool, 5> unlock{};
    engine::Node::Ptr taskView;
    engine::Node::Ptr mailView;
    engine::Node::Ptr manualView;
    std::shared_ptr<engine::ClippingRectangleNode> clippingView;
    std::shared_ptr<ui::ProgressBar> dayBar;
    bool manualSchedule = false;   // the cooldown's 1 s timer runs
    bool timeQuestUpdate = false;  // the rows' 1 s refresh runs
    std::shared_ptr<UIButton> btnTask;
    std::shared_ptr<UIButton> btnMail;
    std::shared_ptr<UIButton> btnManual;  // never built: the manual tab is reached by activation only
    std::shared_ptr<UIButton> closeBtn;
    std::shared_ptr<VelkLabelTTF> timeText;
    std::shared_ptr<engine::Sprite> timeIcon;
    std::shared_ptr<engine::Sprite> starShineAnimation;
    std::shared_ptr<velk::SkeletonNode> pageBg;
    std::shared_ptr<velk::SkeletonNode> pageFooter;

    [[nodiscard]] Tab currentTab() const { return m_tab; }
    /// The task list (the view's list) and the manual list, once built.
    [[nodiscard]] const std::shared_ptr<engine::ListView>& taskListView() const { return m_taskListView; }
    [[nodiscard]] const std::shared_ptr<engine::ListView>& manualListView() const { return m_manualListView; }
    [[nodiscard]] bool isTaskLocked() const { return m_taskLocked; }
    [[nodiscard]] bool isClosing() const { return m_closing; }
    /// How many times the day bar was built.
    [[nodiscard]] int dayBarBuilds() const { return m_dayBarBuilds; }

    GardenQuestPanelNew() = default;  // make_shared only

private:
    void build();
    void activate();
    /// Turns the page to `tab`: views, buttons, skeletons.
    void switchTab(Tab tab, const char* pageAnimation);
    void jumpButton(const std::shared_ptr<UIButton>& button, bool chosen, float x);
    engine::Node::Ptr noNetworkView();
    void tickCooldown();
    void stopCooldown();
    std::weak_ptr<GardenQuestPanelNew> weakSelf();

    Tab m_tab = Tab::Task;
    std::shared_ptr<engine::ListView> m_taskListView;
    std::shared_ptr<engine::ListView> m_manualListView;
    std::vector<engine::Node::Ptr> m_titleDesc;
    bool m_taskLocked = false;
    bool m_closing = false;
    int m_dayBarBuilds = 0;
};

}  // namespace app
