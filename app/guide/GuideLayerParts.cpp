// What a step of the board tutorial overlay draws: the mask, the bird and its
// speech box, the hand, the arrows, the highlighted node and the info board.
#include <algorithm>
#include <array>

#include "app/common/ui/UIButton.h"
#include "app/guide/GuideLayer.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "velk/RandomUtils.h"
#include "velk/Shake.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

namespace app {

namespace {

constexpr engine::Vec2 TARGET_HOLE_SHIFT{10.f, 7.f};  // from the origin of the target's parent
constexpr float BIRD_START_OUTSIDE = 100.f;
constexpr float BIRD_START_BELOW = 100.f;
constexpr float BIRD_LEAVE_OUTSIDE = 300.f;
constexpr int BIRD_RUN_ABOVE = 80;  // in 100, after each completed animation
constexpr float TALK_TEXT_LEFT = 10.f;
constexpr float TALK_TEXT_MARGIN = 150.f;
constexpr float TALK_BOX_OVERLAP = 50.f;
constexpr float TALK_BOX_RAISE = 50.f;
constexpr float TALK_POP_SCALE = 1.1f;
// In the speech box's own coordinates, whose origin is its lower left corner, so the negative
// height hangs the picture under the box's bottom edge.
constexpr engine::Vec2 OK_AT{60.f, -50.f};
constexpr float OK_TEXT_SIZE = 30.f;
constexpr float OK_TEXT_RAISE = 10.f;
const engine::Color4B TALK_COLOUR{91, 37, 0, 255};
const engine::Color4B OK_OUTLINE{13, 163, 20, 255};
constexpr float ARROW_SCALE = 7.f / 6.f;
constexpr float BUTTON_HAND_BELOW = 50.f;
constexpr float SHAKE_SEC = 1.f;
constexpr float SHAKE_STRENGTH = 2.f;
constexpr int SHAKE_AGAIN_BELOW = 5;  // in 0..100, at each check
// Has to differ from the tag of any other action run on the layer, because removeActionTarget
// stops the shake loop by this number alone.
constexpr int SHAKE_LOOP_TAG = 4811;
constexpr float BOARD_PICTURE_HEIGHT = 0.4f;
constexpr float BOARD_TEXT_HEIGHT = 0.17f;
constexpr float BOARD_TEXT_AREA_HEIGHT = 150.f;
constexpr float BOARD_SET_HEIGHT = 0.33f;
constexpr float BOARD_SET_FIRST_HEIGHT = 0.315f;
constexpr float BOARD_FINGER_SCALE = 0.75f;
constexpr float BOARD_FINGER_LINGER_SEC = 1.f / 30.f;
constexpr float CONFIRM_X = 0.7f;
constexpr float CONFIRM_Y = 0.19f;
// Each skeleton created here, the bird, the hands, the arrow and the board animations, plays at
// twice its authored speed.
constexpr float SPINE_TIME_SCALE = 2.f;

// The path is a base name without extension: "a/b" asks the cache for a/b.json, a/b.atlas and
// a/b.png, so the three files must lie side by side under one name.
std::shared_ptr<velk::SkeletonNode> spine(const std::string& path) {
    return velk::SpineCache::getInstance()->getSpine(path + ".json", path + ".atlas", path + ".png", 1.f);
}

/// The button whose tap a highlighted node stands for: the node itself or the button holding it.
UIButton* buttonOf(engine::Node* node, engine::Node* homeParent) {
    if (auto* button = dynamic_cast<UIButton*>(node)) return button;
    // A null parent, or one that is not a button, gives null here, so callers test the result
    // before using it.
    return dynamic_cast<UIButton*>(homeParent);
}

}  // namespace

// --- The mask ---------------------------------------------------------------------------------

std::optional<engine::Vec2> GuideLayer::targetParentOrigin(const GuideStep& step) const {
    auto target = step.showTarget.lock();
    if (!target) return std::nullopt;
    // A node this overlay already holds is measured from where it came from.
    engine::Node* parent = target->getParent();
    if (parent == this) {
        auto home = m_showTargetParent.lock();
        parent = home.get();
    }
    // Without a parent, or once the remembered home of a held node is gone, there is no origin.
    // updateClippingNode then falls back to the step's own position, and addGuideArrow takes its
    // arrow away.
    if (!parent) return std::nullopt;
    return parent->convertToWorldSpace({0.f, 0.f});
}

// Adds one cut-out to the stencil being built and records it in m_holes with its assist mark.
// m_modelNode must already exist, so updateClippingNode creates it and empties m_holes before the
// first call.
void GuideLayer::addHoleAt(const std::string& picture, const engine::Vec2& at, bool mirrored, float rotation,
                           bool assist) {
    auto hole = engine::Sprite::create(picture);
    hole->setScale(m_config.scale);
    hole->setPosition(at);
    hole->setFlippedX(mirrored);
    hole->setRotation(rotation);
    m_modelNode->addChild(hole);
    m_holes.push_back({hole, assist});
}

// Builds the dark cover for a step. The clipping node and its black layer are made once and
// reused, while the stencil with the holes is rebuilt on each call. What goes on the overlay is a
// blurred snapshot of the clipping node, not the node itself.
void GuideLayer::updateClippingNode(const GuideStep& step) {
    const engine::Size screen = getContentSize();
    // Clamped before the narrowing cast, because an 8-bit value wraps: 300 would become 44 and
    // give a faint cover, where the clamp gives 255.
    const auto alpha = static_cast<uint8_t>(std::clamp(step.bgAlphaOr(), 0, 255));
    if (!m_clippingNode) {
        m_clippingNode = engine::ClippingNode::create();
        // Inverted, the node draws its black layer everywhere except where the stencil has pixels,
        // so the sprites in m_modelNode become the openings.
        m_clippingNode->setInverted(true);
        m_clippingNode->setAlphaThreshold(0.f);
        m_bgLayer = engine::LayerColor::create({0, 0, 0, 255}, screen.width, screen.height);
        m_clippingNode->addChild(m_bgLayer);
    }
    m_bgLayer->setOpacity(alpha);

    m_modelNode = engine::Node::create();
    m_holes.clear();
    const std::string picture = step.picStr.empty() ? GuideStep::DEFAULT_HOLE : step.picStr;
    if (!step.posVec.empty()) {
        // The four copies of the separator hole, turned for flags 1 to 4.
        static constexpr std::array<float, 4> TURNS{180.f, 0.f, 90.f, -90.f};
        for (size_t i = 0; i < step.posVec.size(); ++i) {
            const engine::Vec2& cell = step.posVec[i];
            // posFlipped may be shorter than posVec, and a cell without an entry counts as 0. A 1
            // mirrors the picture, and a 2 leaves it unmirrored but swaps it for the default hole
            // in that cell only.
            const int flip = i < step.posFlipped.size() ? step.posFlipped[i] : 0;
            const std::string cellPicture = flip == 2 ? GuideStep::DEFAULT_HOLE : picture;
            const bool assist = step.isAssist(cell);
            const engine::Vec2 at = getGridPos(cell);
            if (cellPicture == GuideStep::SEPARATOR_HOLE) {
                // One separator cell can get up to four holes, one for each flag equal to 1. Flags
                // {1, 0, 0, 1} add the picture twice at the same point, turned by 180 and by -90
                // degrees. A cell without an entry has four zeros and gets no hole.
                const auto flags = i < step.separatorVec.size() ? step.separatorVec[i] : std::array<int, 4>{};
                for (size_t k = 0; k < TURNS.size(); ++k)
                    if (flags[k] == 1) addHoleAt(cellPicture, at, flip == 1, TURNS[k], assist);
            } else {
                addHoleAt(cellPicture, at, flip == 1, 0.f, assist);
            }
        }
    } else {
        auto hole = engine::Sprite::create(picture);
        hole->setScale(m_config.scale);
        if (step.picStr.empty()) hole->setVisible(false);  // no hole: dark everywhere
        // With no cells listed there is a single hole, placed by the target if the step has one
        // and by picPos otherwise.
        if (auto origin = targetParentOrigin(step)) {
            // The whole picture rectangle is cut around a target, for the rest of the overlay's life.
            m_clippingNode->setAlphaThreshold(1.f);
            // The step's scale replaces the configured one instead of multiplying it. This has to
            // come before the copy below is made, since the copy reads its scale from the hole.
            if (step.picScale) hole->setScale(*step.picScale);
            // For a parent origin of (200, 300) and an offset of (0, -20), the hole is centred on
            // (210, 287).
            hole->setPosition(*origin + TARGET_HOLE_SHIFT + step.picStrOffect.value_or(engine::Vec2{}));
            if (hole->isVisible()) {
                if (m_targetCopy) m_targetCopy->removeFromParent();
                m_targetCopy = engine::Sprite::create(picture);
                m_targetCopy->setName("targetCopy");
                m_targetCopy->setScale(hole->getScaleX());
                // The hole's position came from a world point, but the copy is a child of this
                // layer, so the point is converted into the layer's space.
                m_targetCopy->setPosition(convertToNodeSpace(hole->getPosition()));
                m_targetCopy->setOpacity(0);
                m_targetCopy->runAction(engine::FadeTo::create(FADE_SEC, 255));
                addChild(m_targetCopy, Z_BASE);
            }
        } else {
            hole->setPosition(step.picPos.value_or(engine::Vec2{}));
        }
        m_modelNode->addChild(hole);
        m_holes.push_back({hole, false});
    }
    m_clippingNode->setStencil(m_modelNode);

    // The snapshot is taken from the finished mask, so the opacity, the holes and the stencil must
    // all be set before this line. A later change to them shows only when this method runs again.
    auto blurred = utils::ScreenShotBlur(m_clippingNode, BLUR_RADIUS, BLUR_SAMPLES);
    blurred->setName("clipBlur");
    if (m_clipBlur) m_clipBlur->removeFromParent();
    m_clipBlur = blurred;
    addChild(m_clipBlur, Z_BASE);
}

// --- The bird and its speech box ----------------------------------------------------------------

void GuideLayer::addBird(const GuideStep& step) {
    const engine::Size screen = getContentSize();
    // A step without a bird sends the present one away. A step with one reuses the present bird or
    // creates it, then flies it in from the side the step asks for, even if it was already
    // standing on the screen.
    if (!step.talkBird) {
        if (m_talkBird) {
            removeTalkBox();
            removeBird();
        }
    } else {
        if (!m_talkBird) {
            m_talkBird = spine(BIRD_SPINE);
            m_talkBird->setName("talkBird");
            m_talkBird->setTimeScale(SPINE_TIME_SCALE);
            m_talkBird->setAnimation(0, "in", false);
            m_talkBird->addAnimation(0, "stop_animation", true);
            // The listener is stored in the bird itself, so a strong pointer in it would keep the
            // bird alive for ever.
            std::weak_ptr<velk::SkeletonNode> weakBird = m_talkBird;
            m_talkBird->setCompleteListener([weakBird](const velk::SkeletonEvent&) {
                auto bird = weakBird.lock();
                // A roll up to 80 leaves the idle loop running, and a higher one plays "run" once
                // and returns to idle. The loop completes again and again, so the roll is repeated
                // for as long as the bird stays.
                if (!bird || velk::RandomUtils::getInstance()->randomInt(1, 100) <= BIRD_RUN_ABOVE) return;
                bird->setAnimation(0, "run", false);
                bird->addAnimation(0, "stop_animation", true);
            });
            addChild(m_talkBird, Z_BIRD);
        }
        const engine::Vec2 p = step.textPosOr();
        const bool right = step.birdOnRight();
        m_talkBird->setFlippedX(!right);
        // Ends a flight left over from the previous step, which would otherwise go on moving the
        // bird alongside the new one.
        m_talkBird->stopAllActions();
        // On a screen 720 wide with p at (100, 400), a bird on the right flies from (820, 300) to
        // (620, 400), and one on the left from (-100, 300) to (100, 400).
        m_talkBird->setPosition(right ? engine::Vec2{screen.width + BIRD_START_OUTSIDE, p.y - BIRD_START_BELOW}
                                      : engine::Vec2{-BIRD_START_OUTSIDE, p.y - BIRD_START_BELOW});
        m_talkBird->runAction(
            engine::MoveTo::create(BIRD_MOVE_SEC, right ? engine::Vec2{screen.width - p.x, p.y} : p));
        // The overlay's touch flag stays off until the bird has landed and settled. The callback
        // below turns it on again, unless the guide has ended by then.
        m_touchEnable = false;
        std::weak_ptr<engine::Node> weak = weak_from_this();
        runAction(engine::Sequence::create(engine::DelayTime::create(BIRD_MOVE_SEC + BIRD_SETTLE_SEC),
                                           engine::CallFunc::create([weak] {
                                               auto self = std::static_pointer_cast<GuideLayer>(weak.lock());
                                               if (!self || self->m_ended) return;
                                               // Reads the step that is current when the delay
                                               // ends, not the one passed in, which may no longer
                                               // apply. The box is built afresh, so its pop plays
                                               // again as the bird settles.
                                               self->addBirdTalkLabelOrPng(self->currentStep());
                                               self->m_touchEnable = true;
                                           })));
        velk::SoundPlayer::getInstance()->playEffect(POPUP_SOUND);
    }
    // The box also appears at once, before the bird arrives. A step without a bird can still have
    // a box, if it brings a text or a picture.
    if (m_talkBird || !step.text.empty() || !step.talckPicture.empty()) addBirdTalkLabelOrPng(step);
    else removeTalkBox();
}

// Plays the "out" animation and lets the bird fly off by itself. The field is cleared first, so
// the next step can create a new bird while the old one, still a child of the layer, is leaving.
void GuideLayer::removeBird() {
    if (!m_talkBird) return;
    auto bird = m_talkBird;
    m_talkBird = nullptr;
    // The idle listener has to go before "out" starts, or its roll could put "run" in place of the
    // leaving animation.
    bird->setCompleteListener(nullptr);
    bird->setAnimation(0, "out", false);
    // The bird leaves by the nearer side: on a screen 720 wide, one at x 100 flies to -300 and one
    // at x 620 to 1020.
    const float away = bird->getPositionX() < getContentSize().width / 2 ? -BIRD_LEAVE_OUTSIDE
                                                                          : getContentSize().width + BIRD_LEAVE_OUTSIDE;
    std::weak_ptr<velk::SkeletonNode> weakBird = bird;
    auto leave = [weakBird, away](const velk::SkeletonEvent& event) {
        auto b = weakBird.lock();
        // Events of another animation are ignored, so only "out" can start the flight.
        if (!b || event.animation != "out") return;
        // Once: the first event of "out" sends it off (its end does, in a skeleton without events).
        b->setEventListener(nullptr);
        b->setCompleteListener(nullptr);
        b->runAction(engine::Sequence::create(engine::MoveTo::create(BIRD_LEAVE_SEC, {away, b->getPositionY()}),
                                              engine::RemoveSelf::create()));
    };
    bird->setEventListener(leave);
    bird->setCompleteListener(leave);
}

// The label, the picture and the OK sign all hang under the box, so taking the box away removes
// them too. Their fields are cleared with it so that none points to a detached node.
void GuideLayer::removeTalkBox() {
    if (m_talkBox) m_talkBox->removeFromParent();
    m_talkBox = nullptr;
    m_talkLabel = nullptr;
    m_talckPicture = nullptr;
    m_skip = nullptr;
}

// Replaces the speech box with one for this step. Calling it twice for a step is harmless, because
// the old box goes first; addBird relies on that. If a step has both a text and a picture, the
// text wins.
void GuideLayer::addBirdTalkLabelOrPng(const GuideStep& step) {
    removeTalkBox();
    if (step.text.empty() && step.talckPicture.empty()) return;
    const engine::Size screen = getContentSize();
    const engine::Vec2 p = step.textPosOr();
    m_talkBox = engine::Sprite::create(TALK_BOX);
    m_talkBox->setName("talkBox");
    m_talkBox->setCascadeOpacityEnabled(true);
    const engine::Size box = m_talkBox->getContentSize();
    std::vector<engine::Node::Ptr> readable;  // mirrored back in a mirrored box
    if (!step.text.empty()) {
        const std::string text = Language::getLocalString(step.text);
        utils::LabelParams label;
        label.text = text;
        label.size = static_cast<float>(TALK_TEXT_SIZE);
        label.color = TALK_COLOUR;
        label.x = box.width / 2 - TALK_TEXT_LEFT;
        label.y = box.height / 2;
        label.self = m_talkBox;
        label.anchor = engine::Vec2{0.5f, 0.5f};
        label.align = engine::TextHAlignment::CENTER;
        // A box 500 wide leaves lines of 350. The lower bound of 1 keeps the width positive for a
        // box narrower than the margin.
        label.maxLineWidth = std::max(box.width - TALK_TEXT_MARGIN, 1.f);
        m_talkLabel = utils::createLabel(label);
        m_talkLabel->setName("talkLabel");
        readable.push_back(m_talkLabel);
        // Only steps that end with a tap anywhere show the OK sign. It is a plain sprite without a
        // touch handler of its own.
        if (step.disappearType == GuideStep::End::TapAnywhere) {
            m_skip = engine::Sprite::create(OK_PICTURE);
            m_skip->setName("skip");
            m_skip->setCascadeOpacityEnabled(true);
            m_skip->setPosition(OK_AT);
            const engine::Size ok = m_skip->getContentSize();
            const std::string okText = Language::getLocalString("GuideLayer_00001");
            utils::LabelParams okLabel;
            okLabel.text = okText;
            okLabel.size = OK_TEXT_SIZE;
            okLabel.x = ok.width / 2;
            okLabel.y = ok.height / 2 + OK_TEXT_RAISE;
            okLabel.self = m_skip;
            okLabel.anchor = engine::Vec2{0.5f, 0.5f};
            okLabel.align = engine::TextHAlignment::CENTER;
            okLabel.outline_color = OK_OUTLINE;
            okLabel.outline_size = 2;
            utils::createLabel(okLabel)->setName("okLabel");
            m_talkBox->addChild(m_skip);
            readable.push_back(m_skip);
        }
    } else {
        m_talckPicture = engine::Sprite::create(step.talckPicture);
        m_talckPicture->setName("talckPicture");
        m_talckPicture->setPosition(box.width / 2 + step.talckPicturePos_X, box.height / 2);
        m_talkBox->addChild(m_talckPicture);
        readable.push_back(m_talckPicture);
    }
    if (m_talkBird && step.birdOnRight()) {
        // The two sides mirror each other about the middle of the screen. With a screen 720 wide,
        // p.x 100 and a box 400 wide, the box is placed at 270 for a bird on the right and at 450
        // for one on the left.
        m_talkBox->setPosition(screen.width - p.x - box.width + TALK_BOX_OVERLAP, p.y + TALK_BOX_RAISE);
        m_talkBox->runAction(engine::Sequence::create(engine::ScaleTo::create(POP_SEC, TALK_POP_SCALE),
                                                      engine::ScaleTo::create(POP_SEC, 1.f)));
    } else if (m_talkBird) {
        m_talkBox->setScale(-1.f, 1.f);
        m_talkBox->setPosition(p.x + box.width - TALK_BOX_OVERLAP, p.y + TALK_BOX_RAISE);
        // Both steps keep the horizontal scale negative. A plain ScaleTo to 1 would turn the box
        // through zero width and leave it facing the wrong way.
        m_talkBox->runAction(engine::Sequence::create(engine::ScaleTo::create(POP_SEC, -TALK_POP_SCALE, TALK_POP_SCALE),
                                                      engine::ScaleTo::create(POP_SEC, -1.f, 1.f)));
        // A second mirroring cancels that of the box, so the text and pictures read normally.
        // Negating the present scale keeps its size.
        for (const auto& node : readable) node->setScaleX(-node->getScaleX());
    } else {
        m_talkBox->setPosition(p);
    }
    addChild(m_talkBox, Z_TALK);
}

// --- The hand, the arrows and the highlighted node ----------------------------------------------

std::optional<engine::Vec2> GuideLayer::handPoint(const GuideStep& step) const {
    using At = GuideStep::Hand::At;
    // The result is in this layer's coordinates, ready for setPosition. An empty result means that
    // there is nothing to point at now, and addHand then places no hand.
    if (!step.handPos) return std::nullopt;
    if (step.handPos->at == At::Cell) return getGridPos(step.handPos->cell);
    if (step.handPos->at == At::Button) {
        // Here the point comes from the node holding the overlay. If that node does not offer the
        // interface, or there is none, the hand has no place.
        const auto* host = dynamic_cast<const GuideRocketPoint*>(getParent());
        return host ? host->rocketPos() : std::nullopt;
    }
    auto target = step.showTarget.lock();
    if (!target) return std::nullopt;
    // A node this overlay holds shakes about its resting place: the hand points at that.
    const engine::Node* parent = target->getParent();
    const engine::Vec2 place = parent == this ? m_showTargetAt : target->getPosition();
    // A target without a parent has its position taken as a world point already.
    const engine::Vec2 world = parent ? parent->convertToWorldSpace(place) : place;
    switch (step.handPos->at) {
        case At::Button2: return convertToNodeSpace(world) - engine::Vec2{0.f, BUTTON_HAND_BELOW};
        case At::Button3: return convertToNodeSpace(world);
        case At::Button4: {
            const engine::Size size = target->getContentSize();
            const engine::Vec2 now = parent ? parent->convertToWorldSpace(target->getPosition()) : target->getPosition();
            const engine::Vec2 centre = target->convertToWorldSpace({size.width / 2, size.height / 2});
            // Points at the target's centre although its position may be elsewhere in it. The
            // shake is part of both centre and now, so it cancels: resting at x 300, shaken to 302
            // with the centre at 342, the hand goes to 340.
            return convertToNodeSpace(world + (centre - now));
        }
        default: return std::nullopt;
    }
}

// The delay doubles as the switch: a step without handDelay has no hand. A hand already on the
// screen moves at once, without waiting again, and stays where it is if the step gives no point.
void GuideLayer::addHand(const GuideStep& step) {
    if (!step.handDelay) {
        removeHand();
        return;
    }
    if (m_hand) {
        if (auto at = handPoint(step)) m_hand->setPosition(*at);
        return;
    }
    std::weak_ptr<engine::Node> weak = weak_from_this();
    runAction(engine::Sequence::create(engine::DelayTime::create(*step.handDelay), engine::CallFunc::create([weak] {
        auto self = std::static_pointer_cast<GuideLayer>(weak.lock());
        // Several delayed calls can be pending, for example when steps change quickly. The first
        // to succeed creates the hand, and the others stop here.
        if (!self || self->m_hand || self->m_ended) return;
        const GuideStep& now = self->currentStep();
        // The point is worked out only now, since the target may have moved or gone during the
        // delay.
        const auto at = self->handPoint(now);
        if (!at) return;
        self->m_hand = spine(HAND_SPINE);
        self->m_hand->setName("hand");
        self->m_hand->setTimeScale(SPINE_TIME_SCALE);
        self->m_hand->setAnimation(0, "run", true);
        if (now.text == TURNED_HAND_TEXT) {
            self->m_hand->setFlippedX(true);
            self->m_hand->setRotation(-45.f);
        }
        self->m_hand->setPosition(*at);
        self->addChild(self->m_hand, Z_HAND);
    })));
}

void GuideLayer::removeHand() {
    if (m_hand) m_hand->removeFromParent();
    m_hand = nullptr;
}

void GuideLayer::addArrow(const GuideStep& step) {
    if (step.arrowArry.empty()) {
        if (m_arrow) m_arrow->removeFromParent();
        m_arrow = nullptr;
        return;
    }
    if (!m_arrow) {
        m_arrow = engine::Node::create();
        m_arrow->setName("arrow");
        m_arrow->setCascadeOpacityEnabled(true);
        addChild(m_arrow, Z_BASE);
    } else {
        // The holder node is kept from step to step and only its pictures are replaced.
        m_arrow->removeAllChildren();
    }
    std::weak_ptr<engine::Node> weak = weak_from_this();
    for (const GuideStep::Arrow& a : step.arrowArry) {
        // The arrow is captured by value, because the callback runs after this method has returned
        // and must not depend on the step's list still being there.
        runAction(engine::Sequence::create(engine::DelayTime::create(a.arrowDelay), engine::CallFunc::create([weak, a] {
            auto self = std::static_pointer_cast<GuideLayer>(weak.lock());
            if (!self || !self->m_arrow) return;
            auto picture = engine::Sprite::create(a.arrowPngName);
            picture->setScale(self->m_config.scale * ARROW_SCALE);
            // Anchored at the middle of its bottom edge, the picture has that point on the cell
            // and turns about it.
            picture->setAnchorPoint({0.5f, 0.f});
            picture->setScaleX(a.arrowFippedX ? -1.f : 1.f);
            picture->setRotation(a.arrowRotation);
            if (a.arrowScale) picture->setScale(a.arrowScale->x, a.arrowScale->y);
            picture->setPosition(self->getGridPos(a.arrowPos));
            self->m_arrow->addChild(picture);
        })));
    }
}

// Shows the animated arrow by the step's target. It needs both a direction and a target with a
// known parent; if either is missing, an arrow from an earlier step is removed.
void GuideLayer::addGuideArrow(const GuideStep& step) {
    const auto origin = targetParentOrigin(step);
    if (step.arrowDirection.empty() || !origin) {
        removeGuideArrow();
        return;
    }
    if (!m_guideArrow) {
        m_guideArrow = spine(ARROW_SPINE);
        m_guideArrow->setName("guideArrow");
        m_guideArrow->setTimeScale(SPINE_TIME_SCALE);
        addChild(m_guideArrow, Z_HAND);
    }
    // Uses the same origin and shift as the hole cut around a target, so with equal offsets the
    // two coincide.
    m_guideArrow->setPosition(convertToNodeSpace(*origin) + TARGET_HOLE_SHIFT +
                              step.arrowOffect.value_or(engine::Vec2{}));
    // The direction is itself the name of the animation to loop, so it must exist in the arrow's
    // skeleton.
    m_guideArrow->setAnimation(0, step.arrowDirection, true);
}

void GuideLayer::removeGuideArrow() {
    if (m_guideArrow) m_guideArrow->removeFromParent();
    m_guideArrow = nullptr;
}

// Lifts the real target node out of its parent and into the overlay, keeping its place on the
// screen, and shakes it now and then. removeActionTarget undoes this and must run before the
// overlay is discarded if the node is to return home.
void GuideLayer::showActionTarget(const GuideStep& step) {
    // Any held node goes home first. If the same node were lifted twice, its parent would be this
    // overlay and its true home would be lost.
    removeActionTarget();
    auto target = step.showTarget.lock();
    if (!target) return;
    auto* parent = target->getParent();
    if (!parent) return;
    // The world position has to be read while the node still hangs under its own parent.
    const engine::Vec2 world = parent->convertToWorldSpace(target->getPosition());
    m_showTarget = target;
    m_showTargetParent = parent->getSharedPtr();
    // The button's own touch stays off while the overlay holds it: the overlay taps it at the end.
    if (auto* button = buttonOf(target.get(), parent)) button->setTouchEnabled(false);
    // Detached without cleanup, since the node is only changing parents. The shared pointers held
    // here keep it alive in between.
    target->removeFromParent(false);
    m_showTargetAt = convertToNodeSpace(world);
    target->setPosition(m_showTargetAt);
    addChild(target, Z_BASE);
    target->runAction(velk::Shake::create(SHAKE_SEC, SHAKE_STRENGTH));
    std::weak_ptr<engine::Node> weak = weak_from_this();
    auto check = engine::CallFunc::create([weak] {
        auto self = std::static_pointer_cast<GuideLayer>(weak.lock());
        if (!self || !self->m_showTarget) return;
        if (velk::RandomUtils::getInstance()->randomInt(0, 100) >= SHAKE_AGAIN_BELOW) return;
        self->m_showTarget->stopAllActions();
        // A new shake must start from the resting place; starting from a half-finished one would
        // let the node drift a little each time.
        self->m_showTarget->setPosition(self->m_showTargetAt);
        self->m_showTarget->runAction(velk::Shake::create(SHAKE_SEC, SHAKE_STRENGTH));
    });
    auto loop = engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(SHAKE_CHECK_SEC), check));
    loop->setTag(SHAKE_LOOP_TAG);
    // The loop runs on the layer, not on the target, so the stopAllActions call above ends only
    // the shake and not the loop itself.
    runAction(loop);
}

