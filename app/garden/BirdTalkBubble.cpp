/*
 * Builds a hidden set of nodes once and refills it for each talk: the old content goes, a text or
 * an image sets the size of the body, and the talk node grows, waits and shrinks. Every opening
 * closes the running talk first, so its actions and callback cannot reach into the next one. The
 * order inside an opening matters, because placement reads the finished body size and has to be
 * done before the node shows. From then on a repeating job works out the place from the
 * character's world position and the map's zoom.
 */
#include "app/garden/BirdTalkBubble.h"

#include <algorithm>
#include <cmath>

#include "app/Game.h"
#include "app/data/UserData.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/bird/BirdBase.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/ui/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

namespace app {

namespace {

constexpr const char* PLACE_JOB = "BirdTalkBubble.resetPos";
constexpr engine::Size BODY_MIN{44.f, 31.f};
constexpr float TEXT_PADDING = 50.f;
constexpr float DOTS_SHRINK = 35.f;
constexpr float DOTS_RAISE = 4.f;
constexpr float IMAGE_PADDING = 20.f;
const engine::Color4B TEXT_COLOR{120, 58, 26, 255};

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a name that itself contains the placeholder
    // is not replaced again, which could loop for ever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

/// `dur` in whole seconds; 2 when absent, zero or negative.
float openSeconds(const engine::Value& dur) {
    // Halves round up: 2.4 gives 2 and 2.5 gives 3, while 0.4 gives 0 and so falls back to the
    // default.
    double seconds = std::floor(dur.asNumber(0.0) + 0.5);
    return seconds > 0 ? static_cast<float>(seconds) : BirdTalkBubble::DEFAULT_DUR_SEC;
}

}  // namespace

std::shared_ptr<BirdTalkBubble> BirdTalkBubble::create(const std::string& birdId) {
    auto bubble = std::make_shared<BirdTalkBubble>();
    bubble->build(birdId);
    return bubble;
}

void BirdTalkBubble::build(const std::string& birdId) {
    m_birdId = birdId;
    setName(NODE_NAME);
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    setAnchorPoint({0.5f, 0.5f});

    m_talkNode = engine::Node::create();
    m_talkNode->setContentSize({10.f, 10.f});
    m_talkNode->setVisible(false);
    addChild(m_talkNode);

    // Anchored at its lower left corner, the body grows up and to the right, so resetPos has to
    // shift it by its full width to lay it on the left.
    m_talkBg = engine::Scale9Sprite::createWithSpriteFrameName(BODY_FRAME);
    m_talkBg->setAnchorPoint({0.f, 0.f});
    m_talkBg->setContentSize(BODY_MIN);
    m_talkNode->addChild(m_talkBg, 1);

    m_talkDirIcon = engine::Sprite::createWithSpriteFrameName(TAIL_FRAME);
    m_talkBg->addChild(m_talkDirIcon);
}

std::shared_ptr<engine::Label> BirdTalkBubble::getTalkLabel() const {
    return std::dynamic_pointer_cast<engine::Label>(m_talkLabel);
}

void BirdTalkBubble::showTalkBubble(const engine::Value& data, Callback callback) {
    exitChat();
    enterChat(data, std::move(callback));
}

void BirdTalkBubble::exitChat() {
    m_talkData = engine::Value();
    // The opening sequence and the callback's sequence both run on this node, so this one call
    // ends both.
    m_talkNode->stopAllActions();
    m_talkNode->setVisible(false);
    stopPlacing();
}

void BirdTalkBubble::enterChat(const engine::Value& data, Callback callback) {
    m_talkData = data;
    // The last talk may have been of the other kind, so both contents go; afterwards just one of
    // the two pointers is set again.
    if (m_talkLabel) m_talkLabel->removeFromParent();
    if (m_talkImage) m_talkImage->removeFromParent();
    m_talkLabel = nullptr;
    m_talkImage = nullptr;
    if (data.get("isImage").isTruthy()) {
        std::string image = data.get("image").asString();
        fillImage(image.empty() ? DEFAULT_IMAGE : image);
    } else {
        fillText(data.get("text").asString());
    }

    // Comes after the filling, because the left-facing layout needs the new body width, and before
    // the node shows, so that it does not appear at the last talk's spot.
    resetPos();
    m_talkNode->setScale(0.f);
    m_talkNode->setVisible(true);
    startPlacing();

    // A `dur` of 3 gives 0.2 s of growing, 3 s open and 0.2 s of shrinking. With `keep` the
    // shrinking is left out. Either way the node stays visible and the placing job runs on until
    // exitChat.
    std::vector<engine::FiniteTimeActionPtr> steps = {
        engine::EaseSineOut::create(engine::ScaleTo::create(OPEN_SEC, 1.f)),
        engine::DelayTime::create(openSeconds(data.get("dur"))),
    };
    if (!data.get("keep").isTruthy()) steps.push_back(engine::EaseSineIn::create(engine::ScaleTo::create(OPEN_SEC, 0.f)));
    m_talkNode->runAction(engine::Sequence::create(steps));

    if (callback) {
        // Stopping the node's actions (a close or a reopening) drops the callback with them.
        float delay = static_cast<float>(std::max(0.0, data.get("delay").asNumber(0.0)));
        // A sequence of its own, so the callback's time does not depend on `dur` or `keep`.
        m_talkNode->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                       engine::CallFunc::create(std::move(callback))));
    }
}

