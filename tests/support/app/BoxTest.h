// The fixture of the message-box tests: a fresh game (AppTest) with the English
// string table, opening popups by name on the running scene, and finding their
// parts by node name anywhere below a node.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "app/AdministrateFrame.h"
#include "app/common/ui/UIButton.h"
#include "engine/Value.h"
#include "tests/support/app/AppTest.h"

namespace testing_support {

class BoxTest : public AppTest {
protected:
    void SetUp() override;

    /// newBox on the running scene; the popup cast to T (nullptr when refused or of another kind).
    template <typename T>
    std::shared_ptr<T> open(const std::string& name, const engine::Value& params = {}) {
        return std::dynamic_pointer_cast<T>(app::AdministrateFrame::getInstance()->newBox(name, scene, params));
    }
    /// The open popup of that name on the running scene, as T.
    template <typename T>
    std::shared_ptr<T> opened(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(scene->getChildByName(name));
    }
    /// A text-keyed record of the members given.
    [[nodiscard]] static engine::Value record(std::initializer_list<std::pair<const char*, engine::Value>> members);
    /// The first node named `name` below `root` (depth first), or nullptr.
    [[nodiscard]] static engine::Node::Ptr findBelow(const engine::Node::Ptr& root, const std::string& name);
    /// The text of the label named `name` below `root`.
    [[nodiscard]] static std::optional<std::string> textBelow(const engine::Node::Ptr& root, const std::string& name);
    /// The back key as the game's scenes hand it over: the popup manager's handling.
    static bool backKey() { return app::AdministrateFrame::getInstance()->onKeyback(); }
    /// Waits out the open animation and the buttons' tap gap, then taps the button's item.
    void tapButton(const app::UIButton& button);
};

}  // namespace testing_support
