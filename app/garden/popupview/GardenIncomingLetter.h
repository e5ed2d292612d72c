// A story letter shown full size: the first touch (or the back key) runs the
// story's continuation `func`, once, and closes the letter. Parameters
// {isEmail (the mail background instead of the letter's), func (a
// PopupCallbacks handle)}. The dim layer goes deeper than other popups'.
#pragma once

#include <functional>
#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class GardenIncomingLetter : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.GardenIncomingLetter";
    static constexpr uint8_t DIM_OPACITY = 170;
    static constexpr double CLAIM_DIAMONDS = 200;

    static std::shared_ptr<GardenIncomingLetter> create(const engine::Value& params);
    /// "ShowLetterInStory": the mail letter on the running scene; `done` once it is tapped away
    /// (at once, logged, when the popup manager refuses it).
    static void showInStory(const std::function<void()>& done);

    /// The claim button (nothing places one): 200 diamonds, sent to the server (queued when
    /// offline or when the send fails), then the continuation and the close.
    std::shared_ptr<UIButton> createBtn();
    /// Runs the continuation (once), then the base's close.
    void onClose() override;

    [[nodiscard]] bool isEmail() const { return m_isEmail; }
    [[nodiscard]] uint8_t layerOpenOpacity() const override { return DIM_OPACITY; }
    void playAnimation() override;

    GardenIncomingLetter() = default;  // make_shared only

protected:
    void onTouchBegan(engine::Touch* touch, engine::Event* event) override;

private:
    void claim();
    void runFuncOnce();

    bool m_isEmail = false;
    engine::Value m_func;
    bool m_funcRun = false;
};

}  // namespace app
