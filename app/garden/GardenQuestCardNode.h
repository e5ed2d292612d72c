// One quest card of a story's end: the card picture with the quest's
// description and icon, in a holder node that the card layer moves. The
// sound "quest_show_card" plays when the card is made.
#pragma once

#include <memory>

#include "app/garden/GardenManager.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

namespace app {

class VelkLabelTTF;

class GardenQuestCardNode : public engine::Node {
public:
    static constexpr const char* CARD_IMAGE = "#house_new_mission.png";
    static constexpr const char* NO_ICON_IMAGE = "#right.png";
    static constexpr float CARD_SCALE = 0.8f;
    static constexpr float TEXT_SIZE = 23.f;
    static constexpr engine::Color4B TEXT_COLOR{135, 83, 62, 255};

    /// `quest` is a copy of the quest record (its `desc` and `icon` are read).
    static std::shared_ptr<GardenQuestCardNode> create(const GardenJson& quest);

    /// A light behind the card: nothing draws one.
    void showBgLight() {}
    void onExit() override { engine::Node::onExit(); }

    GardenJson data;
    engine::Node::Ptr cardNode;                 // the holder, the part that moves
    std::shared_ptr<engine::Sprite> bgNode;     // the card picture
    std::shared_ptr<VelkLabelTTF> text;
    std::shared_ptr<engine::Sprite> missionSprite;
    bool isLock = false;                        // set when the card starts to leave

    /// The card picture's size, unscaled.
    [[nodiscard]] engine::Size cardSize() const;

private:
    void build();
};

}  // namespace app
