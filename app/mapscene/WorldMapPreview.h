// A development view of the world map, which no road of the game reaches:
// the map scrolled to level N with its tiles, the decorations of the
// scene switcher's window, the path band, the level buttons (passed, next and
// locked from the top passed level), the marker bird on level N and one chest
// of its own (kind 2, not stored) beside the rows of the player's chest table.
// A tap on a button hops the bird and opens the level-start panel; the chest
// pays out gold. It is the host of the marker and the chest (WorldMapHost).
//
// Turned on in a development build (switch "isDebugHotUpdate") by the switch
// "worldMapPreview" = N. Nothing it does is saved but the gold a chest pays.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/mapscene/WorldMapHost.h"
#include "engine/nodes/Scene.h"

namespace engine {
class ScrollView;
}

namespace app {
class CoinBox;
}

namespace app::mapscene {

class MapSceneUI;
class MovePanel;
class WorldLevelButton;
class CoinBox;

class WorldMapPreview : public engine::Scene, public WorldMapHost {
public:
    static constexpr float HATCHLING_MAX_SEC = 3.f;
    static constexpr float TICK_SEC = 1.f;
    static constexpr int PREVIEW_CHEST_TAG = 1;
    static constexpr int PREVIEW_CHEST_KIND = 2;

    /// The preview around `level` (clamped to the table); nullptr (logged) without the world map tables.
    static std::shared_ptr<WorldMapPreview> create(int level);

    engine::Node::Ptr ui() override { return m_ui; }
    void runHatchling(const std::shared_ptr<WorldLevelButton>& button, std::function<void()> done) override;
    void getBoxCoin(const std::shared_ptr<CoinBox>& chest, double amount) override;

    [[nodiscard]] const std::shared_ptr<MovePanel>& marker() const { return m_marker; }
    [[nodiscard]] std::shared_ptr<WorldLevelButton> button(int level) const;
    [[nodiscard]] const std::vector<std::shared_ptr<CoinBox>>& chests() const { return m_chests; }
    [[nodiscard]] const std::shared_ptr<engine::ScrollView>& scrollView() const { return m_scroll; }
    /// Shows the buttons in view only.
    void cullButtons();

protected:
    void onEnter() override;

private:
    void build(int level);
    void addTiles();
    void addDecorations(int level);
    void addBand();
    void addButtons();
    void addChests(int level);
    void addInterface();

    engine::Node::Ptr m_map;  // the scroll content, in map units
    engine::Node::Ptr m_ui;
    std::shared_ptr<engine::ScrollView> m_scroll;
    std::shared_ptr<MovePanel> m_marker;
    std::vector<std::shared_ptr<WorldLevelButton>> m_buttons;  // index = level - 1
    std::vector<std::shared_ptr<CoinBox>> m_chests;
    std::shared_ptr<app::CoinBox> m_topBar;
    int m_level = 1;
};

/// Shows the preview when the switches ask for it; false (nothing done) otherwise.
bool showWorldMapPreviewIfSwitched();

}  // namespace app::mapscene
