// The friends strip along the bottom of the garden (`friendsPanelLayer`): a
// row of friend cells, each with the friend's avatar and name and a red dot
// when pigs hang over the friend's garden. A tap on a friend fetches that
// friend's garden and, behind an iris wipe, shows it in place of the own; the
// strip's home button (or the back-home button while the strip is down)
// brings the own garden back the same way.
//
// The garden scene builds one on every entry. Its construction keeps the
// scene and reads the friend list, and stops there (the game has no road to
// the strip): the rest of it is initPastStop(), which only the development
// switch and tests call. The strip is then opened by the friends button of
// the secondary interface (GardenSceneUI::showFriendPanel).
//
// Taps are taken only while `canTouchCell` (off from a friend's answer or a
// home tap until the wipe has reopened) and `canDoOperation` (off while the
// strip slides). A failed visit leaves the player where they were.
#pragma once

#include <memory>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/Value.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
class TableView;
class TableViewCell;
}  // namespace engine

namespace app {

class GardenScene;
class UIButton;

class GardenFriendsPanel : public engine::Node {
public:
    static constexpr const char* NAME = "friendsPanelLayer";
    static constexpr int USER_CELLTAG = 123;
    static constexpr int DOT_TAG = 100001;
    static constexpr int MIN_CELLS = 8;
    static constexpr float CELL_WIDTH = 140.f;
    static constexpr float CELL_HEIGHT = 300.f;
    static constexpr float TABLE_HEIGHT = 300.f;
    static constexpr float SLIDE_SEC = 0.2f;
    static constexpr float SHOWN_Y = 175.f;  // the container's centre, up and (negated) down
    static constexpr float MONTAGE_SEC = 0.5f;
    static constexpr int Z_VISIT_WIPE = 999999;
    static constexpr int Z_HOME_WIPE = 10000;
    static constexpr float SELECTED_RISE = 60.f;
    static constexpr float SELECTED_RISE_SEC = 0.05f;
    /// A visit whose answer has not come by then is a failed one (the requests' own time-out).
    static constexpr double VISIT_TIMEOUT_SEC = 120.0;

    /// Keeps the scene (which owns the strip) and reads the friend list; builds nothing more.
    static std::shared_ptr<GardenFriendsPanel> create(GardenScene& scene);
    explicit GardenFriendsPanel(GardenScene& scene);

    /// The rest of the construction: the pig counts, the flags and the hidden back-home button.
    void initPastStop();

    /// Every listed friend's counts again (GardenFriendsData::getFriendBanishInfo).
    void updateFriendsEventInfo_BanishPig();
    /// Hides the pig dot of that friend's cell when the table holds it.
    void hideFriendGardenEventDot(const std::string& accountId);
    /// Builds the strip (the first time) and slides it up.
    void showFriendList();
    /// Slides the strip up or down; nothing before it is built. A new slide stops the one under way.
    void moveFriendPanel(bool show);
    /// The strip down, the friends button in and, in a friend's garden, the back-home button in.
    void collapseFriendPanel();
    /// The back-home button in or out; nothing in the own garden.
    void moveBackHomeBtnInFriendGarden(bool show);
    /// The listener that collapses the strip on a touch ending outside its background.
    void touchAnywhereCloseFriendListView(bool on);
    /// A friend cell's content (tag USER_CELLTAG).
    engine::Node::Ptr getUserItem(const engine::Value& record, const engine::Value& counts, bool selected);
    /// A placeholder cell's content.
    engine::Node::Ptr getUserDefaultItem();
    /// The wait overlay over the scene while a friend's garden is fetched.
    void showLoading();
    void hideLoading();
    /// A test button: the invite box with the friend count, while it is at most the box's maximum.
    void addtestbtn();

    /// A tap on cell `idx` (from 0): collapses for the cell asked for last, else visits the friend.
    void onCellTouched(int idx);
    /// The strip's home button.
    void onPanelHomeTouched();
    /// The back-home button shown in a friend's garden while the strip is down.
    void onBackHomeTouched();

