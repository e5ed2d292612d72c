// One step of a board tutorial entry (GuideEntry): what the overlay
// (GuideLayer) shows and which tap ends it. Every field is optional; an unset
// one reads as its default below.
//
// Cells are (column, row) in the board's own cell frame, rows counted from the
// top; fractions are allowed where a picture may sit between cells (arrows).
// GuideLayer::getGridPos turns a cell into a screen point.
//
// `showTarget` is the one field never stored in the table: a raiser puts the
// node it highlights there before it raises the entry. It is held weakly, so a
// screen that goes takes its button with it.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/Types.h"
#include "engine/Value.h"

namespace app {

struct GuideStep {
    /// The step's kind label; the overlay shows the first two alike, and leaves
    /// `ShowPreparePanel` steps to the level-start panel and the tower scene.
    enum class Kind { None, ClickBalloons, ShowTapLayer, ShowPreparePanel };

    /// What ends the step.
    enum class End {
        None,
        TapAnywhere,  // any touch
        TapModel,     // a touch on a hole that is no assist cell, passed on to the board
        TapTarget,    // a touch on the highlighted node, passed on to it
        DelayDel,     // only the info board's confirm button (no step uses it)
        GuideBoard,   // the info board's confirm button
    };

    /// Where the pointing hand goes.
    struct Hand {
        enum class At {
            Cell,     // the cell `cell`
            Button,   // the parent's rocket point, when it has one
            Button2,  // 50 points below the highlighted node
            Button3,  // on the highlighted node
            Button4,  // the centre of the highlighted node's box
        };
        At at = At::Cell;
        engine::Vec2 cell;
    };

    /// A still arrow on a cell.
    struct Arrow {
        float arrowDelay = 0.f;  // seconds
        std::string arrowPngName;
        engine::Vec2 arrowPos;                  // a cell
        std::optional<engine::Vec2> arrowScale;  // {x, y}, replaces the scales when given
        float arrowRotation = 0.f;               // degrees
        bool arrowFippedX = false;
    };

    static constexpr const char* DEFAULT_HOLE = "guide_back1.png";
    static constexpr const char* SEPARATOR_HOLE = "guide_back3.png";
    static constexpr int DEFAULT_BG_ALPHA = 220;
    static constexpr engine::Vec2 DEFAULT_TEXT_POS{150.f, 200.f};

    Kind type = Kind::None;
    End disappearType = End::None;
    bool talkBird = false;
    std::string text;     // text key of the speech (also a sound id of the level loader)
    std::string textDir;  // "right" puts the bird on the right; anything else on the left
    std::optional<engine::Vec2> textPos;
    std::optional<int> textSize;  // 23..27, read by the level-start panel's drawing only
    std::string talckPicture;     // shown in the speech box instead of a text
    float talckPicturePos_X = 0.f;
    std::string picStr;           // the hole picture; DEFAULT_HOLE when empty
    std::optional<int> bgAlpha;   // 0..255
    std::vector<engine::Vec2> posVec;
    std::vector<engine::Vec2> assistVec;               // holes that do not take the advancing tap
    std::vector<std::array<int, 4>> separatorVec;      // per cell of posVec, with SEPARATOR_HOLE
    std::vector<int> posFlipped;                       // per cell of posVec: 1 mirrors, 2 the default hole
    std::optional<engine::Vec2> picPos;
    std::weak_ptr<engine::Node> showTarget;
    std::optional<engine::Vec2> picStrOffect;
    std::optional<float> picScale;
    bool isActivateRemove = false;
    std::string arrowDirection;  // "down" or "up"
    std::optional<engine::Vec2> arrowOffect;
    std::vector<Arrow> arrowArry;
    std::optional<float> handDelay;  // seconds
    std::optional<Hand> handPos;
    bool guideBoard = false;
    std::string boardPic;
    std::optional<engine::Vec2> boardPos;
    std::string textBoard;                    // text key
    std::string animationPath;                // without extension
    std::vector<std::string> animationPath2;  // three paths
    std::optional<float> delayTime;           // seconds
    std::optional<float> nextDelay;           // seconds
    std::vector<int> itemIds;                 // second step only: board item types ...
    std::vector<int> itemActions;             // ... and, at the same places, their follow-up ids
    engine::Value continueToGuide;            // second step only; nil in every entry
    bool isMulisGuide = false;
    std::optional<float> showDelay;   // read by nothing
    std::optional<int> layerOpacity;  // read by nothing
    engine::Value sound;              // only tested to stop a voice
    int id = 0;                       // showPreparePanel: the booster
    std::optional<int> flipped;       // showPreparePanel: 1 or -1
    std::optional<float> offset_x;    // showPreparePanel: the speech box's horizontal offset

    [[nodiscard]] int bgAlphaOr() const { return bgAlpha.value_or(DEFAULT_BG_ALPHA); }
    [[nodiscard]] engine::Vec2 textPosOr() const { return textPos.value_or(DEFAULT_TEXT_POS); }
    [[nodiscard]] bool birdOnRight() const { return textDir == "right"; }
    [[nodiscard]] bool isAssist(const engine::Vec2& cell) const {
        for (const auto& assist : assistVec)
            if (assist == cell) return true;
        return false;
    }
};

}  // namespace app
