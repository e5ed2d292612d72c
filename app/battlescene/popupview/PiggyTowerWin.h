// The floor result of a won tower floor, a plain layer the level scene adds as
// its child "PiggyTowerWin" (also a popup by name for the tower's launcher):
// the stars, the floor score with its two bonuses, the spent life given back,
// the next task chest's progress on the bottom board (claimed on the spot when
// reached) and the floor's leaderboard, and the way back to the tower with the
// entry state that `close` picks.
//
// Built from the result parameters: `level`, `topLevel`, `star`, `oriScore`,
// `score`, and after a successful report `topEst`, `levelRank` and
// `levelRankSelf`. Replies that arrive after the layer has gone do nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/AdministrateFrame.h"
#include "app/data/piggyTowerData.h"
#include "engine/Value.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/TableView.h"

namespace app {

class UIButton;

class PiggyTowerWin : public PopupView {
public:
    static constexpr const char* NAME = "PiggyTowerWin";
    static constexpr const char* MODULE = "app.battlescene.popupview.PiggyTowerWin";
    static constexpr const char* CLAIM_POPUP = "ChestRewardPanel";
    static constexpr int TUTORIAL_GOLDEN = 9935;
    static constexpr size_t MAX_FLOOR_ROWS = 100;
    static constexpr float BOARD_RISE_DELAY_SEC = 0.15f;
    static constexpr float BOARD_RISE_SEC = 0.2f;
    static constexpr float BOARD_BOTTOM = 75.f;
    static constexpr float FILL_SEC = 1.5f;          // a full bar's fill
    static constexpr float CLAIM_DELAY_SEC = 0.3f;   // from the end of the fill to the claim popup
    static constexpr float NEXT_ENTRY_SEC = 1.f;     // after a claim, to the next entry
    static constexpr float RANK_AFTER_SEC = 1.5f;    // a progress entry gives way to the leaderboard
    static constexpr float SLIDE_IN_SEC = 0.4f;
    static constexpr float SLIDE_OUT_SEC = 0.35f;
    static constexpr float CELL_WIDTH = 140.f;
    static constexpr float CELL_HEIGHT = 200.f;

    static std::shared_ptr<PiggyTowerWin> create(const engine::Value& params);

    /// The floor's leaderboard the parameters bring: only with both `levelRank` (at most 100
    /// rows) and `levelRankSelf`; `myRank` only when it is a whole number from 1.
    struct FloorRank {
        bool present = false;
        engine::Value rankList;
        engine::Value myInfo;
        std::optional<double> myRank;
    };
    [[nodiscard]] static FloorRank readLevelRank(const engine::Value& params);
    /// The result parameters completed from a successful floor report's reply: `topEst`,
    /// `levelRank`, `levelRankSelf` and, when the player rose, `rankData`.
    [[nodiscard]] static engine::Value withReply(engine::Value params, const engine::Value& reply);
    /// Whether the parameters call for the rank rise first.
    [[nodiscard]] static bool showsRankRise(const engine::Value& params) { return params.has("rankData"); }

    void onEnter() override;
    void onExit() override;
    void onClose() override { close(false); }
    [[nodiscard]] engine::Node::Ptr getContentNode() const override { return m_content; }

    /// Leaves for the tower scene (next: true for the next button) with the state entryState picks.
    void close(bool next);
    /// The tower scene's entry state for this result (1 next, 2 close, 2 or 0 by the rules).
    [[nodiscard]] int entryState(bool next) const;
    /// Retry: the level-start panel for this floor; the layer goes once it opened, else close.
    void retry();

    /// "NO." and the own cell's rank: "1000+" above 1000, "-" without a whole rank >= 1.
    [[nodiscard]] static std::string ownRankText(const std::optional<double>& rank);
    /// The total of the three scores the layer shows.
    [[nodiscard]] double getScores() const;

    // What the layer holds (tests and the bot)
    [[nodiscard]] const engine::Value& rankList() const { return m_rankList; }
    [[nodiscard]] const engine::Value& myInfo() const { return m_myInfo; }
    [[nodiscard]] const std::optional<double>& myRank() const { return m_myRank; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& rankBg() const { return m_rankBg; }
    /// The board's content: "clipNode" holding "bgNode"; nullptr while none.
    [[nodiscard]] engine::Node::Ptr clipNode() const;
    /// What the board shows: "" nothing, "progress", "rank".
    [[nodiscard]] const std::string& boardShows() const { return m_shows; }
    /// The chest number of the entry on the board (0 none) and its icon.
    [[nodiscard]] int shownChest() const { return m_shownChest; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& chestIcon() const { return m_chestIcon; }
    [[nodiscard]] const std::shared_ptr<engine::TableView>& rankTable() const { return m_table; }
    [[nodiscard]] const std::shared_ptr<UIButton>& nextButton() const { return m_next; }
    [[nodiscard]] const std::shared_ptr<UIButton>& retryButton() const { return m_retry; }
    [[nodiscard]] const std::shared_ptr<UIButton>& closeButton() const { return m_close; }
    [[nodiscard]] int birdColour() const { return m_bird; }

    PiggyTowerWin() = default;  // make_shared only

private:
    void initLevelRankData();
    void initUI();
    void showStar(int stars);
    void showBirds();
    void showBtns();
    void initScoreData();
    void showLoad();
    void hideLoad();
    void initProcessBoard();
    void initChestData();
    void slideOut();
    engine::Node::Ptr slideIn();
    void showProcess(const TowerChestTask& task, int position);
    engine::Node::Ptr createBar(const TowerChestTask& task);
    void updateProgress(float fraction, const std::function<void()>& done);
    void showSingleRank();
    engine::Node::Ptr showMyRank();
    engine::Node::Ptr genUserNode(const engine::Value& row, int position);
    void onClaimClosed(int position, const engine::Value& result);
    void leave(int state);
    /// Runs `fn` after `delaySec` while the layer stands.
    void later(float delaySec, std::function<void()> fn);

    engine::Value m_params;
    int m_floor = 1;
    int m_topLevel = 0;
    int m_star = 0;
    double m_oriScore = 0;
    engine::Value m_topEst;
    engine::Value m_rankList;
    engine::Value m_myInfo;
    std::optional<double> m_myRank;
    engine::Node::Ptr m_content;
    engine::Node::Ptr m_panel;
    std::shared_ptr<engine::Sprite> m_rankBg;
    engine::Node::Ptr m_pair;
    std::shared_ptr<engine::Sprite> m_chestIcon;
    std::shared_ptr<engine::ProgressTimer> m_fill;
    std::shared_ptr<engine::TableView> m_table;
    std::shared_ptr<UIButton> m_next;
    std::shared_ptr<UIButton> m_retry;
    std::shared_ptr<UIButton> m_close;
    std::string m_shows;
    int m_shownChest = 0;
    int m_bird = 1;
    bool m_leaving = false;
};

}  // namespace app
