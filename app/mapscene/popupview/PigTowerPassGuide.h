// The message after the tower's top floor has been passed; OK closes it, and
// closing hands over to the tower scene's golden-floor tutorial check.
#pragma once

#include <memory>

#include "app/common/popupview/Box.h"
#include "engine/Value.h"

namespace app {

class PigTowerPassGuide : public Box {
public:
    static constexpr const char* NAME = "PigTowerPassGuide";
    static constexpr const char* MODULE = "app.mapscene.popupview.PigTowerPassGuide";
    static constexpr engine::Size FRAME_SIZE{664.f, 620.f};

    static std::shared_ptr<PigTowerPassGuide> create(const engine::Value& params);

    void onClose() override;
    [[nodiscard]] const std::shared_ptr<UIButton>& btn() const { return m_btn; }

    PigTowerPassGuide() = default;  // make_shared only

private:
    std::shared_ptr<UIButton> m_btn;
    bool m_closed = false;
};

}  // namespace app
