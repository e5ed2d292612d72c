// The tower's season leaderboard: a global tab (the season countdown, or a
// podium of three when the reply brings exactly three `topThree` rows; the
// player's plate; the global ranking) and a friends tab (the friends' ranking,
// with the player's own row pinned below a list of more than six). The lists
// come from the season model's cache or its request ("piggytower/rankingList");
// the waiting animation gives way to them at the end of its cycle, or to the
// no-network text after a failed request. Each tab is built the first time it
// shows; the lists reuse their cells (only the visible rows exist).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/popupview/Box.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "app/common/ui/Widgets.h"
#include "app/config/popupview/tower/TowerLeaderBoardConfig.h"
#include "engine/Value.h"
#include "engine/ui/TableView.h"

namespace app {

class VelkLabelTTF;

/// What a row is built (and refreshed) from.
struct RankBarData {
    std::string bg;
    TowerLeaderBoardConfig::LabelStyle rankNum;
    TowerLeaderBoardConfig::LabelStyle rankScore;
    TowerLeaderBoardConfig::LabelStyle rankname;
    std::string rewordBg;
    engine::Vec2 rewordCofig;
    std::string avatarImg;
    TowerLeaderBoardConfig::HandStyle rankHand;
    Head::Params headData;
};

/// One row's pieces (the cell's child with tag 1).
class RankBar : public engine::Node {
public:
    static std::shared_ptr<RankBar> create() { return std::make_shared<RankBar>(); }
    std::shared_ptr<engine::Sprite> bg;
    std::shared_ptr<engine::Label> rankNum;
    std::shared_ptr<engine::Label> score;
    std::shared_ptr<engine::Label> userName;
    std::shared_ptr<Head> head;
    std::shared_ptr<engine::Sprite> reword;
};

// The free helpers: each works on the record it is given.
std::shared_ptr<engine::Sprite> initSprite(const TowerLeaderBoardConfig::Speckle& record);
std::shared_ptr<Head> initHead(const RankBarData& data);
void updateHead(const RankBarData& data, Head& head);
std::shared_ptr<engine::Label> initLabel(const std::string& text, const TowerLeaderBoardConfig::LabelStyle& style);
void updateLabel(const std::string& text, const TowerLeaderBoardConfig::LabelStyle& style, engine::Label& label);

class TowerLeaderBoardPanel : public Box {
public:
    static constexpr const char* NAME = "TowerLeaderBoardPanel";
    static constexpr const char* MODULE = "app.towerscene.popupview.TowerLeaderBoardPanel";
    static constexpr float CELL_WIDTH = 560.f;
    static constexpr float CELL_HEIGHT = 130.f;
    static constexpr int TUTORIAL = 9933;
    static constexpr size_t FRIENDS_SHOWN = 6;

    static constexpr float FIT_SCALE = 0.7f;

    static std::shared_ptr<TowerLeaderBoardPanel> create(const engine::Value& params);

    /// The row data of rank `r` (1 first) for `entry`, on the tab now selected.
    [[nodiscard]] virtual RankBarData generateRankBarData(int r, const engine::Value& entry) const;
    /// The row data with the friends' layouts and badge, or the global ones.
    [[nodiscard]] static RankBarData rowData(int r, const engine::Value& entry, bool friends);
    /// The entry's name as a row shows it (the player's own: "towerLeaderBoardPanel_0005").
    [[nodiscard]] static std::string checkUserName(const engine::Value& entry);
    [[nodiscard]] static bool isUserName(const engine::Value& entry);
    /// Tab n (1 global, 2 friends), as its button does.
    void onTab(int n);
    void onClose() override;
    void playAnimation() override { playFittedOpen(*this, FIT_SCALE); }
    void onExit() override;
    /// The tutorial hooks (nothing calls them).
    void checkGuideForNoTouch();
    void checkGuide();
    /// The helpers without a caller: a clipped head with its frame, and its refresh.
    engine::Node::Ptr showHeadBox(const std::string& mask, const std::string& image, const std::string& frame,
                                  float scale);
    void updateHeadBox(const engine::Node::Ptr& box, const std::string& image, const std::string& frame);

