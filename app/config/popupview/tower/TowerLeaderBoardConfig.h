// The tower leaderboard's layout table: the row layouts of both tabs (ranks 1-3
// and from 4 on), the row backgrounds, the rings over the avatars, the badges,
// the podium's three places with their label styles, and the decoration.
// A global row puts the name above the score, both left-aligned at one edge,
// with the badge at the right end; a friends row puts name and score side by
// side with the badge just left of the score. From rank 4 the rank number
// stands lower and the head is drawn at 0.773 of the top-three size.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/Types.h"
#include "engine/ui/Label.h"

namespace app::TowerLeaderBoardConfig {

/// A label's style; without `type` a TTF label in `fonts`.
struct LabelStyle {
    float size = 10.f;
    int tag = 0;                   // drawing order
    bool type = false;             // the system font
    std::string fonts;
    engine::Vec2 pos;
    engine::Color4B color{255, 255, 255, 255};
    engine::Vec2 ap{0.5f, 0.5f};
    std::optional<engine::Size> dimensions;
    std::optional<engine::TextHAlignment> alignment;
    std::optional<engine::TextVAlignment> verticalAlignment;
};

struct HandStyle {
    float maskScale = 1.f;
    float scale = 1.f;
    float x = 0.f;
    float y = 0.f;
};

struct BarLayout {
    LabelStyle rankNum;
    LabelStyle rankName;
    LabelStyle rankScore;
    engine::Vec2 rewordImg;
    HandStyle rankHand;
};

struct HeadPlace {
    std::string banner;
    engine::Vec2 bannerPos;
    engine::Vec2 pos;  // the place's head on the podium
    float scale = 1.f;
    std::string maskStr = "#daily_mask.png";
    float maskScale = 2.27f;
    float headScale = 1.f;
    std::string headStr;
};

struct PodiumStyles {
    LabelStyle rankName;
    LabelStyle rankScore;
    LabelStyle rankNum;
};

struct Speckle {
    std::string png;
    float rotation = 0.f;
    float scale = 1.f;
    float x = 0.f;
    float y = 0.f;
};

[[nodiscard]] const BarLayout& barNo1();
[[nodiscard]] const BarLayout& barNo2();
[[nodiscard]] const BarLayout& barFrined1();
[[nodiscard]] const BarLayout& barFrined2();
[[nodiscard]] const std::array<std::string, 2>& rankBg();
[[nodiscard]] const std::array<std::string, 4>& rankHead();
[[nodiscard]] const std::array<std::string, 7>& rankReword();
[[nodiscard]] const std::array<HeadPlace, 3>& getHeadCofig();
[[nodiscard]] const std::array<PodiumStyles, 3>& getOriConfig();
[[nodiscard]] const std::array<Speckle, 10>& getSpeckleArr();

}  // namespace app::TowerLeaderBoardConfig
