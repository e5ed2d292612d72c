// The older popup base: a larger outlined title and a background that is a
// sprite or a four-edge frame (Scale5Sprite). Title and close button stand on
// `node` (origin at the screen centre). Same open, close and closeParams
// protocol as NewBox.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/common/popupview/PopupBox.h"

namespace app {

/// The background of a Box: a sprite name, or the four-edge frame.
struct BoxBackground {
    struct Frame {
        std::array<std::string, 4> edges;  // top, right, bottom, left
        engine::Size size;
        float edgeScale = 1.f;
        engine::Color4F fill;
    };
    std::string sprite;
    std::optional<Frame> frame;

    /// A sprite name (text) or the list {edges (list of four), {width, height}, scale, {r, g, b, a}}.
    static BoxBackground fromValue(const engine::Value& bg);
    /// The warm "bg/begin_01..04" frame of the notices and purchase boxes, at `size`.
    static BoxBackground warmFrame(const engine::Size& size);
};

class Box : public PopupBox {
public:
    static constexpr const char* INVALID_BG = " [Box] initBox() invalid self.bg";

    /// Throws std::invalid_argument(INVALID_BG) when the background cannot be made.
    static std::shared_ptr<Box> create(const std::string& title, const BoxBackground& bg);

    Box() = default;  // make_shared only; create() or a subclass's initBoxPopup sets it up

protected:
    /// The constructor's work: empty closeParams, the listener, initBox.
    void initBoxPopup(const std::string& title, const BoxBackground& bg);
    void initBox(const std::string& title, const BoxBackground& bg);
};

}  // namespace app
