// The test-popup launcher the level browser opens ("app.test.PopTestBox"):
// fourteen game popups, each opened with test arguments on the second tap of
// its button (DoubleTap), over the scene that was running when the list was
// built. The launcher stays open under the popup it opened and answers again
// once that one closes. Its priority in the popup manager is 1.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/common/popupview/NewBox.h"
#include "app/common/ui/ButtonGrid.h"
#include "app/common/ui/DoubleTap.h"
#include "engine/Value.h"

namespace app {

class ModuleRegistry;

class PopTestBox : public NewBox {
public:
    static constexpr const char* MODULE = "app.test.PopTestBox";
    static constexpr const char* TITLE_KEY = "Common_Textbox";
    static constexpr const char* BUTTON_IMAGE = "#ticket_one.png";
    static constexpr float LABEL_SQUEEZE = 0.4f;

    struct TestEntry {
        std::string name;    // the button's label
        std::string path;    // the popup's module
        engine::Value params;  // nil for none
    };

    static std::shared_ptr<PopTestBox> create(const engine::Value& params);
    /// The fourteen entries, in their order.
    [[nodiscard]] static std::vector<TestEntry> tableInfo();
    /// The sheets the target popups use, loaded before and after the base is built.
    [[nodiscard]] static const std::vector<std::string>& sheets();

    void initScrollView();

    [[nodiscard]] int taskNum() const { return static_cast<int>(m_entries.size()); }
    [[nodiscard]] const DoubleTap& posd() const { return m_posd; }
    [[nodiscard]] std::shared_ptr<PopupView> openBox() const { return m_openBox.lock(); }
    [[nodiscard]] const ButtonGrid& list() const { return *m_list; }

    PopTestBox() = default;  // make_shared only

private:
    void onTap(int tag);

    std::vector<TestEntry> m_entries;
    DoubleTap m_posd;
    std::weak_ptr<PopupView> m_openBox;       // the popup last opened, owned by its scene
    std::weak_ptr<engine::Node> m_scene;      // where the targets open
    std::unique_ptr<ButtonGrid> m_list;
};

/// Registers the launcher.
void registerPopTestBox(ModuleRegistry& registry);

}  // namespace app
