// The diamonds, gold coins or stars counter of the top bar: value label, icon
// and plus sign on "#coin_bgbar.png". A tap opens the coin store (diamonds,
// gold) or the star panel.
#pragma once

#include <memory>
#include <string>

#include "app/common/ui/TopBarItem.h"
#include "engine/nodes/Sprite.h"

namespace app {

class VelkLabelTTF;

class CurrencyBar : public TopBarItem {
public:
    enum class Kind { Diamond, Gold, Star };
    static std::shared_ptr<CurrencyBar> create(Kind kind);
    [[nodiscard]] static std::string valueText(Kind kind);

    Kind kind = Kind::Diamond;
    std::shared_ptr<VelkLabelTTF> valueLabel;
    std::shared_ptr<engine::Sprite> icon;

protected:
    void onTap() override;
};

}  // namespace app
