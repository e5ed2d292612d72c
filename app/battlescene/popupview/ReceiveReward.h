// The free bomb of an ad offer: the OK tap gives one bomb booster (the first
// tap only), picks it as the level's only pre-level booster and starts the
// selected level 0.1 s later for one life. Making it records that an ad
// offer was made. Nothing opens it.
#pragma once

#include <memory>

#include "app/common/popupview/Box.h"

namespace app {

class ReceiveReward : public Box {
public:
    static constexpr const char* NAME = "ReceiveReward";
    static constexpr float START_DELAY_SEC = 0.1f;
    static constexpr engine::Size FRAME_SIZE{664.f, 708.f};

    static std::shared_ptr<ReceiveReward> create();

    /// The OK button's handler.
    void onOk();

    [[nodiscard]] const std::shared_ptr<UIButton>& okButton() const { return m_ok; }
    [[nodiscard]] bool bombGiven() const { return m_given; }

    ReceiveReward() = default;  // make_shared only

private:
    void build();

    std::shared_ptr<UIButton> m_ok;
    bool m_given = false;
};

}  // namespace app
