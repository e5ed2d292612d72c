// The level-start panel: every request to play a level opens it. It shows the
// level number, the level's targets (at most four), the three pre-level
// boosters with their counts and the Play button, which offers a life jar when
// the player is out of lives. Play takes one life and asks the running screen
// to start the level; the boosters ticked here are spent by the level's board
// as the level scene is built.
//
// Opened by name ("ChapterPreparePanel") with a level number, a list {level,
// isRetry, isAlbum, closeCallBack} (a second list element is ignored) or
// nothing (the last clicked level: the tower's floor in mode "tower", else the
// player's click level).
//
// The booster choices are module-wide flags, not the panel's: every new panel
// clears them, and they keep the last choice after the panel has gone, until
// the next panel. The class operations below read them.
//
// A level without a readable record leaves nothing changed: the panel logs it
// and closes as it enters, so that its opener comes back.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/popupview/NewBox.h"

namespace engine {
class Touch;
}

namespace app {

class LevelData;
class smallTipBox;
class VelkLabelTTF;

class ChapterPreparePanel : public NewBox {
public:
    static constexpr const char* NAME = "ChapterPreparePanel";
    static constexpr const char* MODULE = "app.common.popupview.ChapterPreparePanel";
    /// The garden tutorial that points at Play on the first level's panel.
    static constexpr const char* GUIDE_ID = "newbie_guide_task1_2battle";
    static constexpr float BG_DROP = 40.f;                   // the background's drop below the centre
    static constexpr float TITLE_ROTATION = -5.f;            // degrees
    static constexpr float TARGET_SCALE = 1.04f;
    static constexpr float BALL_RAISE = 5.f;                 // the ball target stands this much higher
    static constexpr float PROP_ROW_Y = -70.f;
    static constexpr std::array<float, 3> THREE_PROPS_X = {-169.f, 1.f, 171.f};
    static constexpr std::array<float, 2> TWO_PROPS_X = {-65.f, 105.f};
    static constexpr float PLAY_Y = 90.f;
    static constexpr float PLAY_SHOW_DELAY_SEC = 13.f / 60.f;
    static constexpr float PLAY_BUMP_SEC = 8.f / 60.f;       // each way: to 1.4 and back to 1
    static constexpr float PLAY_FADE_SEC = 10.f / 60.f;
    static constexpr float PLAY_BUMP_SCALE = 1.4f;
    static constexpr float START_DELAY_SEC = 0.2f;
    static constexpr float LEAVE_DELAY_SEC = 0.05f;
    static constexpr float FORCE_TOUCH_MIN = 6.f;            // iOS force for the booster hint
    static constexpr engine::Vec2 HINT_OFFSET{50.f, -180.f}; // from the booster button, world points
    static constexpr const char* TOWER_SCENE = "app.towerscene.PigTowerScene";

    /// The panel from its opening parameter (see above).
    static std::shared_ptr<ChapterPreparePanel> create(const engine::Value& params);

    /// 1 when +3 moves was ticked on the panel opened last, else 0.
    [[nodiscard]] static int isSelectMoves();
    /// 1 when the bomb was ticked, else 0.
    [[nodiscard]] static int isSelectBomb();
    /// 1 when the water cannon was ticked, else 0.
    [[nodiscard]] static int isSelectWaterCannon();
    /// Ticks (1) or clears (0) the bomb for the next level; any other number counts as 1.
    static void setIsSelectBomb(int n);

    /// Whether a booster is unlocked for the player: its unlock level is at most the top passed
    /// level + 1, or always under the house debug switch.
    [[nodiscard]] static bool itemIsLock(int id);

    /// The HP-only top bar and the tutorial hook; no open animation (the panel shows at once
    /// and the dim layer keeps the manager's opacity). A panel without a record closes here.
    void onEnter() override;
    /// In the level scene, leaves it LEAVE_DELAY_SEC later (for the tower in mode "tower",
    /// else the garden) without closing; elsewhere closeCallBack, then the base close.
    void onClose() override;

    /// The start: out of lives the network warning or the refill popup; else, START_DELAY_SEC
    /// later, a life and the level through the running screen. Nothing while a start is under way.
    void playBackBack();
    /// To the garden with `sceneParams` (nil for none): the album reopened at this level in
    /// album mode, the level browser under the house debug switch.
    void runGardenScene(engine::Value sceneParams);

    /// The opening parameter, unchanged.
    [[nodiscard]] const engine::Value& params() const { return m_params; }
    /// The resolved level number.
    [[nodiscard]] int index() const { return m_index; }
    /// Whether the level had a readable record (the panel is built only then).
    [[nodiscard]] bool hasRecord() const { return m_hasRecord; }
    /// A start is under way.
    [[nodiscard]] bool isPlaying() const { return m_isPlaying; }
    /// The Play button (nullptr without a record).
    [[nodiscard]] const std::shared_ptr<UIButton>& playButton() const { return m_playButton; }
    /// By the booster's position in the prop table's preview list: whether it is ticked.
    [[nodiscard]] const std::vector<bool>& itemSelects() const { return m_itemSelects; }
    /// The button of booster `id`, or nullptr when it is not shown.
    [[nodiscard]] std::shared_ptr<UIButton> itemButton(int id) const;
    /// The life jar offered on Play, or nothing.
    [[nodiscard]] std::optional<int> offeredJar() const { return m_jar; }
    /// The force-touch hint shown now, or nullptr.
    [[nodiscard]] std::shared_ptr<smallTipBox> shownHint() const;

    ChapterPreparePanel() = default;  // make_shared only; create() sets it up

private:
    struct ItemButton {
        int id = 0;
        size_t position = 0;                    // in the preview list
        bool unlocked = false;
        std::shared_ptr<UIButton> button;
        std::shared_ptr<engine::Sprite> bubble; // the count bubble
        std::shared_ptr<VelkLabelTTF> count;
        std::shared_ptr<engine::Sprite> tick;
        std::shared_ptr<smallTipBox> hint;
    };

    void initData(const engine::Value& params);
    void initPanel(const LevelData& record);
    void setQuestTarget(const LevelData& record);
    void setPropItem(bool banBoom);
    void initItemBtn(ItemButton& item, const std::string& image, float x);
    void add3DTouch(size_t slot);
    void showCount(ItemButton& item);
    void onItemTapped(size_t slot);
    void setPlayBtn();
    void btnPlayShowAnimation();
    void checkHpJarValuable();
    void showHpJarOnBtnPlay();
    void onPlayTapped();
    void startLevel();
    void checkGuide();
    void leaveLevelScene();

    engine::Value m_params;
    engine::Value m_closeCallBack;
    int m_index = 0;
    bool m_isRetry = false;
    bool m_isAlbum = false;
    bool m_hasRecord = false;
    bool m_isPlaying = false;
    bool m_entered = false;
    bool m_leaving = false;
    std::optional<int> m_jar;
    std::vector<bool> m_itemSelects;
    std::vector<ItemButton> m_items;  // the shown boosters, left to right
    std::shared_ptr<UIButton> m_playButton;
};

}  // namespace app
