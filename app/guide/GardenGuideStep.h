// The records of the garden tutorial table: one entry per tutorial id, one
// step per tap the player is led through. Fields are the table's; a field
// left empty is one the step does not have, and the overlay reads each with
// its default. Coordinates are design-screen points (origin bottom left), or
// board cells where the matching `...PosType` is 1 (columns from the left,
// rows from the top, halves between cells). Times are seconds, opacities 0..255.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "engine/Value.h"

namespace app {

struct GardenGuideStep {
    static constexpr int AT_SCREEN = 0;
    static constexpr int AT_CELL = 1;

    struct DialogText {
        std::string text;                   // the shown text (keys are looked up when the table is built)
        std::optional<float> size;          // default 29
        std::optional<engine::Color3B> color;  // default COLOR_GUIDE_BATTLE
    };
    struct ExtraArrow {
        std::optional<int> type;  // 1 "down" (default), 2 "slanting", 3 "up"
        engine::Vec2 pos;         // a screen point
    };
    struct LabelPos {
        std::optional<float> x;  // each defaults to the screen centre
        std::optional<float> y;
    };

    int touchType = 0;                 // 1 any tap, 2 a tap in the hole; anything else never advances
    std::optional<int> touchTransfor;  // 2: the advancing tap also reaches what lies below
    std::optional<float> layerOpacity;
    std::optional<float> layerOpacityPercent;
    std::optional<float> layerDelay;
    std::optional<int> layerType;  // nothing reads it

    std::optional<int> holeType;  // 1..4; no hole without it
    std::optional<engine::Vec2> holePos;
    int holePosType = AT_SCREEN;
    std::optional<engine::Size> holeSize;

    std::optional<int> fingerType;
    std::optional<engine::Vec2> fingerPos;
    int fingerPosType = AT_SCREEN;
    std::optional<float> fingerScale;  // default 1
    bool fingerFlipped = false;
    std::optional<float> fingerDelay;

    std::optional<int> dialogType;  // 1, 2 battle; 3, 4 garden; none: no dialog
    std::optional<engine::Vec2> dialogPos;
    std::optional<engine::Size> dialogSize;
    std::optional<DialogText> dialogText;
    std::optional<engine::Vec2> dialogReza;  // the portrait, from the frame's bottom-left corner
    bool dialogFlip = false;                 // nothing reads it

    std::optional<int> arrowType;  // 1 down, 2 turned 180, 3 turned 90 clockwise, 4 turned 270
    std::optional<engine::Vec2> arrowPos;
    int arrowPosType = AT_SCREEN;
    std::vector<ExtraArrow> arrowArr;
    bool arrowFlipX = false;  // nothing reads it

    std::optional<std::string> labelText;
    std::optional<float> labelSize;  // default 35
    LabelPos labelPos;

    std::optional<std::string> soundId;

    /// Replaces the fields named in `fields` (the table's field names, such as "hole_pos" with
    /// {x, y} or {1: x, 2: y}); unknown names and values of the wrong kind are ignored.
    void applyOverride(const engine::Value& fields);
};

struct GardenGuideEntry {
    int closeType = 1;  // 1 closes after the last step; 2 stays until closeCurrentGuide
    std::optional<float> closeDelay;
    std::optional<int> guideIdx;   // the analytics number
    std::optional<int> guideType;  // 1: a board tutorial
    std::vector<std::string> preGuide;
    std::vector<GardenGuideStep> actions;

    [[nodiscard]] bool isBoardTutorial() const { return guideType == 1; }
};

}  // namespace app
