// The more-stars popup: a quest costs more stars than the player holds, so the
// play button starts the next level. It hides itself while the level-start
// panel it opened stands, and shows again when that panel closes (or at once
// when the popup manager refuses the panel). With every level passed the
// button does nothing.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class GettingMoreStarPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.GettingMoreStarPanel";
    static constexpr const char* LEVEL_START_BOX = "ChapterPreparePanel";
    static constexpr const char* LIVES_BOX = "RefillLivesPanel";

    static std::shared_ptr<GettingMoreStarPanel> create(const engine::Value& params);

    /// The level-start panel of the next level in this box's place.
    void play();
    /// The lives box in place of the top popup; nothing calls it.
    void getMoreStar();
    /// A button of `image` centred at `position` on the background.
    std::shared_ptr<UIButton> createButton(const std::string& image, const engine::Vec2& position,
                                           ButtonCallback callback);

    [[nodiscard]] const std::shared_ptr<UIButton>& playButton() const { return m_play; }

    GettingMoreStarPanel() = default;  // make_shared only

private:
    void build();

    std::shared_ptr<UIButton> m_play;
};

}  // namespace app
