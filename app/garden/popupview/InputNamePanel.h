// The name entry of the shop's, the pig's and the player's names. The player
// types a name; OK hands it to the opener's `cb` with {name, close}, where
// `close` is a PopupCallbacks handle that closes the popup: the opener decides
// when (it may keep the popup open after a server refusal). Without a `cb`,
// OK with a valid name closes the popup.
//
// Parameters: {type = "ShopName" (the default) | "PigName" | any other, used as
// "UserName"; cb = a PopupCallbacks::wrapWithArgument handle}. A name is its
// text without whitespace, 1 to the type's limit characters. The back key does
// nothing while the popup is open.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/common/popupview/NewBox.h"

namespace engine {
class EditBox;
}

namespace app {

class InputNamePanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.InputNamePanel";
    static constexpr int FIELD_MAX_CHARS = 12;
    static constexpr float KEYBOARD_DELAY_SEC = 0.1f;
    static constexpr float PROMPT_ALERT_FONT_SIZE = 40.f;

    enum class Type { ShopName, PigName, UserName };

    static std::shared_ptr<InputNamePanel> create(const engine::Value& params);

    /// The text without spaces, tabs, line breaks and the other white space characters.
    [[nodiscard]] static std::string withoutWhitespace(const std::string& text);
    /// Characters of a UTF-8 text (a multi-byte character counts once).
    [[nodiscard]] static int characterCount(const std::string& text);

    /// The field's "began" and "ended" events and the OK button (what the controls call).
    void onEditingBegan();
    void onEditingEnded();
    void onOk();
    /// The back key works again; then the base close.
    void onClose() override;

    [[nodiscard]] Type getType() const { return m_type; }
    [[nodiscard]] int getMaxLen() const { return m_maxLen; }
    [[nodiscard]] const std::optional<std::string>& getInputName() const { return m_inputName; }
    [[nodiscard]] const std::shared_ptr<engine::EditBox>& getField() const { return m_field; }
    [[nodiscard]] const std::shared_ptr<UIButton>& getOkButton() const { return m_ok; }

private:
    void build();
    void reject(const char* promptKey);

    engine::Value m_params;
    Type m_type = Type::ShopName;
    std::string m_typeKey;
    int m_maxLen = 6;
    std::optional<std::string> m_inputName;  // the preset until an edit, none after a rejected one
    std::shared_ptr<engine::EditBox> m_field;
    std::shared_ptr<UIButton> m_ok;
    engine::Value m_closeHandle;
};

}  // namespace app
