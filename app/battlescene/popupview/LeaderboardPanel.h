// The friends' ranking strip of a level or of the day's dig ranking: a strip
// that rises from below the screen, the wait animation until the scores
// arrive, then a horizontal list of cells (avatar, place, name, score). The
// win panel and the level-start panel include it but nothing creates it yet.
//
// Params {mode ("normal" or the dig mode), rankStr (default: the day's dig
// ranking name), level (default 1), currScore (default 0)}. In "normal" mode
// the player's own place is stored as the rank (in a level, the level rank).
// A failed load leaves the wait animation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ListView.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/Value.h"

namespace app {

class LeaderboardPanel : public engine::Node {
public:
    static constexpr const char* NORMAL = "normal";
    static constexpr float RISE_DELAY_SEC = 0.15f;
    static constexpr float RISE_SEC = 0.2f;
    static constexpr float STRIP_Y = 95.f;
    static constexpr float CELL_WIDTH = 150.f;
    static constexpr float CELL_HEIGHT = 160.f;
    static constexpr const char* WAIT_NAME = "waitSpine";

    struct Params {
        std::string mode = NORMAL;
        std::string rankStr;  // "" takes the day's dig ranking name
        int level = 1;
        double currScore = 0;
        static Params fromValue(const engine::Value& params);
    };

    static std::shared_ptr<LeaderboardPanel> create(const engine::Value& params);

    /// The rows {uid, name, score, accountId} by score, highest first; equal scores put the
    /// higher account id first.
    [[nodiscard]] static std::vector<engine::Value> sortRows(const engine::Value& rows);

    [[nodiscard]] const Params& params() const { return m_params; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& strip() const { return m_strip; }
    /// nullptr until the scores arrived.
    [[nodiscard]] const std::shared_ptr<engine::ListView>& list() const { return m_list; }

    LeaderboardPanel() = default;  // make_shared only

private:
    void build();
    void load();
    void showRows(const engine::Value& rows);

    Params m_params;
    std::shared_ptr<engine::Sprite> m_strip;
    std::shared_ptr<engine::ListView> m_list;
};

}  // namespace app
