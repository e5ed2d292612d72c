// The purchase result: success or failure, with a picture of what was bought.
// Opened by the store-purchase recovery and the purchase wait overlay with the
// list {id, kind, success, return value}; the kind ("item", "diamond", "gold",
// "step", "lives") picks the picture, the id says which one. The fourth element
// is accepted and not used. Closing only closes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/common/popupview/NewBox.h"

namespace app {

class TradeBox : public NewBox {
public:
    static constexpr const char* MODULE = "app.common.popupview.TradeBox";

    /// The picture of a kind and its count label ("" none); no picture for a kind outside the table.
    struct Picture {
        std::string image;
        std::string count;
        bool operator==(const Picture&) const = default;
    };
    [[nodiscard]] static std::optional<Picture> pictureFor(const engine::Value& id, const std::string& kind);

    static std::shared_ptr<TradeBox> create(const engine::Value& params);

    [[nodiscard]] bool succeeded() const { return m_success; }
    [[nodiscard]] const std::shared_ptr<UIButton>& okButton() const { return m_ok; }

private:
    void build(const engine::Value& id, const std::string& kind);

    bool m_success = false;
    std::shared_ptr<UIButton> m_ok;
};

}  // namespace app
