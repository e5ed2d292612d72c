/*
 * Loads the English strings on top of the game fixture and gives popup tests their helpers, which
 * search a node's whole subtree by name rather than by path.
 */
#include "tests/support/app/BoxTest.h"

#include "app/language/Language.h"
#include "engine/ui/Label.h"
#include "tests/support/engine/Input.h"

namespace testing_support {

void BoxTest::SetUp() {
    AppTest::SetUp();
    app::Language::loadStringTable(app::Language::STRINGS_EN);
}

engine::Value BoxTest::record(std::initializer_list<std::pair<const char*, engine::Value>> members) {
    engine::Value out = engine::Value::table();
    for (const auto& [key, value] : members) out.set(key, value);
    return out;
}

engine::Node::Ptr BoxTest::findBelow(const engine::Node::Ptr& root, const std::string& name) {
    if (!root) return nullptr;
    // A child's own subtree is searched before its next sibling, and the root itself is not
    // matched.
    for (const auto& child : root->getChildren()) {
        if (child->getName() == name) return child;
        if (auto found = findBelow(child, name)) return found;
    }
    return nullptr;
}

std::optional<std::string> BoxTest::textBelow(const engine::Node::Ptr& root, const std::string& name) {
    // Only the first node of that name counts: if it isn't a label, the result is nullopt even
    // when a label of the same name lies deeper.
    auto label = std::dynamic_pointer_cast<engine::Label>(findBelow(root, name));
    if (!label) return std::nullopt;
    return label->getString();
}

void BoxTest::tapButton(const app::UIButton& button) {
    advance(0.3f);
    tapNode(*button.getMenuItem());
}

}  // namespace testing_support
