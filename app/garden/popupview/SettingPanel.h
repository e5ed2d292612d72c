// The garden's settings popup: the game's version and the player's customer
// id, the music, effect and vibration switches (vibration only where the
// device can vibrate), and four buttons: the profile (in the garden only; the
// profile's close reopens a fresh settings popup) and three that close it.
// Every switch writes its preference at once, so the popup keeps no state.
#pragma once

#include <memory>
#include <string>

#include "app/common/popupview/NewBox.h"

namespace app {

class SettingPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.SettingPanel";
    static constexpr float BUTTON_SCALE = 0.8f;

    static std::shared_ptr<SettingPanel> create(const engine::Value& params);

    /// "Version <app> - <build up to its first '-'>".
    [[nodiscard]] static std::string versionLine(const std::string& appVersion, const std::string& buildVersion);

    [[nodiscard]] const std::shared_ptr<UIButton>& ensureBtn() const { return m_ensureBtn; }
    [[nodiscard]] const std::shared_ptr<UIButton>& termsBtn() const { return m_termsBtn; }
    [[nodiscard]] const std::shared_ptr<UIButton>& termsBtn1() const { return m_termsBtn1; }
    [[nodiscard]] const std::shared_ptr<UIButton>& termsBtn2() const { return m_termsBtn2; }
    [[nodiscard]] const std::shared_ptr<UIButton>& musicBtn() const { return m_music; }
    [[nodiscard]] const std::shared_ptr<UIButton>& effectBtn() const { return m_effect; }
    /// None on a device that cannot vibrate.
    [[nodiscard]] const std::shared_ptr<UIButton>& librateBtn() const { return m_librate; }

    /// The profile button: in the garden the profile takes this popup's place.
    void onProfile();

private:
    void build();
    std::shared_ptr<UIButton> addGreenButton(const engine::Vec2& position, const char* captionKey,
                                             std::function<void()> tap, const std::string& name);
    static bool inGarden();
    void closeIf(bool allowed);

    std::shared_ptr<UIButton> m_ensureBtn, m_termsBtn, m_termsBtn1, m_termsBtn2;
    std::shared_ptr<UIButton> m_music, m_effect, m_librate;
};

}  // namespace app
