// A player's avatar picture clipped to the round mask "#AvatarBox_bg_1.png",
// with a frame drawn over it; centred on its own origin, content size the
// mask's. No input.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

namespace app {

struct AvatarBoxParams {
    std::string avatarImg = "#avatar_1.png";  // "#frame" or an image file
    int avatarType = 1;                       // the frame; not clamped here
};

class AvatarBox : public engine::Node {
public:
    static constexpr float AVATAR_WIDTH = 101.f;  // the picture's shown width, in points
    static constexpr const char* MASK = "#AvatarBox_bg_1.png";
    static constexpr const char* SHEET = "FriendsBox.plist";
    static constexpr float MASK_ALPHA_THRESHOLD = 0.95f;

    static std::shared_ptr<AvatarBox> create(const AvatarBoxParams& params = {});

    /// Nothing for nullopt; "#name" becomes the picture's sprite frame, anything else its
    /// texture file. The scale set at creation stays.
    void updateAvatar(const std::optional<std::string>& image);
    /// The frame "AvatarBox_frame_<type>.png", type clamped to 1..2 (nullopt counts as 1).
    void updateFrame(std::optional<int> type);

    /// "#AvatarBox_frame_" + type + ".png".
    [[nodiscard]] static std::string frameName(int type);

    std::shared_ptr<engine::Sprite> avatar;
    std::shared_ptr<engine::ClippingNode> clippingNode;
    std::shared_ptr<engine::Sprite> frame;
};

}  // namespace app
