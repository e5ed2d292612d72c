// Small popups and scenes registered for the scene-switching and popup tests.
#pragma once

#include <memory>
#include <string>

#include "app/AdministrateFrame.h"
#include "engine/Value.h"

namespace scenes_test {

/// A popup with a content node that closes itself through removeBox.
class TestPopup : public app::PopupView {
public:
    static std::shared_ptr<TestPopup> create(const engine::Value& params);
    void onClose() override;
    [[nodiscard]] engine::Node::Ptr getContentNode() const override { return m_content; }

    engine::Value params;
    int closes = 0;

private:
    engine::Node::Ptr m_content;
};

/// Registers in the current game's registry the test popups: every short name the priority tests use
/// (bare), "app.garden.popupview.InputNamePanel", "ThrowingBox" (its constructor throws) and
/// "NothingBox" (its factory returns nothing).
void registerTestPopups();

}  // namespace scenes_test
