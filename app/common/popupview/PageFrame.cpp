/*
 * Wraps a MessagePanel in a NewBox, hung under a content node at the centre of the visible screen.
 * Closing and leaving the scene both empty that node before the base does its part.
 */
#include "app/common/popupview/PageFrame.h"

#include "app/language/Language.h"
#include "engine/Director.h"
#include "engine/render/SpriteFrameCache.h"

namespace app {

std::shared_ptr<PageFrame> PageFrame::create() {
    auto frame = std::make_shared<PageFrame>();
    // Loaded before the box and the panel are created, so that frames from this sheet can already
    // be found by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("message.plist");
    frame->initNewBox({.name = Language::getLocalString("MessagePanel_00007"), .bg = "#new_bg_mid.png"});
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    frame->m_contentNode = engine::Node::create();
    frame->m_contentNode->setName("contentNode");
    frame->m_contentNode->setPosition(screen.width / 2.f, screen.height / 2.f);
    frame->addChild(frame->m_contentNode, 5);
    auto panel = MessagePanel::create();
    panel->setName("MessagePanel");
    frame->m_contentNode->addChild(panel);
    return frame;
}

// Null once onClose or onExit has emptied the content node.
std::shared_ptr<MessagePanel> PageFrame::panel() const {
    return std::dynamic_pointer_cast<MessagePanel>(m_contentNode->getChildByName("MessagePanel"));
}

void PageFrame::onClose() {
    if (isClose) return;
    m_contentNode->removeAllChildren();
    NewBox::onClose();
}

void PageFrame::onExit() {
    m_contentNode->removeAllChildren();
    NewBox::onExit();
}

}  // namespace app