    /// The number of cells for `friends` listed friends: 8 up to 7, else one more than them.
    [[nodiscard]] static int cellCountFor(int friends);
    /// A friend's quest list as a local garden save ({quests, birds} with no characters); a
    /// malformed list is logged and gives the empty garden.
    [[nodiscard]] static engine::Value friendGardenSave(const engine::Value& quests);

    [[nodiscard]] GardenScene& gardenScene() const { return m_gardenScene; }
    [[nodiscard]] const engine::Value& anonFriendsList() const { return m_anonFriendsList; }
    [[nodiscard]] const engine::Value& anonFriendsEventInfo_BanishPig() const { return m_eventInfo; }
    [[nodiscard]] bool canTouchCell() const { return m_canTouchCell; }
    [[nodiscard]] bool canDoOperation() const { return m_canDoOperation; }
    [[nodiscard]] int prevSelectedIdx() const { return m_prevSelectedIdx; }
    [[nodiscard]] int curSelectedIdx() const { return m_curSelectedIdx; }
    [[nodiscard]] int cellCount() const { return m_cellCount; }
    [[nodiscard]] float montageScaleTime() const { return m_montageScaleTime; }
    [[nodiscard]] float montageStayTime() const { return m_montageStayTime; }
    [[nodiscard]] const engine::Node::Ptr& clickNode() const { return m_clickNode; }
    [[nodiscard]] const std::shared_ptr<engine::TableView>& tableView() const { return m_tableView; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& rankBg() const { return m_rankBg; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& frontBoard() const { return m_frontBoard; }
    [[nodiscard]] const std::shared_ptr<UIButton>& panelHomeBtn() const { return m_panelHomeBtn; }
    [[nodiscard]] const std::shared_ptr<UIButton>& btnBackHome() const { return m_btnBackHome; }
    [[nodiscard]] bool isTouchAnywhereOn() const { return m_clickListener != nullptr; }
    [[nodiscard]] bool isVisitPending() const { return m_visitPending; }

private:
    [[nodiscard]] int friendCount() const;
    [[nodiscard]] bool inOwnGarden() const;
    std::shared_ptr<engine::TableViewCell> cellAtIndex(engine::TableView& table, size_t idx);
    void redrawCell(int idx);
    void buildPanelHomeBtn();
    /// Shows the friend's answered garden behind the wipe.
    void visit(int idx, const engine::Value& quests);
    /// The iris wipe into the friend's garden of `save`, its sheets loaded.
    void startVisitWipe(int idx, const engine::Value& save);
    /// A visit that got no garden: the player stays, with the selection as it was.
    void failVisit(int oldCur, int oldPrev);
    /// Home behind the wipe; `fromStrip` slides the strip down, else the two buttons out.
    void goHome(bool fromStrip);

    GardenScene& m_gardenScene;  // owns this strip and outlives it
    engine::Value m_anonFriendsList;
    engine::Value m_eventInfo = engine::Value::table();  // accountId -> {littleNum, bigNum}
    bool m_canTouchCell = true;
    bool m_canDoOperation = true;
    int m_prevSelectedIdx = -1;
    int m_curSelectedIdx = -1;
    int m_cellCount = -1;
    float m_montageScaleTime = MONTAGE_SEC;
    float m_montageStayTime = MONTAGE_SEC;
    engine::Node::Ptr m_clickNode;
    std::shared_ptr<engine::TableView> m_tableView;
    std::shared_ptr<engine::Sprite> m_rankBg;
    std::shared_ptr<engine::Sprite> m_frontBoard;
    std::shared_ptr<UIButton> m_panelHomeBtn;
    std::shared_ptr<UIButton> m_btnBackHome;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_clickListener;
    bool m_visitPending = false;
    unsigned m_visitSerial = 0;  // a late answer of an abandoned visit does nothing
};

}  // namespace app
