// The lives mailbox popup: a content node "contentNode" at the screen centre
// holding the MessagePanel (named "MessagePanel") that loads and answers the
// friends' life messages. Opened by its module path
// "app/common/popupview/PageFrame" (or the dotted form) without parameters.
#pragma once

#include <memory>

#include "app/common/popupview/MessagePanel.h"
#include "app/common/popupview/NewBox.h"

namespace app {

class PageFrame : public NewBox {
public:
    static constexpr const char* MODULE = "app.common.popupview.PageFrame";

    static std::shared_ptr<PageFrame> create();

    /// The content node's children go first, then the base close / exit.
    void onClose() override;
    void onExit() override;

    [[nodiscard]] std::shared_ptr<MessagePanel> panel() const;

    PageFrame() = default;  // make_shared only

private:
    engine::Node::Ptr m_contentNode;
};

}  // namespace app
