// The send-lives box the lives bar opens when the lives are full: a lives-only
// top bar and two buttons whose "not ready" boxes come back here.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"
#include "app/common/ui/TopBarBox.h"

namespace app {

class SendLivesPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.SendLivesPanel";
    static constexpr const char* NAME = "SendLivesPanel";

    static std::shared_ptr<SendLivesPanel> create(const engine::Value& params);

    /// Builds initKey and createTopBarBox (no open animation).
    void onEnter() override;
    std::shared_ptr<TopBarBox> createTopBarBox();
    void initKey();
    void sendLives();
    void askLives();
    void onClose() override;
    std::shared_ptr<UIButton> createButton(const std::string& image, const engine::Vec2& position,
                                           ButtonCallback callback, const engine::Node::Ptr& parent);

    engine::Value params;  // kept, not read

    [[nodiscard]] const std::shared_ptr<UIButton>& sendButton() const { return m_send; }
    [[nodiscard]] const std::shared_ptr<UIButton>& askButton() const { return m_ask; }
    [[nodiscard]] const std::shared_ptr<TopBarBox>& topBar() const { return m_topBar; }

private:
    void notReady(const char* titleKey);

    bool m_built = false;
    std::shared_ptr<UIButton> m_send;
    std::shared_ptr<UIButton> m_ask;
    std::shared_ptr<TopBarBox> m_topBar;
};

}  // namespace app
