// The result of a dig level (the daily mission's level): the pigs of this play
// added to the day's and the week's scores and the progress toward the nearest
// reward, with a share, another try, and the close back to the garden, where the
// daily mission panel opens again. Opened by name ("DigWinPanel") with
// {gotTargets (the first is the pig target), score, level, star, rewards}.
#pragma once

#include <memory>
#include <string>

#include "app/common/popupview/NewBox.h"

namespace engine {
class ProgressTimer;
}

namespace app {

class DigWinPanel : public NewBox {
public:
    static constexpr const char* NAME = "DigWinPanel";
    static constexpr const char* MODULE = "app.battlescene.popupview.DigWinPanel";
    static constexpr const char* SHARE_POPUP = "DailyShareFacebook";
    static constexpr const char* AGAIN_POPUP = "DailyAgainPanel";
    static constexpr float FILL_STEP_SEC = 0.016f;
    static constexpr float FILL_START = 10.f;  // percent, before the animation starts
    static constexpr int OVERLAY_Z = 1000;

    static std::shared_ptr<DigWinPanel> create(const engine::Value& params);

    void onEnter() override;
    void onExit() override;
    /// The close button and the back key: to the garden, with the daily mission panel.
    void onClose() override;
    void onTryAgain();
    void onShare();

    /// The fill's percentage now and where it stops (hidden bar: no fill).
    [[nodiscard]] float fillPercent() const;
    [[nodiscard]] float fillTarget() const { return m_fillTarget; }
    [[nodiscard]] const std::shared_ptr<engine::ProgressTimer>& fill() const { return m_fill; }
    /// The text on the bar ("score/count"), or the no-reward text in its place.
    [[nodiscard]] const std::string& progressText() const { return m_progressText; }
    [[nodiscard]] bool barShown() const { return m_barShown; }
    [[nodiscard]] const std::shared_ptr<UIButton>& shareButton() const { return m_share; }
    [[nodiscard]] const std::shared_ptr<UIButton>& againButton() const { return m_again; }

    DigWinPanel() = default;  // make_shared only

private:
    void build();
    void showProgress();
    void stepFill();

    engine::Value m_params;
    bool m_built = false;
    bool m_leaving = false;
    bool m_barShown = false;
    float m_fillTarget = 0.f;
    std::string m_progressText;
    engine::Node::Ptr m_bar;
    std::shared_ptr<engine::ProgressTimer> m_fill;
    std::shared_ptr<UIButton> m_share;
    std::shared_ptr<UIButton> m_again;
};

}  // namespace app
