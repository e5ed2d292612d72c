// A button that switches to the garden from another screen. Nothing in the
// game makes one; it stands built as the way in it would be.
//
// A tap is ignored while the running scene is dragged, while the level-start
// panel is open or while the running scene shows its wait overlay; under the
// house debug switch it opens the chapter picker instead, otherwise the
// garden loads chapter 1 only.
#pragma once

#include <memory>

#include "engine/nodes/Node.h"

namespace engine {
class Sprite;
}

namespace app {

class UIButton;
class VelkLabelTTF;

class GardenEnterBtn : public engine::Node {
public:
    static constexpr int BASE_TAG = 90;
    static constexpr int BUTTON_TAG = 110;
    static constexpr const char* ICON = "#garden_enter_icon.png";
    static constexpr const char* CHAPTER_PICKER = "app.garden.popupview.SelectChapterPanel";
    static constexpr const char* LEVEL_START_BOX = "ChapterPreparePanel";
    static constexpr const char* WAIT_SPINE = "waitSpine";

    static std::shared_ptr<GardenEnterBtn> create();

    void onEnter() override {}
    void onExit() override {}

    /// What a tap does.
    void onTapped();
    /// Straight to the garden, unless the parent's setting bar is unfolded or the scene is dragged.
    void goOneLifeScene();

    [[nodiscard]] const engine::Size& screenSize() const { return m_screenSize; }
    [[nodiscard]] const engine::Node::Ptr& node() const { return m_node; }
    [[nodiscard]] const std::shared_ptr<UIButton>& heartMenu() const { return m_heartMenu; }
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& timeText() const { return m_timeText; }

    GardenEnterBtn() = default;  // make_shared only; create() builds it

private:
    void build();

    engine::Size m_screenSize;
    engine::Node::Ptr m_node;
    std::shared_ptr<UIButton> m_heartMenu;
    std::shared_ptr<VelkLabelTTF> m_timeText;
};

}  // namespace app
