// The pig tower's screen: a map scrolled vertically at one fixed zoom, with
// the tower's tiles, its ambient animations and the floor map (buttons, boxes,
// the player's marker). Built by the scene switcher with an entry state (0
// nothing moves; 1 and 2 unlock the next floor on screen, 1 then opens its
// level-start panel); the floor shown is the season model's selected floor.
#pragma once

#include <functional>
#include <memory>
#include <random>

#include "app/GameScreen.h"
#include "app/towerscene/TButtonView.h"
#include "app/towerscene/TowerLayout.h"
#include "app/towerscene/TowerSceneHooks.h"
#include "app/towerscene/TowerSceneUI.h"
#include "velk/SkeletonNode.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/ScrollView.h"

namespace app {

class ModuleRegistry;

/// Registers "app.towerscene.PigTowerScene" and the network retry popup.
void registerTowerModules(ModuleRegistry& registry);

class PigTowerScene : public engine::Scene, public GameScreen, public TowerSceneHooks {
public:
    static constexpr const char* NAME = "app.towerscene.PigTowerScene";
    static constexpr int MAP_Z = 20;
    static constexpr int Z_CURTAIN = 10000;
    static constexpr float GUIDE_SCROLL_DELAY_SEC = 0.3f;
    static constexpr float GUIDE_SCROLL_SEC = 1.5f;
    static constexpr float BOX_DELAY_SEC = 0.1f;
    static constexpr int CLIMB_GUIDE = 9932;
    static constexpr int PASSED_GUIDE = 9933;
    static constexpr int FIRST_FLOOR_GUIDE = 9934;
    static constexpr int GOLDEN_GUIDE = 9935;
    static constexpr int Z_GUIDE = 10000;
    static constexpr int Z_GUIDE_BLOCK = 80000;
    static constexpr int Z_GUIDE_MARK = 1000;   // the hand and bird on floor 1
    static constexpr float GUIDE_TEXT_Y = 300.f;
    static constexpr int GUIDE_TEXT_SIZE = 27;
    static constexpr float GUIDE_POP_SEC = 0.15f;
    static constexpr float GUIDE_BIRD_SEC = 0.13f;
    static constexpr int GUIDE_BIRD_RUN_ABOVE = 80;  // of 1..100, after each finished loop
    static constexpr const char* PASSED_GUIDE_POPUP = "PigTowerPassGuide";

    /// `seed` drives the map's random picks (the ambient animations, the gifts' pauses).
    static std::shared_ptr<PigTowerScene> create(int state, uint32_t seed);

    /// The scroll view with the tiles, the floor map and the ambient animations.
    engine::Node::Ptr createMapLayer(int state);
    void setMap();
    void setSpine();
    void setSpineAnim(const std::shared_ptr<velk::SkeletonNode>& node, const TowerLayout::Animation& row);

    /// The content offset that centres `floor` (capped at the floor count), in zoomed units.
    [[nodiscard]] engine::Vec2 getLevelPos(int floor) const;
    /// After 0.3 s the map eases to vertical offset `y` (zoomed units) over 1.5 s, then `done`.
    void moveToForPosY(float y, std::function<void()> done = {});
    [[nodiscard]] engine::Vec2 getScrollViewOffset() const;
    void setScrollViewOffset(const engine::Vec2& offset);
    /// Whether a's vertical extent meets b's scaled by `scale`.
    [[nodiscard]] static bool rectIntersectsRect(const engine::Rect& a, const engine::Rect& b, float scale);

    // GameScreen
    void onKeyback() override;
    bool runBattleScene(int level) override;
    bool runGardenScene(const engine::Value& params) override;
    /// A fresh tower at the selected floor in state 0 (the announcement's way in).
    bool runPigTowerScene() override;
    void hideLoading() override;
    void updateHpBar(int lives) override;
    bool updateDiamondIcon() override;
    bool updateGoldIcon() override;
    TowerSceneHooks* towerSceneHooks() override { return this; }

    // The HUD's parts, for their callers
    [[nodiscard]] std::shared_ptr<HpBar> getHpBar() const { return ui ? ui->hpBar : nullptr; }
    [[nodiscard]] std::shared_ptr<CoinBox> getCoinBox() const { return ui ? ui->coinBox : nullptr; }
    void setHpEnabled(bool flag);
    void goldCoinAnimation();
    void diamondCoinAnimation();

    // The guides
    /// The climb guide (9932), at construction.
    void checkGuideForUp();
    void checkGuideForDown() override;
    void checkGuideForShow() override;
    void checkGuideForGolad() override;

    void onEnter() override;
    void onExit() override;

    std::shared_ptr<TowerSceneUI> ui;
    std::shared_ptr<TButtonView> buttonView;
    std::shared_ptr<engine::ScrollView> scrollView;
    bool isPlayGuide = false;
    bool isPlayGuideForDown = false;
    engine::Node::Ptr colorLayer;
    engine::Node::Ptr hand;

    explicit PigTowerScene(uint32_t seed);  // make_shared only; create() builds it

private:
    void build(int state);
    /// The first-floor guide's hand, bubble and bird on floor 1, once the map stands at the bottom.
    void showFirstFloorGuide();
    void addGuideLayer(int guide);

    std::mt19937 m_random;
    bool m_entered = false;
};

}  // namespace app
