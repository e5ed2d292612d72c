// The one-time notice that a booster or the daily dig mission has become
// available. Opened by name with the list {unlock id, after-close callback}:
// the id a booster id (number) or "dailyMission", the callback an optional
// PopupCallbacks handle. Closing it (its button or the back key) sets the
// id's unlock flag, so the notice is not shown again, runs the callback and
// then the base close; the button also reports the tap (ServerDot).
#pragma once

#include <memory>
#include <string>

#include "app/common/popupview/NewBox.h"

namespace app {

class UnlockPanel : public NewBox {
public:
    static constexpr const char* NAME = "UnlockPanel";
    static constexpr const char* DAILY_MISSION = "dailyMission";
    static constexpr size_t LONG_TITLE_BYTES = 10;

    static std::shared_ptr<UnlockPanel> create(const engine::Value& params);

    void onClose() override;

    [[nodiscard]] const engine::Value& unlockId() const { return m_id; }
    [[nodiscard]] std::shared_ptr<UIButton> okButton() const { return m_ok; }

    UnlockPanel() = default;  // make_shared only; create() sets it up

private:
    void build();
    void onOkPressed();

    engine::Value m_id;
    engine::Value m_afterClose;
    std::shared_ptr<UIButton> m_ok;
};

}  // namespace app
