// A second, simpler name popup that nothing in the game opens: a field of at
// most 12 bytes (not characters) and an OK button that shows after the first
// valid entry and hands the name to `cb` ({name, close}, as InputNamePanel)
// once per entry. The back key is not blocked.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/common/popupview/NewBox.h"

namespace engine {
class EditBox;
}

namespace app {

class InputBirdNamePanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.InputBirdNamePanel";
    static constexpr size_t MAX_BYTES = 12;

    static std::shared_ptr<InputBirdNamePanel> create(const engine::Value& params);

    void onEditingEnded();
    void onOk();

    [[nodiscard]] const std::optional<std::string>& getRememberedName() const { return m_name; }
    [[nodiscard]] const std::shared_ptr<engine::EditBox>& getField() const { return m_field; }
    [[nodiscard]] const std::shared_ptr<UIButton>& getOkButton() const { return m_ok; }

private:
    void build();

    engine::Value m_params;
    std::optional<std::string> m_name;
    std::shared_ptr<engine::EditBox> m_field;
    std::shared_ptr<UIButton> m_ok;
    engine::Value m_closeHandle;
};

}  // namespace app
