// The popup base nearly every popup derives from: a full-screen layer that
// swallows every touch, `node` at the screen centre sized to the background,
// the background `bg` (tag 1) centred on it, and the title and close button
// placed on `bg` in its own coordinates (origin at its lower-left corner).
//
//     class MyPanel : public NewBox {
//     public:
//         static std::shared_ptr<MyPanel> create(const engine::Value& params) {
//             auto panel = std::make_shared<MyPanel>();
//             panel->initNewBox({.name = "Title", .bg = "#panel_bg.png"});
//             return panel;
//         }
//     };
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/common/popupview/PopupBox.h"

namespace app {

struct NewBoxParams {
    std::string name;              // title text, already looked up; "" shows the empty text
    std::string bg;                // background sprite ("#frame" or a file); "" an empty sprite
    bool scaleFullScreen = false;  // on a wide screen the background at SCALE_2_FULLSCREEN
    engine::Vec2 titlePos;         // added to the title's position

    /// From the untyped record {name, bg, scaleFullScreen, titlePos = {x, y}}; other keys ignored.
    static NewBoxParams fromValue(const engine::Value& params);
};

class NewBox : public PopupBox {
public:
    using ButtonCallback = std::function<void()>;

    static std::shared_ptr<NewBox> create(const NewBoxParams& params = {});

    /// A UIButton with `image`, item anchored at its centre at `position`, whose tap calls
    /// `callback` (tap rules and click sound); added to `parent` at `z` when a parent is given.
    std::shared_ptr<UIButton> createButton(const engine::Node::Ptr& parent, const std::string& image,
                                           const engine::Vec2& position, ButtonCallback callback, int z = 0);

    bool scaleFullScreen = false;
    engine::Vec2 titlePos;
    /// The touch listener; a subclass may remove it and install its own.
    [[nodiscard]] const std::shared_ptr<engine::EventListenerTouchOneByOne>& listener() const { return m_listener; }

    NewBox() = default;  // make_shared only; create() or a subclass's initNewBox sets it up

protected:
    /// The constructor's work: empty closeParams, the listener, initBox.
    void initNewBox(const NewBoxParams& params);
    void initBox(const std::string& titleText, const std::string& bgName);
    /// Empty hook after initBox.
    virtual void onInitBoxFinised() {}
    /// Hook for every touch that begins on the popup; empty in the base.
    virtual void onTouchBegan(engine::Touch* touch, engine::Event* event) { (void)touch; (void)event; }

private:
    void touchBegan(engine::Touch* touch, engine::Event* event) override { onTouchBegan(touch, event); }
};

}  // namespace app
