// The optional-update prompt: "later" closes it, "update" runs the update
// action it was opened with (a PopupCallbacks handle; the title scene's store
// check passes one that opens the store page) and leaves it open. Nothing
// opens it now. The forced-update notice removes an open box of this name.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class TipUpdateBox : public NewBox {
public:
    static constexpr const char* MODULE = "app.common.popupview.TipUpdateBox";
    static constexpr const char* NODE_NAME = "TipUpdateBox";

    static std::shared_ptr<TipUpdateBox> create(const engine::Value& updateAction);

    void playLayerAnimation(bool opening) override;

    [[nodiscard]] const std::shared_ptr<UIButton>& laterButton() const { return m_later; }
    [[nodiscard]] const std::shared_ptr<UIButton>& updateButton() const { return m_update; }

private:
    void build();

    engine::Value m_updateAction;
    std::shared_ptr<UIButton> m_later;
    std::shared_ptr<UIButton> m_update;
};

}  // namespace app
