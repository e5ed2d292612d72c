// The notebook: the garden's full-screen book of tabs, the quest page
// (Mission), the photo album (Album, switched off), the publisher-SDK account
// page (Contacts) and the cast's cards (Roles). A popup on the manager's
// stack, opened through the HUD's popNoteBook with {isFromAlbum, level,
// closeCallBack} or nothing.
//
// Each page is made the first time its tab shows and lives until the
// notebook goes; switching tabs hides the page shown before. The back button
// comes 0.5 s after the notebook enters. Closing it (onClose) marks what the
// quest page showed as seen; a notebook removed without its onClose (handed
// over, or cleared by a scene switch) marks nothing.
#pragma once

#include <memory>

#include "app/common/popupview/NewBox.h"

namespace app {

class MissionLayer;
class PhotoAlbumPanel;
class FriendsPanel;
class RolesLayer;

class ExtraFunctionPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.ExtraFunctionPanel";
    static constexpr const char* NAME = "ExtraFunctionPanel";
    /// The album tab; off in this game.
    static constexpr bool ALBUM_SHOWN = false;
    static constexpr int MISSION_TAB = 1;
    static constexpr int ALBUM_TAB = ALBUM_SHOWN ? 2 : -1;
    static constexpr int CONTACTS_TAB = ALBUM_SHOWN ? 3 : 2;
    static constexpr int ROLES_TAB = ALBUM_SHOWN ? 4 : 3;
    static constexpr int TAB_COUNT = ALBUM_SHOWN ? 4 : 3;
    static constexpr float TAB_SPACING = ALBUM_SHOWN ? 120.f : 160.f;
    static constexpr float TAB_Y = 70.f;           // above the screen's bottom edge
    static constexpr float BACK_AT = 70.f;         // from the lower left corner
    static constexpr float BACK_DELAY_SEC = 0.5f;
    static constexpr int PAGE_Z = 1;
    static constexpr int BUTTON_Z = 10;
    static constexpr int DETAIL_Z = 20;            // an ID card over the pages and the tabs

    static std::shared_ptr<ExtraFunctionPanel> create(const engine::Value& params);

    void onEnter() override;
    void onExit() override;
    /// Shows tab `index`; nothing when it is shown already.
    void showFunctionBtns(int index);
    /// The page of tab `index`, made the first time.
    void tabLayer(int index);
    void showMissionLayer();
    void showAlbumLayer();
    void showFriendsLayer();
    void showRolesLayer();
    /// Marks the quest page's lists as seen, removes the shown page, runs the base close,
    /// shows the HUD's buttons and calls closeCallBack.
    void onClose() override;
    /// The garden HUD hidden or shown again through the running scene.
    static void setUiBtnHide();
    static void setUiBtnShow();

    engine::Value params;
    int currentBtnOnIndex = -1;
    engine::Node::Ptr currentLayer;
    std::shared_ptr<MissionLayer> missionLayer;
    std::shared_ptr<PhotoAlbumPanel> albumLayer;
    std::shared_ptr<FriendsPanel> friendsLayer;
    std::shared_ptr<RolesLayer> rolesLayer;
    std::shared_ptr<UIButton> missionBtn;
    std::shared_ptr<UIButton> albumBtn;
    std::shared_ptr<UIButton> contactsBtn;
    std::shared_ptr<UIButton> rolesBtn;

    [[nodiscard]] const std::shared_ptr<UIButton>& backButton() const { return m_back; }
    /// Where a node added to the notebook's node stands for screen point `point`.
    [[nodiscard]] engine::Vec2 fromScreen(const engine::Vec2& point) const;

    ExtraFunctionPanel() = default;  // make_shared only

private:
    void buildTabButtons();
    void refreshTabButtons();
    /// `page` added to the notebook's node the first time, shown in place of the current one.
    void showPage(const engine::Node::Ptr& page);

    bool m_entered = false;
    std::shared_ptr<UIButton> m_back;
};

}  // namespace app
