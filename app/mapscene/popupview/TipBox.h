// A short message under the title "TipBox_00001" with one OK button,
// optionally above a heart showing the player's lives at the moment the box
// was built. The title scene, the lives mailbox and the pig tower open it by
// the bare name "TipBox".
//
// Parameters (all optional): tipDesc (text key, or the text itself with
// isNotL), tipDescSize (30), elseDesc (literal text after the looked-up one),
// isHide (no heart; the message moves up into its place), isHideClose (neither
// the close nor the OK button; only the back key closes the box).
#pragma once

#include <memory>
#include <string>

#include "app/common/popupview/NewBox.h"

namespace app {

struct TipBoxParams {
    std::string tipDesc;
    float tipDescSize = 30.f;
    std::string elseDesc;
    bool isHide = false;
    bool isHideClose = false;
    bool isNotL = false;

    static TipBoxParams fromValue(const engine::Value& params);
    /// The message: tipDesc as given with isNotL, else its looked-up text followed by elseDesc.
    [[nodiscard]] std::string message() const;
};

class TipBox : public NewBox {
public:
    static constexpr const char* MODULE = "app.mapscene.popupview.TipBox";
    static constexpr float BELOW_CENTRE = 30.f;     // the panel stands this far below the screen centre
    static constexpr float RAISED_WITHOUT_HEART = 60.f;

    static std::shared_ptr<TipBox> create(const TipBoxParams& params);

    [[nodiscard]] const std::shared_ptr<UIButton>& okButton() const { return m_ok; }

private:
    void build(const TipBoxParams& params);

    std::shared_ptr<UIButton> m_ok;
};

}  // namespace app
