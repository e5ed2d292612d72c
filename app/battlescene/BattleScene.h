// The scene of one level. The scene switcher builds it by name
// ("app.battlescene.BattleScene") with the level record as its one argument.
// It owns the level's world (LevelWorld): the record, the HUD with its
// booster bar, the board and its holder; it adds the settings bar to the HUD,
// hears the board's reports through the board wrapper and offers the hooks
// that popups and the other subsystems call on the running scene.
//
// Once the loading curtain has gone, the board's target card runs and play
// starts. A record the board does not load leaves the level at once for the
// garden: nothing is reported, the level-in-progress record is cleared and
// what the start spent (the pre-level boosters, the start panel's life) is
// given back.
//
// The ends of a level (BattleSceneEnds.cpp): the win (the win panel, the dig
// result or the tower's result), the out-of-moves offer, the fail and the quit,
// each sending its result to the game server once (LevelResult).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameScreen.h"
#include "app/battlescene/BattleBoardDelegate.h"
#include "app/battlescene/LevelSceneHooks.h"
#include "app/battlescene/LevelWorld.h"
#include "app/common/ui/SettingBar.h"
#include "app/guide/GuideConfig.h"
#include "app/guide/GuideEntry.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/Value.h"

namespace app {

class ModuleRegistry;
class UIButton;

/// The folder's scenes: the level scene under LoadingScene::BATTLE_SCENE.
void registerBattleModules(ModuleRegistry& registry);

class BattleScene : public engine::Scene,
                    public GameScreen,
                    public SettingBarHost,
                    public BattleBoardDelegate,
                    public LevelSceneHooks {
public:
    static constexpr const char* BACKGROUND = "bg_newdrop.png";
    static constexpr const char* PROP_NODE = "propNode";
    static constexpr const char* WIN_LAYER = "winLayer";
    static constexpr const char* EXIT_POPUP = "ExitTipPanel";
    static constexpr int Z_CURTAIN = 10000;
    static constexpr int Z_WAIT_LAYER = 40000;
    static constexpr int Z_GUIDE = 30000;
    static constexpr int HINT_FROM = 5;           // moves at which the booster hint starts
    static constexpr float HINT_INTERVAL_SEC = 2.6f;
    static constexpr float HINT_SHAKE_SEC = 1.f;
    static constexpr float HINT_SHAKE_STRENGTH = 8.f;
    static constexpr int HINT_CHANCE = 70;        // in 100
    static constexpr int HINT_SHAKE_TAG = 2001;   // the shake itself, under the repeat of tag 2000
    static constexpr float BOARD_AREA_WIDTH = 1000.f;  // right of the HUD
    static constexpr float BOARD_AREA_HEIGHT = 700.f;

    /// The music of a level by the garden's chapter, and the ambient track after it (if any).
    [[nodiscard]] static std::pair<const char*, const char*> musicOf(int bgIndex);
    static constexpr float WIDE_LIFT = 80.f;
    static constexpr int BACKGROUNDS = 7;
    // The ends
    static constexpr const char* BUY_STEP_POPUP = "BuyStepPanel";
    static constexpr const char* DIG_WIN_POPUP = "DigWinPanel";
    static constexpr const char* RETRY_POPUP = "ChapterPreparePanel";
    static constexpr const char* TOWER_SCENE = "app.towerscene.PigTowerScene";
    static constexpr const char* TOWER_WIN_LAYER = "PiggyTowerWin";
    static constexpr const char* TOWER_RANK_POPUP = "PiggyTowerRank";
    static constexpr int Z_WIN_LAYER = 40000;
    static constexpr float FAIL_LEAVE_SEC = 0.3f;
    static constexpr float TOWER_RANK_GAP_SEC = 0.1f;
    static constexpr int MOVES_A_PURCHASE = 5;
    static constexpr int HATCHLING_FIGURE_Z = 20022;
    static constexpr int HATCHLING_LIGHT_Z = 20021;
    static constexpr int HATCHLING_DIM_Z = 980;
    static constexpr float HATCHLING_STREAMER_SEC = 0.8333f;
    static constexpr float HATCHLING_DIM_IN_SEC = 0.5f;
    static constexpr float HATCHLING_DIM_STAY_SEC = 2.7f;
    static constexpr float HATCHLING_DIM_OUT_SEC = 0.3f;
    static constexpr int DEFAULT_HATCHLING = 12001;

    /// The scene of `record`, attached to the game as the running screen while it runs.
    static std::shared_ptr<BattleScene> create(const LevelData& record);
    ~BattleScene() override;

    void onEnter() override;
    void onExit() override;

    // The level's parts
    [[nodiscard]] LevelWorld& world() { return *m_world; }
    [[nodiscard]] const LevelWorld& world() const { return *m_world; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& bg() const { return m_bg; }
    [[nodiscard]] int bgIndex() const { return m_bgIndex; }
    /// The play record's start (the board's moves, the clock, the targets).
    void initCurrentData();

    // What the board reports (BattleBoardDelegate)
    void setScore(double score) override;
    void setStepNumber(const std::string& text) override;
    void setTargets(const std::vector<TargetReport>& reports) override;
    void setPowerBombPercent(const std::string& text) override;
    void onStepColorKeep(double n) override;
    void stopStepAction() override;
    void setExitButtonState(bool enabled) override;
    /// The board's WIN_SHOW {score}: the win by mode.
    void onGameWin(const engine::Value& params) override;
    /// The level is lost ({score}) or left (nil): the result, then the retry panel.
    void onGameFail(const engine::Value& params) override;
    /// No moves left: the out-of-moves offer ("BuyStepPanel"), whose delegate this scene is;
    /// an offer that cannot open runs its decline at once.
    void onStepEmpty(const engine::Value& params) override;
    void showActionGuide(const engine::Value& config, int x, int y, int itemId) override;
    void checkGuide(const engine::Value& config) override;

    // The bar's questions (SettingBarHost)
    [[nodiscard]] int getStepNumber() const override { return m_world->play().leftSteps; }
    [[nodiscard]] bool isGameWin() const override;

    // Hooks of the running scene (GameScreen, LevelSceneHooks)
    /// Ignored while a tutorial shows; the popups first; then the win panel's close; then the
    /// settings bar (an open strip folds, else the quit action).
    void onKeyback() override;
    /// The locator's current level again, in a new level scene.
    bool runBattleScene(int level) override;
    /// To the garden (the level browser under the house debug switch); an album level adds
    /// {popAlbum = true, level}.
    bool runGardenScene(const engine::Value& params) override;
    void showLoading() override;
    void hideLoading() override;
    [[nodiscard]] LevelSceneHooks* levelSceneHooks() override { return this; }
    void updateBottom() override;
    /// A purchase on the out-of-moves offer: one more purchase counted, the board goes on.
    void continueGame(int moves) override;
    /// The declined offer of a dig level: the board's dig end, which ends in WIN_SHOW.
    void showDigEndEffect() override;

    // The ends
    /// The result info {passData, useProp, del}; also counts the play and logs "level_end".
    [[nodiscard]] engine::Value getUpdateInfo();
    /// The win's common part: {score, rewards, level, star}, the win panel or the dig result.
    void onGameWinShow(const engine::Value& params);
    /// Sends (or queues) the level's result with `state`.
    void updateBattleInfo(double state, const engine::Value& params, const engine::Value& info);
    void digModeUpdateBattleInfo(const engine::Value& params, const engine::Value& info);
    /// The quit that the quit confirmation runs.
    void quitLevel();
    /// The star count a won level reports: the stars its score reached (one at least).
    [[nodiscard]] int getStar() const;
    /// The tower's win: its score bonus, the report to the tower, then its result screens.
    void onPiggyGameWin(const engine::Value& params);
    void submitPiggyTowerInfo(double state, engine::Value params,
                              std::function<void(bool ok, const engine::Value& reply)> done);
    void showPiggyWinRank(engine::Value params);
    void showPiggyWinBox(const engine::Value& params);
    /// Whether the level's end has been decided (a win shown, or a fail or quit taken).
    [[nodiscard]] bool hasEnded() const { return m_ended; }

    // What the tutorials read of the board
    /// The cell's centre on screen.
    [[nodiscard]] engine::Vec2 getGridPos(int x, int y) const;
    /// The board's bottom-left corner on screen: the holder's position plus the board's.
    [[nodiscard]] engine::Vec2 boardOrigin() const override;
    [[nodiscard]] float boardGridSize() const override;
    [[nodiscard]] float boardScale() const override;
    [[nodiscard]] int boardRows() const override;
    void setGuideLayerTouched(bool touched) override;

    // Present for their callers to come; nothing calls them yet
    [[nodiscard]] const std::vector<TargetReport>& getTarget() const { return m_world->play().gotTargets; }
    [[nodiscard]] int getUseStep() const { return m_world->play().useSteps; }
    [[nodiscard]] int getAddStep() const { return m_world->play().useAddSteps; }
    /// Places the board again in the area right of the HUD.
    void updatebattleBoardPosition();
    /// The board draws its own frame: nothing to build.
    void initBoardFrame() {}
    /// Keeps a configuration record for the level's ends.
    void setLocalConfig(const engine::Value& config) { m_localConfig = config; }
    /// Returns before showing anything.
    void checkLastStepsAnim() {}
    void onGamePause() {}

    /// Whether the five-moves hint has started in this scene.
    [[nodiscard]] bool hintStarted() const { return m_hintStarted; }
    [[nodiscard]] std::shared_ptr<UIButton> hintButton() const;

    explicit BattleScene(LevelData record);

private:
    void build();
    void placeBoard();
    void addSettingBar();
    void addBackgroundChange();
    void onCurtainGone();
    /// Gives back what the start spent when the board does not load.
    void undoStart();
    void startHint();
    void stopHint();
    /// The win's bookkeeping and result, then the win panel (or the dig result) shown.
    void recordNormalWin(const engine::Value& params);
    void showWinPanel(const std::shared_ptr<engine::Node>& panel);
    /// The hatchlings' figure over a dimmed board, then `then`.
    void playHatchlingAnimation(int hatchlingId, std::function<void()> then);
    /// The retry panel (the garden when it cannot open).
    void openRetry();
    void playMusic();
    /// The board's configuration for the tutorial overlay: the record with the board's
    /// place and scale on screen.
    [[nodiscard]] GuideConfig guideConfig(const engine::Value& config) const;
    /// Writes the board's item cell into an item tip's first step, and the bird's side by it.
    void placeItemTip(GuideEntry& tip, const GuideConfig& config, int x, int y) const;
    /// The development preview: the entry raised from its step over the started board.
    void raiseGuidePreview(int id, int step, const GuideConfig& config);

    std::unique_ptr<LevelWorld> m_world;
    std::shared_ptr<engine::Sprite> m_bg;
    int m_bgIndex = 1;
    bool m_loaded = false;
    bool m_hintStarted = false;
    int m_stepReports = 0;
    bool m_doDotSent = false;
    bool m_begun = false;
    engine::Value m_localConfig;
    bool m_ended = false;
    bool m_isBreak = false;          // left with moves remaining
    bool m_isUpdateNew = false;      // the win was a first pass
};

}  // namespace app
