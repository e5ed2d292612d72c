// The season's entry requirements beside the player's progress: one bar for
// the normal game's top level and one for the stars, each ticked when met or
// filled to the player's share of it. Shown as they are when it opens.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "app/common/popupview/NewBox.h"
#include "engine/Value.h"

namespace app {

class CheckListPanel : public NewBox {
public:
    static constexpr const char* NAME = "CheckListPanel";
    static constexpr const char* MODULE = "app.mapscene.popupview.CheckListPanel";
    static constexpr float BAR_WIDTH = 256.f;

    /// One requirement: the required value (nothing: no row for the season) and the player's.
    struct Requirement {
        std::optional<double> required;
        double current = 0;
    };

    static std::shared_ptr<CheckListPanel> create(const engine::Value& params);

    /// A requirement bar of kind 3 (level) or 4 (stars).
    engine::Node::Ptr setBar(const Requirement& pair, int kind);
    /// A bar filled to `fraction` (0..1) from the left; returns the node and its fill.
    static std::pair<engine::Node::Ptr, std::shared_ptr<engine::Sprite>> initProgressBar(float fraction);
    /// Whether a requirement shows as met (a missing one counts as 0, as the entry check does).
    [[nodiscard]] static bool met(const Requirement& pair);

    CheckListPanel() = default;  // make_shared only

private:
    void build();
};

}  // namespace app
