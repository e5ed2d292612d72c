// The flower shop's roof and its shade. The shade darkens the whole map but
// the shop's interior, which a mask picture (drawn 24 times enlarged) covers;
// a per-frame check reads the mask's pixel under the main character and, while
// she is inside, fades the roof out and the shade in, and the other way round
// when she leaves. The resting zoom follows: 0.5 inside, 0.35 outside.
//
// The shade node stands on the map's element layer and goes with it: when the
// garden view is rebuilt, the check builds it again. The check runs only while
// AutoChangeArea (gameState()) is on; the HUD's roof button turns it off.
#pragma once

#include <memory>
#include <string>

#include "app/utils/AliveToken.h"
#include "engine/nodes/Node.h"

namespace engine {
class ClippingNode;
class LayerColor;
}  // namespace engine

namespace app {

class GardenRoof {
public:
    static constexpr const char* ROOF_ELEMENT = "1_060";
    static constexpr const char* ROOF_PARTNER_ELEMENT = "1_075";
    static constexpr const char* DEFAULT_MASK = "c1_top_roof_01.png";
    static constexpr const char* MASK_FOLDER = "gfx/garden/buildMask/";
    static constexpr const char* HIDDEN_INFO_FILE = "json/garden/hiddenInfo.json";
    static constexpr const char* CHECK_JOB = "roofTopCheck";
    static constexpr int MASK_Z_ORDER = 20500;
    static constexpr float MASK_SCALE = 24.f;
    static constexpr float CHECK_INTERVAL_SEC = 1.f / 60.f;
    /// The mask picture's corner below and left of the roof picture's reference point.
    static constexpr engine::Vec2 MASK_SHIFT{273.f, 423.f};
    /// The point of the character that is tested, from her place.
    static constexpr engine::Vec2 PROBE_SHIFT{100.f, 300.f};
    static constexpr int INSIDE_ALPHA = 200;  // a mask pixel above it is inside the shop
    static constexpr uint8_t SHADE_OPACITY = 150;
    static constexpr float ZOOM_ROOF_SHOWN = 0.35f;
    static constexpr float ZOOM_ROOF_HIDDEN = 0.5f;

    /// The last decision of the check.
    enum class Decision { Undecided = 0, RoofHidden = 100, RoofShown = 200 };

    GardenRoof() = default;
    ~GardenRoof();
    GardenRoof(const GardenRoof&) = delete;
    GardenRoof& operator=(const GardenRoof&) = delete;

    /// Builds the shade with the mask picture `picture` (of MASK_FOLDER), replacing one built
    /// before; makes the roof element (and its partner) when it does not stand yet.
    void showRooftopMask(const std::string& picture = DEFAULT_MASK);
    /// Starts the per-frame check once.
    void startRoofTopCheck();
    void stopRoofTopCheck();
    [[nodiscard]] bool isChecking() const { return m_checking; }
    /// One run of the check.
    void checkRoof();
    /// Fades the roof and the elements that go with it in (true) or out, the shade the other
    /// way, and sets the resting zoom.
    void setRoofItemsVisible(bool visible);
    /// The HUD's roof button: shows or hides the roof as the decision of the check.
    void setByRoofButton(bool show);

    [[nodiscard]] Decision getDecision() const { return m_actionID; }
    [[nodiscard]] engine::Node::Ptr getRoofTopPic() const { return m_roofTopPic.lock(); }
    [[nodiscard]] engine::Node::Ptr getMaskNode() const { return m_maskNode.lock(); }
    [[nodiscard]] std::shared_ptr<engine::LayerColor> getShade() const { return m_clippingLayer.lock(); }
    /// The node at the mask picture's lower-left corner, in whose space the mask is read.
    [[nodiscard]] engine::Node::Ptr getReferenceNode() const { return m_tempNode.lock(); }
    [[nodiscard]] const std::string& getMaskPicture() const { return m_clippingPicStr; }
    /// The pixel readings so far (the check reads only after the character moved).
    [[nodiscard]] int getReadings() const { return m_readings; }

private:
    void forgetMask();

    // All held weakly: the map's element layer owns them.
    std::weak_ptr<engine::Node> m_roofTopPic;
    std::weak_ptr<engine::Node> m_maskNode;
    std::weak_ptr<engine::Node> m_tempNode;
    std::weak_ptr<engine::ClippingNode> m_clippingNode;
    std::weak_ptr<engine::LayerColor> m_clippingLayer;
    std::string m_clippingPicStr;
    float m_prex = 0.f;
    float m_prey = 0.f;
    Decision m_actionID = Decision::Undecided;
    bool m_checking = false;
    int m_readings = 0;
    AliveToken m_alive;
};

}  // namespace app
