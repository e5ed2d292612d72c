// The daily mission's waiting notice: a countdown line copied from the running
// scene's HUD every 0.1 s while the notice is on screen. The notice goes when
// that countdown runs out; the timer stops when the running scene has no HUD
// countdown to read.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/common/popupview/NewBox.h"

namespace app {

/// The HUD's countdown to the next daily mission.
struct HudCountdown {
    std::string text;     // as the HUD shows it
    double remainingSec;  // until it runs out
};

/// What a screen with the daily mission's countdown offers.
class HudCountdownScreen {
public:
    virtual ~HudCountdownScreen() = default;
    /// Nothing while the HUD has no countdown.
    [[nodiscard]] virtual std::optional<HudCountdown> getHudCountdown() const = 0;
};

class DailyTipPanel : public NewBox {
public:
    static constexpr const char* NAME = "DailyTipPanel";
    static constexpr float TICK_SEC = 0.1f;
    static constexpr const char* TIMER_KEY = "dailyTipCountdown";

    /// `countdownText`: the countdown shown until the first tick.
    static std::shared_ptr<DailyTipPanel> create(const engine::Value& countdownText);

    void onEnter() override;
    void onExit() override;

    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& countdownLabel() const { return m_countdown; }
    [[nodiscard]] const std::shared_ptr<UIButton>& okButton() const { return m_ok; }
    [[nodiscard]] bool isCounting() const { return m_counting; }

    DailyTipPanel() = default;  // make_shared only

private:
    void build(const std::string& countdownText);
    void tick();
    void stopCountdown();

    std::shared_ptr<VelkLabelTTF> m_countdown;
    std::shared_ptr<UIButton> m_ok;
    bool m_counting = false;
};

}  // namespace app
