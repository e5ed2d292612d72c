// The counters of the currency top bar. Each is a plain node holding one
// UIButton `bar` (menu at the node's origin, item centred there) and reads its
// value once when built; the top bar refreshes by being rebuilt.
//
// BvBar credits the hourly Bv income every 60 s while it is in the scene (also
// when hidden) and sets MAX_LIFE from the Bv stage. HpBar counts lives up on
// the life clock (one per ONE_LIFE_TIME) with a 1 s job on the shared tick
// scheduler, or shows the unlimited-lives time left.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/common/ui/UIButton.h"
#include "engine/Node.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/Value.h"

namespace app {

class VelkLabelTTF;

class TopBarItem : public engine::Node {
public:
    /// Enables or disables the button, and shows or hides the plus sign with it.
    virtual void setBarEnabled(bool flag);
    [[nodiscard]] std::shared_ptr<UIButtonItem> getMenuItem() const { return bar ? bar->getMenuItem() : nullptr; }

    std::shared_ptr<UIButton> bar;
    std::shared_ptr<engine::Sprite> spAdd;  // plus sign; none on the Bv bar

protected:
    /// The button with `image`, its tap calling onTap (tap rules, click sound).
    void initBar(const std::string& image);
    virtual void onTap() {}
};

/// Diamonds, gold coins or stars: value label, icon and plus sign on "#coin_bgbar.png".
class CurrencyBar : public TopBarItem {
public:
    enum class Kind { Diamond, Gold, Star };
    static std::shared_ptr<CurrencyBar> create(Kind kind);
    [[nodiscard]] static std::string valueText(Kind kind);

    Kind kind = Kind::Diamond;
    std::shared_ptr<VelkLabelTTF> valueLabel;
    std::shared_ptr<engine::Sprite> icon;

protected:
    void onTap() override;
};

/// The Bv stage table ("json/vip_level.json"), read on first use.
struct BvStage {
    double progress = 0;  // Bv needed for the next stage
    int lifeMax = 0;
    double online = 0;    // Bv per whole hour
};
[[nodiscard]] std::optional<BvStage> bvStage(int stage);
/// Forgets the table so the next use reads it again (tests).
void reloadBvStageTable();

class BvBar : public TopBarItem {
public:
    static constexpr float INCOME_INTERVAL_SEC = 60.f;
    static std::shared_ptr<BvBar> create();

    void onEnter() override;  // starts the income timer
    void onExit() override;   // stops it
    /// Display, MAX_LIFE and the offline next-stage wobble.
    void updateBv();
    /// The timer's work: credits the whole hours since the last income.
    void addBvWithTime();
    void checkUpgradeVipLevel();
    /// The wobble of the button's item (0.56 s), unless the item runs an action.
    void playAnimation();
    /// The tap: offline the network warning, online the Bv panel, on the HUD.
    void createBvPanel();

    std::shared_ptr<engine::ProgressTimer> progress;
    std::shared_ptr<engine::Sprite> badge;
    std::shared_ptr<VelkLabelTTF> stageLabel;
    std::shared_ptr<VelkLabelTTF> progressLabel;

protected:
    void onTap() override { createBvPanel(); }
};

class HpBar : public TopBarItem {
public:
    static constexpr const char* FULL_TEXT = "FULL";
    static std::shared_ptr<HpBar> create();

    void onEnter() override;  // showHPTime
    void onExit() override;   // stops both jobs
    /// One step of the life clock; also the countdown job's work.
    void showHPTime();
    /// The life label shows `count`, or the current lives.
    void updateHP(std::optional<int> count = std::nullopt);
    /// The tap: SendLivesPanel when full by the clock, else RefillLivesPanel, on the HUD.
    void createHeart();
    /// now - T - ONE_LIFE_TIME x (M - L), in ms; >= 0 means full by the clock.
    [[nodiscard]] static double lifeClockDelta();

    [[nodiscard]] int getCountdownJob() const { return m_value; }
    [[nodiscard]] int getWirelessJob() const { return m_wirelessValue; }

    std::shared_ptr<engine::Sprite> heart;
    std::shared_ptr<VelkLabelTTF> lifeLabel;
    std::shared_ptr<VelkLabelTTF> timeLabel;

protected:
    void onTap() override { createHeart(); }

private:
    void showUnlimited();
    void unlimitedTick();
    void stopJobs();

    int m_value = -1;          // the countdown job
    int m_wirelessValue = -1;  // the unlimited-period job
};

}  // namespace app
