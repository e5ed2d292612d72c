// What the two popup bases share: the skeleton fields, the swallowing touch
// listener, the open and close animations with the shared dim layer, and the
// close sequence that hands over to the last closeParams entry or removes the
// popup. NewBox and Box build their own look on it (initBox).
//
// Construction is two-phase: a subclass is made with std::make_shared and then
// calls initNewBox / initBox-style set-up from its static create(), because the
// close button's handler needs a weak handle to the popup. The popup manager
// puts the popup's name on top of its stack before the factory runs, so the
// close button set up then acts only while this popup is on top.
#pragma once

#include <memory>
#include <string>

#include "app/AdministrateFrame.h"
#include "app/common/ui/UIButton.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "engine/Value.h"

namespace app {

class VelkLabelTTF;

class PopupBox : public PopupView {
public:
    static constexpr float OPEN_SEC = 14.f / 60.f;
    static constexpr float CLOSE_SEC = 5.f / 60.f;
    static constexpr float LAYER_FADE_SEC = 0.15f;
    static constexpr uint8_t LAYER_OPEN_OPACITY = 85;
    /// Stands under a background whose art is missing, so that the panel still hides what is
    /// behind it (a placeholder box is see-through).
    static constexpr const char* PANEL_FALLBACK_NAME = "panelFallback";
    static constexpr engine::Color4B PANEL_FALLBACK_COLOR{246, 232, 206, 255};

    [[nodiscard]] engine::Node::Ptr getContentNode() const override { return node; }

    /// The close sequence, once: disables `menu`, plays the end animation, then opens the
    /// last closeParams entry in this popup's place, or removes the popup after CLOSE_SEC.
    void onClose() override;
    /// Plays the open animation; an override that skips the base gets none (and no dim fade).
    void onEnter() override;
    void onExit() override;
    /// Empty hook, called with false when the popup starts closing.
    virtual void updateTop(bool flag);
    /// `node` from 0.5 to 1 in OPEN_SEC (back-out), then playLayerAnimation(true).
    virtual void playAnimation();
    /// Opening: the dim layer to layerOpenOpacity(); closing: to 0 while this is the last popup.
    virtual void playLayerAnimation(bool opening);
    /// How far the dim layer darkens while this popup is open (0..255).
    [[nodiscard]] virtual uint8_t layerOpenOpacity() const { return LAYER_OPEN_OPACITY; }
    /// `node` to 0.7 in CLOSE_SEC (sine-in), then playLayerAnimation(false); returns CLOSE_SEC.
    virtual float playEndAnimation();
    /// The background's child with tag 1 (the bases add none).
    [[nodiscard]] engine::Node::Ptr getContainer() const;

    engine::Node::Ptr node;                  // content node at the screen centre
    std::shared_ptr<engine::Sprite> bg;      // background, tag 1, at node's origin
    engine::Size nodeSize;                   // the background's size, unscaled
    std::shared_ptr<VelkLabelTTF> title;
    std::shared_ptr<UIButton> menu;          // the close holder
    std::shared_ptr<UIButtonItem> close;     // its item
    bool isClose = false;

protected:
    PopupBox() = default;
    /// Full-screen size, empty closeParams, the swallowing listener (which calls `began`).
    void initPopupBase();
    /// Builds `node` and `bg` from a ready background sprite (nullptr: an empty sprite); a
    /// background drawn from missing art gets an opaque panel beneath it.
    void buildSkeleton(std::shared_ptr<engine::Sprite> background);
    /// The close holder with the close item image, its tap calling onClose.
    void buildCloseButton(const engine::Node::Ptr& parent, const engine::Vec2& itemPosition);
    /// Called for every touch that begins on the popup, before it is claimed.
    virtual void touchBegan(engine::Touch* touch, engine::Event* event) { (void)touch; (void)event; }

    std::shared_ptr<engine::EventListenerTouchOneByOne> m_listener;
};

/// transferBox, and when the named popup is refused while no popup is left open, the dim
/// layer goes too (the manager keeps it for a successor that never came).
std::shared_ptr<PopupView> transferPopup(const std::shared_ptr<PopupView>& target, const std::string& name,
                                         const engine::Value& params = {}, engine::Node::Ptr parent = nullptr);

}  // namespace app
