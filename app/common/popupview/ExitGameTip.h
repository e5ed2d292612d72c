// The question asked when the player presses the back key on the title, garden
// or tower scene with nothing else to close: stay, or leave the game. Leaving
// says goodbye to the publisher SDK and asks the platform loop to quit, which
// ends the scenes and then the game's services in order.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class ExitGameTip : public NewBox {
public:
    static constexpr const char* NAME = "ExitGameTip";
    static constexpr float BUTTON_Y = 100.f;
    static constexpr float BUTTON_OFFSET_X = 130.f;

    static std::shared_ptr<ExitGameTip> create();

    /// The back key of a scene that leaves the game: the popup manager first (closing the
    /// top popup); then the SDK's own exit dialog when it has one, else this question on `scene`.
    static void onSceneKeyback(const engine::Node::Ptr& scene);

    /// The close button and the back key: nothing while the content node still animates.
    void onClose() override;

    [[nodiscard]] const std::shared_ptr<UIButton>& stayButton() const { return m_stay; }
    [[nodiscard]] const std::shared_ptr<UIButton>& leaveButton() const { return m_leave; }

    ExitGameTip() = default;  // make_shared only

private:
    void build();
    void leaveGame();

    std::shared_ptr<UIButton> m_stay;
    std::shared_ptr<UIButton> m_leave;
};

}  // namespace app
