// The notebook's quest page: up to five quest cards with their star cost and
// Bv reward, the finished quest's card leaving to the left and the quests it
// opened flying in from the right, the current quest day's bar with its gift,
// and a star top bar. "Go" on a quest the player can pay closes the notebook
// and starts the quest in the garden; one that costs more than the player's
// stars opens the more-stars popup over the notebook.
//
// The page reads the quest lists and the day record once, when it is built;
// what it showed is marked as seen only by the notebook's onClose. Two seconds
// after the build the day's gift is given when the day is full and its gift
// has not been given: the gift is recorded, reported and queued for the
// server only once its gift box has opened (a refused box leaves it due).
#pragma once

#include <memory>
#include <vector>

#include "app/garden/GardenManager.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/Value.h"

namespace app {

class ExtraFunctionPanel;
class TopBarBox;
class UIButton;
class VelkLabelTTF;

class MissionLayer : public engine::Node {
public:
    static constexpr int MAX_CARDS = 5;
    static constexpr float CARD_SPACING = 310.f;
    static constexpr float CARD_Y = 15.f;
    static constexpr float BAR_FROM_TOP = 70.f;
    static constexpr float WIDE_SCALE = 0.85f;
    static constexpr float LEAVE_DELAY_SEC = 0.5f;
    static constexpr float ARRIVE_DELAY_SEC = 1.5f;
    static constexpr float STAGGER_SEC = 0.2f;
    static constexpr float FLY_SEC = 0.5f;
    static constexpr float ARRIVE_OFFSET = 1000.f;
    static constexpr float DAY_GIFT_DELAY_SEC = 2.f;
    static constexpr float BUBBLE_TOUCH_MARGIN = 30.f;
    static constexpr engine::Color4B BAR_TEXT_OUTLINE{155, 106, 0, 255};
    static constexpr engine::Color4B COFFEE{121, 92, 83, 255};
    static constexpr engine::Color4B GO_SHADOW{45, 122, 98, 255};
    static constexpr const char* MORE_STARS_BOX = "app.garden.popupview.GettingMoreStarPanel";
    static constexpr const char* GIFT_BOX = "GetGiftPanel";

    /// The page of `notebook` (which outlives it: the page is the notebook's child).
    static std::shared_ptr<MissionLayer> create(ExtraFunctionPanel* notebook);

    void initData();
    /// The day bar, the cards and the star top bar; schedules the day-gift check.
    void showMissions();
    /// Go: the roof goes back to its automatic check, then excuteDoTask.
    void showMissionDetail(const GardenJson& quest, const engine::Node::Ptr& card);
    /// The star check and the start of `quest`.
    void excuteDoTask(const GardenJson& quest, const engine::Node::Ptr& card);
    /// The more-stars popup on the garden HUD, over the notebook.
    void getMoreStar();
    /// The day gift of `day` when it is full and not given yet.
    void checkDayGiftIsValuable(const QuestDayProgress& day);
    /// The day record read again into the bar and its labels.
    void refreshProgress();
    /// The bubble listing `day`'s rewards, two to a row.
    std::shared_ptr<engine::Sprite> createGiftBubble(int day);
    /// Makes no visible change.
    void shakeGift(bool full) { (void)full; }
    /// The garden's top bar rebuilt.
    static void updateStar();

    ExtraFunctionPanel* parentDelegate = nullptr;  // the notebook, this page's parent's owner
    ShowTaskDatas taskData;
    std::shared_ptr<engine::LayerColor> bg;
    std::shared_ptr<engine::Sprite> starProgressBg;
    std::shared_ptr<engine::ProgressTimer> starProgress;
    std::shared_ptr<VelkLabelTTF> labelDay;
    std::shared_ptr<VelkLabelTTF> dayTaskLabel;
    std::shared_ptr<engine::Sprite> btnGift;
    engine::Node::Ptr missionContainer;

    /// The cards in card order (tag k = 1..5) and their Go buttons.
    [[nodiscard]] const std::vector<std::shared_ptr<engine::Sprite>>& cards() const { return m_cards; }
    [[nodiscard]] const std::vector<std::shared_ptr<UIButton>>& goButtons() const { return m_goButtons; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& giftBubble() const { return m_bubble; }
    [[nodiscard]] const std::shared_ptr<TopBarBox>& starBar() const { return m_starBar; }

private:
    void buildDayBar(const QuestDayProgress& day);
    void listenToGift();
    std::shared_ptr<engine::Sprite> buildCard(int k, const GardenJson& quest, bool fromOld);
    void layOutCards(size_t fromNew, const std::vector<bool>& leaving);
    void setProgress(const QuestDayProgress& day);
    /// The gift box of `day`'s rewards; false when the manager refused it.
    bool openDayGift(int day, const engine::Value& rewards);

    QuestDayProgress m_day;
    std::vector<std::shared_ptr<engine::Sprite>> m_cards;
    std::vector<std::shared_ptr<UIButton>> m_goButtons;
    std::shared_ptr<engine::Sprite> m_bubble;
    std::shared_ptr<TopBarBox> m_starBar;
};

}  // namespace app
