/*
 * Builds the test popups and registers them by name, so that opening a name runs a factory that
 * yields a working popup, throws, or returns nothing.
 */
#include "tests/support/app/ScenesTestSupport.h"

#include <stdexcept>

#include "app/ModuleRegistry.h"

namespace scenes_test {

std::shared_ptr<TestPopup> TestPopup::create(const engine::Value& params) {
    auto popup = std::make_shared<TestPopup>();
    popup->params = params;
    popup->m_content = engine::Node::create();
    popup->addChild(popup->m_content);
    return popup;
}

void TestPopup::onClose() {
    ++closes;
    // The cast is needed because shared_from_this returns a base type. It also requires a popup
    // owned by a shared_ptr, which create ensures.
    app::AdministrateFrame::getInstance()->removeBox(std::static_pointer_cast<TestPopup>(shared_from_this()));
}

void registerTestPopups() {
    auto& registry = app::ModuleRegistry::getInstance();
    // These names share one factory, so the popups differ only by the name they were registered
    // under.
    for (const char* name : {"TipBox", "ChapterPreparePanel",
                             "ExitGameTip", "NetworkWarnning", "PlainBox", "OtherPlainBox", "Notification",
                             "AdPopupPanel", "FriendsRequestBox", "SilverShop", "app.garden.popupview.InputNamePanel"})
        registry.registerPopup(name, [](const engine::Value& params) { return TestPopup::create(params); });
    // The two factories below exercise the failure paths: an exception, then a null popup.
    registry.registerPopup("ThrowingBox", [](const engine::Value&) -> std::shared_ptr<app::PopupView> {
        throw std::runtime_error("broken popup");
    });
    registry.registerPopup("NothingBox", [](const engine::Value&) { return std::shared_ptr<app::PopupView>(); });
}

}  // namespace scenes_test