    [[nodiscard]] bool isShow() const { return m_isShow; }
    [[nodiscard]] int state() const { return m_state; }
    [[nodiscard]] const std::shared_ptr<engine::TableView>& tableView() const { return m_tableView; }
    [[nodiscard]] const engine::Node::Ptr& globalPart() const { return m_globalPart; }
    [[nodiscard]] const engine::Node::Ptr& globalRank() const { return m_globalRank; }
    [[nodiscard]] const engine::Node::Ptr& frindRank() const { return m_frindRank; }
    [[nodiscard]] const engine::Node::Ptr& frindMe() const { return m_frindMe; }
    [[nodiscard]] const engine::Node::Ptr& colorLayer() const { return m_colorLayer; }
    [[nodiscard]] const std::array<std::shared_ptr<UIButton>, 2>& tbItemValue() const { return m_tabs; }
    /// Rows built so far (a refreshed row is not counted).
    [[nodiscard]] int barsMade() const { return m_barsMade; }
    [[nodiscard]] engine::Node::Ptr content() const { return m_content; }
    [[nodiscard]] bool timerRuns() const { return m_timer; }

    TowerLeaderBoardPanel() = default;  // make_shared only

protected:
    void build();
    virtual void init();
    virtual void showBanner();
    virtual void showRank();
    /// The selected tab's view; the global tab's podium form only when `podium`.
    void showTab(bool podium);
    virtual void showGlobalRank(const engine::Value& list);
    virtual void showFriendsRank(const engine::Value& list);
    void addSpeckle();
    void showSwitchBtn();
    void showLoading();
    void removeLoading();
    engine::Node::Ptr noFriendsNode();
    void hideFriendsRank();
    void hideGlobalRank();
    void showTime(const engine::Node::Ptr& parent);
    void showExcessGlobalRank(const engine::Value& list, const engine::Value& topThree);
    void showMePlate(const engine::Node::Ptr& parent);
    std::shared_ptr<engine::TableView> createTableView(const engine::Value& list, const engine::Size& view);
    engine::Node::Ptr createFriendRankMe(const engine::Value& list);
    std::shared_ptr<RankBar> createRankBar(int r, const RankBarData& data, const engine::Value& entry);
    void updateRankBar(int r, const RankBarData& data, const engine::Value& entry, RankBar& row);
    std::shared_ptr<engine::ClippingNode> createHead(const std::string& mask, const std::string& image, float scale);
    void setTabLook(int n, bool selected);
    /// Shows a tab's pieces built before (`part` may be none); false when `list` is not built yet.
    static bool showBuilt(const engine::Node::Ptr& part, const engine::Node::Ptr& list);
    void newGlobalPart();
    /// A ranking list of the given viewport height with its lower edge at `bottom`.
    std::shared_ptr<engine::TableView> addList(const engine::Value& list, float height, float bottom,
                                               const std::string& name);
    /// `frindRank`: the list, or the no-friends node for an empty one (then false).
    bool buildFriendsList(const engine::Value& list, float height, float bottom);

    void requestRankList(bool flag);
    /// The list as rows (a missing or malformed list reads empty).
    [[nodiscard]] static engine::Value listOf(const engine::Value& v);

    engine::Node::Ptr m_content;
    bool m_isShow = false;
    bool m_failed = false;
    bool m_closed = false;
    bool m_timer = false;
    int m_state = 1;
    int m_barsMade = 0;
    std::array<std::shared_ptr<UIButton>, 2> m_tabs;
    std::array<std::pair<engine::Vec2, engine::Vec2>, 2> m_pos;  // per tab: selected, not selected
    std::shared_ptr<engine::TableView> m_tableView;
    engine::Node::Ptr m_globalPart;
    engine::Node::Ptr m_globalRank;
    engine::Node::Ptr m_frindRank;
    engine::Node::Ptr m_frindMe;
    engine::Node::Ptr m_colorLayer;
};

}  // namespace app
