// The out-of-moves offer: five more moves for diamonds. The level scene opens
// it by name ("BuyStepPanel") when the moves run out without a win, with the
// record below. Buying continues the same board with five more moves;
// closing (its button or the back key) ends the level: the fail flow of a
// normal level, the dig end of a dig level. Its calls on the level scene go
// through the running screen's level hooks, so that another scene ignores them.
//
// Arguments (kept whole as `params` and copied when passed on):
//   times              which purchase of this level it would be, from 1 (2 when missing);
//                      it picks the price from shop row 1009's list
//   digMode            the dig variant (pigs and the daily mission's next reward)
//   targets            [[item id, count, ...], ...] in level-file order
//   gotTargets         [{id, value, relateId, isComplete}, ...] in the same order
//   score, level       the board's score and the level number
//   needPayerDiscount  the level scene asks for the payer-promotion check
//   checkPro           kept, not read
//
// A shortage replaces the offer by the diamond store, which re-opens it with
// the same arguments when it closes, so the price stays the same.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/popupview/NewBox.h"
#include "velk/SoundPlayer.h"

namespace engine {
class LayerColor;
}

namespace app {

class LevelSceneHooks;
struct DailyMissionTotal;

class BuyStepPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.battlescene.popupview.BuyStepPanel";
    static constexpr const char* NAME = "BuyStepPanel";
    static constexpr const char* STORE = "CoinStorePanel";
    static constexpr const char* LOOP_SOUND = "outofmoves_loop";  // also the preference key
    static constexpr const char* EXIT_SCREEN = "failed_retry";
    static constexpr int SHOP_ROW = 1009;
    static constexpr int MOVES = 5;
    static constexpr int DEFAULT_TIMES = 2;
    static constexpr int DISCOUNT_FROM_LEVEL = 6;     // the payer discount needs a current level above 5
    static constexpr double PAYER_RESTART_SEC = 86400;
    static constexpr float CELL_GAP = 150.f;
    static constexpr float CELL_GAP_FOUR = 130.f;     // a level with exactly four targets
    static constexpr float ICON_SCALE = 0.75f;
    static constexpr float MOVE_SEC = 1.f / 3.f;
    static constexpr float CONTENT_DROP = 30.f;       // the content stands this far under the centre
    static constexpr uint8_t POPUP_LAYER_OPACITY = 140;
    static constexpr float PROGRESS_FILL_SEC = 1.5f;  // for a full bar
    static constexpr double MAX_REWARD_GAP = 10000;

    static std::shared_ptr<BuyStepPanel> create(const engine::Value& params);

    // The rules, without nodes
    /// Whether the payer discount holds: asked for, the current level above 5, a non-empty
    /// promotion row, the normal variant and not the first purchase.
    [[nodiscard]] static bool keepsPayerDiscount(bool asked, int currentLevel, bool hasPromotionRow, bool digMode,
                                                 int times);
    /// Whether target `got` is met: a bubble-pig target (relateId `bubblePigId`) when complete
    /// with value 0, any other when its value reaches `count`.
    [[nodiscard]] static bool isTargetMet(const engine::Value& got, double count, int bubblePigId);
    /// (asked - what is still missing) / asked over all targets; 0 when nothing is asked.
    [[nodiscard]] static double objectiveCleared(const engine::Value& targets, const engine::Value& gotTargets);
    /// The daily mission's nearest reward for `pigs` more pigs.
    struct Progress {
        double total = 0;  // the day's or the week's pigs with these
        double count = 0;  // what the reward asks
        bool weekly = false;
        bool operator==(const Progress&) const = default;
    };
    /// Nothing when the totals are not loaded or every reward is passed (equal gaps: the week's).
    [[nodiscard]] static std::optional<Progress> nearestReward(const DailyMissionTotal* total, double pigs);

    /// Kept for the level scene's call; nothing reads it.
    void setDelegate(LevelSceneHooks* delegate) { m_delegate = delegate; }

    /// The closing steps (the close button and the back key): the payer discount's restart
    /// time, then the dig end or the level's fail, once.
    void onClose() override;
    /// The buy button's handler.
    void buy();

    [[nodiscard]] const engine::Value& params() const { return m_params; }
    [[nodiscard]] int times() const { return m_times; }
    [[nodiscard]] std::optional<int> price() const { return m_price; }
    [[nodiscard]] bool needPayerDiscount() const { return m_needPayerDiscount; }
    [[nodiscard]] bool isDigMode() const { return m_digMode; }
    [[nodiscard]] const std::shared_ptr<UIButton>& buyButton() const { return m_buy; }

    BuyStepPanel() = default;  // make_shared only

protected:
    void onEnter() override;
    void onExit() override;
    void playAnimation() override;
    float playEndAnimation() override;

private:
    void build();
    void addTitleBand(const std::string& textKey);
    void buildNormal();
    void buildDig();
    void buildTargets();
    void buildProgress(const engine::Node::Ptr& parent, const engine::Vec2& at);
    void addBuyButton(const std::string& textKey, bool withMovesPicture);
    void onCloseTapped();
    /// The server accepted (or no server is asked): diamonds, the records, five more moves.
    static void applyPurchase(int price, int site);
    void sendToStore();

    engine::Value m_params;
    int m_times = DEFAULT_TIMES;
    bool m_digMode = false;
    bool m_needPayerDiscount = false;
    std::optional<int> m_price;  // nothing when shop row 1009 has no price: nothing is sold
    LevelSceneHooks* m_delegate = nullptr;  // not owned, not read
    bool m_buying = false;   // a request runs: taps and the back key are held
    bool m_ending = false;   // the closing steps ran
    bool m_entered = false;
    velk::SoundPlayer::EffectHandle m_loop = velk::SoundPlayer::INVALID_HANDLE;
    std::shared_ptr<engine::LayerColor> m_popupLayer;
    std::shared_ptr<UIButton> m_buy;
};

}  // namespace app
