// Small display widgets shared by popups and scenes: a four-edge frame around
// a solid fill, a framed player picture, a head picture with an optional badge
// and clipping mask, and a percentage bar.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

namespace app {

class VelkLabelTTF;

/// A frame from four edge images (top, right, bottom, left; tags 1..4) around a solid
/// fill that reaches one point under each edge; centred on its own origin.
class Scale5Sprite : public engine::Node {
public:
    static constexpr int TAG_TOP = 1, TAG_RIGHT = 2, TAG_BOTTOM = 3, TAG_LEFT = 4;

    /// `fill` holds red, green, blue and alpha as fractions. Top and bottom are scaled
    /// horizontally by `edgeScale`, right and left vertically.
    static std::shared_ptr<Scale5Sprite> create(const std::array<std::string, 4>& edges, const engine::Size& size,
                                                float edgeScale, const engine::Color4F& fill);
    /// Stretches the left and right edges to the full height.
    void correctLeftRight();
    void setLeftPosY(float y);
    void setRightPosY(float y);

    [[nodiscard]] std::shared_ptr<engine::Sprite> edge(int tag) const;
    [[nodiscard]] const std::shared_ptr<engine::DrawNode>& getFill() const { return m_fill; }
    /// The filled rectangle, (left, bottom) to (right, top), in the widget's space.
    [[nodiscard]] const engine::Rect& getFillRect() const { return m_fillRect; }

private:
    void build(const std::array<std::string, 4>& edges, float edgeScale, const engine::Color4F& fill);

    std::shared_ptr<engine::DrawNode> m_fill;
    engine::Rect m_fillRect;
};

/// A player picture over the placeholder "#fb_default_icon.jpg", under a frame chosen
/// by `boxType` (0 or 1 "#edging.png", 2 "#edging2.png", 3 "#edgings.png", 4 "#icon_frame.png").
class PhotoBox : public engine::Node {
public:
    static std::shared_ptr<PhotoBox> create(const std::string& picture, int boxType = 1);
    /// "#name" sets the picture's sprite frame "name"; anything else its texture from that file.
    void updateImg(const std::string& picture);

    std::shared_ptr<engine::Sprite> img;      // placeholder
    std::shared_ptr<engine::Sprite> fb_icon;  // the picture
    std::shared_ptr<engine::Sprite> box;      // the frame
    int boxType = 1;

private:
    void scalePictures();
};

/// A head picture (z 8) with an optional level badge (z 10), optionally clipped by a mask.
class Head : public engine::Node {
public:
    struct Params {
        std::string lvStr;      // badge sprite; "" none
        std::string headStr;
        float headScale = 1.f;
        std::string maskStr;    // stencil sprite of the clipped form
        float maskScale = 1.f;
    };
    static std::shared_ptr<Head> create();
    void initHead(const Params& params);
    /// initHead, then the head moves into a clipping node with the mask as stencil (alpha 0.9).
    void initClippingHead(const Params& params);
    void updateHead(const Params& params);
    void updateClippingHead(const Params& params);

    std::shared_ptr<engine::Sprite> lv;
    std::shared_ptr<engine::Sprite> head;
    std::shared_ptr<engine::Sprite> mask;
    std::shared_ptr<engine::ClippingNode> clip;
};

/// A left-to-right bar at floor(current / total x 100) percent with a white label of that
/// number. Nothing in the game creates one yet.
class ProgressBar : public engine::Node {
public:
    struct Params {
        std::string bg;
        std::string barBg;
        std::string bar;
        float textSize = 45.f;
    };
    static std::shared_ptr<ProgressBar> create(double current, double total, const Params& params);
    void onExpAnimation(double current, double total);
    [[nodiscard]] static int percentOf(double current, double total);

    std::shared_ptr<engine::ProgressTimer> timer;
    std::shared_ptr<VelkLabelTTF> label;
};

}  // namespace app