void BirdTalkBubble::fillText(const std::string& raw) {
    std::string text = raw;
    auto& user = UserData::getInstance();
    replaceAll(text, "%sshopname", user.getShopName());
    replaceAll(text, "%spigname", user.getPigName());

    auto params = utils::labelParams(text, FONT_SIZE, TEXT_COLOR);
    params.font = FONT;
    params.anchor = engine::Vec2(0.5f, 0.5f);
    auto label = utils::createLabel(params);
    // The names are already filled in, so this measures the text as it will be shown. Narrower
    // text keeps its own width; the body below is sized from the label after wrapping.
    if (label->getContentSize().width >= WRAP_WIDTH) label->setDimensions(WRAP_WIDTH, 0.f);
    label->setAlignment(label->getStringNumLines() > 1 ? engine::TextHAlignment::LEFT : engine::TextHAlignment::CENTER);

    const engine::Size labelSize = label->getContentSize();
    engine::Size body{std::max(labelSize.width, BODY_MIN.width) + TEXT_PADDING,
                      std::max(labelSize.height + TEXT_PADDING, BODY_MIN.height)};
    const bool dots = text == "...";
    // A label of 20 by 26 gives a body of 94 by 76, since the width counts as at least 44 before
    // the padding; for "..." that becomes 59 by 41.
    if (dots) body = {body.width - DOTS_SHRINK, body.height - DOTS_SHRINK};
    m_talkBg->setContentSize(body);
    label->setPosition(engine::Vec2(body.width / 2, body.height / 2 + (dots ? DOTS_RAISE : 0.f)));
    m_talkBg->addChild(label, 1);
    m_talkLabel = label;
}

void BirdTalkBubble::fillImage(const std::string& image) {
    m_talkImage = engine::Sprite::createWithSpriteFrameName(image);
    const engine::Size size = m_talkImage->getContentSize();
    // An image of 30 by 40 gives 64 by 60: the width is raised to 44 first, then both sides get
    // the padding.
    const engine::Size body{std::max(size.width, BODY_MIN.width) + IMAGE_PADDING, size.height + IMAGE_PADDING};
    m_talkBg->setContentSize(body);
    m_talkImage->setAnchorPoint({0.5f, 0.5f});
    m_talkImage->setPosition(body.width / 2, body.height / 2);
    m_talkBg->addChild(m_talkImage, 1);
}

