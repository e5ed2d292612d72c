// The refill box: the time to the next life, all lives for 25 diamonds, and
// the ask-for and send buttons (not ready yet). Too few diamonds lead to the
// store, whose close brings this box back with the same params.
#pragma once

#include <functional>
#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class RefillLivesPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.RefillLivesPanel";
    static constexpr const char* NAME = "RefillLivesPanel";
    static constexpr double PRICE = 25;
    static constexpr double CODE_LIVES_FULL = 31302;

    static std::shared_ptr<RefillLivesPanel> create(const engine::Value& params);

    void initBG();
    void initKey();
    /// Builds the heart once, then refreshes the countdown (also the tick's work).
    void showHPTime();
    void buyLife();
    void sendLives();
    void askLives();
    void onExit() override;
    /// The base close, then closeFunc; once.
    void onClose() override;
    /// A button of `image` centred at `position` on `parent`, calling `callback`.
    std::shared_ptr<UIButton> createButton(const std::string& image, const engine::Vec2& position,
                                           ButtonCallback callback, const engine::Node::Ptr& parent);

    engine::Value params;        // handed back when the box returns from the store
    int value = -1;              // the countdown's tick id, -1 while none
    std::shared_ptr<VelkLabelTTF> time;
    std::function<void()> closeFunc;

    [[nodiscard]] const std::shared_ptr<UIButton>& refillButton() const { return m_refill; }
    [[nodiscard]] const std::shared_ptr<UIButton>& askButton() const { return m_ask; }
    [[nodiscard]] const std::shared_ptr<UIButton>& sendButton() const { return m_send; }

private:
    void refresh();
    /// ASK FOR and SEND: the event, then the not-ready box in this box's place.
    void notReady(const char* event, double number, const char* title);

    std::shared_ptr<UIButton> m_refill;
    std::shared_ptr<UIButton> m_ask;
    std::shared_ptr<UIButton> m_send;
};

/// The lives popups' buttons: a UIButton of `image` at `position` on `parent` with the key
/// `textKey` looked up as its caption (size 34, with the shadow of `image`'s colour).
std::shared_ptr<UIButton> addCaptionButton(NewBox& box, const engine::Node::Ptr& parent, const std::string& image,
                                           const engine::Vec2& position, const std::string& textKey,
                                           NewBox::ButtonCallback callback);

}  // namespace app
