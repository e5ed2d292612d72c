// The garden scene's secondary interface layer (`uiLayer`), beside the HUD:
// it would hold a visited friend's header (avatar, name, level), the friends'
// list button and a screenshot-and-share flow. It stands switched off: the
// constructor keeps the scene and the share image's name and returns before
// building anything (BUILD_TOOLS), so the layer is an empty node. What it
// would build is `build()` (which the development switch gardenFriends and
// tests call) and the operations below, each built in full.
//
// The garden scene makes one for each visit and shows and hides it with the
// HUD; of its operations it calls the friend-header pair and the two empty
// quest-panel hooks, and the friends strip slides its friends button.
#pragma once

#include <memory>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/Value.h"

namespace engine {
class FiniteTimeAction;
class Sprite;
}

namespace app {

class AvatarBox;
class GardenScene;
class UIButton;
class VelkLabelTTF;

class GardenSceneUI : public engine::Node {
public:
    /// The constructor returns before building its tools unless this holds.
    static constexpr bool BUILD_TOOLS = false;
    static constexpr const char* NAME = "uiLayer";
    static constexpr const char* SHARE_IMAGE = "gardenShare.png";
    static constexpr const char* SCREEN_SHOT = "screen.png";
    static constexpr int MAX_NEED_STAR = 10;
    static constexpr int NAME_CHARS = 5;
    static constexpr float FRIEND_BTN_Y = 55.f;
    static constexpr float FRIEND_BTN_HIDDEN_Y = -100.f;
    static constexpr float FRIEND_BTN_MOVE_SEC = 0.2f;
    static constexpr float FRIEND_BTN_LOCK_SEC = 1.f;
    static constexpr int SHARE_SIZE = 546;
    static constexpr int Z_SHOT = 200;
    static constexpr int Z_CLOSE = 300;

    /// `scene` owns the layer and outlives it.
    static std::shared_ptr<GardenSceneUI> create(GardenScene& scene);
    explicit GardenSceneUI(GardenScene& scene);

    /// What the constructor builds after its return: the camera and friends' buttons and the
    /// friend header.
    void build();

    /// The own garden: the header goes (a friend's name over the own garden would be wrong).
    void hideFriendAvatarPanel();
    /// The header from the selected friend; nothing without a header or a friend in the list.
    void showFriendAvatarPanel();
    /// Around building selection: nothing.
    void hideBtnWhenOpenQuestPanel() {}
    void showBtnWhenCloseQuestPanel() {}
    /// An index into the friends list (from 1); -1 clears it.
    void setSelectedFriendGardenIdx(int index) { m_selectedFriendGardenIdx = index; }
    [[nodiscard]] int selectedFriendGardenIdx() const { return m_selectedFriendGardenIdx; }
    /// Moves the friends' button in (true) or out; nothing without the button. On the way in the
    /// strip's touch-anywhere listener goes.
    void moveFriendBtn(bool show);
    [[nodiscard]] std::shared_ptr<engine::FiniteTimeAction> getActionMoveFriendBtn(bool show) const;
    /// The friends' list: the button and the strip's back-home button go, then the strip slides
    /// up (built the first time).
    void showFriendPanel();
    /// A screenshot into "screen.png", then the framed shot with its share and close buttons.
    void printScreen();
    /// The framed shot's node.
    engine::Node::Ptr createScreenShot();
    /// Shows or hides the share and close buttons where they exist.
    void isShowSendBtn(bool flag);
    /// The smallest star price of the quests that can start now, never above 10 (10 without any).
    [[nodiscard]] int currentMinNeedStar() const;
    /// Acts on a star label the layer never has: nothing.
    void refreshStarCount() {}

    [[nodiscard]] const std::string& imageName() const { return m_imageName; }
    [[nodiscard]] GardenScene& gardenScene() const { return m_gardenScene; }
    [[nodiscard]] const std::shared_ptr<UIButton>& cameraBtn() const { return m_cameraBtn; }
    [[nodiscard]] const std::shared_ptr<UIButton>& friendListBtn() const { return m_friendListBtn; }
    [[nodiscard]] bool canDoOperation() const { return m_canDoOperation; }
    [[nodiscard]] const engine::Node::Ptr& friendAvatarPanel() const { return m_friendAvatarPanel; }
    [[nodiscard]] const std::shared_ptr<AvatarBox>& friendAvatar() const { return m_friendAvatar; }
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& friendNickName() const { return m_friendNickName; }
    [[nodiscard]] const std::shared_ptr<VelkLabelTTF>& friendLevelLab() const { return m_friendLevelLab; }
    [[nodiscard]] const engine::Value& anonFriendsList() const { return m_anonFriendsList; }
    [[nodiscard]] const engine::Node::Ptr& screenShot() const { return m_screenShot; }
    [[nodiscard]] const std::shared_ptr<UIButton>& sendBtn() const { return m_sendBtn; }
    [[nodiscard]] const std::shared_ptr<UIButton>& closebutton() const { return m_closebutton; }

private:
    void buildFriendHeader();
    void share();

    GardenScene& m_gardenScene;  // owns this layer
    std::string m_imageName;
    std::shared_ptr<UIButton> m_cameraBtn;
    std::shared_ptr<UIButton> m_friendListBtn;
    bool m_canDoOperation = false;
    engine::Node::Ptr m_friendAvatarPanel;
    std::shared_ptr<AvatarBox> m_friendAvatar;
    std::shared_ptr<VelkLabelTTF> m_friendNickName;
    std::shared_ptr<VelkLabelTTF> m_friendLevelLab;
    engine::Value m_anonFriendsList;
    int m_selectedFriendGardenIdx = -1;
    engine::Node::Ptr m_screenShot;
    std::shared_ptr<UIButton> m_sendBtn;
    std::shared_ptr<UIButton> m_closebutton;
};

}  // namespace app
