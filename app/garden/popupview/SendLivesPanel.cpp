/*
 * Shows a lives popup whose content is built on first entry, not in create(). Both of its buttons
 * end in notReady(), which hands over to a message box and gives that box a callback asking for
 * this panel again by NAME. The callback and the button handlers avoid owning the panel, so it can
 * be destroyed while they still exist.
 */
#include "app/garden/popupview/SendLivesPanel.h"

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/config/consts.h"
#include "app/garden/popupview/RefillLivesPanel.h"
#include "app/language/Language.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"

namespace app {

using engine::Value;

std::shared_ptr<SendLivesPanel> SendLivesPanel::create(const Value& params) {
    auto panel = std::make_shared<SendLivesPanel>();
    panel->params = params;
    panel->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    auto title = shadowedTitle(Language::getLocalString("SENDLIVES_0001"));
    title.size = 40.f;
    addTitlePlate(*panel, title);
    return panel;
}

// Calls PopupView::onEnter() directly, passing over NewBox's level. The m_built flag keeps a
// second entry from adding another set of hearts, buttons and top bar.
void SendLivesPanel::onEnter() {
    PopupView::onEnter();
    if (m_built) return;
    m_built = true;
    initKey();
    createTopBarBox();
}

std::shared_ptr<UIButton> SendLivesPanel::createButton(const std::string& image, const engine::Vec2& position,
                                                       ButtonCallback callback, const engine::Node::Ptr& parent) {
    return NewBox::createButton(parent, image, position, std::move(callback), 10);
}

void SendLivesPanel::initKey() {
    // The light, paper and hearts are all placed from this one point, so moving it shifts the
    // whole picture together.
    const engine::Vec2 centre{nodeSize.width / 2.f, nodeSize.height * 0.55f};
    auto light = addBoxSprite(bg, "#SendLives_light.png", "light", centre, 0);
    light->setScale(0.8f);
    auto paper = addBoxSprite(bg, "#SendLives_bg2.png", "paper", centre);
    const engine::Size paperSize = paper->getContentSize();
    struct Heart {
        float x, rotation, scale;
    };
    // Each entry is a horizontal offset, a rotation and a scale. The first heart is upright at
    // full size in the middle; the second sits 110 to the left at half size, the third 110 to the
    // right at three quarters. All three are 30 above the centre, at order 2 over the light's 0.
    for (const Heart& h : {Heart{0.f, 0.f, 1.f}, Heart{-110.f, 38.f, 0.5f}, Heart{110.f, 29.f, 0.75f}}) {
        auto heart = addBoxSprite(bg, "#SendLives_heart.png", "heart", {centre.x + h.x, centre.y + 30.f}, 2);
        heart->setRotation(h.rotation);
        heart->setScale(h.scale);
    }
    addBoxText(paper, {.text = Language::getLocalString("SENDLIVES_0002"),
                       .size = 24.f,
                       .position = {paperSize.width / 2.f, paperSize.height * 0.2f},
                       .maxWidth = paperSize.width * 0.8f,
                       .name = "caption"});
    // The handlers belong to buttons inside this panel, so a strong pointer here could make the
    // panel keep itself alive.
    std::weak_ptr<SendLivesPanel> weak = std::static_pointer_cast<SendLivesPanel>(getSharedPtr());
    m_send = addCaptionButton(*this, bg, "#btn_blue.png", {nodeSize.width * 0.75f, 60.f}, "SENDLIVES_0003", [weak] {
        if (auto self = weak.lock()) self->sendLives();
    });
    m_send->setName("send");
    m_ask = addCaptionButton(*this, bg, "#btn_blue.png", {nodeSize.width * 0.25f, 60.f}, "SENDLIVES_0004", [weak] {
        if (auto self = weak.lock()) self->askLives();
    });
    m_ask->setName("ask");
}

// Calling this again replaces the bar: the old one is detached first, so two do not overlap.
std::shared_ptr<TopBarBox> SendLivesPanel::createTopBarBox() {
    if (m_topBar) m_topBar->removeFromParent();
    m_topBar = TopBarBox::create({TOP_BAR_ITEM_HP}, false);
    addChild(m_topBar, 20);
    return m_topBar;
}

// Does nothing once the panel is closing, so a late tap cannot start a second transfer. The title
// key is the only thing that differs between the two buttons.
void SendLivesPanel::notReady(const char* titleKey) {
    if (isClose) return;
    Value box = Value::table();
    box.set("title", Language::getLocalString(titleKey));
    box.set("content", Language::getLocalString("Common_Notready"));
    // The running scene is looked up when the callback fires, not captured now, because it may
    // have changed while the message box was open. With no running scene nothing is reopened.
    box.set("callBack", PopupCallbacks::wrap([] {
        if (auto scene = engine::Director::getInstance()->getRunningScene())
            AdministrateFrame::getInstance()->newBox(NAME, scene);
    }));
    transferPopup(std::static_pointer_cast<PopupView>(getSharedPtr()), "UnknownErrorBox", box,
                  engine::Director::getInstance()->getRunningScene());
}

void SendLivesPanel::sendLives() { notReady("SENDLIVES_0005"); }

// Uses the same title key as the panel's own heading.
void SendLivesPanel::askLives() { notReady("SENDLIVES_0001"); }

// Makes closing repeatable: once isClose is set, further calls stop before the base class runs
// again.
void SendLivesPanel::onClose() {
    if (isClose) return;
    NewBox::onClose();
}

}  // namespace app
