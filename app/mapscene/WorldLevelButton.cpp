/*
 * Shows a level button whose picture, size and enabled state all follow m_look. create and
 * setEnabled set the look and showLook applies it; playAim lets a star animation trigger
 * setEnabled. The touch listener exists between onEnter and onExit and passes accepted taps to
 * onTap. The button must be owned by a shared_ptr, since playAim calls shared_from_this.
 */
#include "app/mapscene/WorldLevelButton.h"

#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "velk/SkeletonNode.h"
#include "velk/SpineCache.h"

namespace app::mapscene {

namespace {
constexpr float STAR_TIME_SCALE = 2.f;
const engine::Color4B NUMBER_COLOR{255, 255, 255, 255};
const engine::Color4B NUMBER_OUTLINE{84, 49, 0, 255};
}  // namespace

std::shared_ptr<WorldLevelButton> WorldLevelButton::create(int level, Look look) {
    auto button = std::make_shared<WorldLevelButton>();
    button->m_level = level;
    button->m_look = look;
    button->bg = engine::Sprite::create();
    button->addChild(button->bg);
    button->showLook();
    auto params = utils::labelParams(std::to_string(level), 30.f, NUMBER_COLOR, {}, button);
    params.outline_color = NUMBER_OUTLINE;
    params.outline_size = 3;
    utils::createLabel(params);
    return button;
}

void WorldLevelButton::showLook() {
    const char* image = m_look == Look::passed ? PASSED_IMAGE : m_look == Look::next ? NEXT_IMAGE : LOCKED_IMAGE;
    bg->setTexture(image);
    // The button takes its picture's size, which WorldMapPreview::cullButtons reads to decide
    // visibility.
    setContentSize(bg->getContentSize());
}

void WorldLevelButton::setEnabled(bool enabled, const std::string& mode) {
    m_look = !enabled ? Look::locked : mode == PASSED_MODE ? Look::passed : Look::next;
    showLook();
}

void WorldLevelButton::playAim() {
    auto star = velk::SpineCache::getInstance()->getSpine(STAR_JSON, STAR_ATLAS, STAR_PNG, 1.f);
    // Without the star no event would come, so the button is enabled at once.
    if (!star) {
        setEnabled(true);
        return;
    }
    star->setTimeScale(STAR_TIME_SCALE);
    std::weak_ptr<WorldLevelButton> weak = std::static_pointer_cast<WorldLevelButton>(shared_from_this());
    std::weak_ptr<velk::SkeletonNode> weakStar = star;
    // The star becomes a child of the button, so a strong reference here would form a cycle and
    // keep both alive.
    star->setEventListener([weak](const velk::SkeletonEvent& event) {
        if (event.eventName != STAR_EVENT) return;
        if (auto self = weak.lock()) self->setEnabled(true);
    });
    // A burst without the event still leaves the button enabled.
    star->setCompleteListener([weak, weakStar](const velk::SkeletonEvent&) {
        // The isEnabled test stops a second setEnabled(true), which would turn a passed look set
        // in the meantime back into next.
        if (auto self = weak.lock(); self && !self->isEnabled()) self->setEnabled(true);
        if (auto s = weakStar.lock()) s->removeFromParent();
    });
    addChild(star, 5);
    star->setAnimation(0, STAR_ANIMATION, false);
}

void WorldLevelButton::onEnter() {
    engine::Node::onEnter();
    // Entering again while a listener is still held must not register a second one, or a tap would
    // count twice.
    if (m_listener) return;
    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (!isEnabled() || !onTap || !isVisible()) return false;
        // The touch is measured in the space of bg, so the hit area follows when bg is scaled.
        const engine::Vec2 local = bg->convertToNodeSpace(touch->getLocation());
        const engine::Size size = bg->getContentSize();
        return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
    };
    m_listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        if (onTap) onTap();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

// The listener's callbacks hold a bare `this`, so it is removed here; clearing the pointer lets
// the next onEnter register afresh.
void WorldLevelButton::onExit() {
    if (m_listener) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
    m_listener = nullptr;
    engine::Node::onExit();
}

}  // namespace app::mapscene
