// The furniture overlay over the garden: the HUD's buttons hide, a light dim
// layer takes every touch, and each visible element whose row names an icon
// gets a button over its top; a tap closes the overlay and asks the garden
// for that element's design chooser ("ChooseFurniture"). The back button
// closes it. Button places are those of the moment it opened.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/EventListener.h"
#include "engine/nodes/Layer.h"

namespace app {

struct ElementRecord;
class UIButton;

class GardenFurniturePanel : public engine::Layer {
public:
    static constexpr const char* MODULE = "app.garden.popupview.GardenFurniturePanel";
    static constexpr uint8_t DIM_OPACITY = 50;

    static std::shared_ptr<GardenFurniturePanel> create();

    void showBackBtn();
    /// Nothing: the overlay is built by its steps.
    void initUI() {}
    /// A button for every element that has one (in the element layer's order).
    void showData();
    /// The button of one element row (none for a hidden or missing element, or no icon).
    void showBuildingInfo(const ElementRecord& row);
    /// Removes the overlay and shows the HUD's buttons again.
    void closePanel();

    void onEnter() override;
    void onExit() override;

    [[nodiscard]] const std::vector<std::shared_ptr<UIButton>>& elementButtons() const { return m_buttons; }
    [[nodiscard]] const std::shared_ptr<UIButton>& backButton() const { return m_back; }

    GardenFurniturePanel() = default;  // make_shared only

private:
    void onElementTapped(const std::string& id);
    /// A tap that began and ended on one of the overlay's buttons runs it.
    void tapAt(const engine::Vec2& began, const engine::Vec2& ended);

    std::vector<std::shared_ptr<UIButton>> m_buttons;
    std::shared_ptr<UIButton> m_back;
    bool m_closed = false;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_blocker;
    engine::Vec2 m_touchStart;
};

}  // namespace app
