// The bubble with one level's targets: each target's icon (its animation when
// the catalogue gives one, else its picture) over a count badge, laid out by
// the number of targets, and a pointer on one of three sides. It has no close
// button, takes every touch and does not dim the screen. Opened with the
// level number (or its text).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/popupview/Box.h"
#include "engine/nodes/Sprite.h"

namespace app::mapscene {

class smallBox : public Box {
public:
    static constexpr const char* MODULE = "app.mapscene.popupview.smallBox";
    static constexpr const char* ARROW = "smallArrow.png";

    /// An element's animation record in the resource catalogue.
    struct IconAnimation {
        std::string json, atlas, texture;
        std::vector<std::string> act;
        std::vector<int> chance;  // weights; empty: a uniform pick of act
        std::optional<float> scale;
        bool special = false;
    };
    using AnimationLookup = std::function<std::optional<IconAnimation>(int elementId)>;
    /// The catalogue's answer (PropResUtils::getSpriteAnimationName: none for every element);
    /// tests put a record of their own.
    static void setAnimationLookup(AnimationLookup lookup);

    /// One row of the layout by the number of targets.
    struct RowLayout {
        float iconScale, spacing, badgeScaleX, badgeScaleY, badgeBelow, iconY, shift;
    };
    [[nodiscard]] static RowLayout rowLayout(int count);

    static std::shared_ptr<smallBox> create(const engine::Value& level);

    /// The pointer: 0 below, 1 on the right, 2 on the left.
    void setRP(int side);

    std::shared_ptr<engine::Sprite> allow;
    /// The target icons in order (a picture or a skeleton each).
    std::vector<engine::Node::Ptr> icons;

protected:
    void playLayerAnimation(bool opening) override;

private:
    void initBox(int level);
    void addTargets(int level);
    [[nodiscard]] engine::Node::Ptr makeIcon(int id, float factor);
};

}  // namespace app::mapscene
