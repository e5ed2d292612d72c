// One row of the quest book's task tab: a quest's icon, name, star cost,
// progress parts and, for a timed quest, its build time. The row's button buys
// the quest with stars (the star payment flies the stars from the top bar to
// the row), speeds a timed quest up for diamonds, or finishes a built one. A
// quest just finished shows its tick and leaves the list; the quests it opened
// slide into the empty rows.
//
// GardenTaskItem is a module of functions over GardenTaskRow, a plain node
// that carries its parts. The module keeps the book of the last row built
// (`sender`) and `startStarsAnimation`, set once a payment began or a speed-up
// completed; every new() clears it, and while set no row starts a payment.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/garden/GardenManager.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"

namespace velk {
class SkeletonNode;
}

namespace app {

class GardenQuestPanelNew;
class UIButton;
class VelkLabelTTF;

struct GardenTaskRow : engine::Node {
    std::optional<GardenJson> taskData;
    std::string questId;
    engine::Node::Ptr itemLayout;
    std::shared_ptr<engine::Sprite> icon;
    std::shared_ptr<VelkLabelTTF> taskName;
    std::shared_ptr<engine::Sprite> taskProgressBg;
    std::shared_ptr<engine::Sprite> taskProgressBar;
    std::shared_ptr<engine::ClippingNode> progMask;
    std::shared_ptr<VelkLabelTTF> taskProgressNumber;
    engine::Node::Ptr partNode;
    std::shared_ptr<VelkLabelTTF> taskTimeMinus;
    std::shared_ptr<engine::Sprite> taskTimeIcon;
    std::shared_ptr<engine::Sprite> taskRightImg;
    std::shared_ptr<UIButton> taskBtn;
    std::shared_ptr<VelkLabelTTF> taskBtnText;
    std::shared_ptr<VelkLabelTTF> taskStarCount;
    std::shared_ptr<engine::Sprite> taskStar;
    std::shared_ptr<VelkLabelTTF> taskGoldCoinCount;
    std::shared_ptr<engine::Sprite> taskGoldCoin;
    std::shared_ptr<engine::Sprite> taskBtnShader;
    std::shared_ptr<engine::Sprite> taskStarShine;
    std::shared_ptr<engine::Sprite> taskStarSunshine;
    std::shared_ptr<engine::Sprite> taskDisappearStar;
    std::shared_ptr<VelkLabelTTF> taskDisappearStarCount;
    std::shared_ptr<velk::SkeletonNode> taskProgressBarAnima;
    std::shared_ptr<velk::SkeletonNode> taskProgressBarAnima2;
    std::shared_ptr<velk::SkeletonNode> pgEffect;

    /// What the button does now ("buy", "speedUp", "finish"), and the price shown for a speed-up.
    std::string action = "buy";
    int speedUpPrice = 0;
    /// Stars bought and in flight: the star payment's count of stars landed.
    int starsLanded = 0;
};

class GardenTaskItem {
public:
    static constexpr engine::Size ROW_SIZE{580.f, 140.f};
    static constexpr engine::Size CONTENT_SIZE{480.f, 115.f};
    static constexpr engine::Vec2 CONTENT_AT{195.f, 75.f};
    static constexpr float BAR_WIDTH = 176.f;
    static constexpr float SPARK_RUN = 169.f;
    static constexpr float SPARK_RUN_2 = 174.f;
    static constexpr float FILL_SEC = 1.3f;
    static constexpr float SPARK_SEC = 1.5f;
    static constexpr float STAR_GAP_SEC = 0.15f;
    static constexpr float STAR_FLY_SEC = 0.65f;
    static constexpr float PART_SPACING = 30.f;
    static constexpr int PART_TAG = 20;
    static constexpr float ARRIVE_X = 775.f;
    static constexpr const char* NEED_STAR_BOX = "GardenNeedStarPanel";
    static constexpr const char* NETWORK_WARNING = "NetworkWarnning";
    static constexpr const char* START_TEXT = "GardenTaskItem_00001";  // text keys
    static constexpr const char* SPEED_UP_TEXT = "GardenTaskItem_00002";
    static constexpr const char* FINISH_TEXT = "GardenTaskItem_00003";

    /// The shared fields.
    static GardenQuestPanelNew* sender;  // the book of the last row built; it owns its rows
    static bool startStarsAnimation;

    /// A row 580 x 140 with its dotted line; with a quest, its content too.
    static std::shared_ptr<GardenTaskRow> create(const std::optional<GardenJson>& quest, GardenQuestPanelNew& book);
    /// Fills the empty row with the i-th newly visible quest, sliding it in from the right.
    static void insertTask(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row, int i);
    static void createItem(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row);
    static void updateItem(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row);
    static void updatePartNode(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row);
    static void setBtnTouch(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row);
    /// The quest's state applied; the book calls it every second with the live record.
    static void updateStateNode(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row);
    /// The button's action for a quest to be bought.
    static void excuteDoTask(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row);
    /// A finished quest leaving the list.
    static void checkQuest(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row);
    static void showTakeStarAnimation(const std::shared_ptr<GardenTaskRow>& row, int n, std::function<void()> done);
    static void progressDisappearAM(const std::shared_ptr<GardenTaskRow>& row, int star, int curProgress,
                                    std::function<void()> done);
    static void progressManaAM(const std::shared_ptr<GardenTaskRow>& row, int markerTag, std::optional<int> star,
                               std::function<void()> done);
    static void showSunshineAnimation(const std::shared_ptr<GardenTaskRow>& row, std::function<void()> done, int n);
    /// Removes `node` after `delaySec`.
    static void autoRemove(const engine::Node::Ptr& node, float delaySec);
    /// Building: the speed-up look, price and tap for `remainingSec`.
    static void taskIsDoing1(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row, double remainingSec);
    /// Built: the finish look and tap.
    static void taskIsDoing2(const GardenJson& quest, const std::shared_ptr<GardenTaskRow>& row);
    /// The speed-up bought: the shared purchase, then the book closes.
    static void doSpeedBuild(int price, const std::string& questId);
    /// The need-star popup over the running scene.
    static void goNextLevel();

private:
    static void onButton(const std::weak_ptr<GardenTaskRow>& weakRow);
};

}  // namespace app
