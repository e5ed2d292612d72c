// The house-debug chapter picker: five buttons, "chapter1" to "chapter5"; a
// tap chooses that chapter (remembered in the preferences) and reloads the
// garden, which in house debug mode loads with every quest of the chapters
// before it complete. Nothing in the game opens it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/common/popupview/NewBox.h"
#include "app/common/ui/ButtonGrid.h"
#include "app/common/ui/DoubleTap.h"

namespace app {

class ModuleRegistry;

class SelectChapterPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.SelectChapterPanel";
    static constexpr const char* TITLE = "SELECT CHAPTER";
    static constexpr const char* BUTTON_IMAGE = "#coin_gold.png";
    static constexpr float LABEL_SQUEEZE = 0.4f;
    static constexpr int CHAPTERS = 5;

    static std::shared_ptr<SelectChapterPanel> create(const engine::Value& params);
    void initmap();
    /// What a tap on chapter `chapter` does.
    static void selectChapter(int chapter);

    [[nodiscard]] const std::vector<std::string>& keys() const { return m_keys; }
    [[nodiscard]] int taskNum() const { return static_cast<int>(m_keys.size()); }
    [[nodiscard]] const DoubleTap& posd() const { return m_posd; }  // not used by its one-tap buttons
    [[nodiscard]] const ButtonGrid& list() const { return *m_list; }

    SelectChapterPanel() = default;  // make_shared only

private:
    std::vector<std::string> m_keys;
    DoubleTap m_posd;
    std::unique_ptr<ButtonGrid> m_list;
};

/// Registers the two garden test panels.
void registerGardenTestPanels(ModuleRegistry& registry);

}  // namespace app
