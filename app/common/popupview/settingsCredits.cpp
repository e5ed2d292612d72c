/*
 * Lays out one column of labels and moves them together to make an endless roll. build() places
 * the labels downwards and adds up their spacing in lebelsLong, which scrollStep() uses as the
 * roll's length when it wraps. The touch listener and the scheduled step share istouchEnd: a
 * finger down pauses the automatic movement while moveLabels() follows the finger. The schedule
 * starts in onEnter() and ends in onExit() or hideCredits().
 */
#include "app/common/popupview/settingsCredits.h"

#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"

namespace app {

namespace {

constexpr const char* SCROLL_KEY = "creditsScroll";

}  // namespace

std::shared_ptr<settingsCredits> settingsCredits::create(const engine::Value& sections) {
    auto credits = std::make_shared<settingsCredits>();
    credits->build(sections);
    return credits;
}

float settingsCredits::height() const { return touchLayer->getContentSize().height; }

void settingsCredits::build(const engine::Value& sections) {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    CreditsBg = engine::Sprite::create("startBg.jpg");
    CreditsBg->setPosition(screen.width / 2.f, screen.height / 2.f);
    const float pictureWidth = CreditsBg->getContentSize().width;
    // Stretches the width only and never narrows it: a 1200-point screen over an 800-point picture
    // gives 1.5. The zero test guards the division.
    if (pictureWidth > 0.f && screen.width > pictureWidth) CreditsBg->setScaleX(screen.width / pictureWidth);
    addChild(CreditsBg);

    touchLayer = engine::LayerColor::create({0, 0, 0, 150}, screen.width, screen.height);
    addChild(touchLayer, 1);
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    std::weak_ptr<settingsCredits> weak = std::static_pointer_cast<settingsCredits>(getSharedPtr());
    listener->onTouchBegan = [weak](engine::Touch* touch, engine::Event*) {
        auto self = weak.lock();
        if (!self) return false;
        self->istouchEnd = false;
        self->m_lastTouch = touch->getLocation();
        // Returning true claims the touch; without it no move or end events would follow.
        return true;
    };
    listener->onTouchMoved = [weak](engine::Touch* touch, engine::Event*) {
        auto self = weak.lock();
        if (!self) return;
        // The shift is measured from the previous event, so m_lastTouch has to move on afterwards
        // or the drag would add up.
        self->moveLabels(touch->getLocation().y - self->m_lastTouch.y);
        self->m_lastTouch = touch->getLocation();
    };
    auto ended = [weak](engine::Touch*, engine::Event*) {
        if (auto self = weak.lock()) self->istouchEnd = true;
    };
    listener->onTouchEnded = ended;
    // A cancelled touch must also set istouchEnd, or the roll would stay paused.
    listener->onTouchCancelled = ended;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  touchLayer.get());

    // One heading with two names brings lebelsLong to 140 + 45 + 45 = 230 and puts the labels 440,
    // 485 and 530 points below the top of the screen.
    const float y0 = screen.height - TOP_START;
    for (size_t i = 1; i <= sections.length(); ++i) {
        for (const auto& [heading, names] : sections.get(static_cast<double>(i)).textMembers()) {
            lebelsLong += HEADING_GAP;
            addLabel(heading, 42.f, y0 - lebelsLong);
            for (size_t n = 1; n <= names.length(); ++n) {
                lebelsLong += NAME_GAP;
                addLabel(names.get(static_cast<double>(n)).asString(), 28.f, y0 - lebelsLong);
            }
        }
    }

    CreditsReturnBtn = utils::createButton("#home_btn.png", {70.f, 70.f}, [weak] {
        if (auto self = weak.lock()) self->hideCredits();
    }, nullptr);
    addChild(CreditsReturnBtn, 2);
}

void settingsCredits::addLabel(const std::string& text, float size, float y) {
    auto label = utils::labelParams(text, size, std::nullopt,
                                    {touchLayer->getContentSize().width / 2.f, y}, touchLayer);
    label.shadow_color = engine::Color4B{50, 50, 50, 255};
    label.shadow_size = {2.f, -4.f};
    label.shadow_radius = 2;
    // Order matters: scrollStep() takes front() as the top label and back() as the lowest.
    CreditsLabels.push_back(utils::createLabel(label));
}

void settingsCredits::onEnter() {
    engine::Node::onEnter();
    std::weak_ptr<settingsCredits> weak = std::static_pointer_cast<settingsCredits>(getSharedPtr());
    schedule(
        [weak](float) {
            if (auto self = weak.lock()) self->scrollStep();
        },
        SCROLL_INTERVAL_SEC, SCROLL_KEY);
}

void settingsCredits::onExit() {
    unschedule(SCROLL_KEY);
    engine::Node::onExit();
}

void settingsCredits::moveLabels(float dy) {
    for (const auto& label : CreditsLabels) label->setPositionY(label->getPositionY() + dy);
}

void settingsCredits::scrollStep() {
    if (CreditsLabels.empty()) return;
    const float H = height();
    // With H = 1000 and a length of 230 the wrap is 830. A last label at 802 goes to -28 and the
    // first, 90 above it, to 62, which is still over the floor of 60.
    const float wrap = lebelsLong + H - 2.f * EDGE;
    // The wrap checks below also run while a finger is down, so a dragged roll wraps too.
    if (istouchEnd) moveLabels(SCROLL_STEP);
    if (CreditsLabels.back()->getPositionY() > H - EDGE) moveLabels(-wrap);
    // Not EDGE: a wrap down leaves the first label below it, and wrapping straight back
    // up would let the roll climb off the screen for good.
    if (CreditsLabels.front()->getPositionY() < FIRST_LABEL_FLOOR) moveLabels(wrap);
}

void settingsCredits::hideCredits() {
    unschedule(SCROLL_KEY);
    for (const auto& label : CreditsLabels) label->removeFromParent();
    CreditsLabels.clear();
    if (CreditsBg) CreditsBg->removeFromParent();
    if (touchLayer) touchLayer->removeFromParent();
    if (CreditsReturnBtn) CreditsReturnBtn->removeFromParent();
    // The node goes last, since this may drop the scene's hold on it; the button handler's self
    // keeps it alive until the call returns.
    removeFromParent();
}

}  // namespace app