// Gives the held node back to its old parent. With no node held it does nothing, so it can be
// called at any time.
void GuideLayer::removeActionTarget() {
    if (!m_showTarget) return;
    stopActionByTag(SHAKE_LOOP_TAG);
    auto target = m_showTarget;
    m_showTarget = nullptr;
    target->stopAllActions();
    // Converts the resting place rather than the present position, so that no shake offset is
    // carried home. Going through world space also allows for a parent that has moved meanwhile.
    const engine::Vec2 world = convertToWorldSpace(m_showTargetAt);
    target->removeFromParent(false);
    auto parent = m_showTargetParent.lock();
    m_showTargetParent.reset();
    // If the old parent has been destroyed, the node stays detached and is freed with its last
    // owner.
    if (!parent) return;
    target->setPosition(parent->convertToNodeSpace(world));
    parent->addChild(target);
    if (auto* button = buttonOf(target.get(), parent.get())) button->setTouchEnabled(true);
}

// Taps the button on the player's behalf, as its own touch is off while it is held. Call it before
// removeActionTarget, which forgets the node and leaves nothing to tap.
void GuideLayer::activateTarget() {
    if (!m_showTarget) return;
    auto parent = m_showTargetParent.lock();
    if (auto* button = buttonOf(m_showTarget.get(), parent.get())) button->activate();
}

