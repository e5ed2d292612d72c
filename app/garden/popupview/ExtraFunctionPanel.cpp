/*
 * Runs a full-screen popup whose tabs swap pages inside one node. create only prepares a box with
 * its own frame hidden; onEnter picks the first tab, hides the garden's HUD and schedules the back
 * button. A tab change goes through showFunctionBtns, which records the index, has tabLayer make
 * or reuse the page, and then redraws the tab buttons from that index. Pages stay attached and are
 * only hidden, so their state survives a switch. onClose drops the page shown and ends with the
 * caller's callback, while onExit brings the HUD back.
 */
#include "app/garden/popupview/ExtraFunctionPanel.h"

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/garden/MissionLayer.h"
#include "app/garden/RolesLayer.h"
#include "app/garden/popupview/AlbumPanel.h"
#include "app/garden/popupview/FriendsPanel.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"

namespace app {

std::shared_ptr<ExtraFunctionPanel> ExtraFunctionPanel::create(const engine::Value& params) {
    auto panel = std::make_shared<ExtraFunctionPanel>();
    // Anything but a table becomes an empty one, so the later lookups of isFromAlbum and
    // closeCallBack have a table to read.
    panel->params = params.isTable() ? params : engine::Value::table();
    panel->initNewBox({.name = "", .bg = "#exitpanel_bg_1.png", .scaleFullScreen = false, .titlePos = {}});
    panel->bg->setVisible(false);
    if (panel->menu) panel->menu->setVisible(false);
    panel->node->setContentSize(engine::Director::getInstance()->getVisibleSize());
    return panel;
}

// Moves the origin from the screen's lower left corner to its middle: on a 960 by 640 view, {70,
// 70} becomes {-410, -250}.
engine::Vec2 ExtraFunctionPanel::fromScreen(const engine::Vec2& point) const {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    return {point.x - screen.width / 2.f, point.y - screen.height / 2.f};
}

void ExtraFunctionPanel::onEnter() {
    // No opening animation and no fade of the dim layer: the base's is skipped.
    PopupView::onEnter();
    // Entering a second time stops here, so no second back button is scheduled and the chosen tab
    // stays.
    if (m_entered) return;
    m_entered = true;
    std::weak_ptr<ExtraFunctionPanel> weak = std::static_pointer_cast<ExtraFunctionPanel>(getSharedPtr());
    runAction(engine::Sequence::create(engine::DelayTime::create(BACK_DELAY_SEC), engine::CallFunc::create([weak] {
                                           auto self = weak.lock();
                                           // The popup may have gone or begun to close during the
                                           // delay; then no button is made.
                                           if (!self || self->isClose) return;
                                           self->m_back = utils::createButton(
                                               "#back_btn.png", self->fromScreen({BACK_AT, BACK_AT}),
                                               [weak] {
                                                   // The panel holds the button through m_back, so a
                                                   // strong pointer in the button's callback would keep
                                                   // both alive for good.
                                                   if (auto held = weak.lock()) held->onClose();
                                               },
                                               nullptr);
                                           self->m_back->setName("backBtn");
                                           self->node->addChild(self->m_back, BUTTON_Z);
                                       })));
    // While ALBUM_SHOWN is false this is false whatever the caller passed, and the quest page
    // opens first.
    const bool album = ALBUM_SHOWN && params.get("isFromAlbum").isTruthy();
    showFunctionBtns(album ? ALBUM_TAB : MISSION_TAB);
    setUiBtnHide();
}

void ExtraFunctionPanel::onExit() {
    // Done on exit and not only in onClose, so a notebook removed without closing still gives the
    // HUD back.
    setUiBtnShow();
    PopupBox::onExit();
}

void ExtraFunctionPanel::showFunctionBtns(int index) {
    if (index == currentBtnOnIndex) return;
    // Set before the calls below, because refreshTabButtons compares each button with it.
    currentBtnOnIndex = index;
    tabLayer(index);
    buildTabButtons();
    refreshTabButtons();
}

// An index that matches no tab leaves the page shown as it is.
void ExtraFunctionPanel::tabLayer(int index) {
    if (index == MISSION_TAB) showMissionLayer();
    else if (index == ALBUM_TAB) showAlbumLayer();
    else if (index == CONTACTS_TAB) showFriendsLayer();
    else if (index == ROLES_TAB) showRolesLayer();
}

void ExtraFunctionPanel::showPage(const engine::Node::Ptr& page) {
    // Only a page without a parent is added; one shown before is still attached and just needs to
    // be made visible.
    if (!page->getParent()) {
        page->setPosition(0.f, 0.f);
        node->addChild(page, PAGE_Z);
    }
    // The comparison keeps a page from being hidden when it is shown again.
    if (currentLayer && currentLayer != page) currentLayer->setVisible(false);
    page->setVisible(true);
    currentLayer = page;
}

void ExtraFunctionPanel::showMissionLayer() {
    // The page gets a plain pointer to this notebook and no share in its ownership, so it must not
    // use it after the notebook is gone.
    if (!missionLayer) missionLayer = MissionLayer::create(this);
    showPage(missionLayer);
}

void ExtraFunctionPanel::showAlbumLayer() {
    if (!albumLayer) albumLayer = PhotoAlbumPanel::create(this);
    showPage(albumLayer);
}

void ExtraFunctionPanel::showFriendsLayer() {
    if (!friendsLayer) friendsLayer = FriendsPanel::create(this);
    showPage(friendsLayer);
}

void ExtraFunctionPanel::showRolesLayer() {
    if (!rolesLayer) rolesLayer = RolesLayer::create(this);
    showPage(rolesLayer);
}

void ExtraFunctionPanel::buildTabButtons() {
    // The four buttons are made together, so the first one stands for all of them.
    if (missionBtn) return;
    std::weak_ptr<ExtraFunctionPanel> weak = std::static_pointer_cast<ExtraFunctionPanel>(getSharedPtr());
    auto make = [&](int index, const char* image, const char* name) {
        // Centres the row on zero: three tabs 160 apart land at -160, 0 and 160, four tabs 120
        // apart at -180, -60, 60 and 180.
        const float x = (float(index) - 1.f - float(TAB_COUNT - 1) / 2.f) * TAB_SPACING;
        // Half the width is added because fromScreen takes it off again; x stays an offset from
        // the middle while TAB_Y counts from the bottom edge.
        const engine::Vec2 position = fromScreen({engine::Director::getInstance()->getVisibleSize().width / 2.f + x, TAB_Y});
        auto button = utils::createButton(image, position, [weak, index] {
            if (auto self = weak.lock()) self->showFunctionBtns(index);
        }, nullptr);
        button->setName(name);
        node->addChild(button, BUTTON_Z);
        return button;
    };
    missionBtn = make(MISSION_TAB, "#btn_mission_off.png", "missionBtn");
    albumBtn = make(ALBUM_TAB, "#icon_album_off.png", "albumBtn");
    albumBtn->setVisible(ALBUM_SHOWN);
    contactsBtn = make(CONTACTS_TAB, "#btn_contacts_off.png", "contactsBtn");
    rolesBtn = make(ROLES_TAB, "#btn_roles_off.png", "rolesBtn");
}

void ExtraFunctionPanel::refreshTabButtons() {
    auto set = [this](const std::shared_ptr<UIButton>& button, int index, const char* on, const char* off) {
        if (!button) return;
        const bool shown = index == currentBtnOnIndex;
        button->setNormalImage(shown ? on : off);
        // The shown tab's button is disabled, the others can be tapped.
        button->setEnabled(!shown);
    };
    set(missionBtn, MISSION_TAB, "#btn_mission_on.png", "#btn_mission_off.png");
    set(albumBtn, ALBUM_TAB, "#icon_album_on.png", "#icon_album_off.png");
    set(contactsBtn, CONTACTS_TAB, "#btn_contacts_on.png", "#btn_contacts_off.png");
    set(rolesBtn, ROLES_TAB, "#btn_roles_on.png", "#btn_roles_off.png");
}

void ExtraFunctionPanel::onClose() {
    if (isClose) return;
    // Comes before the page is removed; the manager may be null.
    if (auto* garden = GardenManager::getInstance()) garden->setShowTaskComplete();
    if (currentLayer) {
        currentLayer->removeFromParent();
        // Clears the member that also holds the page, so the notebook keeps no second reference to
        // it.
        if (currentLayer == missionLayer) missionLayer.reset();
        else if (currentLayer == rolesLayer) rolesLayer.reset();
        else if (currentLayer == friendsLayer) friendsLayer.reset();
        currentLayer.reset();
    }
    setVisible(false);
    NewBox::onClose();
    if (auto screen = Game::current().runningScreen()) screen->showUIBtns();
    // The callback runs last, after the base close and the return of the HUD buttons, so whatever
    // it opens comes after this popup's own closing work.
    PopupCallbacks::call(params.get("closeCallBack"));
}

void ExtraFunctionPanel::setUiBtnHide() {
    // Under a running scene of another type the cast gives null and nothing is hidden.
    auto* scene = dynamic_cast<GardenScene*>(engine::Director::getInstance()->getRunningScene().get());
    if (!scene) return;
    scene->hideTopBarBox();
    scene->hideUIBtns();
}

void ExtraFunctionPanel::setUiBtnShow() {
    // onExit leads here, possibly while the director is already gone, so a null director is
    // accepted.
    auto* director = engine::Director::instanceIfAlive();
    auto* scene = director ? dynamic_cast<GardenScene*>(director->getRunningScene().get()) : nullptr;
    if (!scene) return;
    scene->showTopBarBox();
    scene->showUIBtns();
}

}  // namespace app
