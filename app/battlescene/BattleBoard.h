// The level's board: the native board with what the level scene wraps around
// it. Built with the level record, it spends the pre-level boosters ticked on
// the level-start panel, hands the board its input (the record with the HUD's
// target and moves points, the set's tutorial switch and the boosters), turns
// the board's events into calls on its level scene and on the HUD, runs the
// target card and the pre-level sequence, and relays tutorial actions.
//
// The target card (showBeginAnimation) ends in startGame exactly once: by its
// timeline, or by a tap while the card stays, which skips the rest of it.
// The card's dim layer swallows every touch while it exists.
//
// A record the board does not load leaves it inert (isLoaded() false); the
// level scene then leaves the level, and giveBackPreBoosters undoes what this
// construction spent.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/LevelData.h"
#include "app/battlescene/LevelMode.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Layer.h"
#include "engine/Value.h"
#include "velk/GameBoard.h"

namespace app {

class BattleBoardDelegate;
class BattleUI;
class VelkLabelTTF;

class BattleBoard : public velk::GameBoard {
public:
    // The target card's times, in seconds
    static constexpr float CARD_DELAY_SEC = 1.f;
    static constexpr float CARD_IN_SEC = 1.f / 3.f;
    static constexpr float CARD_STAY_SEC = 1.5f;
    static constexpr float CARD_OUT_SEC = 1.f / 6.f;
    static constexpr float CARD_SKIP_OUT_SEC = 1.f / 3.f;
    static constexpr float DIM_IN_SEC = 0.8f;
    static constexpr float DIM_STAY_SEC = 1.f;
    static constexpr float DIM_OUT_SEC = 0.1f;
    static constexpr uint8_t DIM_OPACITY = 100;
    // What the pre-level boosters' pictures take before play starts
    static constexpr float BOMB_WAIT_SEC = 0.5f;
    static constexpr float ADD_STEPS_WAIT_SEC = 3.f;
    static constexpr float WATER_WAIT_SEC = 3.f;
    static constexpr float TARGET_GAP = 120.f;
    static constexpr float TARGET_RAISE = 25.f;
    static constexpr float TARGET_COUNT_BELOW = 60.f;
    static constexpr int CARD_Z = 20000;  // over everything on the scene but popups
    static constexpr const char* CARD_LAYER_NAME = "targetCard";
    static constexpr const char* DIM_LAYER_NAME = "targetCardDim";
    static constexpr const char* DEFAULT_SET = "Default";  // the set whose levels keep the native tutorial

    /// The board of `record` for its level scene (`delegate`); `ui` gives the HUD's points and
    /// shows the win gold. Spends the ticked pre-level boosters and loads the board.
    static std::shared_ptr<BattleBoard> create(const LevelData& record, const LevelMode& mode,
                                               std::weak_ptr<BattleBoardDelegate> delegate,
                                               std::weak_ptr<BattleUI> ui);
    ~BattleBoard() override;

    /// The target card and the pre-level sequence, then play (called once the curtain is gone).
    void showBeginAnimation();
    /// Arms a booster (the bar's choice).
    void setUserPropID(int id) { enableUserProp(id); }
    void setEffectNode(engine::Node::Ptr node) { m_effectNode = std::move(node); }
    /// After 0.3 s, the board's streamer.
    void showHatchlingStreamer();
    /// Nothing calls it: after 1 s the board turns pieces into `ids`, after 2 s the record's
    /// item-transform sign is cleared.
    void transforBirdToItem(const std::string& ids);
    /// Nothing calls it: the label of the level's element texts, placed nowhere.
    [[nodiscard]] std::shared_ptr<VelkLabelTTF> addBlockText() const;
    /// GUIDE_ACTION's text "x,y,itemId": the scene's item tip.
    void handleGuideAction(const std::string& text);
    /// Gives back the pre-level boosters this construction spent (a level that never played).
    void giveBackPreBoosters();

    // The fields the scene, the ends and the tutorials read
    [[nodiscard]] const LevelData& levelData() const { return m_levelData; }
    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] int row() const { return m_row; }
    [[nodiscard]] int col() const { return m_col; }
    [[nodiscard]] float gridWidth() const { return m_gridWidth; }
    [[nodiscard]] float gridHeight() const { return m_gridHeight; }
    [[nodiscard]] float gridSize() const { return m_gridSize; }
    [[nodiscard]] bool isGameWin() const { return m_isGameWin; }
    [[nodiscard]] bool isGameFail() const { return m_isGameFail; }
    [[nodiscard]] bool isStepEmpty() const { return m_isStepEmpty; }
    [[nodiscard]] bool touchEnable() const { return m_touchEnable; }
    [[nodiscard]] const engine::Value& delElements() const { return m_delElements; }
    [[nodiscard]] bool isAddThreeStep() const { return m_isAddThreeStep; }
    [[nodiscard]] bool isTransToBombAmount() const { return m_isTransToBombAmount; }
    [[nodiscard]] bool isTransToWaterAmount() const { return m_isTransToWaterAmount; }
    [[nodiscard]] const engine::Node::Ptr& effectNode() const { return m_effectNode; }
    /// The board's input as given to initWithJsonData.
    [[nodiscard]] const std::string& inputJson() const { return m_input; }
    /// The seconds the pre-level boosters' pictures take (0 with none).
    [[nodiscard]] float preBoosterWait() const;
    /// {level, row, col, gridSize}: what the tutorials are told of this board.
    [[nodiscard]] engine::Value guideConfig() const;

    BattleBoard() = default;  // make_shared only
    void onEnter() override;
    void onExit() override;

private:
    struct Spent {
        int id = 0;
        bool sendBomb = false;  // a given bomb was used instead of recording it
    };

    void init(const LevelData& record, const LevelMode& mode, std::weak_ptr<BattleBoardDelegate> delegate,
              std::weak_ptr<BattleUI> ui);
    void spendPreBoosters();
    [[nodiscard]] std::string boardInput(const engine::Value& nativeGuideItems, bool nativeGuide);
    void subscribe();
    void unsubscribe();
    void handle(const std::string& name, const std::string& data);
    void onWinShow(const std::string& data);
    void refreshWinGold(double n);
    void writeOnSceneNode(const char* node, const char* key, bool centred);
    // The target card
    void buildCard();
    void onCardTapped();
    void afterCard();
    void finishStart();

    std::weak_ptr<BattleBoardDelegate> m_delegate;  // the level scene
    std::weak_ptr<BattleUI> m_ui;                   // its HUD
    LevelData m_levelData;
    LevelMode m_mode;
    int m_step = 0;
    int m_row = 0;
    int m_col = 0;
    float m_gridWidth = 0;
    float m_gridHeight = 0;
    float m_gridSize = GRID_SIZE;
    bool m_isGameWin = false;
    bool m_isGameFail = false;
    bool m_isStepEmpty = false;
    bool m_touchEnable = false;
    engine::Value m_delElements = engine::Value::table();
    bool m_isAddThreeStep = false;
    bool m_isTransToBombAmount = false;
    bool m_isTransToWaterAmount = false;
    engine::Node::Ptr m_effectNode;
    bool m_nativeGuide = false;
    std::string m_input;
    std::vector<Spent> m_spent;
    std::vector<std::shared_ptr<engine::EventListenerCustom>> m_listeners;
    // The target card
    std::weak_ptr<engine::Node> m_card;
    std::weak_ptr<engine::LayerColor> m_dim;
    bool m_cardStaying = false;  // a tap may skip it now
    bool m_cardBegun = false;
    bool m_started = false;
    int m_goldSteps = 0;  // badge steps scheduled, for their keys
};

}  // namespace app
