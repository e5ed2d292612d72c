// What the two privacy-consent boxes share: the panel background (scaled on
// wide screens) without the close button, a title plate, the body text at the
// background's centre and two green buttons, and the caller's `callBack`
// (parameter record), kept as closeFunc.
#pragma once

#include <memory>
#include <string>

#include "app/common/popupview/NewBox.h"

namespace app {

class GdprBox : public NewBox {
public:
    static constexpr float BUTTON_OFFSET_X = 140.f;  // either side of the centre
    static constexpr float BUTTON_Y = 90.f;          // above the background's bottom edge
    static constexpr float BUTTON_SCALE = 0.8f;

    [[nodiscard]] const std::shared_ptr<UIButton>& leftButton() const { return m_left; }
    [[nodiscard]] const std::shared_ptr<UIButton>& rightButton() const { return m_right; }

protected:
    struct Layout {
        std::string titleKey;
        std::string bodyKey;
        bool wrapBody = false;  // at 0.8 of the background's width
        std::string leftKey;
        float leftSize = 45.f;
        std::string rightKey;
        float rightSize = 45.f;
    };
    /// Reads `callBack` from `params`, sets up the box and lays it out; the buttons call
    /// onLeft and onRight.
    void initGdprBox(const engine::Value& params, const Layout& layout);
    virtual void onLeft() = 0;
    virtual void onRight() = 0;
    void runCloseFunc() const;

private:
    std::shared_ptr<UIButton> addButton(float x, const std::string& key, float size, bool left);

    engine::Value m_closeFunc;  // a PopupCallbacks handle, or nil
    std::shared_ptr<UIButton> m_left;
    std::shared_ptr<UIButton> m_right;
};

}  // namespace app
