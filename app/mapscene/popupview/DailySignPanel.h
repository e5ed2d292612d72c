// The world map's seven-day sign-in calendar: a pig for each day on a scrolled
// frame, a progress bar of seven markers, and a sign-in by tapping today's pig.
// Opened with {callback}, called when it closes.
//
// The current day: the signed count + 1 while today is unsigned, the count once
// signed (so a calendar after today's sign-in offers none). A day before it is
// signed (status 2), it is today's (1), one after it still to come (0); above
// day 7 all are signed. The run-wide flag starts as today's sign-in state and is
// set by a successful sign-in: while set, no calendar takes a sign-in tap or
// shows the hand.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/popupview/Box.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Sprite.h"

namespace engine {
class ScrollView;
}
namespace velk {
class SkeletonNode;
}

namespace app {
class UIButton;
}

namespace app::mapscene {

class DailySignPanel : public Box {
public:
    static constexpr const char* MODULE = "app.mapscene.popupview.DailySignPanel";
    static constexpr const char* SHEET = "dailySign/dailySign.plist";
    /// The device's tilt samples, "x,y" in g, where a platform sends them.
    static constexpr const char* ACCELERATION_EVENT = "acceleration";
    static constexpr int DAYS = 7;
    static constexpr float HAND_DELAY_SEC = 3.f;
    static constexpr float HAND_DELAY_AFTER_CHANGE_SEC = 5.f;

    /// A day slot's status and day.
    class singleNode : public engine::Node {
    public:
        int status = 0;
        int day = 0;
        void updateStatus(int newStatus) { status = newStatus; }
    };

    /// The day's marker on the progress bar.
    class singleProgress : public singleNode {
    public:
        static std::shared_ptr<singleProgress> create(int status, int day);
        void initNode();
        void updateStatus(int newStatus);

    private:
        std::shared_ptr<engine::Sprite> m_icon;
        std::shared_ptr<engine::Sprite> m_tick;
        std::shared_ptr<engine::Node> m_number;
    };

    /// The day's pig and reward.
    class singleAnim : public singleNode {
    public:
        using Tap = std::function<void(singleAnim&)>;
        static std::shared_ptr<singleAnim> create(int status, int day);
        void initNode();
        void updateStatus(int newStatus);
        void initTouch(Tap tap);
        void sharkAnim();
        void showHand();
        void hideHand();
        void hidePreviewItem();
        void changeStateAnim(std::function<void()> done);
        void shwoItemStatus();
        /// One of the status's and day's pig animations.
        [[nodiscard]] static std::string getAnimName(int status, int day);
        /// The names getAnimName draws from.
        [[nodiscard]] static const std::vector<std::string>& animNames(int status, int day);

        std::shared_ptr<velk::SkeletonNode> pig;
        engine::Node::Ptr previewItem;
        bool hasHand = false;
        bool isTouched = false;

    protected:
        void onExit() override;

    private:
        void showReward(bool signedLook);
        void playPig();
        void scheduleHand(float delaySec);

        Tap m_tap;
        std::shared_ptr<engine::EventListenerTouchOneByOne> m_listener;
    };

    /// A reward id's sprite and base scale (the display table; any other id its item picture at 0.4).
    struct RewardLook {
        std::string sprite;
        float scale = 0.4f;
        engine::Vec2 afterOffset, badgeOffset, beforeOffset;
    };
    [[nodiscard]] static RewardLook rewardLook(int id);
    [[nodiscard]] static int currentDay(int signedCount, bool signedToday);
    [[nodiscard]] static int statusOf(int slotDay, int currentDay);
    [[nodiscard]] static float slideOffset(int day);
    [[nodiscard]] static float slideSeconds(int day) { return 0.3f + 0.15f * static_cast<float>(DAYS - day); }
    [[nodiscard]] static bool isRunSigned();

    static std::shared_ptr<DailySignPanel> create(const engine::Value& params);

    void initBox();
    void initUI();
    void initBanner();
    void initScrollView();
    void initSpects();
    void initProgressNode();
    void slideCamera(int atDay);
    void dailySign(std::function<void(bool)> done = nullptr);
    void showDesc();
    void hideDesc();
    void showContinue();
    void showLoading();
    void hideLoading();
    /// Moves the background with the tilt of the device; installed by nothing.
    void forceGravity();
    void onClose() override;
    void playAnimation() override;
    float playEndAnimation() override;

    engine::Value params;
    int day = 0;
    float displayScale = 1.f;
    std::shared_ptr<engine::ScrollView> scrollView;
    engine::Node::Ptr frame;
    std::vector<std::shared_ptr<singleAnim>> animNodeList;
    std::vector<std::shared_ptr<singleProgress>> progressNodeList;
    engine::Node::Ptr progressNode;
    engine::Node::Ptr desc;
    std::shared_ptr<velk::SkeletonNode> loadSpine;
    std::shared_ptr<UIButton> continueButton;

private:
    void onPigTapped(singleAnim& slot);
    bool m_closing = false;
};

}  // namespace app::mapscene
