/*
 * Drives a popup from set-up to removal. Set-up fixes the base state, then builds `node` and `bg`,
 * and a close button where one is wanted. Entering the scene scales `node` up and fades in the dim
 * layer that popups share through AdministrateFrame. onClose plays the reverse, then hands over to
 * a successor or removes the popup, and `isClose` lets that sequence run once.
 */
#include "app/common/popupview/PopupBox.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/Log.h"
#include "engine/nodes/Scale9Sprite.h"

namespace app {

// Resets closeParams and isClose, so entries meant for the close sequence have to be added after
// this call.
void PopupBox::initPopupBase() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    setContentSize(visible);
    closeParams = engine::Value::array();
    isClose = false;

    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        touchBegan(touch, event);
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

namespace {

// Searches depth-first from the node itself and stops at the first placeholder, so a background
// put together from several child sprites counts as missing when a single piece is.
bool drawsMissingArt(const engine::Node& node) {
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node); sprite && sprite->isPlaceholder()) return true;
    if (auto* sliced = dynamic_cast<const engine::Scale9Sprite*>(&node); sliced && sliced->isPlaceholder()) return true;
    for (const auto& child : node.getChildren())
        if (drawsMissingArt(*child)) return true;
    return false;
}

}  // namespace

void PopupBox::buildSkeleton(std::shared_ptr<engine::Sprite> background) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    node = engine::Node::create();
    node->setPosition(visible.width / 2.f, visible.height / 2.f);
    addChild(node);

    bg = background ? std::move(background) : engine::Sprite::create();
    bg->setTag(1);
    bg->setPosition(0.f, 0.f);
    node->addChild(bg);
    nodeSize = bg->getContentSize();
    node->setContentSize(nodeSize);
    if (nodeSize.width > 0 && nodeSize.height > 0 && drawsMissingArt(*bg)) {
        auto panel = engine::LayerColor::create(PANEL_FALLBACK_COLOR, nodeSize.width, nodeSize.height);
        panel->setName(PANEL_FALLBACK_NAME);
        bg->addChild(panel, -1);
    }
}

void PopupBox::buildCloseButton(const engine::Node::Ptr& parent, const engine::Vec2& itemPosition) {
    menu = UIButton::create();
    menu->setPosition(0.f, 0.f);
    parent->addChild(menu, 10);
    menu->setNormalImage("#close.png");
    close = menu->getMenuItem();
    close->setPosition(itemPosition);
    // The popup holds the button and the button holds this handler, so a shared handle here would
    // form a cycle and keep the popup alive.
    std::weak_ptr<PopupBox> weak = std::static_pointer_cast<PopupBox>(getSharedPtr());
    menu->setTouchFunc([weak](int, const std::shared_ptr<UIButtonItem>&) {
        if (auto self = weak.lock()) self->onClose();
    });
}

engine::Node::Ptr PopupBox::getContainer() const { return bg ? bg->getChildByTag(1) : nullptr; }

void PopupBox::onEnter() {
    PopupView::onEnter();
    playAnimation();
}

void PopupBox::onExit() { PopupView::onExit(); }

void PopupBox::updateTop(bool flag) { (void)flag; }

void PopupBox::playAnimation() {
    if (node) {
        // Set directly, so that the popup does not show at full size before the action's first
        // step.
        node->setScale(0.5f);
        node->runAction(engine::Ease<engine::EaseKind::BackOut>::create(engine::ScaleTo::create(OPEN_SEC, 1.f)));
    }
    playLayerAnimation(true);
}

// A closing popup is still counted here, because onClose removes it later. With two open, count is
// 2 and the layer stays dark for the one left; with one open, it fades to 0.
void PopupBox::playLayerAnimation(bool opening) {
    auto [layer, count] = AdministrateFrame::getInstance()->getLayer();
    if (!layer) return;
    if (opening) {
        // A successor opened by the close sequence of its predecessor starts while that one's
        // fade to 0 runs: the newest fade wins.
        layer->stopAllActions();
        layer->runAction(engine::FadeTo::create(LAYER_FADE_SEC, layerOpenOpacity()));
    } else if (count < 2) {
        layer->stopAllActions();
        layer->runAction(engine::FadeTo::create(LAYER_FADE_SEC, 0));
    }
}

// onClose waits for the returned time before it removes the popup, so an override has to return
// the length of its own animation. The dim fade is not included: it takes 0.15 s, against about
// 0.083 s here.
float PopupBox::playEndAnimation() {
    if (node) {
        // A popup closed within its first 14/60 s is still scaling up; without the stop, both
        // actions would set the scale.
        node->stopAllActions();
        node->runAction(engine::Ease<engine::EaseKind::SineIn>::create(engine::ScaleTo::create(CLOSE_SEC, 0.7f)));
    }
    playLayerAnimation(false);
    return CLOSE_SEC;
}

void PopupBox::onClose() {
    if (isClose) {
        engine::logDebug("PopupBox: ", getName(), " is already closing");
        return;
    }
    isClose = true;
    if (menu) menu->setEnabled(false);
    const float duration = playEndAnimation();
    updateTop(false);

    if (!closeParams.isTable()) closeParams = engine::Value::array();
    const size_t count = closeParams.length();
    // Keeps the popup alive to the end of this call, even if the hand-over drops its other owners.
    auto self = std::static_pointer_cast<PopupView>(getSharedPtr());
    // Entries are {name, params}, used from the end: with A then B, B opens and A remains. The
    // entry is erased before the hand-over, so closeParams then holds only the rest. The successor
    // opens at once, without waiting for `duration`.
    if (count > 0) {
        engine::Value entry = closeParams.get(static_cast<double>(count));
        closeParams.erase(static_cast<double>(count));
        // A successor nothing can build leaves this popup on the stack: it goes all the same.
        if (!transferPopup(self, entry.get(1.0).asString(), entry.get(2.0)) && getParent())
            AdministrateFrame::getInstance()->removeBox(self);
        return;
    }
    std::weak_ptr<PopupView> weak = self;
    runAction(engine::Sequence::create(engine::DelayTime::create(duration), engine::CallFunc::create([weak] {
                                           if (auto popup = weak.lock())
                                               AdministrateFrame::getInstance()->removeBox(popup);
                                       })));
}

std::shared_ptr<PopupView> transferPopup(const std::shared_ptr<PopupView>& target, const std::string& name,
                                         const engine::Value& params, engine::Node::Ptr parent) {
    auto* frame = AdministrateFrame::getInstance();
    engine::Node::Ptr holder = parent;
    // Looked up before transferBox, after which the target may have no parent.
    if (!holder && target && target->getParent()) holder = target->getParent()->getSharedPtr();
    auto view = frame->transferBox(target, name, params, parent);
    if (!view && frame->getLayer().first && frame->getLayer().second == 0 && holder) {
        // No name is on the stack, so this only drops the kept dim layer.
        frame->removeBox(name, holder);
    }
    return view;
}

}  // namespace app