// --- The info board ---------------------------------------------------------------------------

void GuideLayer::addBoard(const GuideStep& step) {
    removeBoard();
    if (!step.guideBoard) return;
    const engine::Size screen = getContentSize();
    auto board = engine::Sprite::create(BOARD_PICTURE);
    board->setName("guideBoard");
    board->setCascadeOpacityEnabled(true);
    const engine::Size size = board->getContentSize();
    // Starts outside the left edge: on a screen 720 wide the board's position goes from x -360 to
    // 360.
    board->setPosition(-screen.width / 2, screen.height / 2);
    if (!step.boardPic.empty()) {
        auto picture = engine::Sprite::create(step.boardPic);
        picture->setName("boardPic");
        picture->setPosition(engine::Vec2{size.width / 2, size.height * BOARD_PICTURE_HEIGHT} +
                             step.boardPos.value_or(engine::Vec2{}));
        board->addChild(picture);
    }
    if (!step.textBoard.empty()) {
        const std::string text = Language::getLocalString(step.textBoard);
        utils::LabelParams label;
        label.text = text;
        label.size = static_cast<float>(BOARD_TEXT_SIZE);
        label.color = TALK_COLOUR;
        label.x = size.width / 2;
        label.y = size.height * BOARD_TEXT_HEIGHT;
        label.self = board;
        label.anchor = engine::Vec2{0.5f, 0.5f};
        label.align = engine::TextHAlignment::CENTER;
        label.align_y = engine::TextVAlignment::CENTER;
        auto boardLabel = utils::createLabel(label);
        boardLabel->setName("textBoard");
        boardLabel->setDimensions(size.width / 2, BOARD_TEXT_AREA_HEIGHT);
    }
    addChild(board, Z_BASE);
    m_guideBoard = board;

    // Touches wait until the board has arrived; the callback at the end of its move turns them on
    // and starts the animations.
    m_touchEnable = false;
    std::weak_ptr<engine::Node> weak = weak_from_this();
    std::weak_ptr<engine::Sprite> weakBoard = board;
    board->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveTo::create(BOARD_IN_SEC, {screen.width / 2, screen.height / 2})),
        engine::CallFunc::create([weak, weakBoard] {
            auto self = std::static_pointer_cast<GuideLayer>(weak.lock());
            // Ignores the arrival of a board that has been replaced or dismissed, so it cannot
            // start animations on another one.
            if (!self || self->m_guideBoard != weakBoard.lock()) return;
            self->m_touchEnable = true;
            self->guideAnimation(self->currentStep());
        })));

    m_delayNode = UIButton::create();
    m_delayNode->setName("delayNode");
    m_delayNode->setNormalImage(CONFIRM_PICTURE);
    m_delayNode->setPosition(screen.width * CONFIRM_X, screen.height * CONFIRM_Y);
    // The button has no size at first and grows after the step's delay, which gives the player
    // time to read before confirming.
    m_delayNode->setScale(0.f);
    m_delayNode->runAction(engine::Sequence::create(engine::DelayTime::create(step.delayTime.value_or(0.f)),
                                                    engine::ScaleTo::create(CONFIRM_GROW_SEC, 1.f)));
    // The layer owns the button and the button owns this function, so a strong pointer to the
    // layer would form a cycle.
    m_delayNode->setTouchFunc([weak](int, const std::shared_ptr<UIButtonItem>&) {
        if (auto self = std::static_pointer_cast<GuideLayer>(weak.lock())) self->delCurrentGuide();
    });
    addChild(m_delayNode, Z_CONFIRM);
}

