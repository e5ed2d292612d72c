// The one button class of the game: a one-item menu node whose image item
// carries an optional label, with the game's tap rules:
//  - top-popup rule: a handler set while a popup was on top acts only while
//    that popup (by name) is on top again, or while no popup is open at all;
//    a handler set with no popup open (HUD buttons) is never dropped by it;
//  - gap rule: a tap within BUTTON_TAP_GAP_SEC of the last accepted tap of any
//    button is dropped; dropped taps leave the shared time unchanged;
//  - an accepted tap plays "common_click" (unless the sound flag is off), then
//    calls the handler with the item's tag and the item.
// The item is activated when a touch that began on it ends on it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/utils/utils.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

namespace app {

class VelkLabelTTF;

inline constexpr double BUTTON_TAP_GAP_SEC = 0.2;
/// BUTTON_TAP_Time: seconds (utils clock, fractions kept) of the last accepted tap of any
/// UIButton in the game (Game::lastButtonTap); 0 at start.
double& buttonTapTime();

/// The image item of a UIButton: content size = its normal image's size, anchor at the
/// centre; the image is drawn from its lower-left corner, labels are its children. When the
/// image changes size, the caption keeps its place relative to the image's centre, so a
/// centred caption stays centred.
class UIButtonItem : public engine::Node {
public:
    static std::shared_ptr<UIButtonItem> create();
    void setNormalImage(const std::shared_ptr<engine::Sprite>& sprite);
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& getNormalImage() const { return m_image; }
    /// The child that follows the image's centre.
    void setCaption(const engine::Node::Ptr& caption) { m_caption = caption; }

private:
    std::shared_ptr<engine::Sprite> m_image;
    std::weak_ptr<engine::Node> m_caption;
};

class UIButton : public engine::Node {
public:
    /// Called for an accepted tap with the item's tag and the item.
    using TouchFunc = std::function<void(int tag, const std::shared_ptr<UIButtonItem>& item)>;

    /// `text` empty shows the looked-up text of "CommonEmptyString"; the label stands at the
    /// item's centre.
    static std::shared_ptr<UIButton> create(const std::string& text = "");

    /// Records the popup on top now (panelButton) and installs `handler` (an empty one
    /// keeps the old handler); `sound` false taps without the click sound.
    void setTouchFunc(TouchFunc handler, bool sound = true);
    /// Replaces the label by a new createLabel label; `params.self` defaults to the item, and
    /// a label on the item keeps its place about the image's centre when the image changes.
    void updateLabel(utils::LabelParams params);
    void setString(const std::string& text);

    void setItemPosition(float x, float y);
    void setItemPosition(const engine::Vec2& point) { setItemPosition(point.x, point.y); }
    [[nodiscard]] engine::Vec2 getItemPosition() const;
    /// A new sprite of that name ("#frame" or a file) becomes the item's image; "" does nothing.
    void setNormalImage(const std::string& name);
    void setNormalSprite(const std::shared_ptr<engine::Sprite>& sprite);
    [[nodiscard]] std::shared_ptr<UIButtonItem> getMenuItem() const { return img; }

    /// A disabled button ignores taps (menu semantics).
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setTouchEnabled(bool enabled);
    void addTo(const engine::Node::Ptr& parent, int z = 0);

    /// The top popup's name when the handler was set; nullopt when no popup was open;
    /// "" before setTouchFunc.
    [[nodiscard]] const std::optional<std::string>& getPanelButton() const { return m_panelButton; }

    /// Runs the tap rules and, when accepted, the handler (what a completed touch calls).
    /// Returns true when the tap was accepted.
    bool activate();

    std::shared_ptr<UIButtonItem> img;
    std::shared_ptr<VelkLabelTTF> label;

private:
    void initButton(const std::string& text);
    [[nodiscard]] bool hitsItem(const engine::Vec2& worldPoint) const;

    TouchFunc m_handler;
    bool m_sound = true;
    bool m_enabled = true;
    std::optional<std::string> m_panelButton = std::string();
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_listener;
    bool m_tracking = false;  // a touch began on the item
};

}  // namespace app
