// The row of counters along the top edge: Bv, lives, diamonds, gold coins and
// stars (TOP_BAR_ITEM_BV .. TOP_BAR_ITEM_STAR, also the bars' indexes). All
// five bars are built when the box enters the scene, the listed ones shown in
// list order; values are read then, so callers rebuild the box to refresh it.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "app/common/ui/BvBar.h"
#include "app/common/ui/CurrencyBar.h"
#include "app/common/ui/HpBar.h"
#include "engine/nodes/Node.h"
#include "engine/Value.h"

namespace app {

class TopBarBox : public engine::Node {
public:
    static constexpr float GAP_X = 210.f;

    /// `items`: the ids to show, in display order; `enabled`: when given, every bar's state.
    static std::shared_ptr<TopBarBox> create(std::vector<int> items, std::optional<bool> enabled = std::nullopt);
    /// The untyped record {list of ids, enabled flag}; a value that is not a table builds nothing
    /// (error "TopBarBox config must be table").
    static std::shared_ptr<TopBarBox> create(const engine::Value& params);

    void onEnter() override;
    /// Builds the five bars in id order, once.
    void initItemBar();
    /// Hides all bars, then shows `list` in order from the left at screen height - 50.
    void updateItemPosition(const std::vector<int>& list);
    /// The button item of bar `id` (a fly-to target); nullptr for an unknown id.
    [[nodiscard]] std::shared_ptr<UIButtonItem> getMenuItemIndex(std::optional<int> id) const;
    /// The bar of `id`, or nullptr.
    [[nodiscard]] std::shared_ptr<TopBarItem> getItem(int id) const;
    void setItemEnable(bool flag);
    /// The garden's extra-function panel opens or closes: the bar stays where it is.
    void playShowAnimation() {}
    void playHideAnimation() {}

    [[nodiscard]] std::shared_ptr<BvBar> getBvBar() const { return std::static_pointer_cast<BvBar>(getItem(1)); }
    [[nodiscard]] std::shared_ptr<HpBar> getHpBar() const { return std::static_pointer_cast<HpBar>(getItem(2)); }

    std::array<std::shared_ptr<TopBarItem>, 5> allBars;

private:
    bool m_valid = true;
    std::vector<int> m_items;
    std::optional<bool> m_enabled;
};

/// The older counter box of the tower: 1 diamonds, 2 gold coins, 3 stars. Keeps its labels
/// to update them in place, pulses its icons, and checks the account and network before
/// it opens the store.
class CoinBox : public engine::Node {
public:
    static constexpr int DIAMOND = 1, GOLD = 2, STAR = 3;
    static std::shared_ptr<CoinBox> create(const std::vector<int>& list);
    /// A value that is not a list builds an empty box (error "CoinBox config isn't table").
    static std::shared_ptr<CoinBox> create(const engine::Value& list);

    /// Places the shown items; 0 at once, nullopt 0.1 s moves, else moves of that length.
    void updateItemPosition(std::optional<float> duration);
    void updateDiamondLabel();
    void updateGoldLabel();
    void updateStarLabel();
    void diamondCoinAnimation();
    void goldCoinAnimation();
    void starAnimation();
    void showDiamondBox();
    void showGoldBox();
    void showStarBox();
    /// False (after opening the network warning on the parent) without a game account or offline.
    bool openBoxEnable();

    [[nodiscard]] std::shared_ptr<UIButtonItem> item(int index) const;
    [[nodiscard]] bool isOnlyStar() const { return m_onlyStar; }

    // Nothing in the game calls these yet. `index` nullopt means every built item.
    static constexpr float SLIDE_SEC = 0.25f;
    static constexpr float SLIDE_RELAYOUT_SEC = 0.01f;
    static constexpr float HIDDEN_Y = 200.f;
    static constexpr float HP_BAR_SHIFT = 170.f;
    static constexpr float BV_BAR_SHIFT = 230.f;
    /// Shown items slide to y HIDDEN_Y in SLIDE_SEC and are disabled (state 2); the layout is
    /// redone SLIDE_RELAYOUT_SEC after the slide.
    void hideSlide(std::optional<int> index = std::nullopt);
    /// Items hidden by the slide go to y 0 in SLIDE_SEC and are enabled (state 1); the layout is
    /// redone SLIDE_RELAYOUT_SEC after the slide.
    void showSlide(std::optional<int> index = std::nullopt);
    void setItemVisible(bool visible, std::optional<int> index = std::nullopt);
    void setAddVisible(bool visible, std::optional<int> index = std::nullopt);
    void setItemEnabled(bool enabled, std::optional<int> index = std::nullopt);
    /// Items straight to y HIDDEN_Y, without a slide.
    void moveItemsUp(std::optional<int> index = std::nullopt);
    /// A life bar (Bv bar) stands to the left: the box moves right by HP_BAR_SHIFT (BV_BAR_SHIFT), once.
    void setHpBar();
    void setBvBar();

    struct Slot {
        int state = 0;  // 0 not configured, 1 shown, 2 hidden by the slide
        std::shared_ptr<UIButton> button;
        std::shared_ptr<VelkLabelTTF> label;
        std::shared_ptr<engine::Sprite> icon;
        std::shared_ptr<engine::Sprite> add;
    };
    std::array<Slot, 4> slots;  // by index 1..3
    bool existHpBar = false;
    bool existBvBar = false;

private:
    void build(const std::vector<int>& list);
    void buildItem(int index);
    void place(const std::shared_ptr<UIButton>& button, float x, float y, std::optional<float> duration);
    static void pulse(const std::shared_ptr<engine::Sprite>& icon);
    /// The built slots `index` names (every built one for nullopt).
    std::vector<Slot*> built(std::optional<int> index);
    void slide(std::optional<int> index, int fromState, int toState, float y, bool enabled);

    bool m_onlyStar = true;
};

}  // namespace app
