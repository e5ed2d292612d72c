// The rank rise after a won tower floor: the player's season neighbourhood as
// the floor report's `rankUp` brought it, with the own row climbing past the
// rows it overtook. Closing it calls the opener's `callBack` (the level scene
// then shows the floor result). Opened by name ("PiggyTowerRank") with the
// floor's result parameters; also from the tower's test launcher.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/common/popupview/Box.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "engine/Value.h"

namespace app {

class PiggyTowerRank : public Box {
public:
    static constexpr const char* NAME = "PiggyTowerRank";
    static constexpr const char* MODULE = "app.battlescene.popupview.PiggyTowerRank";
    static constexpr const char* WIN_LAYER_FLAG = "isOpenWinLayer";
    static constexpr engine::Size FRAME_SIZE{750.f, 951.f};
    static constexpr float ROW_TOP_Y = 310.f;
    static constexpr float ROW_STEP = 105.f;
    static constexpr float CONTENT_DROP = 110.f;
    static constexpr float CLIMB_DELAY_SEC = 0.3f;
    static constexpr int ROW_TAG = 100;
    static constexpr float FIT_SCALE = 0.72f;
    static constexpr size_t MAX_ROWS = 20;

    /// One neighbour: the season rank (its key), the account, the name shown and the score.
    struct Row {
        double rank = 0;
        engine::Value user;
        std::string name;
        engine::Value score;
        engine::Value img;
    };

    static std::shared_ptr<PiggyTowerRank> create(const engine::Value& params);

    /// `rankNeighbour` sorted by rank by insertion (a row goes before the first placed row of an
    /// equal or greater rank); keys that are not whole numbers >= 1 are skipped, at most 20 rows.
    [[nodiscard]] static std::vector<Row> getRankData(const engine::Value& rankNeighbour);
    /// "9999k " above 9,999,000, the whole thousands and "k " above 10,000, else the number.
    [[nodiscard]] static std::string rankText(double rank);
    /// The rise on the own row: the number below 1000, else the whole thousands and "k".
    [[nodiscard]] static std::string upText(double up);
    /// The slot of row i (1-based), from the rows' centre.
    [[nodiscard]] static float slotY(int i) { return ROW_TOP_Y - ROW_STEP * static_cast<float>(i - 1); }

    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void playAnimation() override { playFittedOpen(*this, FIT_SCALE); }

    [[nodiscard]] double upNum() const { return m_upNum; }
    [[nodiscard]] const std::vector<Row>& rows() const { return m_rows; }
    /// The plate of row i (tag 100 + i), or nullptr.
    [[nodiscard]] engine::Node::Ptr rowNode(int i) const;
    /// How many rows climb (0 when none moves) and the own row's position (0 when absent).
    [[nodiscard]] int climbing() const { return m_climbing; }
    [[nodiscard]] int ownPosition() const { return m_own; }

    PiggyTowerRank() = default;  // make_shared only

private:
    void showAnim();
    void initRankData();
    void initRank();
    void runMoveBar();
    engine::Node::Ptr createBar(const Row& row, int i);
    engine::Node::Ptr createAvatar(const Row& row, int i, bool own);
    void showLoading();
    void hideLoading();

    engine::Value m_params;
    engine::Node::Ptr m_content;
    std::vector<Row> m_rows;
    double m_upNum = 0;
    int m_own = 0;
    int m_climbing = 0;
    bool m_closed = false;
};

}  // namespace app
