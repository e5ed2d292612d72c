// The daily quests: the day's quests with their progress (counted per day in
// the player data), a claim for each finished one, the activity bar with its
// reward chests, the time to the next UTC midnight, and for an unfinished
// quest the screen where it is done. Every opening loads afresh from the game
// server; a claim replaces the panel by the gift, which brings a new panel
// back. No road of the game opens it; the HUD's switched-off button would.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/common/popupview/NewBox.h"
#include "app/common/ui/TipLoading.h"
#include "engine/ui/ScrollView.h"

namespace app {

class VelkLabelTTF;

class DailyQuestPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.DailyQuestPanel";
    static constexpr int LOGIN_QUEST = 100001;
    static constexpr float LIST_WIDTH = 459.f;
    static constexpr float LIST_HEIGHT = 300.f;
    static constexpr float ROW_HEIGHT = 115.f;
    static constexpr float BAR_STEP_SEC = 0.016f;
    static constexpr float CHEST_TOUCH_GROWTH = 30.f;

    enum class RowState { Collect = 1, LetsGo = 2, Completed = 3 };
    enum class ChestState { Collectable = 1, Locked = 2, Received = 3 };

    struct Row {
        std::string id;
        bool received = false;
        bool random = false;
    };

    static std::shared_ptr<DailyQuestPanel> create(const engine::Value& params);

    void onEnter() override;
    void onExit() override;

    void initQuestData();
    void initQuest();
    void createQuestItem(const std::shared_ptr<engine::ScrollView>& list, const Row& row, int place);
    void createTreasureBox();
    void createTreasureBoxItem(ChestState state, const std::string& chestId, int place, double need,
                               const engine::Vec2& position);
    void registerTreasureBoxTouchFunc();
    void createBoxRewardBubble(const std::string& chestId);
    void getQuestReward(const std::string& questId);
    void getTreasureBoxReward(const std::string& chestId);
    /// Sends the player where the quest is done.
    void completeQuest(const std::string& questId);
    void updateProgress(const std::shared_ptr<engine::Node>& bar, double share);
    void createCountDown();
    void setTitle();
    std::shared_ptr<UIButton> createButton(const std::string& image, const engine::Vec2& position,
                                           ButtonCallback callback, const engine::Node::Ptr& parent);

    /// The state of a quest row, from its received flag and today's counter.
    [[nodiscard]] RowState stateOf(const Row& row) const;
    /// The quest ids never listed in this game.
    [[nodiscard]] static const std::vector<std::string>& hiddenQuests();
    /// The listed rows in their shown order (Collect, Let's Go, Completed).
    [[nodiscard]] const std::vector<Row>& rows() const { return m_rows; }
    [[nodiscard]] const std::shared_ptr<engine::ScrollView>& questList() const { return m_list; }
    [[nodiscard]] engine::Node::Ptr chest(const std::string& id) const;
    [[nodiscard]] double fullActivity() const { return m_full; }

    engine::Value closeCallback, dotCallBack;

    DailyQuestPanel() = default;  // make_shared only

private:
    void onInit(const engine::Value& reply);
    /// A claim of `id` through `request`; the reply's data gives the gift's rewards.
    void claim(const std::string& id, ServerRequestFunc request,
               std::function<void(const engine::Value& data, engine::Value& rewards)> rewardsOf);
    void lightDot();
    void replaceByGift(const engine::Value& rewards);
    void replaceByWarning();
    void onChestTouched(const engine::Vec2& point);

    engine::Value m_status;  // the "Quest/init" reply's data
    std::vector<Row> m_rows;
    std::shared_ptr<engine::ScrollView> m_list;
    std::map<std::string, engine::Node::Ptr> m_chests;
    std::map<std::string, ChestState> m_chestStates;
    engine::Node::Ptr m_bubble;
    std::string m_bubbleChest;
    std::shared_ptr<VelkLabelTTF> m_countdown;
    double m_full = 100;
    double m_active = 0;
    bool m_dotLit = false;
};

}  // namespace app
