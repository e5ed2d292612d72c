// The world map's interface layer as its tutorials see it: the mission button
// and the house button (`houseBtn.node`). The host adds it as "MapSceneUI"
// under its child "layer_1".
#pragma once

#include <memory>

#include "engine/nodes/Node.h"

namespace app::mapscene {

class MapSceneUI : public engine::Node {
public:
    static constexpr const char* LAYER = "layer_1";
    static constexpr const char* NAME = "MapSceneUI";

    struct HouseButton {
        engine::Node::Ptr node;
    };

    static std::shared_ptr<MapSceneUI> create();
    /// The interface layer of the running scene, or nullptr.
    [[nodiscard]] static std::shared_ptr<MapSceneUI> ofRunningScene();

    engine::Node::Ptr btnMission;
    HouseButton houseBtn;
};

}  // namespace app::mapscene
