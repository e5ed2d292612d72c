// The tower's network retry popup: a message and one red button. Each tap
// counts towards a limit shared by every such popup of the game (a popup
// closed with the back key does not start the count again); below the limit
// the retry callback runs after 0.3 s, at the limit the give-up callback runs.
// Both take a completion function of one success flag: true closes the popup,
// false leaves it open, with the last-chance texts from the second tap on.
#pragma once

#include <memory>

#include "app/common/popupview/Box.h"

namespace app {

class VelkLabelTTF;

class PiggyTowerNetReLine : public Box {
public:
    static constexpr const char* NAME = "PiggyTowerNetReLine";
    static constexpr const char* MODULE = "app.towerscene.popupview.PiggyTowerNetReLine";
    static constexpr int TAP_LIMIT = 3;
    static constexpr int LAST_CHANCE_TAPS = 2;
    static constexpr float RETRY_DELAY_SEC = 0.3f;

    /// `params`: {oneBack, finalBack}, functions of one argument (PopupCallbacks).
    static std::shared_ptr<PiggyTowerNetReLine> create(const engine::Value& params);

    /// The button's tap.
    void onRetry();
    /// What a callback's completion function does with its flag.
    void onRetryDone(bool online);

    [[nodiscard]] const std::shared_ptr<UIButton>& retryButton() const { return m_button; }
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& message() const { return m_message; }
    [[nodiscard]] bool retrying() const { return m_retrying; }

    PiggyTowerNetReLine() = default;  // make_shared only

private:
    void build();

    engine::Value m_oneBack;
    engine::Value m_finalBack;
    bool m_retrying = false;
    std::shared_ptr<UIButton> m_button;
    std::shared_ptr<VelkLabelTTF> m_message;
};

}  // namespace app