// Fills the board with its looping animations once it stands in place. They are children of the
// board, so they slide out and disappear with it.
void GuideLayer::guideAnimation(const GuideStep& step) {
    if (!m_guideBoard) return;
    const engine::Size size = m_guideBoard->getContentSize();
    const engine::Vec2 middle{size.width / 2, size.height * BOARD_PICTURE_HEIGHT};
    if (!step.animationPath.empty()) {
        auto animation = spine(step.animationPath);
        animation->setName("boardAnimation");
        animation->setTimeScale(SPINE_TIME_SCALE);
        animation->setAnimation(0, "run", true);
        animation->setPosition(middle);
        std::weak_ptr<engine::Sprite> weakBoard = m_guideBoard;
        animation->setEventListener([weakBoard, middle](const velk::SkeletonEvent& event) {
            auto board = weakBoard.lock();
            // The skeleton itself sets the time of the tap: each "finger" event in it shows a hand
            // that plays once on the board.
            if (!board || event.eventName != "finger") return;
            auto finger = spine(HAND_SPINE);
            finger->setName("boardFinger");
            finger->setTimeScale(SPINE_TIME_SCALE);
            finger->setScale(BOARD_FINGER_SCALE);
            finger->setAnimation(0, "run", false);
            finger->setPosition(middle);
            std::weak_ptr<velk::SkeletonNode> weakFinger = finger;
            // The finger is removed by an action a moment later, not directly, so that it is not
            // destroyed inside its own callback.
            finger->setCompleteListener([weakFinger](const velk::SkeletonEvent&) {
                if (auto f = weakFinger.lock())
                    f->runAction(engine::Sequence::create(engine::DelayTime::create(BOARD_FINGER_LINGER_SEC),
                                                          engine::RemoveSelf::create()));
            });
            board->addChild(finger);
        });
        m_guideBoard->addChild(animation);
    }
    // The set is shown only when at least three paths are given, and paths after the third are
    // ignored.
    if (step.animationPath2.size() >= 3) {
        // Added third first, so that the first lies on top.
        for (size_t i = 3; i-- > 0;) {
            auto animation = spine(step.animationPath2[i]);
            animation->setName("boardAnimation" + std::to_string(i + 1));
            animation->setTimeScale(SPINE_TIME_SCALE);
            animation->setAnimation(0, "run", true);
            // The first animation sits slightly lower than the others: on a board 1000 high, at
            // 315 instead of 330.
            animation->setPosition(size.width / 2, size.height * (i == 0 ? BOARD_SET_FIRST_HEIGHT : BOARD_SET_HEIGHT));
            m_guideBoard->addChild(animation);
        }
    }
}

// Slides the board out to the right while already treating it as gone. The field is cleared at
// once, so addBoard can bring in the next board while this one is still moving.
void GuideLayer::removeBoard() {
    if (m_guideBoard) {
        // Stops an entry move still under way together with its arrival callback, which would
        // otherwise compete with the slide out.
        m_guideBoard->stopAllActions();
        m_guideBoard->runAction(engine::Sequence::create(
            engine::MoveBy::create(BOARD_OUT_SEC, {getContentSize().width, 0.f}), engine::RemoveSelf::create()));
        m_guideBoard = nullptr;
    }
    // The confirm button is a child of the layer, not of the board, so it has to be removed
    // separately and disappears at once.
    if (m_delayNode) m_delayNode->removeFromParent();
    m_delayNode = nullptr;
}

}  // namespace app
