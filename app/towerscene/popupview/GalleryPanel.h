// The season medal gallery: the number of medals of each tier the player
// holds (tier 1 the top 10, then 11~200, 201~1000 and 1001 on), over the
// gallery picture; the home button closes it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/common/popupview/Box.h"
#include "engine/Value.h"

namespace app {

class GalleryPanel : public Box {
public:
    static constexpr const char* NAME = "GalleryPanel";
    static constexpr const char* MODULE = "app.towerscene.popupview.GalleryPanel";
    static constexpr float HOME_CLOSE_SEC = 0.05f;

    static std::shared_ptr<GalleryPanel> create(const engine::Value& params);

    /// The caption of tier 1..4.
    [[nodiscard]] static std::string tierCaption(int tier);
    /// The home button's tap: the click, then the close 0.05 s later (once).
    void onHome();

    [[nodiscard]] const std::shared_ptr<engine::Sprite>& picture() const { return m_bg; }
    [[nodiscard]] const engine::Size& bgSize() const { return m_bgSize; }
    [[nodiscard]] const std::shared_ptr<UIButton>& homeButton() const { return m_home; }

    GalleryPanel() = default;  // make_shared only

private:
    void initBtns();
    void initMedals();

    std::shared_ptr<engine::Sprite> m_bg;
    engine::Size m_bgSize;
    std::shared_ptr<UIButton> m_home;
    bool m_homing = false;
};

}  // namespace app
