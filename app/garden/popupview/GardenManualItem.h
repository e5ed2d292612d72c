// One row of the quest book's bird manual: a manual bird's picture, name,
// hearts of intimacy, experience bar and invite button. The button opens the
// lock notice for a locked bird, the rest notice during the shared cooldown,
// else the invitation; the invitation calls back actionCD (the cooldown) and,
// once its gift box is confirmed, updateIntimate (the bar and hearts from the
// experience before the invitation to the current one).
//
// The record is the garden model's own row of GardenManualData, shared with
// the invitation popups, so the experience they add is the row's.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/garden/GardenManualData.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/Value.h"

namespace velk {
class SkeletonNode;
}

namespace app {

class GardenQuestPanelNew;
class UIButton;
class VelkLabelTTF;

class GardenManualItem : public engine::Node {
public:
    static constexpr engine::Size ROW_SIZE{580.f, 165.f};
    static constexpr float HEART_SPACING = 30.f;
    static constexpr float STEP_SEC = 1.f / 60.f;
    static constexpr const char* LOCK_BOX = "app.garden.popupview.GardenInvitationLock";
    static constexpr const char* REST_BOX = "app.garden.popupview.GardenInvitationBox";
    static constexpr const char* INVITATION_BOX = "app.garden.popupview.GardenInvitationPop";
    static constexpr const char* INVITE_TEXT = "GardenManualItem_00001";  // text keys
    static constexpr const char* COOLING_TEXT = "GardenManualItem_00002";
    static constexpr const char* INACTIVE_TEXT = "GardenManualItem_00003";
    static constexpr const char* LOCKED_NAME = "----------";
    /// What the invitation popups ask of the row through its handle (`item`).
    static constexpr const char* ACTION_CD = "actionCD";
    static constexpr const char* UPDATE_INTIMATE = "updateIntimate";

    /// The experience bar: a frame revealed left to right over a fill of two halves of one
    /// image, so that both rounded ends stay whole at any width; the sparkle `ex` rides the
    /// fill's end while the bar animates (a bar built without one has none).
    class LoadingBar : public engine::Node {
    public:
        static constexpr float FILL_WIDTH = 146.f;
        static constexpr float FILL_HEIGHT = 23.f;
        static std::shared_ptr<LoadingBar> create(bool withSparkle);
        /// `fill` 0..1 (above 1 counts as 1).
        void updateProgress(double fill);
        [[nodiscard]] double fill() const { return m_fill; }
        [[nodiscard]] float fillWidth() const { return m_width; }

        std::shared_ptr<engine::ProgressTimer> frame;
        std::shared_ptr<engine::Sprite> left;
        std::shared_ptr<engine::Sprite> right;
        std::shared_ptr<velk::SkeletonNode> ex;

    private:
        double m_fill = 0;
        float m_width = 0;
    };

    /// A row over `data` (the model's record) in `book`; `celebrated` plays the bird's reveal.
    static std::shared_ptr<GardenManualItem> create(ManualBird& data, GardenQuestPanelNew& book, bool celebrated);

    /// The full hearts of the record's experience (0 to 3).
    static int getBirdLevel(const ManualBird& record);
    /// The skin of a bird's skeletons: "bird_" and its colour.
    static std::string skinOf(int id);
    void showIntimate(const ManualBird& record, const std::array<std::shared_ptr<velk::SkeletonNode>, 3>& hearts);
    /// The bar and hearts played from the experience before the last invitation to the current one.
    void updateIntimate(const ManualBird& record);
    /// The shared cooldown of an invitation at the bird's present level.
    void actionCD();
    /// The invitation's parameters: {data = the bird's row number (the model's record), item = a
    /// handle whose argument ACTION_CD or UPDATE_INTIMATE calls that on this row while it lives}.
    engine::Value invitationParams();
    void buttonOpen();
    void buttonClose();
    void buttonGray();
    [[nodiscard]] bool isAnimating() const { return !m_frames.empty(); }

    ManualBird* data = nullptr;          // the model's record, which outlives the book
    GardenQuestPanelNew* QPanel = nullptr;  // the book, which owns this row
    std::array<std::shared_ptr<velk::SkeletonNode>, 3> heart;
    std::shared_ptr<LoadingBar> loadingBar;
    std::shared_ptr<VelkLabelTTF> name;
    std::shared_ptr<UIButton> button;

    GardenManualItem() = default;  // make_shared only

private:
    void createBg();
    void createFrame();
    void createLoadingBar();
    void createHeart();
    void createTextName();
    void createButton();
    void onInvite();
    void setLook(const std::string& image, const std::string& caption, engine::Color4B outline, bool iconShown);
    void tickIntimate();

    bool m_celebrated = false;
    std::shared_ptr<velk::SkeletonNode> m_bird;
    std::shared_ptr<engine::Sprite> m_icon;
    std::vector<double> m_frames;  // the bar's percentages still to show, one a step (< 0: the reset)
    size_t m_frame = 0;
    std::function<void()> m_afterFrames;
};

}  // namespace app
