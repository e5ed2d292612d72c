/*
 * Puts the friend-list button, the visited friend's header and the photo card on the garden's
 * screen, and finds the lowest star count among the triggered quests. create only constructs the
 * node; build must follow to make the controls, which start hidden. moveFriendBtn slides the
 * button in or out, and m_canDoOperation shuts out taps on it until the slide ends. A photo goes
 * from printScreen to createScreenShot, which fills m_screenShot and its two buttons, and then to
 * share, which captures the card and passes the picture on. Captures and slides finish later, so
 * their callbacks hold this node weakly.
 */
#include "app/garden/GardenSceneUI.h"

#include <algorithm>

#include "app/common/ui/AvatarBox.h"
#include "app/common/ui/UIButton.h"
#include "app/data/FriendsData.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenScene.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/popupview/GardenFriendsPanel.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "velk/ScreenShot.h"
#include "velk/VelkDevice.h"

namespace app {

namespace {

constexpr float AVATAR_AT_X = 0.17f, AVATAR_DROP = 0.38f, AVATAR_SCALE = 0.75f;
constexpr float NICK_AT_X = 0.6f, NICK_RAISE = 15.f, LEVEL_DROP = 20.f;
constexpr float SHOT_SCALE = 0.68f;
constexpr float SHOT_X = 0.f, SHOT_Y = 340.f, SHOT_W = 750.f, SHOT_H = 770.f;
constexpr float DESIGN_HEIGHT = 1334.f;

engine::Size screenSize() { return engine::Director::getInstance()->getVisibleSize(); }

bool isTablet() {
    const engine::Size screen = screenSize();
    return velk::VelkDevice::getPlatform() == "ios" && screen.width > 0 && screen.height / screen.width >= 0.74f;
}

}  // namespace

// The object has to belong to a shared_ptr before build runs, because build calls
// shared_from_this, which throws inside a constructor; the controls therefore cannot be made
// there.
std::shared_ptr<GardenSceneUI> GardenSceneUI::create(GardenScene& scene) {
    return std::make_shared<GardenSceneUI>(scene);
}

GardenSceneUI::GardenSceneUI(GardenScene& scene) : m_gardenScene(scene), m_imageName(SHARE_IMAGE) {
    setName(NAME);
}

void GardenSceneUI::build() {
    const engine::Size screen = screenSize();
    m_cameraBtn = utils::createButton("#house_carmera.png", {0.f, 300.f}, [this] { printScreen(); }, shared_from_this());
    m_cameraBtn->setVisible(false);
    m_canDoOperation = true;
    m_friendListBtn = utils::createButton("#house_friend_list_btn.png", {screen.width / 2, FRIEND_BTN_Y}, [this] {
        auto* garden = m_gardenScene.ownWorld().model();
        if (m_canDoOperation && !(garden && garden->isOpenBuilSelectLayer())) showFriendPanel();
    }, shared_from_this());
    m_friendListBtn->setVisible(false);
    buildFriendHeader();
    // The button takes no taps for the first FRIEND_BTN_LOCK_SEC seconds. This lock is separate
    // from m_canDoOperation, and the delayed call reaches the button weakly in case it has gone by
    // then.
    m_friendListBtn->setEnabled(false);
    std::weak_ptr<UIButton> button = m_friendListBtn;
    runAction(engine::Sequence::create(engine::DelayTime::create(FRIEND_BTN_LOCK_SEC), engine::CallFunc::create([button] {
                                           if (auto held = button.lock()) held->setEnabled(true);
                                       })));
}

// The panel hangs from the screen's top left corner by its own (0, 1) anchor. The avatar, nickname
// and LV.1 set here last until showFriendAvatarPanel writes a friend's own.
void GardenSceneUI::buildFriendHeader() {
    const engine::Size screen = screenSize();
    auto bg = engine::Sprite::create("#friends_garden_avatar_bg.png");
    const engine::Size size = bg->getContentSize();
    m_friendAvatarPanel = engine::Node::create();
    m_friendAvatarPanel->setContentSize(size);
    m_friendAvatarPanel->setAnchorPoint({0.f, 1.f});
    m_friendAvatarPanel->setPosition({0.f, screen.height});
    m_friendAvatarPanel->setVisible(false);
    bg->setPosition({size.width / 2, size.height / 2});
    m_friendAvatarPanel->addChild(bg);
    addChild(m_friendAvatarPanel);

    // The common height for avatar and text, 0.38 of the background down from its top: on a
    // background 100 high the line is at 62, the name at 77 and the level at 42.
    const float line = size.height - size.height * AVATAR_DROP;
    m_friendAvatar = AvatarBox::create({"#avatar_1.png", 1});
    m_friendAvatar->setScale(AVATAR_SCALE);
    m_friendAvatar->setPosition({size.width * AVATAR_AT_X, line});
    m_friendAvatarPanel->addChild(m_friendAvatar);
    m_friendNickName = utils::createLabel(utils::labelParams(Language::getLocalString("GardenSceneUI_nickname"), 25.f,
                                                             std::nullopt, {size.width * NICK_AT_X, line + NICK_RAISE},
                                                             m_friendAvatarPanel));
    m_friendLevelLab = utils::createLabel(
        utils::labelParams("LV.1", 22.f, std::nullopt, {size.width * NICK_AT_X, line - LEVEL_DROP}, m_friendAvatarPanel));
}

// Fills the header before showing it, so no earlier friend is seen. The selected index counts from
// 1 and -1 means none: with three friends 1 to 3 pass, while 0 and 4 return early and leave the
// panel as it was, shown or hidden.
void GardenSceneUI::showFriendAvatarPanel() {
    if (!m_friendAvatarPanel) return;
    m_anonFriendsList = FriendsData::getFriends();
    const int index = m_selectedFriendGardenIdx;
    const size_t count = m_anonFriendsList.isTable() ? m_anonFriendsList.length() : 0;
    if (index == -1 || count == 0 || index < 1 || static_cast<size_t>(index) > count) return;
    const engine::Value& friendRecord = m_anonFriendsList.get(static_cast<double>(index));
    m_friendAvatar->updateAvatar(friendRecord.get("avatarImg").asString());
    m_friendNickName->setString(utils::setAnyCodeString(friendRecord.get("name").asString(), NAME_CHARS).value_or(""));
    const engine::Value& level = friendRecord.get("level");
    m_friendLevelLab->setString("LV." + (level.isNil() ? std::string("1") : level.asString()));
    m_friendAvatarPanel->setVisible(true);
}

void GardenSceneUI::hideFriendAvatarPanel() {
    if (m_friendAvatarPanel) m_friendAvatarPanel->setVisible(false);
}

std::shared_ptr<engine::FiniteTimeAction> GardenSceneUI::getActionMoveFriendBtn(bool show) const {
    const engine::Size screen = screenSize();
    if (show)
        return engine::EaseSineIn::create(engine::MoveTo::create(FRIEND_BTN_MOVE_SEC, {screen.width / 2, FRIEND_BTN_Y}));
    return engine::MoveTo::create(FRIEND_BTN_MOVE_SEC, {screen.width / 2, FRIEND_BTN_HIDDEN_Y});
}

void GardenSceneUI::moveFriendBtn(bool show) {
    if (!m_friendListBtn) return;
    auto button = m_friendListBtn->getMenuItem();
    // Dropping the old slide also drops its pending steps; otherwise a hide still under way would
    // make the button invisible after a later show.
    button->stopAllActions();
    // Cleared until done runs at the end of whichever slide is last, so taps on the button are
    // ignored meanwhile.
    m_canDoOperation = false;
    std::weak_ptr<GardenSceneUI> weak = std::static_pointer_cast<GardenSceneUI>(shared_from_this());
    auto done = engine::CallFunc::create([weak] {
        if (auto self = weak.lock()) self->m_canDoOperation = true;
    });
    if (show) {
        m_friendListBtn->setVisible(true);
        button->runAction(engine::Sequence::create(getActionMoveFriendBtn(true), done));
        if (auto strip = m_gardenScene.getFriendsPanelLayer(); strip && strip->clickNode())
            strip->touchAnywhereCloseFriendListView(false);
        return;
    }
    std::weak_ptr<UIButton> held = m_friendListBtn;
    button->runAction(engine::Sequence::create(getActionMoveFriendBtn(false), engine::CallFunc::create([held] {
                                                   if (auto b = held.lock()) b->setVisible(false);
                                               }),
                                               done));
}

// The button slides out even when there is no strip to open. A strip that already has its click
// node is moved back in instead of being shown anew.
void GardenSceneUI::showFriendPanel() {
    moveFriendBtn(false);
    auto strip = m_gardenScene.getFriendsPanelLayer();
    if (!strip) return;
    strip->moveBackHomeBtnInFriendGarden(false);
    if (strip->clickNode()) strip->moveFriendPanel(true);
    else strip->showFriendList();
}

// The card is built in the capture's callback, not before, so it cannot appear in that capture.
// Card, holder and this node form the nesting that share counts on.
void GardenSceneUI::printScreen() {
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    std::weak_ptr<GardenSceneUI> weak = std::static_pointer_cast<GardenSceneUI>(shared_from_this());
    utils::ScreenShot(scene, SCREEN_SHOT, 0, 0, [weak](const std::string&) {
        auto self = weak.lock();
        if (!self) return;
        auto shot = self->createScreenShot();
        auto holder = engine::Node::create();
        holder->addChild(shot);
        const engine::Size size = shot->getContentSize();
        holder->setPosition({size.width / 2, size.height / 2});
        self->addChild(holder, Z_SHOT);
        self->isShowSendBtn(true);
    });
}

engine::Node::Ptr GardenSceneUI::createScreenShot() {
    const engine::Size screen = screenSize();
    m_screenShot = engine::Node::create();
    m_screenShot->setName("screenShot");
    m_screenShot->addChild(engine::Sprite::create("#screenBox.png"), 2);
    auto ribbon = engine::Sprite::create("#bg_title.png");
    ribbon->setPosition({-188.f, 180.f});
    m_screenShot->addChild(ribbon, 30);
    float x = SHOT_X, y = SHOT_Y, w = SHOT_W, h = SHOT_H;
    // Both sides come out equal, as the width is scaled by 770 / 750 on top of s. At a height of
    // 667, s is 0.5 and the region is 385 by 385, starting at x 61.6 and y 170.
    if (isTablet()) {
        const float s = screen.height / DESIGN_HEIGHT;
        const float wide = s * SHOT_H / SHOT_W;
        x = 120.f * wide;
        y = SHOT_Y * s;
        w = SHOT_W * wide;
        h = SHOT_H * s;
    }
    auto view = velk::ScreenShot::create(x, y, w, h, 0);
    view->setScale(SHOT_SCALE);
    m_screenShot->addChild(view, 1);
    auto photo = utils::createLabel(utils::labelParams(Language::getLocalString("GardenSceneUI_photo"), 24.f,
                                                       engine::Color4B{255, 0, 0, 255}, {-192.f, 190.f}, m_screenShot));
    photo->setRotation(-45.f);
    photo->setVisible(false);
    auto title = utils::createLabel(utils::labelParams(Language::getLocalString("GardenSceneUI_shotTitle"), 24.f,
                                                       engine::Color4B{255, 255, 255, 255}, {-192.f, 200.f},
                                                       m_screenShot));
    title->setRotation(-45.f);

    // The close button is this node's child and not the card's, so hiding the card would leave it
    // standing; isShowSendBtn hides it as well. The card is hidden, not removed.
    m_closebutton = utils::createButton("#close.png", {650.f, 900.f}, [this] {
        if (m_screenShot) m_screenShot->setVisible(false);
        isShowSendBtn(false);
    }, shared_from_this());
    m_closebutton->setLocalZOrder(Z_CLOSE);
    m_sendBtn = utils::createButton("#fb_common_btn.png", {0.f, -400.f}, [this] { share(); }, m_screenShot);
    auto params = utils::labelParams(Language::getLocalString("Common_share"), 30.f, std::nullopt, {220.f, 60.f},
                                     m_sendBtn->getMenuItem());
    params.shadow_color = engine::Color4B{0, 0, 0, 255};
    utils::createLabel(params);
    return m_screenShot;
}

void GardenSceneUI::share() {
    if (!m_screenShot) return;
    // The send button is part of the card, so it has to be hidden before the capture or it would
    // be in the picture.
    isShowSendBtn(false);
    // The card's parent is the holder from printScreen, so this is the node the holder was added
    // to. It drops behind its siblings for the capture and returns to order 1 in the callback.
    auto grand = m_screenShot->getParent() ? m_screenShot->getParent()->getParent() : nullptr;
    if (grand) grand->setLocalZOrder(-999);
    std::weak_ptr<GardenSceneUI> weak = std::static_pointer_cast<GardenSceneUI>(shared_from_this());
    std::weak_ptr<engine::Node> weakGrand = grand ? grand->getSharedPtr() : nullptr;
    utils::ScreenShot(m_screenShot, m_imageName, SHARE_SIZE, SHARE_SIZE, [weak, weakGrand](const std::string&) {
        auto self = weak.lock();
        if (!self || !self->m_screenShot) return;
        self->m_screenShot->setVisible(false);
        velk::VelkDevice::sendSharePhoto(self->m_imageName, "", "", [weak, weakGrand](bool ok) {
            auto back = weakGrand.lock();
            if (!ok) return;
            if (back) back->setLocalZOrder(1);
            if (auto again = weak.lock()) {
                again->isShowSendBtn(true);
                if (again->m_screenShot) again->m_screenShot->setVisible(true);
            }
        });
        if (auto back = weakGrand.lock()) back->setLocalZOrder(1);
    });
}

void GardenSceneUI::isShowSendBtn(bool flag) {
    if (m_sendBtn) m_sendBtn->setVisible(flag);
    if (m_closebutton) m_closebutton->setVisible(flag);
}

// Never returns more than MAX_NEED_STAR, which is also the answer with no model or no triggered
// quest. Quests without a numeric star are passed over. Needs of 3 and 1 give 1, if the maximum is
// no lower.
int GardenSceneUI::currentMinNeedStar() const {
    auto* garden = m_gardenScene.ownWorld().model();
    int least = MAX_NEED_STAR;
    if (!garden) return least;
    for (const auto& id : garden->getAllTriggerQuestIds())
        if (const GardenJson* quest = garden->getQuestById(id)) {
            const auto star = quest->find("star");
            if (star != quest->end() && star->is_number()) least = std::min(least, star->get<int>());
        }
    return least;
}

}  // namespace app
