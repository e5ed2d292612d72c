// The lives counter of the top bar. It counts lives up on the life clock (one
// per ONE_LIFE_TIME) with a 1 s job on the shared tick scheduler, or shows the
// unlimited-lives time left.
#pragma once

#include <memory>
#include <optional>

#include "app/common/ui/TopBarItem.h"
#include "engine/nodes/Sprite.h"

namespace app {

class VelkLabelTTF;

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