std::shared_ptr<BirdBase> BirdTalkBubble::bird() {
    // The lookup by id runs only when the held character is gone. A failed one leaves the pointer
    // empty, so the next placement tries again.
    if (auto held = m_bird.lock()) return held;
    if (!Game::currentIfAlive()) return nullptr;
    auto found = std::dynamic_pointer_cast<BirdBase>(ElementManager::getInstance()->getElement(m_birdId));
    m_bird = found;
    return found;
}

float BirdTalkBubble::mapZoom() const {
    auto parent = getParent();
    if (!parent) return 1.f;
    const engine::Vec2 origin = parent->convertToWorldSpace({0.f, 0.f});
    // One unit along the parent's x axis, measured in world space: at half zoom it comes out as
    // 0.5. Zero or less is answered with 1, as resetPos divides by the result.
    const float zoom = parent->convertToWorldSpace({1.f, 0.f}).x - origin.x;
    return zoom > 0.f ? zoom : 1.f;
}

void BirdTalkBubble::resetPos() {
    auto character = bird();
    if (!character || !character->getSpine()) return;
    const float zoom = mapZoom();
    // Has to precede convertToNodeSpace below, whose result depends on this node's own scale.
    setScale(1.f / zoom);

    const float characterScale = character->getConfigScale().value_or(1.f);
    // The speaker's size in world units: a character scale of 0.8 at zoom 0.5 gives 120 by 100.
    const float w = SPEAKER_WIDTH * characterScale * zoom;
    const float h = SPEAKER_HEIGHT * characterScale * zoom;
    const auto& spine = character->getSpine();
    auto spineParent = spine->getParent();
    const engine::Vec2 p = spineParent ? spineParent->convertToWorldSpace(spine->getPosition()) : spine->getPosition();
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const engine::Size body = m_talkBg->getContentSize();

    engine::Vec2 at;
    if (character->getDirFace() == "right") {
        m_talkDirIcon->setScaleX(1.f);
        m_talkDirIcon->setAnchorPoint({1.f, 1.f});
        m_talkDirIcon->setPosition(30.f, 10.f);
        // For a speaker of 120 by 100 this is 40 to the right of the spine and 150 above it.
        at = p + engine::Vec2(w / 2 - 20.f, h + 50.f);
        at.x = std::max(at.x, 0.f);
        m_talkBg->setPosition(-5.f, 0.4f * h);
    } else {
        m_talkDirIcon->setScaleX(-1.f);
        m_talkDirIcon->setAnchorPoint({0.f, 1.f});
        m_talkDirIcon->setPosition(body.width - 30.f, 10.f);
        // On a screen of 1200 by 800 the fixed numbers and the screen terms cancel, leaving w / 2
        // and h. The body then goes to the left: one 150 wide starts at -170 and ends 20 short of
        // the node.
        at = p + engine::Vec2(w / 2 + 600.f - screen.width / 2, h + 400.f - screen.height / 2);
        at.x = std::min(at.x, screen.width);
        m_talkBg->setPosition(-body.width - 20.f, 0.4f * h);
    }
    m_talkNode->setPosition(convertToNodeSpace(at));
}

void BirdTalkBubble::startPlacing() {
    if (m_placing) return;
    m_placing = true;
    // Held weakly, so the scheduled job does not keep the bubble alive.
    std::weak_ptr<BirdTalkBubble> self = std::static_pointer_cast<BirdTalkBubble>(shared_from_this());
    schedule(
        [self](float) {
            if (auto bubble = self.lock()) bubble->resetPos();
        },
        PLACE_INTERVAL_SEC, PLACE_JOB);
}

void BirdTalkBubble::stopPlacing() {
    if (!m_placing) return;
    m_placing = false;
    unschedule(PLACE_JOB);
}

void BirdTalkBubble::onExit() {
    // Also clears m_placing, without which a later showTalkBubble would take the job for running
    // and not schedule it.
    stopPlacing();
    engine::Node::onExit();
}

}  // namespace app
