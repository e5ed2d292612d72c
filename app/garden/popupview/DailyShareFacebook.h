// The share prompt for a free dig try: a share through the platform's share
// sheet. The free try is asked for at once (its reply closes the popup) and,
// when the share reports success, again with the start of dig level 1.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class DailyShareFacebook : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.DailyShareFacebook";
    static constexpr const char* SHARE_TITLE = "share facebook";

    static std::shared_ptr<DailyShareFacebook> create(const engine::Value& params);

    /// The share button.
    void share2FB();
    /// Claims the free try and starts the level.
    void giveLife();
    std::shared_ptr<UIButton> createButton(const engine::Node::Ptr& parent, const std::string& image,
                                           const engine::Vec2& position, ButtonCallback callback, int z = 0);

    [[nodiscard]] const std::shared_ptr<UIButton>& shareButton() const { return m_share; }

    DailyShareFacebook() = default;  // make_shared only

private:
    void build();

    std::shared_ptr<UIButton> m_share;
};

}  // namespace app
