// A notice that a server request failed, worded after its result code: the
// title, text and text size of the code's row in the result-code table, with
// a generic text for a code the table does not know. Its OK button closes it.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/common/popupview/NewBox.h"
#include "app/config/ExceptionCodeUtils.h"

namespace app {

class BadNetwork : public NewBox {
public:
    static constexpr const char* NAME = "BadNetwork";

    /// `params`: a result code, or {code}; anything else words the notice generically.
    static std::shared_ptr<BadNetwork> create(const engine::Value& params);
    /// The wording of a code: its table row, the generic row for an unknown code or none.
    [[nodiscard]] static ExceptionCode wordingFor(std::optional<int> code);

    /// Runs after the close, when given.
    void setCloseFunc(std::function<void()> closeFunc) { m_closeFunc = std::move(closeFunc); }
    void onClose() override;

    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& tipLabel() const { return m_tip; }

    BadNetwork() = default;  // make_shared only

private:
    void build(const ExceptionCode& wording);

    std::function<void()> m_closeFunc;
    std::shared_ptr<VelkLabelTTF> m_tip;
};

}  // namespace app
