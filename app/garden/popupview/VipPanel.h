// The stage-up box: the values of the stage below and of the stage reached,
// and the level rewards, credited by COLLECT (nothing is sent: the server
// grants them with the stage-up itself). Back credits nothing.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class VipPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.VipPanel";
    static constexpr float REWARD_GAP = 80.f;

    /// `params`: nil or {callBack}, called when COLLECT closes the box.
    static std::shared_ptr<VipPanel> create(const engine::Value& params);

    /// initUI (no open animation).
    void onEnter() override;
    void initUI();
    void createLevelDiffDetail();
    void createLevelRewardDetail();
    /// callBack, then the base close.
    void closePanel();
    std::shared_ptr<UIButton> createButton(const std::string& image, const engine::Vec2& position,
                                           ButtonCallback callback, const engine::Node::Ptr& parent);

    [[nodiscard]] const std::shared_ptr<UIButton>& collectButton() const { return m_collect; }

private:
    void collect();

    engine::Value m_params;
    int m_stage = 1;
    bool m_built = false;
    std::shared_ptr<engine::Sprite> m_paper;
    std::shared_ptr<UIButton> m_collect;
};

}  // namespace app
