// The older level picker (nothing opens it): the packages of the module "map"
// (res/map.json, rows [editor name, set folder, normal, dig, tower, oneLife,
// towerSpecial]), a mode button cycling "dig", "normal", "tower", "oneLife",
// "towerSpecial", a sort toggle for the next level list, "reload" (the start
// again, between frames), and a level list whose second tap on a level
// (DoubleTap) starts it in the mode shown. "oneLife" and "towerSpecial" have no
// level folder in the level record: their counts are 0 and a level logs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/common/popupview/Box.h"
#include "app/common/ui/ButtonGrid.h"
#include "app/common/ui/DoubleTap.h"
#include "engine/Value.h"

namespace app {

class ModuleRegistry;
class UIButton;

class DigPanel : public Box {
public:
    static constexpr const char* MODULE = "app.mapscene.popupview.DigPanel";
    static constexpr const char* MAP_MODULE = "map.json";
    static constexpr const char* BUTTON_IMAGE = "#receive.png";
    static constexpr float LABEL_SQUEEZE = 0.7f;

    static std::shared_ptr<DigPanel> create(const engine::Value& params);

    /// The package rows of res/map.json; none (logged) when it does not read.
    [[nodiscard]] static std::vector<engine::Value> readPackages();
    /// The set descriptor of a package row ({userName, maps_num {common, dig}, "5"}).
    [[nodiscard]] static engine::Value descriptorOf(const engine::Value& row);
    /// `rows` ordered: packages by their name's first character, highest first; level rows by
    /// number, rising with sort 1, falling with sort 2. The rows stay as they are.
    [[nodiscard]] static std::vector<engine::Value> ordered(const std::vector<engine::Value>& rows, int sort);

    /// Buttons of `rows` in `grid`, ordered; `levels` for the level list.
    void initmap(const std::vector<engine::Value>& rows, ButtonGrid& grid, bool levels);
    /// The package `row` chosen in mode `mode`: the set, the level count and level 1.
    void initMapFactory(const engine::Value& row, const std::string& mode);
    /// The level list of 1..maxLevel in place of the one shown.
    void initTwoScrollView();

    [[nodiscard]] const std::vector<engine::Value>& mapData() const { return m_mapData; }
    [[nodiscard]] static const std::vector<std::string>& namebtn();
    [[nodiscard]] int currIndex() const { return m_currIndex; }  // 1 based
    [[nodiscard]] const std::string& modeName() const { return namebtn()[static_cast<size_t>(m_currIndex - 1)]; }
    [[nodiscard]] const DoubleTap& posd() const { return m_posd; }
    [[nodiscard]] int sort() const { return m_sort; }
    [[nodiscard]] const engine::Value& digArr() const { return m_digArr; }
    [[nodiscard]] const std::string& editorName() const { return m_editorName; }
    [[nodiscard]] const std::string& mapFolder() const { return m_mapFolder; }
    [[nodiscard]] int maxLevel() const { return m_maxLevel; }
    [[nodiscard]] int level() const { return m_level; }
    [[nodiscard]] const ButtonGrid& packages() const { return *m_packages; }
    [[nodiscard]] const ButtonGrid& levels() const { return *m_levels; }
    [[nodiscard]] const std::shared_ptr<UIButton>& modeButton() const { return m_modeButton; }
    [[nodiscard]] const std::shared_ptr<UIButton>& sortButton() const { return m_sortButton; }
    [[nodiscard]] const std::shared_ptr<UIButton>& reloadButton() const { return m_reloadButton; }

    DigPanel() = default;  // make_shared only

private:
    void build();
    void onPackage(const engine::Value& row);
    void onLevel(int tag, int level);

    std::vector<engine::Value> m_mapData;
    int m_currIndex = 1;
    DoubleTap m_posd;
    int m_sort = 1;
    engine::Value m_digArr;
    std::string m_editorName;
    std::string m_mapFolder;
    int m_maxLevel = 0;
    int m_level = 1;
    std::unique_ptr<ButtonGrid> m_packages;
    std::unique_ptr<ButtonGrid> m_levels;
    std::shared_ptr<UIButton> m_modeButton;
    std::shared_ptr<UIButton> m_sortButton;
    std::shared_ptr<UIButton> m_reloadButton;
};

void registerDigPanel(ModuleRegistry& registry);

}  // namespace app
