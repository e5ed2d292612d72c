// The full-screen layer of a won normal or album level. Creating it records the
// win in the player's data (a life back, the best star and score, the next
// level, the gold); the level scene adds it as its child "winLayer" and then
// sends the result, which so sees the new values. A tap anywhere (or the back
// key, through onClose) returns to the garden, where the main character reacts.
#pragma once

#include <functional>
#include <memory>

#include "app/AdministrateFrame.h"
#include "engine/Value.h"

namespace engine {
class EventListenerTouchOneByOne;
}

namespace app {

class GameWinPanel : public PopupView {
public:
    static constexpr const char* OPEN_KEY = "isOpenWinLayer";
    static constexpr const char* PUSH_TOWER_KEY = "push_pigTower";
    static constexpr float RETURN_DELAY_SEC = 1.f;
    static constexpr uint8_t DIM_FROM = 150;
    static constexpr uint8_t DIM_TO = 100;
    static constexpr float DIM_SEC = 1.5f;
    static constexpr float GROW_SEC = 0.3f;
    static constexpr float GOLD_BELOW_CENTRE = 190.f;
    static constexpr float WELLDONE_BELOW_CENTRE = 250.f;
    static constexpr float CONTINUE_ABOVE_BOTTOM = 80.f;
    static constexpr float ALBUM_RIGHT_OF_CENTRE = 400.f;
    static constexpr int ALBUM_PHOTO_BASE = 900000;
    static constexpr const char* ALBUM_SHEET = "album/album_piece.plist";

    /// Records the win of `params` {level, star, score, rewards} and builds the panel;
    /// `albumMode`: the level is an album level (no album piece shown).
    static std::shared_ptr<GameWinPanel> create(const engine::Value& params, bool albumMode);

    /// The gold this win paid (the win-bomb gold, rounded down, plus 50).
    [[nodiscard]] double gold() const { return m_gold; }
    /// The tap: to the garden (after 1 s below the highest level).
    void onContinue();
    /// The level scene's back key: as a tap.
    void onClose() override { onContinue(); }
    [[nodiscard]] engine::Node::Ptr getContentNode() const override { return m_centre; }
    /// Calls `callback` at once; there is no box to unlock.
    static void checkUnLockBox(int level, const std::function<void()>& callback);

    void onEnter() override;
    void onExit() override;

    GameWinPanel() = default;  // make_shared only

private:
    void recordWin();
    void build(bool albumMode);
    void addAlbumPiece();

    int m_level = 1;
    double m_star = 0;
    double m_score = 0;
    double m_gold = 0;
    bool m_entered = false;
    engine::Node::Ptr m_centre;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_listener;
};

}  // namespace app
