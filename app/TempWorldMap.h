// The developer's level browser ("app.TempWorldMap"): every level-map set that
// "nameMap.csv" names, each set's normal or dig levels in a grid, and a tap on
// a level starts it at once, with no life taken, no level-start panel and no
// server request. It stands in for the garden while the house debug mode is on
// (SceneRoads.h): the title's play road and every return to the garden lead
// here, with the garden parameters the level would have passed.
//
// Seven buttons: "ReloadMap" (the title again), "GardenScene" (the garden with
// those parameters), the mode ("normal"/"dig", the grid on show stays),
// "DEBUG 1" and "DEBUG 2" (publisher and share test calls), "ACCE-5" (the
// whole game at five times speed until the console's "brake") and
// "PopTestBox" (the test-popup launcher).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameScreen.h"
#include "app/common/ui/ButtonGrid.h"
#include "engine/Value.h"
#include "engine/nodes/Scene.h"

namespace app {

class ModuleRegistry;
class PopupView;
class VelkLabelTTF;

class TempWorldMap : public engine::Scene, public GameScreen {
public:
    static constexpr const char* MODULE = "app.TempWorldMap";
    static constexpr const char* BUTTON_IMAGE = "button_green.png";
    static constexpr const char* LEVEL_IMAGE = "#coin_gold.png";
    static constexpr const char* VERSION_KEY = "MapScene_00001";
    static constexpr const char* NO_MAP_TEXT = "current map name:";
    static constexpr const char* POP_TEST_BOX = "app.test.PopTestBox";
    static constexpr float ACCELERATED_SCALE = 5.f;
    static constexpr float LABEL_SIZE = 40.f;
    static constexpr float CURTAIN_DELAY_SEC = 0.01f;

    /// `args` are the scene arguments (1: the garden parameters handed on by "GardenScene").
    static std::shared_ptr<TempWorldMap> create(const engine::Value& args);

    void showMapVersion();
    /// The set list, rebuilt from `mapData`.
    void initMapBase();
    /// The level grid of `descriptor` in `mode` ("normal": maps_num.common, "dig": maps_num.dig).
    void onSelectMapPackage(const engine::Value& descriptor, const std::string& mode);
    /// The title's resources, then a new title scene run directly.
    void reloadMap();
    /// Hides (shows) the popup last opened from the launcher; `done` at once when nothing animates.
    void hideOtherBtn(const std::function<void()>& done);
    void showOtherBtn(const std::function<void()>& done);

    /// The set names of "nameMap.csv" through the search paths, in file order.
    [[nodiscard]] static std::vector<std::string> readNameMap();
    /// A level count of a descriptor (a number or a numeric text); 0 when missing.
    [[nodiscard]] static int countOf(const engine::Value& count);

    [[nodiscard]] const engine::Value& params() const { return m_params; }
    [[nodiscard]] const std::vector<std::string>& mapData() const { return m_mapData; }
    [[nodiscard]] const std::string& mapMode() const { return m_mapMode; }
    [[nodiscard]] std::optional<int> maxLevel() const { return m_maxLevel; }
    [[nodiscard]] int level() const { return m_level; }
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& mapLabel() const { return m_mapLabel; }
    [[nodiscard]] std::shared_ptr<PopupView> testBox() const { return m_testBox.lock(); }
    [[nodiscard]] const ButtonGrid& setList() const { return m_setList; }
    [[nodiscard]] const ButtonGrid& levelGrid() const { return m_levelGrid; }
    [[nodiscard]] bool isTouchMoved() const override { return m_isTouchMoved; }

    TempWorldMap();  // make_shared only

protected:
    void onEnter() override;

private:
    void build();
    void addButton(const std::string& text, int row, std::function<void()> action);
    void startLevel(const engine::Value& descriptor, int level);

    engine::Value m_params;  // the scene arguments list
    std::vector<std::string> m_mapData;
    std::string m_mapMode = "normal";
    std::optional<int> m_maxLevel;
    int m_level = 1;
    std::shared_ptr<VelkLabelTTF> m_mapLabel;
    std::weak_ptr<PopupView> m_testBox;  // the launcher, owned by this scene while open
    bool m_isTouchMoved = false;
    bool m_entered = false;
    ButtonGrid m_setList;
    ButtonGrid m_levelGrid;
};

/// Registers the browser's scene.
void registerTempWorldMap(ModuleRegistry& registry);

}  // namespace app
