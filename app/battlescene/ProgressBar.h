// The level HUD's score bar: a groove, a fill and three stars at 0.16, 0.5
// and 0.83 of its length, and the score label ("ProgressBar_00001"). Kinds 1
// (long), 2 (short) and 3 (new drop) pick their groove and fill pictures. The
// HUD's top part includes it but does not create it yet.
//
// The fill of a score follows the level's three star thresholds: linear from
// 0 to the first star below the first threshold, between the stars' places
// between thresholds, and score / (third / 0.83) from the third on, at most
// 1. A star lights when the fill reaches its place, and the top part's star
// count (`gameStar`) becomes the highest star lit. A new score counts up from
// the last in 0.5 s; once the bar is full it shows at once.
//
// In namespace app::battlescene: app/common holds two bars of this name.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/nodes/Node.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

namespace app {
class VelkLabelTTF;
}

namespace app::battlescene {

class ProgressBar : public engine::Node {
public:
    static constexpr std::array<float, 3> STAR_PLACES{0.16f, 0.5f, 0.83f};
    static constexpr float COUNT_UP_SEC = 0.5f;
    static constexpr const char* LABEL_KEY = "ProgressBar_00001";

    using Thresholds = std::array<double, 3>;
    /// The highest star lit (1-3), each time it rises.
    using StarCallback = std::function<void(int star)>;

    /// `kind` 1-3 (any other reads as 1); `onStar` sets the top part's gameStar.
    static std::shared_ptr<ProgressBar> create(int kind, const Thresholds& thresholds, StarCallback onStar);

    /// The fill (0..1) of `score`; thresholds that do not rise give 0 below the third and 1 from it.
    [[nodiscard]] static float fillFor(double score, const Thresholds& thresholds);
    /// The stars a fill lights (0-3).
    [[nodiscard]] static int starsFor(float fill);

    /// Counts up from the score shown to `score`.
    void setScore(double score);

    [[nodiscard]] double shownScore() const { return m_shown; }
    [[nodiscard]] float fill() const { return fillFor(m_shown, m_thresholds); }
    [[nodiscard]] int stars() const { return m_stars; }
    [[nodiscard]] const std::shared_ptr<app::VelkLabelTTF>& label() const { return m_label; }
    /// Star 0-2; its child "lit" shows while it is lit.
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& star(size_t index) const { return m_starSprites.at(index); }

    ProgressBar() = default;  // make_shared only

private:
    void build(int kind);
    void show(double score);
    void tick(float dt);

    Thresholds m_thresholds{};
    StarCallback m_onStar;
    double m_shown = 0;
    double m_target = 0;
    double m_rate = 0;  // points a second of the running count-up
    int m_stars = 0;
    std::shared_ptr<engine::ProgressTimer> m_bar;
    std::shared_ptr<app::VelkLabelTTF> m_label;
    std::array<std::shared_ptr<engine::Sprite>, 3> m_starSprites;
};

}  // namespace app::battlescene
