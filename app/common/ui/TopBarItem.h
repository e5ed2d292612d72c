// The base of the counters of the currency top bar (BvBar, HpBar, CurrencyBar).
// Each is a plain node holding one UIButton `bar` (menu at the node's origin,
// item centred there) and reads its value once when built; the top bar
// refreshes by being rebuilt.
#pragma once

#include <memory>
#include <string>

#include "app/common/ui/UIButton.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/Types.h"
#include "engine/Value.h"

namespace app {

class TopBarItem : public engine::Node {
public:
    /// Enables or disables the button, and shows or hides the plus sign with it.
    virtual void setBarEnabled(bool flag);
    [[nodiscard]] std::shared_ptr<UIButtonItem> getMenuItem() const { return bar ? bar->getMenuItem() : nullptr; }

    std::shared_ptr<UIButton> bar;
    std::shared_ptr<engine::Sprite> spAdd;  // plus sign; none on the Bv bar

protected:
    /// The colour of the bars' value texts.
    static constexpr engine::Color4B TEXT_BROWN{117, 76, 36, 255};

    /// The button with `image`, its tap calling onTap (tap rules, click sound).
    void initBar(const std::string& image);
    virtual void onTap() {}
    /// Opens the popup `name` on the running map's HUD, over whatever is open; refused without a HUD.
    static void openOnHud(const std::string& name, const engine::Value& params = {});
    /// Replaces the top popup on the HUD by `name` (transferBox), or opens it when none is open.
    static void transferOnHud(const std::string& name, const engine::Value& params = {});
};

}  // namespace app
