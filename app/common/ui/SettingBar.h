// The gear in the level scene's top right corner and the strip of small
// buttons that unfolds below it: music, sound effects, vibration (only where
// the device can vibrate) and home, which asks to leave the level. The level
// scene builds one bar and routes its back key to it: while the strip is open
// the key folds it, else it runs the quit function.
//
// The bar reacts to no touch once the level is won or out of moves. Its
// listener never swallows: a tap outside the open strip folds it and still
// reaches the board below.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/common/ui/UIButton.h"
#include "engine/nodes/ClippingRectangleNode.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

namespace app {

/// What the bar reads of its level scene.
class SettingBarHost {
public:
    virtual ~SettingBarHost() = default;
    /// Moves left.
    [[nodiscard]] virtual int getStepNumber() const = 0;
    /// The board reported the win.
    [[nodiscard]] virtual bool isGameWin() const = 0;
};

class SettingBar : public engine::Node {
public:
    using QuitCallback = std::function<void()>;
    static constexpr float GEAR_TURN_SEC = 35.f / 60.f;
    static constexpr float STRIP_DELAY_SEC = 0.2f;
    static constexpr float STRIP_SCALE_SEC = 0.3f;
    static constexpr float BUTTON_MOVE_SEC = 1.f / 3.f;
    static constexpr float BUTTON_DELAY_SEC = 1.f / 60.f;
    static constexpr float FOLDED_BUTTON_X = -200.f;
    static constexpr const char* AUTO_MUSIC_KEY = "auto_music";

    /// Where the strip variants differ (the level's bar is the default).
    struct Style {
        float rightInset = 100.f;           // default gear x: screen width minus this
        float clipExtra = 80.f;             // extra length of the clipping column
        float slotOffset = 5.f;             // the bar's extra offsets of its slots
        bool switchesWithoutQuit = false;   // without a quit function: switches only (else nothing)
        bool needsHost = true;              // without a level the strip reacts to nothing
        std::optional<engine::Vec2>* remembered = nullptr;  // the default position slot of this variant
    };

    /// `position`: the gear's anchor; given once, it becomes the default of later bars
    /// (at first (screen width - 100, screen height - 50)). `host` is the level scene.
    static std::shared_ptr<SettingBar> create(QuitCallback quitCB, std::weak_ptr<SettingBarHost> host,
                                              std::optional<engine::Vec2> position = std::nullopt);

    /// Unfolds or folds the strip.
    void settingCallback();
    /// The level's back key: folds the open strip, else runs the quit function.
    void onKeyback();
    /// The home button may be tapped (false from the win on); kept across folding.
    void setExitButtonState(bool enabled);
    [[nodiscard]] bool showSettingItems() const { return m_showSettingItems; }
    [[nodiscard]] bool quitButtonEnable() const { return m_quitButtonEnable; }
    /// Every listed button enabled (home: its stored state), grown into its slot.
    void playAnimationOut();
    /// Every listed button disabled and moved out to FOLDED_BUTTON_X on its slot's line.
    void playAnimationIn();

    [[nodiscard]] const std::shared_ptr<engine::Sprite>& settingBtn() const { return m_settingBtn; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& strip() const { return m_strip; }
    /// The shown buttons in order: music, effects, vibration (when the device can), home.
    [[nodiscard]] const std::vector<std::shared_ptr<UIButton>>& buttons() const { return m_buttons; }
    [[nodiscard]] const std::vector<engine::Vec2>& buttonPos() const { return m_buttonPos; }
    [[nodiscard]] const std::shared_ptr<UIButton>& musicBtn() const { return m_music; }
    [[nodiscard]] const std::shared_ptr<UIButton>& effectBtn() const { return m_effect; }
    [[nodiscard]] const std::shared_ptr<UIButton>& librateBtn() const { return m_librate; }
    [[nodiscard]] const std::shared_ptr<UIButton>& quitBtn() const { return m_quit; }

    SettingBar() = default;  // make_shared only

protected:
    /// Sets up `bar` as a strip of `style` (the position remembered in the style's slot).
    static void setUp(const std::shared_ptr<SettingBar>& bar, const Style& style, QuitCallback quitCB,
                      std::weak_ptr<SettingBarHost> host, std::optional<engine::Vec2> position);

private:
    void build(const engine::Vec2& anchor);
    void getSettingItems();
    std::shared_ptr<UIButton> addItem(const std::string& image, std::function<void()> tap);
    [[nodiscard]] bool onTouchBegan(const engine::Vec2& worldPoint);
    void unfold();
    void fold();
    [[nodiscard]] bool ignoresTouches() const;
    void onMusicTapped();
    void onEffectTapped();
    void onLibrateTapped();

    Style m_style;
    QuitCallback m_quitCB;
    std::weak_ptr<SettingBarHost> m_host;  // the level scene, which owns this bar
    bool m_showSettingItems = false;
    bool m_quitButtonEnable = true;
    std::shared_ptr<engine::Sprite> m_settingBtn;
    std::shared_ptr<engine::Sprite> m_strip;
    std::shared_ptr<engine::ClippingRectangleNode> m_clip;
    std::shared_ptr<UIButton> m_music, m_effect, m_librate, m_quit;
    std::vector<std::shared_ptr<UIButton>> m_buttons;
    std::vector<engine::Vec2> m_buttonPos;
};

}  // namespace app
