// A gear whose strip of switches hangs down under it: music, effects,
// vibration (where the device can vibrate) and, with a quit function, home.
// The level's settings bar with other defaults: 50 points in from the right,
// a column clipped to the strip, slots without extra offsets, and switches
// even without a quit function. Nothing in the game places one yet.
#pragma once

#include <memory>
#include <optional>

#include "app/common/ui/SettingBar.h"
#include "engine/Value.h"

namespace app {

class VelkLabelTTF;

class SettingReturn : public SettingBar {
public:
    static constexpr uint8_t APP_INFO_OPACITY = 60;

    /// `position` as {x, y} (anything else is ignored); given once, it becomes the default of
    /// later strips. `horizontal` is kept only: the strip always hangs downwards.
    static std::shared_ptr<SettingReturn> create(QuitCallback quitCB = nullptr,
                                                 std::weak_ptr<SettingBarHost> level = {}, bool horizontal = false,
                                                 const engine::Value& position = {});

    /// The quit function the strip was made with (none: nullptr).
    [[nodiscard]] QuitCallback getSettingItems() const { return m_quitCallback; }
    [[nodiscard]] bool isHorizontal() const { return m_horizontal; }

    /// The hidden version overlay (app, asset and map versions, customer id).
    void initAppInfo();
    void showAppInfo();
    void hideAppInfo();
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& appInfo() const { return m_appInfo; }

    SettingReturn() = default;  // make_shared only

private:
    QuitCallback m_quitCallback;
    bool m_horizontal = false;
    std::shared_ptr<VelkLabelTTF> m_appInfo;
};

}  // namespace app
