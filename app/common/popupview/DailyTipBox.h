// The daily mission's unlock notice: the mission opens at a named level.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class DailyTipBox : public NewBox {
public:
    static constexpr const char* NAME = "DailyTipBox";

    /// `level`: the level to name (1 when not a number).
    static std::shared_ptr<DailyTipBox> create(const engine::Value& level);
    /// The notice's text with the level put into its placeholder ("%d").
    [[nodiscard]] static std::string unlockText(int level);

    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& textLabel() const { return m_text; }

    DailyTipBox() = default;  // make_shared only

private:
    void build(int level);

    std::shared_ptr<VelkLabelTTF> m_text;
};

}  // namespace app
