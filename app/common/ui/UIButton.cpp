/*
 * Turns touches on an image item into handler calls, and keeps the item's picture and caption
 * aligned. initButton wires a listener whose began callback sets m_tracking and whose ended
 * callback consumes it, then passes the touch to activate. setTouchFunc stores the handler with
 * the name of the popup on top, which activate later compares with the current top. The time of
 * the last accepted tap lives in Game, so a tap on one button also holds back the others.
 */
#include "app/common/ui/UIButton.h"

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/input/Touch.h"
#include "velk/SoundPlayer.h"

namespace app {

double& buttonTapTime() { return Game::current().lastButtonTap(); }

std::shared_ptr<UIButtonItem> UIButtonItem::create() {
    auto item = std::make_shared<UIButtonItem>();
    item->setAnchorPoint({0.5f, 0.5f});
    item->setCascadeOpacityEnabled(true);
    item->setCascadeColorEnabled(true);
    return item;
}

// A null sprite leaves the present image in place.
void UIButtonItem::setNormalImage(const std::shared_ptr<engine::Sprite>& sprite) {
    if (!sprite) return;
    if (m_image) m_image->removeFromParent();
    m_image = sprite;
    m_image->setAnchorPoint({0.f, 0.f});
    m_image->setPosition(0.f, 0.f);
    addChild(m_image, -1);
    // The old size has to be read before setContentSize replaces it. Going from 100 x 40 to 160 x
    // 60 moves the caption by (30, 10), so one at (50, 20) lands on (80, 30), again the centre.
    const engine::Size before = getContentSize();
    const engine::Size after = m_image->getContentSize();
    setContentSize(after);
    auto caption = m_caption.lock();
    // A caption that was removed or hangs on another node is left alone, since its position is not
    // in this item's space.
    if (caption && caption->getParent() == this)
        caption->setPosition(caption->getPosition() +
                             engine::Vec2{(after.width - before.width) / 2.f, (after.height - before.height) / 2.f});
}

std::shared_ptr<UIButton> UIButton::create(const std::string& text) {
    auto button = std::make_shared<UIButton>();
    button->initButton(text);
    return button;
}

void UIButton::initButton(const std::string& text) {
    setCascadeOpacityEnabled(true);
    img = UIButtonItem::create();
    addChild(img);

    auto params = utils::labelParams(text, 40.f, std::nullopt, {}, img);
    params.shadow_color = engine::Color4B{133, 10, 1, 255};
    params.shadow_size = {2.f, -4.f};
    params.shadow_radius = 2;
    params.align = engine::TextHAlignment::CENTER;
    params.align_y = engine::TextVAlignment::TOP;
    params.anchor = engine::Vec2{0.5f, 0.4f};
    params.z = 10;
    label = utils::createLabel(params);
    img->setCaption(label);

    // A menu: claims touches that begin on its item, activates when they end there.
    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        m_tracking = m_enabled && isVisible() && img->isVisible() && hitsItem(touch->getLocation());
        return m_tracking;
    };
    m_listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        // The flag is copied and cleared first, so it is already down while the handler runs.
        const bool wasTracking = m_tracking;
        m_tracking = false;
        if (wasTracking && m_enabled && hitsItem(touch->getLocation())) activate();
    };
    m_listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { m_tracking = false; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
}

bool UIButton::hitsItem(const engine::Vec2& worldPoint) const { return img && img->hitTest(worldPoint); }

// The popup name and the sound flag are renewed even when `handler` is empty, so such a call ties
// the old handler to the popup on top now.
void UIButton::setTouchFunc(TouchFunc handler, bool sound) {
    const auto& tab = AdministrateFrame::getInstance()->getTab();
    if (tab.empty()) m_panelButton.reset();
    else m_panelButton = tab.front();
    if (handler) m_handler = std::move(handler);
    m_sound = sound;
}

bool UIButton::activate() {
    if (!m_handler) return false;
    const auto& tab = AdministrateFrame::getInstance()->getTab();
    if (m_panelButton && !tab.empty() && tab.front() != *m_panelButton) {
        engine::logDebug("UIButton: tap dropped, ", tab.front(), " is on top of ", *m_panelButton);
        return false;
    }
    const double now = utils::now();
    // A gap of exactly BUTTON_TAP_GAP_SEC is still too short: after a tap at 10.0 s, one at 10.15
    // is dropped and one at 10.25 accepted.
    if (!(now - buttonTapTime() > BUTTON_TAP_GAP_SEC)) {
        engine::logDebug("UIButton: tap dropped within the tap gap");
        return false;
    }
    buttonTapTime() = now;
    if (m_sound) velk::SoundPlayer::getInstance()->playEffect("common_click");
    // The handler may remove this button; keep it alive for the call.
    auto self = getSharedPtr();
    // Calling a copy lets the handler install a new one through setTouchFunc without destroying
    // the function that is running.
    auto handler = m_handler;
    handler(img->getTag(), img);
    return true;
}

void UIButton::updateLabel(utils::LabelParams params) {
    if (label) label->removeFromParent();
    if (!params.self) params.self = img;
    label = utils::createLabel(params);
    img->setCaption(label);
}

void UIButton::setString(const std::string& text) {
    if (label) label->setString(text);
}

void UIButton::setItemPosition(float x, float y) { img->setPosition(x, y); }

engine::Vec2 UIButton::getItemPosition() const { return img->getPosition(); }

void UIButton::setNormalImage(const std::string& name) {
    if (name.empty()) return;
    img->setNormalImage(engine::Sprite::create(name));
}

void UIButton::setNormalSprite(const std::shared_ptr<engine::Sprite>& sprite) { img->setNormalImage(sprite); }

// Switches the listener itself, whereas setEnabled sets a flag that the touch callbacks test. A
// direct call of activate consults neither.
void UIButton::setTouchEnabled(bool enabled) { m_listener->setEnabled(enabled); }

void UIButton::addTo(const engine::Node::Ptr& parent, int z) {
    if (parent) parent->addChild(getSharedPtr(), z);
}

}  // namespace app
